// When the overlap watcher runs and what it does to widgets, with a window list of our own.
#include "main/core/AppSettings.h"
#include "main/widgets/OverlapWatcher.h"
#include "main/widgets/WidgetManager.h"
#include "platform/ScreenCoordinates.h"
#include "platform/view/Timeline.h"
#include "tests/support/TestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace kb;

TEST(OverlapWatcher, RunsOnlyWhileSomethingFloatsAndFadesWhatIsCovered) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    WidgetManager manager;
    OverlapWatcher watcher(manager);
    watcher.setInterval(50);
    manager.hooks.updateOverlap = [&] { watcher.update(); };
    WidgetController* a = manager.add(WidgetKind::cpu, Skin::glass, QPointF(400, 400));
    WidgetController* b = manager.add(WidgetKind::memory, Skin::glass, QPointF(900, 400));
    ASSERT_TRUE(a && b);

    // A big window of another process over both widgets.
    QVector<WindowInfo> windows(1);
    windows[0].layer = 0;
    windows[0].pid = QCoreApplication::applicationPid() + 1;
    windows[0].bounds = ScreenCoordinates::toQt(a->widgetFrame().united(b->widgetFrame()));
    watcher.windowSource = [&] { return windows; };

    EXPECT_FALSE(watcher.isRunning());  // layer desktop, nothing pinned
    a->togglePinned();
    manager.updateOverlap();
    ASSERT_TRUE(watcher.isRunning());
    EXPECT_EQ(a->alpha(), WidgetController::fadedAlpha);  // the first check runs at once
    EXPECT_EQ(b->alpha(), 1.0);                           // only floating widgets fade

    AppSettings::shared().setOverlap(OverlapBehavior::hide);
    watcher.check();
    EXPECT_EQ(a->alpha(), 0.0);

    // While a menu holds the gate the timer's checks wait.
    windows.clear();
    {
        view::PauseGate::Hold menu;
        QTest::qWait(100);  // two intervals
        EXPECT_EQ(a->alpha(), 0.0);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return a->alpha() == 1.0; }, 3000));

    // Each resting condition stops it and shows every widget.
    windows.resize(1);
    windows[0].layer = 0;
    windows[0].bounds = ScreenCoordinates::toQt(a->widgetFrame());
    watcher.check();
    ASSERT_EQ(a->alpha(), 0.0);
    AppSettings::shared().setEditing(true);
    manager.updateOverlap();
    EXPECT_FALSE(watcher.isRunning());
    EXPECT_EQ(a->alpha(), 1.0);
    AppSettings::shared().setEditing(false);
    AppSettings::shared().setOverlap(OverlapBehavior::show);
    manager.updateOverlap();
    EXPECT_FALSE(watcher.isRunning());
    AppSettings::shared().setOverlap(OverlapBehavior::fade);
    manager.updateOverlap();
    EXPECT_TRUE(watcher.isRunning());
    manager.remove(a);
    EXPECT_FALSE(watcher.isRunning());
}
