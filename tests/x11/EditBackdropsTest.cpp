// Edit mode's backdrops on the private X server: one per screen under the floating widgets, and
// every way out (Escape, a click on an empty place, Done) ends edit mode; a click on the hint
// outside Done does not.
#include "main/core/AppSettings.h"
#include "main/widgets/EditBackdrops.h"
#include "main/widgets/WidgetController.h"
#include "main/widgets/WidgetManager.h"
#include "main/widgets/WidgetPanel.h"
#include "platform/x11/X11.h"
#include "tests/support/TestSupport.h"
#include "tests/x11/X11TestSupport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace kb;

namespace {

using kb::test::idOf;
using kb::test::stackIndex;
using kb::test::xdotool;

struct EditBackdropsX11 : ::testing::Test {
    test::ScopedDefaults defaults;
    EditBackdropsX11() {
        AppSettings::shared().reload();
        AppSettings::shared().setClickToOpen(false);
        EditBackdrops::install();
    }
    ~EditBackdropsX11() override {
        WidgetManager::shared().setEditing(false);
        WidgetManager::shared().removeAll();
    }

    static bool enter() {
        WidgetManager::shared().setEditing(true);
        const auto& list = EditBackdrops::windows();
        if (list.empty()) return false;
        EditBackdropWindow* main = list.front().get();
        return QTest::qWaitForWindowExposed(main) &&
               QTest::qWaitFor([main] { return QApplication::activeWindow() == main; }, 3000);
    }
    static bool left() {
        return QTest::qWaitFor([] { return !AppSettings::shared().editing() && EditBackdrops::windows().empty(); }, 3000);
    }
    static void click(QPoint global) {
        xdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"});
    }
};

}  // namespace

TEST_F(EditBackdropsX11, BackdropsLieUnderTheWidgetsAndEveryWayOutEndsEditMode) {
    WidgetController* c = WidgetManager::shared().add(WidgetKind::cpu, Skin::glass, QPointF(900, 500));
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c->panel()));

    ASSERT_TRUE(enter());
    const auto& list = EditBackdrops::windows();
    ASSERT_EQ(list.size(), static_cast<size_t>(QGuiApplication::screens().size()));
    EditBackdropWindow* main = list.front().get();
    // The whole screen but its top row (a borderless window filling it would count as fullscreen).
    EXPECT_EQ(main->geometry(), QGuiApplication::primaryScreen()->geometry().adjusted(0, 1, 0, 0));
    EXPECT_TRUE(x11::property32(idOf(main), x11::atoms().netWmState).contains(x11::atoms().netWmStateAbove));
    EXPECT_TRUE(QTest::qWaitFor([&] { return stackIndex(main) >= 0 && stackIndex(main) < stackIndex(c->panel()); }, 3000))
        << stackIndex(main) << " " << stackIndex(c->panel());
    // Entering twice makes no second set.
    WidgetManager::shared().setEditing(true);
    EXPECT_EQ(EditBackdrops::windows().size(), list.size());

    xdotool({"key", "Escape"});
    EXPECT_TRUE(left());

    // A click on an empty place.
    ASSERT_TRUE(enter());
    click(QPoint(60, 60));
    EXPECT_TRUE(left());

    // A click on the hint beside Done does nothing; Done ends it.
    ASSERT_TRUE(enter());
    main = EditBackdrops::windows().front().get();
    const QRectF capsule = EditBackdropWindow::capsuleRect(main->size());
    const QRectF done = EditBackdropWindow::doneRect(main->size());
    click(main->mapToGlobal(QPointF(capsule.left() + 30, capsule.center().y())).toPoint());
    QTest::qWait(300);
    EXPECT_TRUE(AppSettings::shared().editing());
    click(main->mapToGlobal(done.center()).toPoint());
    EXPECT_TRUE(left());
}
