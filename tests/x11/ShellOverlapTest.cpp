// The overlap watcher on the private X server: a floating widget under an xterm fades to 0.18
// and lets clicks through; it comes back once the xterm moves away. Resting conditions stop it.
#include "main/core/AppSettings.h"
#include "main/widgets/OverlapWatcher.h"
#include "main/widgets/WidgetController.h"
#include "main/widgets/WidgetManager.h"
#include "main/widgets/WidgetPanel.h"
#include "platform/ScreenCoordinates.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <gtest/gtest.h>

using namespace kb;

namespace {

bool near(double a, double b) { return std::abs(a - b) < 0.01; }

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

struct ShellOverlap : ::testing::Test {
    test::ScopedDefaults defaults;
    ShellOverlap() {
        AppSettings::shared().reload();
        AppSettings::shared().setClickToOpen(false);
    }
};

}  // namespace

TEST_F(ShellOverlap, FloatingWidgetFadesUnderAnXtermAndReturnsWhenItMovesAway) {
    if (QStandardPaths::findExecutable("xterm").isEmpty()) GTEST_SKIP() << "xterm is not installed";
    WidgetManager manager;
    OverlapWatcher watcher(manager);
    watcher.setInterval(100);
    manager.hooks.updateOverlap = [&] { watcher.update(); };

    WidgetController* still = manager.add(WidgetKind::memory, Skin::glass, QPointF(300, 300));
    WidgetController* pinned = manager.add(WidgetKind::cpu, Skin::glass, QPointF(900, 600));
    ASSERT_TRUE(still && pinned);
    EXPECT_FALSE(watcher.isRunning());  // nothing floats yet
    pinned->togglePinned();
    manager.updateOverlap();
    EXPECT_TRUE(watcher.isRunning());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pinned->panel()));

    // An xterm whose top-left corner lies inside the pinned widget's body.
    const QRectF body = ScreenCoordinates::toQt(pinned->widgetFrame());
    const QPoint corner = body.center().toPoint() - QPoint(40, 40);
    QProcess xterm;
    xterm.start("xterm", {"-geometry", QString("60x20+%1+%2").arg(corner.x()).arg(corner.y()), "-e", "sleep", "60"});
    ASSERT_TRUE(xterm.waitForStarted());
    const QString id = run("xdotool", {"search", "--sync", "--pid", QString::number(xterm.processId())}).section('\n', 0, 0);
    ASSERT_FALSE(id.isEmpty());

    EXPECT_TRUE(QTest::qWaitFor([&] { return near(pinned->panel()->windowOpacity(), WidgetController::fadedAlpha); }, 5000))
        << pinned->panel()->windowOpacity();
    EXPECT_TRUE(pinned->panel()->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(near(still->panel()->windowOpacity(), 1.0));  // on the desktop: never covered

    // Hiding instead of fading takes effect at the next check.
    AppSettings::shared().setOverlap(OverlapBehavior::hide);
    EXPECT_TRUE(QTest::qWaitFor([&] { return near(pinned->panel()->windowOpacity(), 0.0); }, 5000));
    AppSettings::shared().setOverlap(OverlapBehavior::fade);

    run("xdotool", {"windowmove", id, "1500", "40"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return near(pinned->panel()->windowOpacity(), 1.0); }, 5000))
        << pinned->panel()->windowOpacity();
    EXPECT_FALSE(pinned->panel()->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));

    // Back under the xterm, then overlap handling off: the watcher rests and shows everything.
    run("xdotool", {"windowmove", id, QString::number(corner.x()), QString::number(corner.y())});
    EXPECT_TRUE(QTest::qWaitFor([&] { return near(pinned->panel()->windowOpacity(), WidgetController::fadedAlpha); }, 5000));
    AppSettings::shared().setOverlap(OverlapBehavior::show);
    manager.updateOverlap();
    EXPECT_FALSE(watcher.isRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return near(pinned->panel()->windowOpacity(), 1.0); }, 3000));

    xterm.kill();
    xterm.waitForFinished();
}
