// Pure geometry of widget windows: panel frames, resizing, snapping, bringing widgets back,
// display memory across screen changes, X11 position limits.
#include "main/widgets/WidgetGeometry.h"

#include "main/core/WidgetConfig.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace g = kb::WidgetGeometry;
using kb::WidgetPlacement::Screen;
using kb::WidgetPlacement::Screens;

TEST(WidgetGeometry, PanelFrameFromConfig) {
    struct Case {
        kb::WidgetKind kind;
        kb::WidgetScale scale;
        QSizeF body, panel;
        double rightMargin;
    };
    const Case cases[] = {
        // The smallest widget still gets a panel wide enough for the toolbar.
        {kb::WidgetKind::cpu, kb::WidgetScale::small, {128, 128}, {256, 190}, 98},
        {kb::WidgetKind::cpu, kb::WidgetScale::medium, {170, 170}, {256, 232}, 56},
        {kb::WidgetKind::clock, kb::WidgetScale::medium, {350, 170}, {410, 232}, 30},
        {kb::WidgetKind::cpu, kb::WidgetScale::double_, {350, 350}, {410, 412}, 30},
    };
    for (const Case& c : cases) {
        const kb::WidgetConfig config(c.kind, kb::Skin::glass, c.scale, QPointF(400, 300));
        SCOPED_TRACE((kb::rawValue(c.kind) + " " + kb::rawValue(c.scale)).toStdString());
        ASSERT_EQ(config.size(), c.body);
        const QRectF panel = g::panelFrame(config.origin, config.size());
        EXPECT_EQ(panel, QRectF(QPointF(370, 270), c.panel));
        const QRectF body = g::widgetFrame(panel, config.size());
        EXPECT_EQ(body.topLeft(), config.origin);  // y up: bottom-left
        EXPECT_DOUBLE_EQ(panel.right() - body.right(), c.rightMargin);
        EXPECT_DOUBLE_EQ(panel.bottom() - body.bottom(), g::toolbarHeight);  // y up: the strip above
        // Panel-local, y down: the strip on top, the body right under it.
        EXPECT_EQ(g::bodyRectInPanel(config.size()), QRectF(QPointF(30, 32), c.body));
        EXPECT_EQ(g::toolbarRectInPanel(config.size()).height(), 32);
    }
}

TEST(WidgetGeometry, SizeStepsKeepTheTopLeftCorner) {
    const QPointF origin(500, 200);
    const kb::WidgetScale scales[] = {kb::WidgetScale::small, kb::WidgetScale::medium, kb::WidgetScale::large,
                                      kb::WidgetScale::huge, kb::WidgetScale::double_, kb::WidgetScale::small};
    kb::WidgetConfig config(kb::WidgetKind::clock, kb::Skin::glass, kb::WidgetScale::medium, origin);
    QRectF panel = g::panelFrame(config.origin, config.size());
    const double top = origin.y() + config.size().height();
    for (kb::WidgetScale s : scales) {
        const QSizeF old = config.size();
        config.scale = s;
        panel = g::resizedPanel(panel, old, config.size());
        const QRectF body = g::widgetFrame(panel, config.size());
        SCOPED_TRACE(kb::rawValue(s).toStdString());
        EXPECT_DOUBLE_EQ(body.x(), origin.x());
        EXPECT_DOUBLE_EQ(body.y() + body.height(), top);
        EXPECT_EQ(panel.size(), g::panelSize(config.size()));
    }
}

// The toolbar strip goes where it is wanted as far as its window lets it: its controls whole inside
// the panel, the strip between the panel's top and the body's bottom, and cut at the panel's right
// edge. Points are the same on a screen at any scale.
TEST(WidgetGeometry, TheToolbarStripStaysInsideItsPanel) {
    const QSizeF panel(256, 232);  // a 170 × 170 body
    const QRectF strip(30, 0, 196, 32);
    const double controls = 150;
    struct Case {
        const char* what;
        QPointF wanted;
        QRectF shown;
    } cases[] = {
        {"where it goes", {30, 0}, {30, 0, 196, 32}},
        {"right, cut at the panel's edge", {80, 0}, {80, 0, 176, 32}},
        {"right, its controls whole", {200, 0}, {106, 0, 150, 32}},
        {"left, to the panel's edge", {-40, 0}, {0, 0, 196, 32}},
        {"down, over the body", {30, 120}, {30, 120, 196, 32}},
        {"down, its bottom on the body's", {30, 500}, {30, 170, 196, 32}},
        {"up, at the panel's top", {30, -12}, {30, 0, 196, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPointF shift = g::toolbarShift(strip, c.wanted, controls, panel);
        EXPECT_EQ(g::shiftedToolbar(strip, shift, panel), c.shown);
    }
    // A shift kept from a taller body never takes the strip past the body's bottom.
    EXPECT_EQ(g::shiftedToolbar(QRectF(30, 100, 196, 32), QPointF(0, 100), panel), QRectF(30, 170, 196, 32));
}

TEST(WidgetGeometry, SnappingThresholdsGapsAndTies) {
    const QRectF vf(0, 0, 1000, 800);
    const QSizeF s(100, 100);
    const QRectF other(400, 400, 100, 100);
    struct Case {
        const char* what;
        QPointF dropped;
        std::vector<QRectF> others;
        QPointF expected;
    };
    const Case cases[] = {
        {"13.9 from the inset snaps", {16 + 13.9, 300}, {}, {16, 300}},
        {"14 from the inset stays", {16 + 14, 300}, {}, {30, 300}},
        {"right and top insets", {1000 - 16 - 100 + 5, 800 - 16 - 100 - 5}, {}, {884, 684}},
        {"5 right of a neighbour's right edge: 10-point gap", {505, 250}, {other}, {510, 250}},
        {"left of a neighbour with a gap", {292, 250}, {other}, {290, 250}},
        {"edges aligned, both axes", {403, 405}, {other}, {400, 400}},
        {"above a neighbour", {250, 507}, {other}, {250, 510}},
        // The inset (16) and a neighbour's left edge (20) are both 2 from 18: the inset comes first.
        {"tie: screen inset wins", {18, 300}, {QRectF(20, 600, 50, 50)}, {16, 300}},
        // One neighbour's left edge and its right edge + 10 at the same distance: the left edge comes first.
        {"tie within a neighbour: minX before maxX + 10", {300, 300}, {QRectF(295, 600, 0, 50)}, {295, 300}},
        {"far from everything", {600, 150}, {other}, {600, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(g::snappedOrigin(QRectF(c.dropped, s), vf, c.others), c.expected);
    }
    // Without a screen only neighbours count.
    EXPECT_EQ(g::snappedOrigin(QRectF(QPointF(20, 20), s), std::nullopt, {}), QPointF(20, 20));
}

namespace {
Screens twoScreens(QPointF secondAt = {1920, 0}) {
    Screens s;
    s.list.push_back({"A", QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1050)});
    s.list.push_back({"B", QRectF(secondAt, QSizeF(1280, 800)), QRectF(secondAt, QSizeF(1280, 800))});
    return s;
}
}  // namespace

TEST(WidgetGeometry, BringsBackOnlyWidgetsOffEveryVisibleFrame) {
    const Screens screens = twoScreens();
    const QSizeF s(170, 170);
    // Over the bottom with its top row on screen, or over a side with a quarter of it: stays.
    EXPECT_FALSE(g::broughtBack(QRectF(QPointF(3000, -169), s), screens));
    EXPECT_FALSE(g::broughtBack(QRectF(QPointF(-127.5, 500), s), screens));
    EXPECT_FALSE(g::broughtBack(QRectF(QPointF(3157.5, 500), s), screens));
    // Less of it over a side (a single point, or less than a quarter): onto the screen, just far enough.
    EXPECT_EQ(g::broughtBack(QRectF(QPointF(-169, 500), s), screens), QPointF(0, 500));
    EXPECT_EQ(g::broughtBack(QRectF(QPointF(3158, 500), s), screens), QPointF(3030, 500));
    // Its top row above the screen: down onto it, just far enough.
    EXPECT_EQ(g::broughtBack(QRectF(QPointF(3000, 700), s), screens), QPointF(3000, 630));
    EXPECT_EQ(g::broughtBack(QRectF(QPointF(3150, 799), s), screens), QPointF(3030, 630));
    // Off every visible frame (in the strip above A's visible frame, or far away): centred on the main screen.
    EXPECT_EQ(g::broughtBack(QRectF(QPointF(100, 1050), QSizeF(170, 30)), screens), QPointF(875, 510));
    EXPECT_EQ(g::broughtBack(QRectF(QPointF(-32000, 1e5), s), screens), QPointF(875, 440));
    EXPECT_FALSE(g::broughtBack(QRectF(QPointF(-32000, 1e5), s), Screens{}));
}

// A new widget on a screen with no room left cascades, never exactly over another body.
TEST(WidgetGeometry, ANewWidgetOnAFullScreenCascades) {
    Screens small;
    small.list.push_back({"A", QRectF(0, 0, 1280, 720), QRectF(0, 0, 1280, 690)});
    const QRectF area = small.list[0].visibleFrame;
    const QSizeF s(170, 170);
    // A screen with no room left: a cascade, never one body exactly over another.
    std::vector<QRectF> full;
    for (double x = 0; x + 170 <= 1280; x += 170)
        for (double y = 0; y + 170 <= 690; y += 170) full.push_back(QRectF(QPointF(x, y), s));
    std::vector<QRectF> placed = full;
    for (int n = 0; n < 4; ++n) {
        const auto origin = g::broughtBack(QRectF(QPointF(5000, 5000), s), small, placed);
        ASSERT_TRUE(origin);
        EXPECT_TRUE(area.contains(QRectF(*origin, s)));
        for (const QRectF& o : placed) EXPECT_NE(o.topLeft(), *origin);
        placed.push_back(QRectF(*origin, s));
    }
}

// The settings view opens beside the body and stays inside the screen's available area, beside
// any edge.
TEST(WidgetGeometry, SettingsViewStaysOnTheScreen) {
    const QRect available(0, 30, 1920, 1050);  // a top panel of 30 pixels
    const QSize view(380, 862);
    struct Case {
        const char* name;
        QRectF body;  // Qt coordinates
        QPoint expected;
    };
    const Case cases[] = {
        {"room to the right", QRectF(200, 100, 170, 170), {378, 100}},
        {"right edge: to the left", QRectF(1700, 100, 170, 170), {1312, 100}},
        {"bottom edge: raised", QRectF(200, 900, 170, 170), {378, 218}},
        {"above the top: lowered", QRectF(200, -100, 170, 170), {378, 30}},
        {"bottom-right corner", QRectF(1750, 950, 170, 170), {1362, 218}},
        {"left edge, wide body", QRectF(-40, 400, 1900, 170), {0, 218}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = g::settingsPosition(c.body, view, available);
        EXPECT_EQ(at, c.expected);
        EXPECT_TRUE(available.contains(QRect(at, view)));
    }
    // Larger than the area: its top-left corner stays inside.
    EXPECT_EQ(g::settingsPosition(QRectF(200, 500, 170, 170), QSize(400, 2000), available), QPoint(378, 30));
}

TEST(WidgetGeometry, DisplayMemoryAcrossScreenChanges) {
    using A = g::DisplaySync::Action;
    using P = g::Presence;
    const QSizeF size(170, 170);
    // A widget on B remembers B and its offset from B's origin.
    const auto memory = g::remember(QRectF(QPointF(2000, 100), size), twoScreens());
    ASSERT_TRUE(memory);
    EXPECT_EQ(memory->display, "B");
    EXPECT_EQ(memory->offset, QPointF(80, 100));
    EXPECT_FALSE(g::remember(QRectF(QPointF(9000, 9000), size), twoScreens()));
    EXPECT_EQ(g::onDisplay(QString("B"), memory->offset, twoScreens({-1280, 0})), QPointF(-1200, 100));

    Screens onlyA = twoScreens();
    onlyA.list.pop_back();
    // One widget through a run of screen changes; `seen`: B was connected since the start.
    struct Step {
        const char* what;
        Screens screens;
        bool seen;
        A action;
        std::optional<QPointF> origin;
    };
    const auto run = [&](const char* name, P presence, std::initializer_list<Step> steps) {
        SCOPED_TRACE(name);
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            const auto sync = g::syncDisplay(QStringLiteral("B"), memory->offset, presence, s.screens, s.seen);
            EXPECT_EQ(sync.action, s.action);
            EXPECT_EQ(sync.origin, s.origin);
            if (sync.action == A::wait) presence = P::waiting;
            if (sync.action == A::standIn) presence = P::standingIn;
            if (sync.action == A::returnHome) presence = P::home;
        }
    };
    run("unplugged while running", P::home,
        {{"present", twoScreens(), true, A::stay, std::nullopt},
         {"unplugged: waits hidden", onlyA, true, A::wait, std::nullopt},
         {"still gone", onlyA, true, A::stay, std::nullopt},
         // Plugged back in elsewhere: the offset is kept from the display's new origin.
         {"back, moved left", twoScreens({-1280, 0}), true, A::returnHome, QPointF(-1200, 100)},
         {"present again", twoScreens({-1280, 0}), true, A::stay, std::nullopt}});
    run("absent since the start", P::waiting,
        {{"stands in on the main screen", onlyA, false, A::standIn, std::nullopt},
         {"still gone", onlyA, false, A::stay, std::nullopt},
         {"plugged in: goes home", twoScreens(), true, A::returnHome, QPointF(1920 + 80, 100)},
         {"unplugged again: now it waits", onlyA, true, A::wait, std::nullopt}});
    run("no screen at all", P::waiting, {{"waits", Screens{}, false, A::stay, std::nullopt}});

    // Without a remembered display, or a returning one without an offset.
    EXPECT_EQ(g::syncDisplay(std::nullopt, std::nullopt, P::home, onlyA, false).action, A::stay);
    const auto noOffset = g::syncDisplay(QStringLiteral("B"), std::nullopt, P::standingIn, twoScreens(), true);
    EXPECT_EQ(noOffset.action, A::returnHome);
    EXPECT_FALSE(noOffset.origin);
}

TEST(WidgetGeometry, PositionsStayWithinX11Range) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        QPointF in;
        double dpr;
        QPointF out;
    };
    const Case cases[] = {
        {{100, -200}, 1, {100, -200}},
        {{1e9, -1e9}, 1, {32767, -32767}},
        {{inf, -inf}, 1, {32767, -32767}},
        {{std::nan(""), 5}, 1, {0, 5}},
        {{40000, 20000}, 2, {16383.5, 16383.5}},
        {{40000, 0}, std::nan(""), {32767, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(g::clampToX11(c.in, c.dpr), c.out);
}
