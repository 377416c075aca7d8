// The Settings tab with its standard actions on the private X server: choosing the layer re-levels
// the widget windows at once, the sampling interval restarts the shared monitor with a sample at
// once, and the ornaments switch stores before the decoration is asked to follow. Set
// KB_RENDER_DIR to keep a screenshot of the tab on the screen.
#include "main/core/AppSettings.h"
#include "main/services/SystemMonitor.h"
#include "main/settings/AppPalette.h"
#include "main/settings/Controls.h"
#include "main/settings/SettingsActions.h"
#include "main/settings/SettingsTab.h"
#include "main/widgets/WidgetController.h"
#include "main/widgets/WidgetManager.h"
#include "main/widgets/WidgetPanel.h"
#include "platform/x11/X11.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"
#include "tests/x11/X11TestSupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace kb;

namespace {

using kb::test::hasState;

PillPicker* picker(SettingsTab& tab, const QString& name) {
    for (PillPicker* p : tab.findChildren<PillPicker*>())
        if (p->accessibleName() == name) return p;
    return nullptr;
}

void clickSegment(PillPicker* p, int index, int count) {
    QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(p->width() * (2 * index + 1) / (2 * count), p->height() / 2));
}

}  // namespace

TEST(SettingsTabLive, LayerIntervalAndOrnamentsTakeEffect) {
    ASSERT_NE(x11::connection(), nullptr);
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    AppSettings::shared().setClickToOpen(false);
    WidgetManager& manager = WidgetManager::shared();
    QStringList sceneCalls;
    manager.hooks.refreshScene = [&] { sceneCalls << QString::number(AppSettings::shared().showScene()); };
    WidgetController* cpu = manager.add(WidgetKind::cpu, Skin::glass, QPointF(1100, 500));
    ASSERT_TRUE(cpu);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cpu->panel()));
    const auto& atoms = x11::atoms();
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasState(cpu->panel(), atoms.netWmStateBelow); }));

    SettingsActions actions;  // the standard calls, without the shared watchers
    SettingsTab tab(AppSettings::shared(), actions);
    tab.setAutoFillBackground(true);
    QPalette pal = tab.palette();
    pal.setColor(QPalette::Window, AppPalette::window());
    tab.setPalette(pal);
    tab.setGeometry(40, 40, 640, 900);
    tab.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));

    // "On top": the widget rises above other windows at once; "Desktop" puts it back.
    clickSegment(picker(tab, "Widget layer"), 1, 2);
    EXPECT_EQ(AppSettings::shared().layer(), WidgetLayer::floating);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasState(cpu->panel(), atoms.netWmStateAbove); }));
    EXPECT_FALSE(hasState(cpu->panel(), atoms.netWmStateBelow));
    clickSegment(picker(tab, "Widget layer"), 0, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasState(cpu->panel(), atoms.netWmStateBelow); }));

    // "5 s": the monitor restarts at the new interval and samples before the click returns.
    SystemMonitor& monitor = SystemMonitor::shared();
    int samples = 0;
    QObject::connect(&monitor, &SystemMonitor::changed, &tab, [&] { ++samples; });
    clickSegment(picker(tab, "Refresh frequency"), 2, 3);
    EXPECT_EQ(AppSettings::shared().interval(), 5.0);
    EXPECT_EQ(monitor.interval(), 5.0);
    EXPECT_GE(samples, 1);
    // The chosen pill again: a restart and a sample again.
    const int before = samples;
    clickSegment(picker(tab, "Refresh frequency"), 2, 3);
    EXPECT_GT(samples, before);

    // The ornaments switch: stored first, then the decoration follows.
    Switch* ornaments = nullptr;
    for (Switch* s : tab.findChildren<Switch*>())
        if (s->accessibleName() == "Theme ornaments") ornaments = s;
    ASSERT_TRUE(ornaments);
    sceneCalls.clear();
    QTest::mouseClick(ornaments, Qt::LeftButton, {}, QPoint(18, 10));
    EXPECT_FALSE(AppSettings::shared().showScene());
    EXPECT_EQ(sceneCalls, QStringList{"0"});

    // The switch has slid to its new side, and the screen shows it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ornaments->property("kb.on") == false && !ornaments->animating(); }, 3000));
    EXPECT_TRUE(test::screenCaughtUp({cpu->panel()}));
    if (QScreen* screen = QGuiApplication::primaryScreen()) test::keep(screen->grabWindow(0).toImage(), "settings_tab_x11.png");

    manager.removeAll();
    manager.hooks.refreshScene = nullptr;
}
