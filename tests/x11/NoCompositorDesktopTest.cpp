// The application on a desktop without a compositing manager (an X server of the test's own with
// openbox only): each widget window is shaped to what it draws, so its clear margin shows the
// desktop instead of black and hides nothing of its neighbours; a compositor starting lifts the
// shapes, and one ending brings them back. Set KB_RENDER_DIR to keep the screen.
#include "main/core/WidgetConfig.h"
#include "main/widgets/WidgetGeometry.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"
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
#include <sys/stat.h>

using namespace kb;

namespace {

// The client windows of one process, their frames and bounding shapes, on a connection of our own.
class Server {
public:
    explicit Server(const QString& display) {
        const x11::OwnConnection own = x11::connectOwn(display.toLocal8Bit().constData());
        c_ = own.connection;
        root_ = own.root;
        if (!c_) return;
        for (auto [name, atom] : {std::pair{"_NET_CLIENT_LIST", &clientList_}, std::pair{"_NET_WM_PID", &pid_}}) {
            x11::Reply<xcb_intern_atom_reply_t> r(
                xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::uint16_t(std::strlen(name)), name), nullptr));
            *atom = r ? r->atom : XCB_NONE;
        }
    }
    ~Server() {
        if (c_) xcb_disconnect(c_);
    }
    bool connected() const { return c_ && !xcb_connection_has_error(c_); }

    std::vector<std::uint32_t> property(xcb_window_t w, xcb_atom_t atom) {
        std::vector<std::uint32_t> out;
        x11::Reply<xcb_get_property_reply_t> r(
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, atom, XCB_ATOM_ANY, 0, 4096), nullptr));
        if (!r || r->format != 32) return out;
        const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
        out.assign(v, v + xcb_get_property_value_length(r.get()) / 4);
        return out;
    }
    // Root coordinates of each client window of process `pid`.
    std::vector<std::pair<xcb_window_t, QRect>> windowsOf(qint64 pid) {
        std::vector<std::pair<xcb_window_t, QRect>> out;
        for (std::uint32_t w : property(root_, clientList_)) {
            const auto owner = property(w, pid_);
            if (owner.empty() || owner[0] != std::uint32_t(pid)) continue;
            x11::Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr));
            x11::Reply<xcb_translate_coordinates_reply_t> t(
                xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, root_, 0, 0), nullptr));
            if (g && t) out.emplace_back(w, QRect(t->dst_x, t->dst_y, g->width, g->height));
        }
        return out;
    }
    // The window's bounding shape (window coordinates); its whole rectangle when it has none.
    QRegion shape(xcb_window_t w) { return test::shapeOn(c_, w); }
    void setRootColor(std::uint32_t rgb) {
        xcb_change_window_attributes(c_, root_, XCB_CW_BACK_PIXEL, &rgb);
        xcb_clear_area(c_, 0, root_, 0, 0, 0, 0);
        xcb_flush(c_);
    }
    // What the screen shows (a 24-bit server: 32 bits a pixel).
    QImage screen() {
        x11::Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, root_), nullptr));
        if (!g) return {};
        QImage image(g->width, g->height, QImage::Format_RGB32);
        for (int y = 0; y < g->height; y += 64) {
            const int rows = std::min(64, g->height - y);
            x11::Reply<xcb_get_image_reply_t> r(xcb_get_image_reply(
                c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, 0, std::int16_t(y), g->width, std::uint16_t(rows), ~0u),
                nullptr));
            if (!r || xcb_get_image_data_length(r.get()) < g->width * rows * 4) return {};
            for (int row = 0; row < rows; ++row)
                std::memcpy(image.scanLine(y + row), xcb_get_image_data(r.get()) + row * g->width * 4, size_t(g->width) * 4);
        }
        return image;
    }

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    xcb_atom_t clientList_ = XCB_NONE, pid_ = XCB_NONE;
};

}  // namespace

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
    ASSERT_TRUE(QDir().mkpath(home.path() + "/runtime"));
    ASSERT_EQ(::chmod(QFile::encodeName(home.path() + "/runtime").constData(), 0700), 0);
    test::writeBytes(config + "/defaults.json",
                     QJsonDocument(QJsonObject{{"hasLaunchedBefore", true},
                                               {"widgets.v2", QString::fromUtf8(WidgetConfig::encodeList(widgets))}})
                         .toJson());
    QProcessEnvironment env = display.environment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("XDG_CACHE_HOME", home.path() + "/cache");
    env.insert("XDG_RUNTIME_DIR", home.path() + "/runtime");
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
