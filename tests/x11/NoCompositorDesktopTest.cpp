// The application on a desktop without a compositing manager (an X server of the test's own with
// openbox only): each widget window is shaped to what it draws, so its clear margin shows the
// desktop instead of black and hides nothing of its neighbours; a compositor starting lifts the
// shapes, and one ending brings them back. Set KB_RENDER_DIR to keep the screen.
#include "main/core/WidgetConfig.h"
#include "main/widgets/WidgetGeometry.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"
#include "tests/x11/ProgramSession.h"
#include "tests/x11/X11TestSupport.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <csignal>
#include <cstring>

using namespace kb;

using Server = test::ServerWindows;

TEST(NoCompositorDesktop, WidgetWindowsAreShapedToWhatTheyDrawAndFollowTheCompositor) {
    if (!QFile::exists(test::appBinary())) GTEST_SKIP() << "the application is not built";
    test::PrivateXServer display;
    std::unique_ptr<Server> server;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (server = std::make_unique<Server>(display.display()))->connected(); }, 5000));
    QProcess openbox;
    openbox.setProcessEnvironment(display.environment());
    openbox.start(QStringLiteral("openbox"), {});
    ASSERT_TRUE(test::windowManagerTakesWindows(display.display()));
    const std::uint32_t desktop = 0x3a6ea5;
    server->setRootColor(desktop);

    // Four glass widgets in a row, 12 points apart: each window's clear margin (30 points) lies
    // over its neighbour's edge.
    std::vector<WidgetConfig> widgets;
    const WidgetKind kinds[] = {WidgetKind::cpu, WidgetKind::memory, WidgetKind::disk, WidgetKind::battery};
    double x = 400;
    for (WidgetKind kind : kinds) {
        widgets.emplace_back(kind, Skin::glass, WidgetScale::medium, QPointF(x, 500));
        x += widgets.back().size().width() + 12;
    }
    QTemporaryDir home;
    const QString config = home.path() + "/config/kestrelboard";
    ASSERT_TRUE(QDir().mkpath(config));
    test::writeBytes(config + "/defaults.json",
                     QJsonDocument(QJsonObject{{"hasLaunchedBefore", true},
                                               {"widgets.v2", QString::fromUtf8(WidgetConfig::encodeList(widgets))}})
                         .toJson());
    QProcessEnvironment env = test::launchEnvironment(home.path(), qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
    env.insert("DISPLAY", display.display());
    QProcess app;
    app.setProcessEnvironment(env);
    app.setStandardErrorFile(QProcess::nullDevice());
    app.start(test::appBinary(), {});
    ASSERT_TRUE(app.waitForStarted());
    struct Stop {
        QProcess& p;
        ~Stop() {
            ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
            p.waitForFinished(5000);
        }
    } stopApp{app}, stopOpenbox{openbox};

    // Each widget's window, found by its place on the screen (y down, the screen 1080 high).
    std::vector<std::pair<xcb_window_t, QRectF>> panels;  // the window and its body, window coordinates
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            panels.clear();
            for (const auto& [id, frame] : server->windowsOf(app.processId()))
                for (const WidgetConfig& w : widgets) {
                    const QRectF panel = WidgetGeometry::panelFrame(w.origin, w.size());
                    const QRect qt(qRound(panel.x()), qRound(1080 - panel.bottom()), qRound(panel.width()), qRound(panel.height()));
                    if (frame == qt) panels.emplace_back(id, WidgetGeometry::bodyRectInPanel(w.size()));
                }
            return panels.size() == widgets.size();
        },
        20000))
        << panels.size() << " widget windows found";

    const auto shapedToBodies = [&] {
        for (const auto& [id, body] : panels) {
            const QRegion shape = server->shape(id);
            if (!shape.contains(body.center().toPoint()) || shape.contains(QPoint(2, 2)) ||
                shape.contains(QPoint(qRound(body.right()) + 10, qRound(body.center().y()))))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(shapedToBodies, 10000)) << "each window is its drawn pixels only";
    // Between two widgets, in both windows' margins, the desktop shows; no black anywhere in the row.
    const QRectF first = WidgetGeometry::panelFrame(widgets[0].origin, widgets[0].size());
    const int gapX = qRound(widgets[0].origin.x() + widgets[0].size().width() + 6);
    const int midY = qRound(1080 - (widgets[0].origin.y() + widgets[0].size().height() / 2));
    // A shape set on a window reaches its frame a moment later, and the screen with it.
    QImage shot;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        shot = server->screen();
        return !shot.isNull() && (shot.pixel(gapX, midY) & 0xffffff) == desktop &&
               (shot.pixel(qRound(first.x()) + 3, midY) & 0xffffff) == desktop;
    }, 10000));
    ASSERT_FALSE(shot.isNull());
    test::keep(shot, "no-compositor-glass-widgets.png");
    EXPECT_EQ(shot.pixel(gapX, midY) & 0xffffff, desktop) << "between the first two widgets";
    EXPECT_EQ(shot.pixel(qRound(first.x()) + 3, midY) & 0xffffff, desktop) << "left of the first widget";

    // A compositing manager arrives: the windows are whole again (it shows their clear pixels);
    // it leaves: they are shaped again.
    const auto whole = [&] {
        for (const auto& [id, body] : panels)
            if (!server->shape(id).contains(QPoint(2, 2))) return false;
        return true;
    };
    QProcess xcompmgr;
    xcompmgr.setProcessEnvironment(display.environment());
    xcompmgr.start(QStringLiteral("xcompmgr"), {});
    ASSERT_TRUE(xcompmgr.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor(whole, 10000)) << "with a compositor";
    xcompmgr.terminate();
    xcompmgr.waitForFinished(3000);
    EXPECT_TRUE(QTest::qWaitFor(shapedToBodies, 10000)) << "the compositor has gone";
}
