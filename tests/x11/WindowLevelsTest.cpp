// Window levels under a real window manager (openbox) on the private X server.
#include "platform/x11/WindowLevels.h"
#include "platform/x11/X11.h"
#include "tests/x11/X11TestSupport.h"

#include <QProcess>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

using kb::WindowLevel;
namespace wl = kb::WindowLevels;

namespace {

using kb::test::ClickCounter;
using kb::test::hasState;
using kb::test::idOf;
using kb::test::screenCaughtUp;
using kb::test::shapeOf;
using kb::test::stackIndex;
using kb::test::frameTakesInputAsWindow;
using kb::test::xdotool;

}  // namespace

TEST(WindowLevels, StatesFollowTheLevelAndSurviveHideShow) {
    ASSERT_NE(kb::x11::connection(), nullptr);
    const auto& a = kb::x11::atoms();
    QWidget w;
    w.resize(200, 120);
    wl::prepare(&w, WindowLevel::desktopWidget);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasState(w, a.netWmStateBelow) && hasState(w, a.netWmStateSkipTaskbar); }));
    EXPECT_TRUE(hasState(w, a.netWmStateSkipPager));
    EXPECT_EQ(kb::x11::property32(idOf(w), a.netWmDesktop).value(0), 0xFFFFFFFFu);

    wl::setLevel(&w, WindowLevel::floating);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasState(w, a.netWmStateAbove) && !hasState(w, a.netWmStateBelow); }));

    // A hide/show after a level change re-creates the native window: the states come back.
    w.hide();
    ASSERT_TRUE(screenCaughtUp({}, {&w}));  // withdrawn, so the show maps it afresh
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return hasState(w, a.netWmStateAbove) && hasState(w, a.netWmStateSkipTaskbar) &&
               kb::x11::property32(idOf(w), a.netWmDesktop).value(0) == 0xFFFFFFFFu;
    }));
}

TEST(WindowLevels, RestackOrdersOurWindowsWithinALayer) {
    QWidget decoration, widget;
    for (QWidget* w : {&decoration, &widget}) {
        w->resize(150, 100);
        wl::prepare(w, w == &decoration ? WindowLevel::decoration : WindowLevel::desktopWidget);
    }
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    decoration.show();  // mapped last, so the manager puts it on top of its layer
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&decoration));
    wl::restack({&decoration, &widget});
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const int d = stackIndex(decoration), w = stackIndex(widget);
        return d >= 0 && w >= 0 && d < w;
    }));
}

// The stacking decision from what the window manager reports: the decoration (1) below the
// widgets (2, 3), whatever else the list holds and however late ours appear in it.
TEST(WindowLevels, StackingFromTheWindowManagersList) {
    using S = wl::Stacking;
    const QVector<std::uint32_t> wanted{1, 2, 3};
    struct Case {
        const char* name;
        QVector<std::uint32_t> listed;
        S expected;
    };
    const Case cases[] = {
        {"in order", {1, 2, 3}, S::inOrder},
        {"in order among others", {9, 1, 8, 2, 3, 7}, S::inOrder},
        {"decoration mapped above", {2, 3, 1}, S::outOfOrder},
        {"decoration between", {2, 1, 3}, S::outOfOrder},
        {"decoration not listed yet", {2, 3}, S::unlisted},
        {"a widget not listed yet", {1, 3}, S::unlisted},
        {"nothing listed", {}, S::unlisted},
        {"listed ones out of order, one missing", {3, 2}, S::outOfOrder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wl::stackingOf(c.listed, wanted), c.expected);
    }
    EXPECT_EQ(wl::stackingOf({4, 5}, {}), S::inOrder);
}

// A window under `overlay`'s place, and a click helper.
struct ClickScene {
    ClickCounter below;
    ClickCounter overlay;
    explicit ClickScene(bool passClicks, const QRegion& inputRegion = {}) {
        below.setWindowFlags(Qt::FramelessWindowHint);
        below.setGeometry(100, 100, 300, 300);
        below.show();
        belowExposed = QTest::qWaitForWindowExposed(&below);
        overlay.setGeometry(100, 100, 300, 300);
        wl::prepare(&overlay, WindowLevel::floating, passClicks);
        if (!inputRegion.isEmpty()) wl::setInputRegion(&overlay, inputRegion);
        overlay.show();
        input = inputRegion;
        clickThrough = passClicks;
    }
    bool belowExposed = false;
    // Both windows up and framed as they are, the overlay above, and its input shape on the server
    // and on its frame (set once it is mapped): a click now goes where the shapes say.
    bool ready() {
        if (!belowExposed || !QTest::qWaitForWindowExposed(&overlay) || !screenCaughtUp({&below, &overlay})) return false;
        return QTest::qWaitFor([&] {
            return stackIndex(below) < stackIndex(overlay) && shapeOf(idOf(overlay), XCB_SHAPE_SK_INPUT) == wantedInput() &&
                   frameTakesInputAsWindow(idOf(overlay));
        });
    }
    QRegion input;
    bool clickThrough = false;
    QRegion wantedInput() const { return clickThrough ? QRegion() : input.isEmpty() ? QRegion(overlay.rect()) : input; }
    void clickAt(QPoint local) {
        const QPoint p = overlay.mapToGlobal(local);
        xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
    }
};

TEST(WindowLevels, ClickThroughWindowLetsClicksReachTheWindowBelow) {
    ClickScene scene(/*clickThrough=*/true);
    ASSERT_TRUE(scene.ready());
    scene.clickAt({150, 150});
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene.below.clicks == 1; }, 2000));
    EXPECT_EQ(scene.overlay.clicks, 0);
}

TEST(WindowLevels, InputRegionTakesClicksOnlyInside) {
    ClickScene scene(/*clickThrough=*/false, QRegion(0, 0, 100, 100));
    ASSERT_TRUE(scene.ready());
    scene.clickAt({50, 50});
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene.overlay.clicks == 1; }, 2000));
    scene.clickAt({150, 150});
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene.below.clicks == 1; }, 2000));
    EXPECT_EQ(scene.overlay.clicks, 1);
}
