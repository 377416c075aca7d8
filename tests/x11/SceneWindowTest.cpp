// The desktop decoration on the private X server: its window's states and place below our
// widgets, clicks passing through it, the switch, and the shaped window used without a compositor.
#include "main/core/AppSettings.h"
#include "main/scene/SceneController.h"
#include "main/themes/Themes.h"
#include "main/widgets/WidgetManager.h"
#include "main/widgets/WidgetPanel.h"
#include "platform/ScreenCoordinates.h"
#include "platform/x11/WindowLevels.h"
#include "platform/x11/X11.h"
#include "tests/support/KeptPictures.h"
#include "tests/x11/TwoMonitors.h"
#include "tests/support/TestSupport.h"
#include "tests/x11/X11TestSupport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

using namespace kb;

namespace {

using kb::test::hasState;
using kb::test::idOf;
using kb::test::stackIndex;

// The screen once `window` has its last picture up and the window manager and the compositor
// have caught up with it and with the `hidden` windows going.
QImage screenShowing(SceneWindow& window, const QList<QWidget*>& hidden = {}) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.picturesShown() == window.picturesPresented(); }, 10000));
    EXPECT_TRUE(test::screenCaughtUp({&window}, hidden));
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// A pixel of the window as the X server holds it (premultiplied ARGB32, 0 when unreadable).
QRgb serverPixel(QWidget* w, QPoint at) {
    xcb_connection_t* c = x11::connection();
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, idOf(w), std::int16_t(at.x()), std::int16_t(at.y()), 1, 1, ~0u), nullptr);
    if (!reply) return 0;
    QRgb pixel = 0;
    if (xcb_get_image_data_length(reply) >= 4) std::memcpy(&pixel, xcb_get_image_data(reply), 4);
    free(reply);
    return pixel;
}

// Stands for the desktop: a large window in the decoration's layer, stacked under it (not the
// screen's exact size, which openbox stacks as a full-screen window).
class Desktop : public QWidget {
public:
    int clicks = 0;
    Desktop() {
        setGeometry(0, 0, 1200, 900);
        WindowLevels::prepare(this, WindowLevel::desktopWidget);
    }

protected:
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

// Whether every widget of the shared manager lies above the decoration in the stacking list.
bool widgetsAbove(QWidget* decoration) {
    const int d = stackIndex(decoration);
    if (d < 0) return false;
    for (const auto& c : WidgetManager::shared().controllers())
        if (stackIndex(c->panel()) <= d) return false;
    return true;
}

struct SceneX11 : ::testing::Test {
    test::ScopedDefaults defaults;
    SceneX11() { AppSettings::shared().reload(); }
    ~SceneX11() override {
        WidgetManager::shared().removeAll();
        SceneController::shared().refresh();
    }
};

}  // namespace

TEST_F(SceneX11, DecorationLiesBelowTheWidgetsAndLetsClicksThrough) {
    ASSERT_NE(x11::connection(), nullptr);
    EXPECT_TRUE(x11::compositorRunning()) << "the test session runs xcompmgr";
    Desktop desktop;
    desktop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktop));

    // A field clock centred on (600, 540); adding it saves, and the save refreshes the decoration.
    SceneController& scene = SceneController::shared();
    WidgetManager& manager = WidgetManager::shared();
    manager.hooks.refreshScene = [] { SceneController::shared().refresh(); };
    WidgetController* clock = manager.add(WidgetKind::clock, Skin::field, QPointF(600, 540));
    ASSERT_NE(clock, nullptr);
    ASSERT_EQ(scene.windows().size(), 1u);
    SceneWindow* window = scene.windows()[0].get();
    EXPECT_EQ(scene.models()[0].skin, Skin::field);
    ASSERT_EQ(scene.models()[0].items.size(), 1u);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(clock->panel()));

    const auto& a = x11::atoms();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return hasState(window, a.netWmStateBelow) && hasState(window, a.netWmStateSkipTaskbar) &&
               hasState(window, a.netWmStateSkipPager);
    }));
    EXPECT_EQ(x11::property32(idOf(window), a.netWmDesktop).value(0), 0xFFFFFFFFu);
    manager.save();  // refreshes again: the widgets are restacked above the decoration
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const int d = stackIndex(window), w = stackIndex(clock->panel());
        return d >= 0 && w > d;
    })) << "the decoration lies below the widget";

    WindowLevels::restack({&desktop, window});
    ASSERT_TRUE(QTest::qWaitFor([&] { return stackIndex(&desktop) < stackIndex(window); }));

    // A click on a crop mark, just outside the widget's top-left corner, reaches the desktop.
    const QRectF frame = scene.models()[0].items[0].frame;
    const QPoint mark = (frame.topLeft() + QPointF(-5, 0)).toPoint();
    EXPECT_TRUE(window->shownByServer()) << "the server keeps the decoration's pixels";
    EXPECT_GE(qAlpha(serverPixel(window, mark - window->geometry().topLeft())), 64) << "an ornament pixel";
    // Click-through is set once the window is mapped, and reaches the window manager's frame after.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return test::shapeOf(idOf(window), XCB_SHAPE_SK_INPUT).isEmpty() && test::frameTakesInputAsWindow(idOf(window));
    }));
    QProcess::execute("xdotool", {"mousemove", QString::number(mark.x()), QString::number(mark.y()), "click", "1"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return desktop.clicks == 1; }, 2000));

    // Switched off: the window leaves the screen, the model keeps the dominant skin.
    AppSettings::shared().setShowScene(false);
    scene.refresh();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(scene.models()[0].skin, Skin::field);
    EXPECT_TRUE(scene.models()[0].items.empty());
    AppSettings::shared().setShowScene(true);
    scene.refresh();
    EXPECT_EQ(scene.windows()[0].get(), window) << "the same screens keep their window";
    EXPECT_TRUE(window->isVisible());
    manager.hooks.refreshScene = nullptr;
}

// A window the window manager maps goes on top of its layer, which the decoration shares with the
// desktop widgets: whenever the decoration is mapped afresh it must end up below every widget, as
// the manager's stacking list shows. Started with ornaments on, switched off and on, and a theme
// with an ornament applied after glass (which has none).
TEST_F(SceneX11, TheDecorationEndsBelowEveryWidgetAfterEachFreshMap) {
    SceneController& scene = SceneController::shared();
    WidgetManager& manager = WidgetManager::shared();
    manager.hooks.refreshScene = [] { SceneController::shared().refreshSoon(); };
    AppSettings::shared().setShowScene(true);
    const auto addDesk = [&](Skin skin) {
        manager.removeAll();
        std::vector<WidgetController*> added;
        for (const QPointF centre : {QPointF(500, 500), QPointF(700, 500), QPointF(900, 500)})
            added.push_back(manager.add(WidgetKind::cpu, skin, centre));
        for (WidgetController* w : added) EXPECT_TRUE(w && QTest::qWaitForWindowExposed(w->panel()));
    };
    const auto expectBelow = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(scene.windows().size(), 1u);
        SceneWindow* window = scene.windows()[0].get();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible() && stackIndex(window) >= 0; }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return widgetsAbove(window); }, 3000));
        QTest::qWait(500);  // and it stays there
        EXPECT_TRUE(widgetsAbove(window));
    };

    addDesk(Skin::field);
    expectBelow("started with ornaments on");

    AppSettings::shared().setShowScene(false);
    scene.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stackIndex(scene.windows()[0].get()) < 0; }, 5000));
    AppSettings::shared().setShowScene(true);
    scene.refresh();
    expectBelow("ornaments switched off and on");

    addDesk(Skin::glass);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scene.windows()[0]->isVisible(); })) << "glass draws no ornament";
    addDesk(Skin::field);
    expectBelow("a theme applied after glass");
    manager.hooks.refreshScene = nullptr;
}

// Switching between a theme without a decoration and one with it, again and again: after each
// switch the decoration ends below every widget, however the window manager interleaves the maps.
TEST_F(SceneX11, TheDecorationEndsBelowTheWidgetsAfterEachThemeSwitch) {
    SceneController& scene = SceneController::shared();
    WidgetManager& manager = WidgetManager::shared();
    manager.hooks.refreshScene = [] { SceneController::shared().refreshSoon(); };
    AppSettings::shared().setShowScene(true);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(Themes::applyPreset(Skin::glass, false, nullptr, manager));
        QTest::qWait(round * 40);  // the next switch lands at a different moment each time
        ASSERT_TRUE(Themes::applyPreset(Skin::cockpit, false, nullptr, manager));
        ASSERT_FALSE(manager.controllers().empty());
        ASSERT_EQ(scene.windows().size(), 1u);
        SceneWindow* window = scene.windows()[0].get();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible() && stackIndex(window) >= 0; }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return widgetsAbove(window); }, 5000));
        QTest::qWait(300);  // and it stays there
        EXPECT_TRUE(widgetsAbove(window));
    }
    manager.removeAll();
    manager.hooks.refreshScene = nullptr;
}

TEST_F(SceneX11, WithoutACompositorOnlyTheOrnamentsPixelsAreWindow) {
    SceneWindow window;
    const std::vector<ornament::Item> items = {{WidgetKind::cpu, QRectF(400, 300, 170, 170)}};
    window.present(Skin::field, items, QRect(0, 0, 1920, 1080), /*composited=*/false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !test::shapeOf(idOf(&window)).isEmpty(); }));
    const QRegion shape = test::shapeOf(idOf(&window)).translated(window.geometry().topLeft());
    EXPECT_TRUE(shape.contains(QPoint(395, 300))) << "the crop mark";
    EXPECT_FALSE(shape.contains(QPoint(10, 10))) << "the open desktop is no part of the window";
    EXPECT_FALSE(shape.contains(QPoint(485, 385))) << "nor is the widget's middle";
    EXPECT_LT(window.width() * window.height(), 1920 * 1080 / 10) << "the window covers the marks only";

    // An ornament with nothing opaque enough to shape (midnight's grid alone) maps no window.
    window.present(Skin::midnight, items, QRect(0, 0, 1920, 1080), false);
    EXPECT_FALSE(window.isVisible());
    // Glass draws nothing: no window either way.
    window.present(Skin::glass, items, QRect(0, 0, 1920, 1080), false);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(SceneX11, ANewOrnamentLeavesNothingOfTheOldOnTheScreen) {
    // The screen after each change of widgets must be what a fresh window showing the same thing
    // gives: nothing of an earlier page, rule or grid may stay behind, whether the window grows,
    // shrinks, moves or comes back after being hidden, with and without the shaped form.
    const QRect screen(0, 0, 1920, 1080);
    using Items = std::vector<ornament::Item>;
    struct Step { Skin skin; Items items; };
    const Items wide = {{WidgetKind::clock, QRectF(200, 300, 340, 170)}, {WidgetKind::cpu, QRectF(560, 300, 170, 170)},
                        {WidgetKind::memory, QRectF(750, 300, 170, 170)}, {WidgetKind::disk, QRectF(940, 300, 170, 170)}};
    const Items narrow = {{WidgetKind::cpu, QRectF(600, 500, 170, 170)}, {WidgetKind::memory, QRectF(600, 690, 170, 170)}};
    const Items moved = {{WidgetKind::cpu, QRectF(1300, 200, 170, 170)}, {WidgetKind::battery, QRectF(1490, 200, 170, 170)}};
    const Step steps[] = {
        {Skin::paper, wide}, {Skin::paper, narrow}, {Skin::paper, moved}, {Skin::midnight, wide},
        {Skin::field, narrow}, {Skin::glass, narrow}, {Skin::paper, narrow}, {Skin::pulse, wide}, {Skin::paper, moved},
    };
    for (const bool composited : {true, false}) {
        SceneWindow window;
        // What a fresh window shows for each step; a step met again compares with the same picture.
        std::vector<QImage> freshFor(std::size(steps));
        int index = 0;
        for (const Step& step : steps) {
            window.present(step.skin, step.items, screen, composited);
            const QImage shown = screenShowing(window);
            const auto same = std::find_if(steps, steps + index, [&](const Step& earlier) {
                return earlier.skin == step.skin && earlier.items == step.items;
            });
            QImage& fresh = freshFor[index];
            if (same != steps + index) {
                fresh = freshFor[same - steps];
            } else {
                window.hide();
                SceneWindow other;
                other.present(step.skin, step.items, screen, composited);
                fresh = screenShowing(other, {&window});
                other.hide();
                EXPECT_TRUE(test::screenCaughtUp({}, {&other}));
            }
            const QString name = QStringLiteral("scene-step-%1-%2").arg(composited ? "composited" : "shaped").arg(index++);
            long long differing = 0;
            if (shown != fresh)
                for (int y = 0; y < shown.height(); ++y)
                    for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != fresh.pixel(x, y);
            if (differing) {
                test::keep(shown, name + QStringLiteral("-shown.png"));
                test::keep(fresh, name + QStringLiteral("-fresh.png"));
            }
            EXPECT_EQ(differing, 0) << name.toStdString();
            window.withdraw();
            window.present(step.skin, step.items, screen, composited);  // as it was before the comparison
        }
    }
}

TEST_F(SceneX11, ANewWidgetSetInOneTurnLeavesTheDecorationShowingIt) {
    // Applying a theme removes every widget and adds the new ones in one turn of the event loop,
    // each step asking for a refresh as the application wires it. The decoration must end up
    // showing the new set, as a fresh window would: never missing, never the old set.
    WidgetManager& manager = WidgetManager::shared();
    manager.hooks.refreshScene = [] { SceneController::shared().refreshSoon(); };
    using Set = std::vector<std::pair<WidgetKind, QPointF>>;
    const Set sets[] = {
        {{WidgetKind::cpu, {300, 400}}, {WidgetKind::memory, {500, 400}}, {WidgetKind::disk, {700, 400}}, {WidgetKind::battery, {900, 400}}},
        {{WidgetKind::cpu, {700, 600}}, {WidgetKind::memory, {700, 800}}},
        {{WidgetKind::disk, {1400, 300}}, {WidgetKind::battery, {1600, 300}}},
        {{WidgetKind::cpu, {300, 400}}, {WidgetKind::memory, {500, 400}}, {WidgetKind::disk, {700, 400}}},
    };
    AppSettings::shared().setDefaultSkin(Skin::paper);
    SceneController& scene = SceneController::shared();
    int index = 0;
    for (const Set& set : sets) {
        const int presented = scene.windows().empty() ? 0 : scene.windows()[0]->picturesPresented();
        manager.removeAll();
        std::vector<WidgetController*> added;
        for (const auto& [kind, centre] : set) added.push_back(manager.add(kind, Skin::paper, centre));
        for (WidgetController* w : added) ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w->panel()));
        // The refresh asked for in the turn has run: the same screens keep their window.
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.windows().size() == 1 && scene.windows()[0]->picturesPresented() > presented; }))
            << index;
        SceneWindow* window = scene.windows()[0].get();
        const QImage shown = screenShowing(*window);
        // The widgets' own faces move on between the pictures: only what lies outside them counts.
        std::vector<QRect> panels;
        for (WidgetController* w : added) panels.push_back(w->panel()->geometry());
        window->hide();
        QImage fresh;
        {
            SceneWindow other;
            other.present(scene.models()[0].skin, scene.models()[0].items, QGuiApplication::primaryScreen()->geometry(), true);
            fresh = screenShowing(other, {window});
            other.hide();
            EXPECT_TRUE(test::screenCaughtUp({}, {&other}));
        }
        long long differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != fresh.pixel(x, y) &&
                    std::none_of(panels.begin(), panels.end(), [&](const QRect& r) { return r.contains(x, y); }))
                    ++differing;
        if (differing) {
            test::keep(shown, QStringLiteral("scene-set-%1-shown.png").arg(index));
            test::keep(fresh, QStringLiteral("scene-set-%1-fresh.png").arg(index));
        }
        EXPECT_EQ(differing, 0) << index;
        scene.refresh();  // back to the controller's own window
        ++index;
    }
    manager.hooks.refreshScene = nullptr;
}

TEST_F(SceneX11, LiveDesktopsShowTheirOrnamentsAroundFiveWidgets) {
    // Five widgets of one skin; the screen is grabbed with the decoration switched on and off.
    // Midnight's dot grid runs under its translucent panels on purpose; other ornaments stay out
    // of the widgets but for their rounded corners.
    struct Case { Skin skin; bool clearInside; std::vector<std::pair<WidgetKind, QPointF>> widgets; };
    const Case cases[] = {
        // The front page: masthead, dateline and rules around the group, column rules between.
        {Skin::paper, true, {{WidgetKind::clock, {300, 620}}, {WidgetKind::cpu, {150, 380}}, {WidgetKind::memory, {400, 380}},
                       {WidgetKind::disk, {650, 380}}, {WidgetKind::battery, {650, 620}}}},
        {Skin::midnight, false, {{WidgetKind::clock, {400, 800}}, {WidgetKind::cpu, {400, 550}}, {WidgetKind::memory, {800, 800}},
                          {WidgetKind::disk, {800, 550}}, {WidgetKind::battery, {1200, 700}}}},
        {Skin::pulse, true, {{WidgetKind::clock, {960, 850}}, {WidgetKind::cpu, {500, 550}}, {WidgetKind::memory, {800, 550}},
                       {WidgetKind::disk, {1100, 550}}, {WidgetKind::battery, {1400, 550}}}},
        // Neon's cards are translucent too: what lies under them differs with the decoration on.
        {Skin::neon, false, {{WidgetKind::clock, {400, 640}}, {WidgetKind::cpu, {150, 380}}, {WidgetKind::memory, {400, 380}},
                       {WidgetKind::disk, {650, 380}}, {WidgetKind::battery, {400, 140}}}},
        // Faces that stand still between the two pictures (no sonar beam, no bubbles).
        {Skin::abyss, true, {{WidgetKind::clock, {560, 400}}, {WidgetKind::cpu, {1000, 400}}, {WidgetKind::disk, {1300, 420}},
                       {WidgetKind::calendar, {600, 700}}, {WidgetKind::battery, {1050, 720}}}},
        // A one-bit desktop: the menu bar above the group, the disk and trash to its right.
        {Skin::classic, true, {{WidgetKind::clock, {220, 500}}, {WidgetKind::calendar, {490, 500}}, {WidgetKind::disk, {220, 270}},
                         {WidgetKind::battery, {400, 270}}, {WidgetKind::events, {580, 270}}}},
        // The seal and the glyph column right of the group.
        {Skin::kyoto, true, {{WidgetKind::clock, {300, 620}}, {WidgetKind::cpu, {150, 380}}, {WidgetKind::memory, {400, 380}},
                       {WidgetKind::disk, {650, 380}}, {WidgetKind::battery, {650, 620}}}},
        // Red string looping from scrap to scrap, tied under their top edges; the turned scraps leave
        // their windows' corners open to it.
        {Skin::cork, false, {{WidgetKind::clock, {300, 620}}, {WidgetKind::cpu, {150, 380}}, {WidgetKind::memory, {400, 380}},
                      {WidgetKind::disk, {650, 380}}, {WidgetKind::battery, {650, 620}}}},
        // Chalk arrows from widget to widget, the dated heading above them, doodles around the clock.
        {Skin::chalk, true, {{WidgetKind::clock, {300, 620}}, {WidgetKind::cpu, {150, 380}}, {WidgetKind::memory, {400, 380}},
                       {WidgetKind::disk, {650, 380}}, {WidgetKind::battery, {650, 620}}}},
        // A vine wound through the widgets in reading order, leaves along it and a flower between
        // each pair; the panes' deep top corners leave a little of it showing.
        {Skin::grove, true, {{WidgetKind::clock, {300, 620}}, {WidgetKind::cpu, {150, 380}}, {WidgetKind::memory, {400, 380}},
                       {WidgetKind::disk, {650, 380}}, {WidgetKind::battery, {650, 620}}}},
        // Breadcrumbs along the path through the widgets, the chapter banner above them and the
        // hand pointing at the clock.
        {Skin::quest, true, {{WidgetKind::clock, {500, 620}}, {WidgetKind::cpu, {250, 380}}, {WidgetKind::memory, {500, 380}},
                       {WidgetKind::disk, {750, 380}}, {WidgetKind::battery, {850, 620}}}},
        // Patch cables hanging between neighbours and the model plate under the group; faces
        // without a needle, which would sway between the two pictures.
        {Skin::hifi, true, {{WidgetKind::clock, {560, 400}}, {WidgetKind::calendar, {1000, 400}}, {WidgetKind::disk, {1300, 420}},
                      {WidgetKind::downloads, {600, 700}}, {WidgetKind::battery, {1050, 720}}}},
        // A console name plate above each widget, named in reading order.
        {Skin::apollo, true, {{WidgetKind::clock, {300, 620}}, {WidgetKind::cpu, {150, 380}}, {WidgetKind::memory, {400, 380}},
                        {WidgetKind::disk, {650, 380}}, {WidgetKind::battery, {650, 620}}}},
        // A thin dashed route wound through the widgets with a pennant every 280 points: spread
        // out, so that enough of it lies in the open.
        {Skin::atlas, true, {{WidgetKind::clock, {400, 110}}, {WidgetKind::cpu, {110, 670}}, {WidgetKind::memory, {690, 670}},
                       {WidgetKind::disk, {690, 380}}, {WidgetKind::battery, {110, 380}}}},
        // The seventies ribbon wound through the widgets in reading order, in the gaps between them.
        {Skin::groove, true, {{WidgetKind::clock, {300, 620}}, {WidgetKind::cpu, {150, 380}}, {WidgetKind::memory, {400, 380}},
                        {WidgetKind::disk, {650, 380}}, {WidgetKind::battery, {650, 620}}}},
        // A soft trail of light through the widgets and three bubbles beside each; faces without a
        // gel, whose sheen would move between the two pictures.
        {Skin::aero, true, {{WidgetKind::clock, {300, 620}}, {WidgetKind::calendar, {150, 380}}, {WidgetKind::downloads, {400, 380}},
                      {WidgetKind::events, {650, 380}}, {WidgetKind::weather, {720, 620}}}},
        // Connectors with elbow squares between the panels, the hazard band, the status line and the
        // crosshairs; a glitch may open inside a face between the two pictures.
        {Skin::overdrive, false, {{WidgetKind::clock, {300, 620}}, {WidgetKind::calendar, {150, 380}}, {WidgetKind::processes, {400, 380}},
                           {WidgetKind::events, {650, 380}}, {WidgetKind::weather, {720, 620}}}},
    };
    WidgetManager& manager = WidgetManager::shared();
    manager.hooks.refreshScene = [] { SceneController::shared().refresh(); };
    for (const Case& c : cases) {
        AppSettings::shared().setDefaultSkin(c.skin);
        manager.removeAll();
        std::vector<WidgetController*> added;
        for (const auto& [kind, centre] : c.widgets) added.push_back(manager.add(kind, c.skin, centre));
        for (WidgetController* w : added) ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w->panel()));
        SceneWindow* window = SceneController::shared().windows().at(0).get();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        std::vector<QRect> insides;
        const std::vector<ornament::Item> items = SceneController::shared().models()[0].items;
        // The clock's face moves on between the two pictures; the other faces stand still.
        for (const ornament::Item& item : items)
            if (item.kind != WidgetKind::clock) insides.push_back(item.frame.toRect().adjusted(21, 21, -21, -21));
        // Once the decoration and the widget windows are up, a loaded machine may still draw a
        // face's data a while later: grab until the still faces look the same twice running,
        // whatever the ornament's own motion does.
        const auto settledFaces = [&] {
            const auto grab = [] { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); };
            const auto alike = [&](const QImage& a, const QImage& b) {
                return std::all_of(insides.begin(), insides.end(), [&](const QRect& r) { return a.copy(r) == b.copy(r); });
            };
            EXPECT_TRUE(QTest::qWaitFor([&] { return window->picturesShown() == window->picturesPresented(); }, 10000));
            QList<QWidget*> up{window};
            for (WidgetController* w : added) up.push_back(w->panel());
            EXPECT_TRUE(test::screenCaughtUp(up));
            QImage last = grab();
            for (int i = 0, same = 0; i < 30 && same < 2; ++i) {
                QTest::qWait(150);
                QImage now = grab();
                same = alike(now, last) ? same + 1 : 0;
                last = std::move(now);
            }
            return last;
        };
        const QImage with = settledFaces();
        AppSettings::shared().setShowScene(false);
        SceneController::shared().refresh();
        const QImage without = settledFaces();
        AppSettings::shared().setShowScene(true);
        const QString name = rawValue(c.skin);
        test::keep(with, QStringLiteral("scene-live-%1.png").arg(name));

        // The ornament shows between the widgets and never inside them.
        long long changedOutside = 0, changedInside = 0;
        ASSERT_EQ(items.size(), 5u) << name.toStdString();
        for (int y = 0; y < with.height(); y += 2)
            for (int x = 0; x < with.width(); x += 2) {
                if (with.pixel(x, y) == without.pixel(x, y)) continue;
                const bool inside = std::any_of(insides.begin(), insides.end(), [&](const QRect& r) { return r.contains(x, y); });
                ++(inside ? changedInside : changedOutside);
            }
        EXPECT_GT(changedOutside, 200) << name.toStdString();
        if (c.clearInside) {
            EXPECT_EQ(changedInside, 0) << name.toStdString();
        }
    }
    manager.hooks.refreshScene = nullptr;
}

TEST_F(SceneX11, EachScreenGetsItsOwnWindowAndDominantSkin) {
    SceneController& scene = SceneController::shared();
    const auto managerWidgets = scene.widgets;
    // Global frames, y up: a field widget on the left screen, two polar widgets on the right and
    // one straddling both.
    scene.widgets = [] {
        return std::vector<SceneModel::Widget>{
            {Skin::field, WidgetKind::clock, QRectF(500, 400, 170, 170)},
            {Skin::polar, WidgetKind::cpu, QRectF(1400, 400, 170, 170)},
            {Skin::polar, WidgetKind::memory, QRectF(1600, 700, 170, 170)},
            {Skin::field, WidgetKind::disk, QRectF(1100, 100, 170, 170)},
        };
    };
    scene.refresh();
    ASSERT_EQ(scene.windows().size(), 1u);
    const QPointer<SceneWindow> single = scene.windows()[0].get();
    {
        test::TwoMonitors two;
        ASSERT_TRUE(two.ok);
        scene.refresh();
        ASSERT_EQ(scene.windows().size(), 2u);
        EXPECT_TRUE(single.isNull()) << "a new screen count replaces the windows";
        EXPECT_EQ(scene.models()[0].skin, Skin::field);
        EXPECT_EQ(scene.models()[1].skin, Skin::polar);
        ASSERT_EQ(scene.models()[0].items.size(), 2u);
        EXPECT_EQ(scene.models()[1].items.size(), 2u);
        EXPECT_EQ(scene.models()[0].items[1].frame.right(), 1270) << "the straddling widget reaches past the edge";
        EXPECT_TRUE(QTest::qWaitFor([&] { return scene.windows()[1]->isVisible(); }));
        EXPECT_GE(scene.windows()[1]->geometry().left(), 1200) << "on its own screen";
    }
    scene.refresh();
    EXPECT_EQ(scene.windows().size(), 1u);
    scene.widgets = managerWidgets;
}

// Each screen's scale comes from QT_SCREEN_SCALE_FACTORS when Qt starts, so the cases on monitors
// of two scales run in a process of their own: this program again, started by the next test with
// the two monitors set up and the variable set.
TEST(SceneTwoScales, TheDecorationIsDrawnAtItsScreensScale) {
    if (qEnvironmentVariable("KB_SCENE_TWO_SCALES") != QLatin1String("1")) GTEST_SKIP() << "started by SceneX11.OnMonitorsOfTwoScales";
    auto screenNamed = [](const QString& name) -> QScreen* {
        for (QScreen* s : QGuiApplication::screens())
            if (s->name() == name) return s;
        return nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return screenNamed("RIGHT"); }, 5000));
    ASSERT_EQ(screenNamed("RIGHT")->devicePixelRatio(), 2.0);
    ASSERT_EQ(screenNamed("LEFT")->devicePixelRatio(), 1.0);
    // What the right screen shows, in its device pixels, once `windows` have their last pictures
    // up and the screen has caught up with them.
    auto shown = [&](const QList<SceneWindow*>& windows) {
        QList<QWidget*> up;
        for (SceneWindow* w : windows) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return w->picturesShown() == w->picturesPresented(); }, 10000));
            up.push_back(w);
        }
        EXPECT_TRUE(test::screenCaughtUp(up));
        return screenNamed("RIGHT")->grabWindow(0).toImage();
    };
    const QImage bare = shown({});
    // Paper's page around two widgets on the right screen (360 × 540 points).
    const std::vector<ornament::Item> items = {{WidgetKind::cpu, QRectF(40, 120, 130, 130)},
                                               {WidgetKind::memory, QRectF(190, 120, 130, 130)}};
    // The first showing against the one after a refresh, when the window is on its screen.
    auto expectAsRefreshed = [&](const QImage& first, const QImage& refreshed, const QString& name) {
        EXPECT_NE(first, bare) << "the page shows";
        if (first != refreshed) {
            test::keep(first, name + QStringLiteral("-first.png"));
            test::keep(refreshed, name + QStringLiteral("-refreshed.png"));
        }
        EXPECT_EQ(first, refreshed) << name.toStdString();
    };

    // The first showing draws as the window shows once it is there (a refresh), not a quarter
    // size tiled two by two.
    {
        SceneWindow window;
        window.present(Skin::paper, items, screenNamed("RIGHT")->geometry(), true);
        const QImage first = shown({&window});
        window.present(Skin::paper, items, screenNamed("RIGHT")->geometry(), true);
        expectAsRefreshed(first, shown({&window}), QStringLiteral("scene-two-scales"));
        window.hide();
        ASSERT_TRUE(test::screenCaughtUp({}, {&window}));
    }
    ASSERT_EQ(shown({}), bare);

    // The same when the monitor of the other scale is plugged in while the program runs: the
    // controller makes its windows anew for it.
    SceneController& scene = SceneController::shared();
    const QRectF onRight = ScreenCoordinates::fromQt(QRectF(1200 + 40, 120, 130, 130));
    scene.widgets = [onRight] {
        return std::vector<SceneModel::Widget>{{Skin::paper, WidgetKind::cpu, onRight},
                                               {Skin::paper, WidgetKind::memory, onRight.translated(150, 0)}};
    };
    ASSERT_TRUE(test::TwoMonitors::xrandr({"--delmonitor", "RIGHT"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screenNamed("RIGHT"); }, 5000));
    scene.refresh();
    ASSERT_TRUE(test::TwoMonitors::xrandr({"--setmonitor", "RIGHT", "720/190x1080/286+1200+0", "none"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screenNamed("RIGHT"); }, 5000));
    ASSERT_EQ(screenNamed("RIGHT")->devicePixelRatio(), 2.0);
    scene.refresh();
    ASSERT_EQ(scene.windows().size(), 2u);
    const auto sceneWindows = [&] {
        QList<SceneWindow*> windows;
        for (const auto& w : scene.windows()) windows.push_back(w.get());
        return windows;
    };
    const QImage plugged = shown(sceneWindows());
    scene.refresh();
    expectAsRefreshed(plugged, shown(sceneWindows()), QStringLiteral("scene-two-scales-plugged"));
}

TEST_F(SceneX11, OnMonitorsOfTwoScales) {
    test::TwoMonitors two;
    ASSERT_TRUE(two.ok);
    EXPECT_TRUE(test::passesInOwnProcess("SceneTwoScales.*",
                                         {{"KB_SCENE_TWO_SCALES", "1"}, {"QT_SCREEN_SCALE_FACTORS", "LEFT=1;RIGHT=2"}}));
}