// Where a screen shows its widgets: at the user's places while it can show them all there, else laid
// out as a whole: rows kept in the user's order, as near each widget's place as they can be, packed
// when rows cannot fit, a cascade only when the bodies cannot fit at all.
#include "main/widgets/WidgetLayout.h"

#include "main/skins/SkinRegistry.h"
#include "main/themes/Presets.h"
#include "main/widgets/WidgetGeometry.h"
#include "tests/support/LayoutOrder.h"
#include "tests/support/StandIns.h"

#include <gtest/gtest.h>
#include <array>
#include <cstdio>
#include <map>
#include <numeric>

namespace g = kb::WidgetGeometry;
namespace l = kb::WidgetLayout;
using kb::WidgetPlacement::Screens;

namespace {

l::Item item(QPointF wanted, QSizeF size = {200, 200}) { return {size, wanted, QRectF(wanted, size), {}}; }

// Every body inside `area` and none on another.
void expectApartInside(const std::vector<QRectF>& bodies, const QRectF& area) {
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(area.contains(bodies[i])) << bodies[i].x() << "," << bodies[i].y();
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(l::overlaps(bodies[i], bodies[j])) << j;
    }
}

// A widget at home on display "A", placed by the user on a screen whose visible frame was `area`.
g::Stored own(QRectF frame, std::optional<QRectF> area = std::nullopt, QMarginsF reach = {}) {
    return {frame, area, QStringLiteral("A"), false, false, reach};
}
// A widget of the absent display "B", standing in at its offset there.
g::Stored standIn(QRectF frame, std::optional<QRectF> area = std::nullopt) {
    return {frame, area, QStringLiteral("B"), true, false, {}};
}

// A widget of the absent display "B" standing in on "A", where a drop gave it a place with these
// screens.
g::Stored droppedHere(QRectF frame, std::optional<QRectF> area) {
    return {frame, area, QStringLiteral("A"), true, false, {}};
}

Screens oneScreen(QSizeF size, double panel = 0) {
    Screens s;
    s.list.push_back({"A", QRectF(QPointF(), size), QRectF(QPointF(), QSizeF(size.width(), size.height() - panel))});
    return s;
}

std::vector<QRectF> bodies(const std::vector<g::Stored>& widgets, const std::vector<QPointF>& places) {
    std::vector<QRectF> out;
    for (size_t i = 0; i < widgets.size(); ++i) out.push_back(QRectF(places[i], widgets[i].frame.size()));
    return out;
}

// The same rectangles, y down, as the order check reads them.
std::vector<QRectF> yDown(std::vector<QRectF> rects) {
    for (QRectF& r : rects) r = QRectF(r.x(), -r.y() - r.height(), r.width(), r.height());
    return rects;
}

}  // namespace

// Reflowed only where one solve cannot keep the arrangement: rows in their order, as near their
// places as they can be.
TEST(WidgetLayout, ReflowedRowsKeepTheUsersOrderAsNearTheirPlacesAsTheyCan) {
    const QRectF area(0, 0, 1000, 500);
    struct Case {
        const char* what;
        std::vector<l::Item> items;
        std::vector<QPointF> expected;
    } cases[] = {
        {"a row too wide goes on below itself, in its order",
         {item({0, 300}), item({300, 300}), item({600, 300}), item({800, 300}), item({800, 300})},
         {{0, 300}, {300, 300}, {590, 300}, {800, 300}, {800, 90}}},
        {"rows too tall together: the narrowest neighbours become one row, as often as needed",
         {item({0, 300}), item({400, 300}), item({800, 200}), item({800, 100}), item({800, 0})},
         {{0, 300}, {400, 300}, {380, 90}, {590, 90}, {800, 90}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto origins = l::inRows(k.items, area);
        ASSERT_TRUE(origins);
        std::vector<QRectF> bodies;
        for (size_t i = 0; i < k.items.size(); ++i) {
            EXPECT_NEAR((*origins)[i].x(), k.expected[i].x(), 1e-9) << i;
            EXPECT_NEAR((*origins)[i].y(), k.expected[i].y(), 1e-9) << i;
            bodies.push_back(QRectF((*origins)[i], k.items[i].size));
        }
        expectApartInside(bodies, area);
    }
}

TEST(WidgetLayout, WhatCannotFitIsRefusedAndCascadesFromItsPlace) {
    const QRectF area(0, 0, 1000, 500);
    // Eleven bodies of 200 x 200 cannot lie apart on 1000 x 500 (two rows of five at most).
    std::vector<l::Item> many;
    for (int i = 0; i < 11; ++i) many.push_back(item({double(i % 5) * 200, double(i / 5) * 150}));
    EXPECT_FALSE(l::inRows(many, area));
    EXPECT_FALSE(l::reflowed(many, area, {}, false));
    EXPECT_FALSE(l::reflowed({item({0, 0}, {1200, 100})}, area, {}, false)) << "wider than the screen";
    EXPECT_FALSE(l::reflowed({item({0, 0})}, area, {QRectF(-10, -10, 1020, 520)}, false)) << "the area is taken";

    // The cascade starts where the body is wanted, at the top edge too, and goes down and right.
    const QSizeF s(200, 200);
    EXPECT_EQ(l::cascade({300, 300}, s, area, {}), QPointF(300, 300));
    EXPECT_EQ(l::cascade({300, 300}, s, area, {QRectF(QPointF(300, 300), s)}), QPointF(324, 276));
    EXPECT_EQ(l::cascade({800, 0}, s, area, {QRectF(QPointF(800, 0), s)}), QPointF(24, 276)) << "wrapping round";
}

// A screen that can show every widget at its place shows it there: the same screen, a larger one,
// two bodies the user placed overlapping, one the user left partly off its screen. Only what the
// screen cannot show so makes it lay its widgets out: a body it shrank under, one it cannot show
// at all, a widget standing in on another's place.
TEST(WidgetLayout, AScreenShowsTheUsersPlacesWhileItCan) {
    const QSizeF s(170, 170);
    const QRectF made(0, 0, 1920, 1080);  // the screen the places were made on
    struct Case {
        const char* what;
        QSizeF screen;
        std::vector<g::Stored> widgets;
        bool asStored;
    } cases[] = {
        {"the same screen", {1920, 1080}, {own({{40, 870}, s}, made), own({{1700, 40}, s}, made)}, true},
        {"a larger screen: moved whole", {2560, 1440}, {own({{40, 870}, s}, made), own({{1700, 40}, s}, made)}, false},
        {"two the user placed over each other", {1920, 1080},
         {own({{40, 870}, s}, made), own({{100, 900}, s}, made)}, true},
        {"one the user left a third over the right edge", {1920, 1080},
         {own({{40, 870}, s}, made), own({{1806, 400}, s}, made)}, true},
        {"one the user dropped a point past the bottom edge of this very screen", {1366, 768},
         {own({{40, 500}, s}, QRectF(0, 0, 1366, 768)), own({{600, -1}, s}, QRectF(0, 0, 1366, 768))}, true},
        {"a record that does not know its screen, hanging a third over", {1920, 1080},
         {own({{40, 870}, s}), own({{1806, 400}, s})}, true},
        {"the screen shrank under one: a third over the edge now", {1866, 1080},
         {own({{40, 870}, s}, made), own({{1740, 400}, s}, made)}, false},
        {"one the user left partly off, now off the screen", {1280, 1080},
         {own({{40, 870}, s}, made), own({{1806, 400}, s}, made)}, false},
        {"two placed apart on two screens, over each other on this one", {1920, 1080},
         {own({{40, 870}, s}, made), own({{100, 900}, s}, QRectF(0, 0, 2560, 1440))}, false},
        {"a stand-in on a place of the screen's own", {1920, 1080},
         {own({{40, 870}, s}, made), standIn({{100, 900}, s}, made)}, false},
        {"a stand-in over the screen's edge", {1920, 1080},
         {own({{40, 870}, s}, made), standIn({{1883, 400}, s}, made)}, false},
        {"a stand-in in a free place", {1920, 1080}, {own({{40, 870}, s}, made), standIn({{600, 500}, s}, made)}, true},
        {"a drop over a widget standing in, its place kept with this screen", {1920, 1080},
         {own({{40, 870}, s}, made), droppedHere({{100, 900}, s}, made)}, true},
        {"a widget standing in dropped partly over the bottom edge", {1920, 1080},
         {own({{40, 870}, s}, made), droppedHere({{600, -100}, s}, made)}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Screens screens = oneScreen(k.screen);
        const auto places = g::shownPlaces(k.widgets, screens);
        ASSERT_EQ(places.size(), k.widgets.size());
        bool same = true;
        for (size_t i = 0; i < places.size(); ++i) same = same && places[i] == k.widgets[i].frame.topLeft();
        EXPECT_EQ(same, k.asStored);
        if (!k.asStored) expectApartInside(bodies(k.widgets, places), screens.list[0].visibleFrame);
    }
}

// A list written by hand, one of its places a point or ten above the top edge of the screen it was
// made on: that widget alone comes in, to the nearest place on the screen; the others stay.
TEST(WidgetLayout, APlaceAboveTheTopEdgeComesInAlone) {
    const QRectF made(0, 0, 1366, 768);
    const QSizeF s(170, 170);
    for (double above : {1.0, 10.0}) {
        SCOPED_TRACE(above);
        const std::vector<g::Stored> widgets = {own({{40, 560}, s}, made), own({{400, 768 - 170 + above}, s}, made),
                                                own({{800, 300}, s}, made), own({{40, 40}, s}, made)};
        const auto places = g::shownPlaces(widgets, oneScreen(made.size()));
        for (size_t i : {0, 2, 3}) EXPECT_EQ(places[i], widgets[i].frame.topLeft()) << i;
        EXPECT_EQ(places[1], QPointF(400, 768 - 170));
    }
}

// Presets made for 1920 x 1080 (glass: twelve widgets in four rows, four of them wide; apollo) and
// started on the common laptop screens: every body inside, none on another, the user's rows and
// columns in their order, each row one row. The layout follows from the places alone: the same on
// every call, and the user's places themselves on the screen they were made for.
TEST(WidgetLayout, APresetMadeForALargeScreenComesOnLaptopScreensInItsRows) {
    using namespace kb;
    const QRectF large(0, 0, 1920, 1080);
    for (Skin skin : {Skin::glass, Skin::apollo}) {
        std::vector<g::Stored> widgets;
        std::vector<QRectF> was;
        for (const PlacedWidget& p : preset(skin).frames(skin, large.size())) {
            was.push_back(QRectF(WidgetPlacement::presetOrigin(large, p.frame), p.config.size()));
            widgets.push_back(own(was.back(), large));
        }
        // Screens without a panel, and one whose panel leaves too little height for four rows:
        // there rows are reflowed, each still in its order.
        const struct {
            QSizeF size;
            double panel;
            bool reflowed;
        } screens[] = {{{1366, 768}, 0, false}, {{1280, 800}, 0, false}, {{1280, 720}, 0, false},
                       {{1024, 768}, 0, false}, {{1366, 768}, 30, false}, {{1280, 720}, 30, true}};
        for (const auto& [size, panel, reflowed] : screens) {
            SCOPED_TRACE(testing::Message() << rawValue(skin).toStdString() << " on " << size.width() << " x "
                                            << size.height() << ", a panel of " << panel);
            const Screens small = oneScreen(size, panel);
            const auto places = g::shownPlaces(widgets, small);
            const std::vector<QRectF> now = bodies(widgets, places);
            expectApartInside(now, small.list[0].visibleFrame);
            kb::test::expectOrderKept(yDown(was), yDown(now), reflowed);
            EXPECT_EQ(g::shownPlaces(widgets, small), places);
        }
        EXPECT_EQ(bodies(widgets, g::shownPlaces(widgets, oneScreen(large.size()))), was);
    }
}

// Laid out as a whole, what a skin draws around each body (a plate above it) keeps its room: on the
// screen, and clear of the bodies and plates of the others.
TEST(WidgetLayout, WhatASkinDrawsAroundABodyKeepsItsRoom) {
    const QRectF made(0, 0, 1920, 1080);
    const QSizeF s(170, 170), wide(350, 170);
    const QMarginsF plate(4, 26, 4, 0);
    std::vector<g::Stored> widgets;
    const std::pair<QPointF, QSizeF> spots[] = {{{40, 850}, s},  {{240, 850}, wide}, {{1700, 850}, s},
                                                {{40, 600}, s},  {{1500, 600}, wide}, {{40, 350}, wide},
                                                {{800, 350}, s}, {{40, 100}, s},      {{1700, 100}, s}};
    for (const auto& [at, size] : spots) widgets.push_back(own({at, size}, made, plate));
    const Screens small = oneScreen({1280, 720});
    const auto places = g::shownPlaces(widgets, small);
    std::vector<QRectF> drawn;  // each body with its plate
    for (const QRectF& b : bodies(widgets, places)) drawn.push_back(b.marginsAdded(QMarginsF(4, 0, 4, 26)));
    expectApartInside(drawn, small.list[0].visibleFrame);
}

// A laptop's screen at a scale of 2 (960 x 540 points) filled with a preset of its own, and small
// widgets of an absent monitor standing in (the monitor's clock among them; beside hifi's, room is
// only found by a search of packing orders): while a packing with the gap exists, every body is on
// the screen and none on another.
TEST(WidgetLayout, StandInsFindRoomWhereThereIsRoom) {
    using namespace kb;
    const QSizeF laptop(960, 540), monitor(1280, 1024);
    for (const test::StandInCase& k : test::kStandInCases) {
        SCOPED_TRACE(rawValue(k.skin).toStdString());
        std::vector<g::Stored> widgets;
        const QRectF area(QPointF(), laptop);
        for (const PlacedWidget& p : preset(k.skin).frames(k.skin, laptop))
            widgets.push_back(own(QRectF(WidgetPlacement::presetOrigin(area, p.frame), p.config.size()), area));
        const std::vector<PlacedWidget> away = test::standIns(k.skin, monitor, k.standIns, k.kinds);
        ASSERT_EQ(away.size(), k.standIns);
        const QRectF monitorArea(QPointF(), monitor);
        double covered = 0;
        for (size_t i = 0; i < k.standIns; ++i)
            widgets.push_back(standIn(QRectF(WidgetPlacement::presetOrigin(monitorArea, away[i].frame), away[i].config.size()),
                                      monitorArea));
        for (const g::Stored& w : widgets) covered += w.frame.width() * w.frame.height();
        SCOPED_TRACE(testing::Message() << "bodies cover " << 100 * covered / (laptop.width() * laptop.height()) << " %");
        const Screens screens = oneScreen(laptop);
        expectApartInside(bodies(widgets, g::shownPlaces(widgets, screens)), screens.list[0].visibleFrame);
    }

    // Short bodies beside a tall one: packed, not rows as tall as the tallest.
    const QRectF area(0, 0, 600, 400);
    std::vector<l::Item> mixed = {item({0, 200}, {200, 200}), item({0, 0}, {380, 90}), item({0, 0}, {380, 90}),
                                  item({0, 0}, {380, 90}), item({0, 0}, {180, 180})};
    const auto packed = l::reflowed(mixed, area, {}, false);
    ASSERT_TRUE(packed);
    std::vector<QRectF> laid;
    for (size_t i = 0; i < mixed.size(); ++i) laid.push_back(QRectF((*packed)[i], mixed[i].size));
    expectApartInside(laid, area);
}

// Two hundred small widgets (the most a desktop holds) laid out for a large screen come onto a
// small one apart; a screen with no room for them all cascades them from their places.
TEST(WidgetLayout, TheMostWidgetsADesktopHoldsComeOnASmallScreen) {
    const QRectF made(0, 0, 2560, 1440);
    std::vector<g::Stored> widgets;
    for (int i = 0; i < 200; ++i)
        widgets.push_back(own(QRectF(QPointF(20 + (i % 20) * 120, 20 + (i / 20) * 130), QSizeF(48, 48)), made));
    const Screens small = oneScreen({1280, 720});
    expectApartInside(bodies(widgets, g::shownPlaces(widgets, small)), small.list[0].visibleFrame);

    const Screens tiny = oneScreen({400, 300});
    const auto cascaded = g::shownPlaces(widgets, tiny);
    for (const QPointF& p : cascaded) EXPECT_TRUE(tiny.list[0].visibleFrame.contains(QRectF(p, QSizeF(48, 48))));
}

namespace {

// A skin's preset laid out for `made` as the user's places there, each with what the skin draws
// around it (as a screen with the decoration shown counts it).
std::vector<g::Stored> presetOn(kb::Skin skin, const QRectF& made) {
    using namespace kb;
    std::vector<g::Stored> out;
    for (const PlacedWidget& p : preset(skin).frames(skin, made.size())) {
        g::Stored w = own(QRectF(WidgetPlacement::presetOrigin(made, p.frame), p.config.size()), made,
                          ornamentReach(skin, p.config.size()));
        w.holder = reachHolder(skin);
        w.clock = p.config.kind == WidgetKind::clock;
        out.push_back(w);
    }
    return out;
}

QRectF boundsOf(const std::vector<QRectF>& rects) {
    QRectF out = rects.front();
    for (const QRectF& r : rects) out |= r;
    return out;
}

}  // namespace

// A preset made for 1920 x 1080 that fits a laptop's screen as it is moves there whole: every body
// by one offset, the group's margins in the proportions they had (a centred group stays centred;
// bauhaus's sun behind its clock is part of its group).
TEST(WidgetLayout, AnArrangementThatFitsIsMovedWhole) {
    using namespace kb;
    const QRectF made(0, 0, 1920, 1080);
    for (Skin skin : {Skin::hifi, Skin::cork, Skin::groove, Skin::bauhaus, Skin::cockpit, Skin::overdrive}) {
        SCOPED_TRACE(rawValue(skin).toStdString());
        const std::vector<g::Stored> widgets = presetOn(skin, made);
        std::vector<QRectF> was;
        for (const g::Stored& w : widgets) was.push_back(w.frame);
        const Screens laptop = oneScreen({1366, 768});
        const QRectF area = laptop.list[0].visibleFrame;
        const std::vector<QRectF> now = bodies(widgets, g::shownPlaces(widgets, laptop));
        expectApartInside(now, area);
        const QPointF by = now[0].topLeft() - was[0].topLeft();
        for (size_t i = 0; i < now.size(); ++i) {
            EXPECT_NEAR(now[i].x() - was[i].x(), by.x(), 1e-6) << i;
            EXPECT_NEAR(now[i].y() - was[i].y(), by.y(), 1e-6) << i;
        }
        // The margins keep their proportions, left to right and bottom to top.
        if (ornamentReach(skin) != QMarginsF()) continue;
        const QRectF before = boundsOf(was), after = boundsOf(now);
        const auto share = [](double low, double high) { return low / (low + high); };
        EXPECT_NEAR(share(after.left() - area.left(), area.right() - after.right()),
                    share(before.left() - made.left(), made.right() - before.right()), 0.02);
        EXPECT_NEAR(share(after.top() - area.top(), area.bottom() - after.bottom()),
                    share(before.top() - made.top(), made.bottom() - before.bottom()), 0.02);
    }
}

// An arrangement too large for the screen keeps its shape: its margins and the gaps between its
// bodies give in one proportion (a margin keeping 16 points while a gap can give), then the least
// moves that keep every row's and column's order (gaps of ten points, or less where the user left
// less), every aligned edge, what a skin draws clear of the neighbouring bodies, and all inside.
TEST(WidgetLayout, AnArrangementThatDoesNotFitShrinksItsGapsEvenly) {
    const QRectF was(0, 0, 2000, 1000), area(0, 0, 1000, 600);
    const QMarginsF none;
    struct Case {
        const char* what;
        std::vector<l::Piece> pieces;
        std::optional<QRectF> made;
        std::optional<std::vector<QPointF>> expected;
    } cases[] = {
        {"a row of three with even margins: margins and gaps give alike, to 1/11 of what they were",
         {{{250, 0, 300, 200}, none}, {{850, 0, 300, 200}, none}, {{1450, 0, 300, 200}, none}},
         was,
         std::vector<QPointF>{{250.0 / 11, 0}, {350, 0}, {350 + 300 + 300.0 / 11, 0}}},
        {"margins of 20 keep 16 while the gaps give",
         {{{20, 0, 300, 200}, none}, {{1000, 0, 300, 200}, none}, {{1680, 0, 300, 200}, none}},
         was,
         std::vector<QPointF>{{16, 0}, {16 + 300 + 680.0 * 68 / 1060, 0}, {1000 - 16 - 300, 0}}},
        {"a gap of five keeps its length; the others shrink",
         {{{0, 0, 300, 200}, none}, {{305, 0, 300, 200}, none}, {{1700, 0, 300, 200}, none}},
         was,
         std::vector<QPointF>{{0, 0}, {305, 0}, {700, 0}}},
        {"a screen not known: even margins of 16", {{{0, 0, 300, 200}, none}, {{1700, 800, 300, 200}, none}}, std::nullopt,
         std::vector<QPointF>{{16, 16}, {684, 384}}},
        {"what is drawn beside a body keeps its neighbour off it: that gap stays, the others give",
         {{{0, 0, 300, 200}, none}, {{340, 0, 300, 200}, QMarginsF(40, 0, 0, 0)}, {{1700, 0, 300, 200}, none}},
         was,
         std::vector<QPointF>{{0, 0}, {340, 0}, {700, 0}}},
        {"the bodies cover more than the screen's width",
         {{{0, 0, 600, 200}, none}, {{700, 0, 600, 200}, none}},
         was,
         std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto laid = l::solved(k.pieces, k.made, area);
        ASSERT_EQ(laid.has_value(), k.expected.has_value());
        if (!laid) continue;
        // To a hundredth of a point: the share given up is found by halving.
        for (size_t i = 0; i < laid->size(); ++i) {
            EXPECT_NEAR((*laid)[i].x(), (*k.expected)[i].x(), 0.01) << i;
            EXPECT_NEAR((*laid)[i].y(), (*k.expected)[i].y(), 0.01) << i;
        }
    }

    // The glass preset on 1280 x 720: every alignment of its arrangement holds.
    using namespace kb;
    const QRectF made(0, 0, 1920, 1080);
    const std::vector<g::Stored> widgets = presetOn(Skin::glass, made);
    const Screens small = oneScreen({1280, 720});
    const std::vector<QRectF> now = bodies(widgets, g::shownPlaces(widgets, small));
    expectApartInside(now, small.list[0].visibleFrame);
    int alignments = 0;
    for (size_t i = 0; i < now.size(); ++i)
        for (size_t j = 0; j < i; ++j) {
            const QRectF &a = widgets[i].frame, &b = widgets[j].frame;
            const std::pair<double, double> edges[][2] = {{{a.left(), b.left()}, {now[i].left(), now[j].left()}},
                                                          {{a.right(), b.right()}, {now[i].right(), now[j].right()}},
                                                          {{a.top(), b.top()}, {now[i].top(), now[j].top()}},
                                                          {{a.bottom(), b.bottom()}, {now[i].bottom(), now[j].bottom()}}};
            for (const auto& [before, after] : edges)
                if (std::abs(before.first - before.second) < 1e-6) {
                    ++alignments;
                    EXPECT_NEAR(after.first, after.second, 1e-6) << i << " and " << j;
                }
        }
    EXPECT_GT(alignments, 10);
}

// What a skin draws for one widget counts for that widget alone: neon's sign under its clock leaves
// the other widgets their rows, and the preset made for 1920 x 1080 moves whole onto a laptop's
// screen, the sign below the clock on the screen too.
TEST(WidgetLayout, WhatASkinDrawsForOneWidgetCountsForThatWidgetAlone) {
    using namespace kb;
    const QRectF made(0, 0, 1920, 1080);
    const std::vector<g::Stored> widgets = presetOn(Skin::neon, made);
    const Screens laptop = oneScreen({1366, 768});
    const QRectF area = laptop.list[0].visibleFrame;
    const std::vector<QRectF> now = bodies(widgets, g::shownPlaces(widgets, laptop));
    expectApartInside(now, area);
    const QPointF by = now[0].topLeft() - widgets[0].frame.topLeft();
    for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i].topLeft() - widgets[i].frame.topLeft(), by) << i;
    const QMarginsF sign = ornamentReach(Skin::neon);
    ASSERT_GT(sign.bottom(), 0);
    for (size_t i = 0; i < now.size(); ++i)
        if (widgets[i].clock) {
            EXPECT_TRUE(area.contains(l::withReach(now[i], sign)));
        }
}

// Fourteen widgets placed on a 1366 x 768 laptop (one of them left partly over the right edge) and
// two placed on a 1920 x 1080 monitor beyond it, standing in on the laptop: the laptop's fourteen
// stay exactly where they are; the two find room around them.
TEST(WidgetLayout, AScreensOwnPlacesStayWhenWidgetsOfAnotherComeIn) {
    const QRectF laptop(0, 0, 1366, 768);
    const QSizeF s(170, 170), wide(350, 170), big(213, 213), huge(350, 350);
    std::vector<g::Stored> widgets;
    const std::pair<QPointF, QSizeF> spots[] = {
        {{20, 540}, big},  {{243, 540}, wide}, {{603, 540}, s},    {{783, 540}, s},   {{1100, 400}, huge},
        {{20, 350}, s},    {{200, 350}, s},    {{380, 350}, wide}, {{740, 350}, s},   {{20, 150}, wide},
        {{380, 150}, s},   {{560, 150}, s},    {{740, 150}, s},    {{920, 150}, s}};
    for (const auto& [at, size] : spots) widgets.push_back(own({at, size}, laptop));
    ASSERT_EQ(widgets.size(), 14u);
    for (QPointF at : {QPointF(1366 + 900, 700), QPointF(1366 + 1500, 100)}) {
        widgets.push_back(standIn({at - QPointF(1366, 0), s}, QRectF(0, 0, 1920, 1080)));
    }
    const Screens screens = oneScreen(laptop.size());
    const std::vector<QPointF> places = g::shownPlaces(widgets, screens);
    for (size_t i = 0; i < 14; ++i) EXPECT_EQ(places[i], widgets[i].frame.topLeft()) << i;
    const std::vector<QRectF> now = bodies(widgets, places);
    for (size_t i = 14; i < now.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(laptop.contains(now[i]));
        for (size_t j = 0; j < now.size(); ++j)
            if (j != i) {
                EXPECT_FALSE(l::overlaps(now[i], now[j])) << j;
            }
    }
}

// Records stored before places knew their screen: those on one screen are one arrangement made
// for it, so an overlap the user made there stays; a list from a larger screen comes onto a smaller
// one with even margins.
TEST(WidgetLayout, RecordsWithoutAnAreaAreOneArrangementOfTheScreenTheyLieOn) {
    const QSizeF s(170, 170), wide(350, 170);
    const Screens screen = oneScreen({1366, 768});
    // The clock from before, the weather dropped partly over it since.
    const std::vector<g::Stored> dropped = {own({{100, 400}, wide}), own({{380, 420}, s}, screen.list[0].visibleFrame)};
    const auto places = g::shownPlaces(dropped, screen);
    for (size_t i = 0; i < dropped.size(); ++i) EXPECT_EQ(places[i], dropped[i].frame.topLeft()) << i;

    std::vector<g::Stored> old;
    for (int i = 0; i < 8; ++i) old.push_back(own({{double(400 + (i % 4) * 360), double(200 + (i / 4) * 400)}, s}));
    const std::vector<QRectF> now = bodies(old, g::shownPlaces(old, screen));
    const QRectF area = screen.list[0].visibleFrame, group = boundsOf(now);
    expectApartInside(now, area);
    EXPECT_NEAR(group.left() - area.left(), area.right() - group.right(), 1e-6);
    EXPECT_NEAR(group.top() - area.top(), area.bottom() - group.bottom(), 1e-6);
}

// Each screen lays out its own widgets wherever they stand in the list: a monitor's widget listed
// among a laptop's, laid out on a laptop too small for their places, stays where it is.
TEST(WidgetLayout, EachScreenLaysOutItsOwnWidgetsWhereverTheyStandInTheList) {
    Screens two;
    two.list.push_back({"A", QRectF(0, 0, 1280, 720), QRectF(0, 0, 1280, 720)});
    two.list.push_back({"B", QRectF(1280, 0, 1920, 1080), QRectF(1280, 0, 1920, 1080)});
    const QRectF made(0, 0, 1920, 1080);
    const QSizeF s(170, 170);
    g::Stored onB = own({{1500, 300}, s}, QRectF(1280, 0, 1920, 1080));
    onB.display = QStringLiteral("B");
    const std::vector<g::Stored> widgets = {onB, own({{40, 850}, s}, made), own({{1700, 850}, s}, made), onB,
                                            own({{40, 100}, s}, made), own({{1700, 100}, s}, made)};
    const auto places = g::shownPlaces(widgets, two);
    EXPECT_EQ(places[0], onB.frame.topLeft());
    EXPECT_EQ(places[3], onB.frame.topLeft());
    std::vector<QRectF> laptop;
    for (size_t i : {1, 2, 4, 5}) laptop.push_back(QRectF(places[i], s));
    expectApartInside(laptop, two.list[0].visibleFrame);
}

namespace {

// What a skin draws around each of `widgets`, counted for the widget it hangs on (the screen's first
// clock, or its lead: the first clock, else the largest).
std::vector<QMarginsF> heldReach(const std::vector<g::Stored>& widgets) {
    std::optional<size_t> clock, largest;
    for (size_t i = 0; i < widgets.size(); ++i) {
        if (widgets[i].clock && !clock) clock = i;
        const auto area = [&](size_t k) { return widgets[k].frame.width() * widgets[k].frame.height(); };
        if (!largest || area(i) > area(*largest)) largest = i;
    }
    std::vector<QMarginsF> out;
    for (size_t i = 0; i < widgets.size(); ++i) {
        const bool holds = widgets[i].holder == g::ReachHolder::each ||
                           (widgets[i].holder == g::ReachHolder::clock && clock == i) ||
                           (widgets[i].holder == g::ReachHolder::lead && (clock ? *clock : *largest) == i);
        out.push_back(holds ? widgets[i].reach : QMarginsF());
    }
    return out;
}

// The pairs of edges (left, right, top, bottom, centres) the user's arrangement aligns, and how many
// of them a layout keeps.
std::pair<int, int> alignmentsKept(const std::vector<QRectF>& was, const std::vector<QRectF>& now) {
    int aligned = 0, kept = 0;
    const auto edges = [](const QRectF& r) {
        return std::array<double, 6>{r.left(), r.right(), r.center().x(), r.top(), r.bottom(), r.center().y()};
    };
    for (size_t i = 0; i < was.size(); ++i)
        for (size_t j = 0; j < i; ++j) {
            const auto a = edges(was[i]), b = edges(was[j]), c = edges(now[i]), d = edges(now[j]);
            for (size_t e = 0; e < a.size(); ++e)
                if (std::abs(a[e] - b[e]) <= 0.5) {
                    ++aligned;
                    if (std::abs(c[e] - d[e]) <= 1 + std::abs(a[e] - b[e])) ++kept;
                }
        }
    return {aligned, kept};
}

}  // namespace

namespace {

// How a preset comes onto a screen of another size.
enum class Came { whole, solved, reflowed, covered };
const char* nameOf(Came c) {
    switch (c) {
    case Came::whole: return "whole";
    case Came::solved: return "solved";
    case Came::reflowed: return "reflowed";
    case Came::covered: return "covered";
    }
    return "";
}

// The least length the arrangement `was` (y up) takes along an axis (0: x, 1: y) with its order kept
// and what is drawn around each body (`reach`) in sight: the longest chain of bodies one after another
// in a row (x) or a column (y), at the least gap a solve keeps between two (ten points, or less where
// the user left less, or what either draws towards the other).
double leastLength(const std::vector<QRectF>& was, const std::vector<QMarginsF>& reach, int axis) {
    const auto span = [&](const QRectF& r, int a) {
        return a == 0 ? std::pair(r.left(), r.right()) : std::pair(r.top(), r.bottom());
    };
    const auto before = [&](size_t i) { return axis == 0 ? reach[i].left() : reach[i].bottom(); };
    const auto after = [&](size_t i) { return axis == 0 ? reach[i].right() : reach[i].top(); };
    std::vector<size_t> order(was.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return span(was[a], axis).first < span(was[b], axis).first; });
    std::vector<double> end(was.size());
    double longest = 0;
    for (size_t n = 0; n < order.size(); ++n) {
        const size_t j = order[n];
        const auto [j0, j1] = span(was[j], axis);
        double start = before(j);
        for (size_t m = 0; m < n; ++m) {
            const size_t i = order[m];
            const auto [i0, i1] = span(was[i], axis);
            const auto [o0, o1] = span(was[i], 1 - axis);
            const auto [p0, p1] = span(was[j], 1 - axis);
            const bool across = o0 < p1 - 1e-6 && p0 < o1 - 1e-6;
            if (across && i1 <= j0 + 1e-6)
                start = std::max(start, end[i] + std::min(std::max({l::gap, after(i), before(j)}), j0 - i1));
        }
        end[j] = start + (j1 - j0);
        longest = std::max(longest, end[j] + after(j));
    }
    return longest;
}

// The share of the bodies' area under another body.
double coveredShare(const std::vector<QRectF>& bodies) {
    double under = 0, all = 0;
    for (size_t i = 0; i < bodies.size(); ++i) {
        all += bodies[i].width() * bodies[i].height();
        // Sampled: the union of the others over this one.
        constexpr int n = 30;
        int hit = 0;
        for (int u = 0; u < n; ++u)
            for (int v = 0; v < n; ++v) {
                const QPointF p(bodies[i].x() + bodies[i].width() * (u + 0.5) / n, bodies[i].y() + bodies[i].height() * (v + 0.5) / n);
                for (size_t j = 0; j < bodies.size(); ++j)
                    if (j != i && bodies[j].contains(p)) {
                        ++hit;
                        break;
                    }
            }
        under += bodies[i].width() * bodies[i].height() * hit / (n * n);
    }
    return under / all;
}

}  // namespace

// Every skin's preset made for 1920 x 1080 on every common screen size, and made for 1366 x 768 on
// 1920 x 1080, with what the skin draws around each body and around the group. On a screen of
// another size an arrangement that fits is moved whole, its margins in the proportions they had (no
// margin under 16 points that had more); one that does not is solved: every row's and column's
// order and every alignment kept, the bodies inside and apart, their margins giving with the gaps
// (none under 16 points that had more while a gap can still give), what is drawn around a body on
// the screen and off every other body. Where the screen has no room for all of that:
// - what some skins draw around a body goes over the screen's edges or a neighbour's edge (aero's
//   bubbles, apollo's plates), or an alignment gives (carbon's dial above its clock);
// - where no solve keeps the arrangement at all, it is reflowed in reading order;
// - where the bodies cannot all lie apart, they use the whole screen, each as little under another
//   as can be and its title row in sight.
TEST(WidgetLayout, EveryPresetComesOnEveryCommonScreen) {
    using namespace kb;
    const bool report = qEnvironmentVariableIsSet("KB_LAYOUT_REPORT");
    const QSizeF large(1920, 1080);
    struct Row {
        QSizeF made, shown;
    };
    std::vector<Row> rows;
    for (QSizeF size : {QSizeF(1024, 768), QSizeF(1152, 864), QSizeF(1280, 720), QSizeF(1280, 800), QSizeF(1280, 960),
                        QSizeF(1280, 1024), QSizeF(1360, 768), QSizeF(1366, 768), QSizeF(1440, 900), QSizeF(1600, 900)})
        rows.push_back({large, size});
    rows.push_back({large, QSizeF(1080, 1920)});
    rows.push_back({QSizeF(1366, 768), large});
    rows.push_back({QSizeF(1366, 768), QSizeF(1600, 900)});
    for (QSizeF size : {QSizeF(1680, 1050), QSizeF(1920, 1200), QSizeF(2560, 1080), QSizeF(2560, 1440)}) {
        rows.push_back({large, size});
        rows.push_back({QSizeF(1366, 768), size});
    }
    // Where a screen has no room for everything: what gives, by skin and screen.
    enum Gives { nothing = 0, overEdges = 1, overNeighbours = 2, alignments = 4, plates = 8 };
    const auto key = [](Skin skin, QSizeF made, QSizeF shown) {
        return rawValue(skin).toStdString() + " " + std::to_string(int(made.width())) + " " + std::to_string(int(shown.width())) +
               "x" + std::to_string(int(shown.height()));
    };
    const std::map<std::string, int> gives = {
        // Aero's bubbles have room in no layout: over the edges and the neighbours' edges.
        {"aero 1920 1280x720", overEdges | overNeighbours},
        {"aero 1920 1280x800", overEdges | overNeighbours},
        {"aero 1920 1280x960", overEdges | overNeighbours},
        {"aero 1920 1280x1024", overEdges | overNeighbours},
        {"aero 1920 1360x768", overEdges},
        {"aero 1920 1366x768", overEdges},
        // Apollo's four rows with their name plates: the top row's plates lose a few points at the
        // top edge; on 1280 x 720 the one solve puts plates under the bodies above, so it is reflowed.
        {"apollo 1920 1024x768", overEdges},
        {"apollo 1920 1360x768", overEdges},
        {"apollo 1920 1366x768", overEdges},
        {"apollo 1920 1280x720", plates},
        // Field's corner marks on a portrait screen whose width its rows fill.
        {"field 1920 1080x1920", overEdges},
        {"fieldDark 1920 1080x1920", overEdges},
    };
    std::map<Came, int> count, keptShare;
    for (Skin skin : kb::allSkins) {
        for (const Row& row : rows) {
            const QRectF made(QPointF(), row.made);
            const std::vector<g::Stored> widgets = presetOn(skin, made);
            std::vector<std::pair<Skin, WidgetKind>> wearing;
            for (const PlacedWidget& p : preset(skin).frames(skin, made.size())) wearing.emplace_back(skin, p.config.kind);
            const g::DrawnAround drawnAround = [&](const std::vector<size_t>& which, const std::vector<QRectF>& frames) {
                std::vector<std::pair<Skin, WidgetKind>> some;
                for (size_t i : which) some.push_back(wearing[i]);
                return g::drawnAroundGroup(some, frames);
            };
            std::vector<QRectF> was;
            for (const g::Stored& w : widgets) was.push_back(w.frame);
            const std::vector<QMarginsF> reach = heldReach(widgets);
            const std::string name = key(skin, row.made, row.shown);
            SCOPED_TRACE(name);
            const auto known = gives.find(name);
            const int allowed = known == gives.end() ? nothing : known->second;
            const Screens screen = oneScreen(row.shown);
            const QRectF area = screen.list[0].visibleFrame;
            const std::vector<QRectF> now = bodies(widgets, g::shownPlaces(widgets, screen, drawnAround));

            bool apart = true;
            for (size_t i = 0; i < now.size(); ++i)
                for (size_t j = 0; j < i; ++j) apart = apart && !l::overlaps(now[i], now[j]);
            const QPointF by = now[0].topLeft() - was[0].topLeft();
            const bool whole = std::all_of(now.begin(), now.end(), [&, i = size_t(0)](const QRectF& r) mutable {
                const QPointF d = r.topLeft() - was[i++].topLeft();
                return std::abs(d.x() - by.x()) < 1e-6 && std::abs(d.y() - by.y()) < 1e-6;
            });
            const auto [aligned, kept] = alignmentsKept(was, now);
            const bool arranged = apart && kb::test::orderFaults(yDown(was), yDown(now)).empty() &&
                                  (kept == aligned || (allowed & alignments));
            const Came came = !apart ? Came::covered : !arranged ? Came::reflowed : whole ? Came::whole : Came::solved;
            ++count[came];

            for (const QRectF& r : now) EXPECT_TRUE(area.contains(r)) << "a body inside the screen";
            std::vector<l::Item> bare;
            for (const QRectF& r : was) bare.push_back({r.size(), r.topLeft(), r, {}});
            switch (came) {
            case Came::covered:
                // Not even the bare bodies reflowed or packed lie apart on it.
                EXPECT_FALSE(l::reflowed(bare, area, {}, false)) << "bodies over each other where they fit apart";
                for (size_t i = 0; i < now.size(); ++i) {
                    EXPECT_TRUE(kb::test::titleRowInSight(yDown(now), i, l::titleRow)) << "the title row of " << i;
                }
                break;
            case Came::reflowed: {
                // No solve keeps the arrangement of the bare bodies, or the one that does hides what
                // is drawn above them.
                std::vector<l::Piece> pieces;
                for (const QRectF& r : was) pieces.push_back({r, {}});
                EXPECT_TRUE(!l::solved(pieces, made, area, std::nullopt, l::Drawn::overNeighbours) || (allowed & plates))
                    << "reflowed where a solve keeps the arrangement";
                break;
            }
            case Came::whole:
            case Came::solved:
                if (allowed & alignments) {
                    EXPECT_LT(kept, aligned);
                }
                break;
            }
            // The bodies' margins: at least 16 points where they had as much, unless the bodies in
            // their order leave no room for that.
            const QRectF group = boundsOf(now), before = boundsOf(was);
            const double wasMargins[] = {before.left() - made.left(), made.right() - before.right(), before.top() - made.top(),
                                         made.bottom() - before.bottom()};
            const double margins[] = {group.left() - area.left(), area.right() - group.right(), group.top() - area.top(),
                                      area.bottom() - group.bottom()};
            // The bodies with what the skin paints around them where they lie.
            const auto drawnBox = [&](const std::vector<QRectF>& at) {
                const QRectF box = boundsOf(at);
                const auto d = g::drawnAroundGroup(wearing, at);
                return d ? box | *d : box;
            };
            const QRectF drawnNow = drawnBox(now), drawnWas = drawnBox(was);
            QRectF reachedWas = before;
            for (size_t i = 0; i < was.size(); ++i) reachedWas |= l::withReach(was[i], reach[i]);
            int shareKept = 0;  // axes whose bodies' margins keep their proportion as made (report)
            for (int axis = 0; axis < 2 && came != Came::covered; ++axis) {
                SCOPED_TRACE(axis == 0 ? "across" : "up");
                const auto lo = [&](const QRectF& r) { return axis == 0 ? r.left() : r.top(); };
                const auto hi = [&](const QRectF& r) { return axis == 0 ? r.right() : r.bottom(); };
                const double room = hi(area) - lo(area);
                const double a = margins[2 * axis], b = margins[2 * axis + 1];
                const double wa = wasMargins[2 * axis], wb = wasMargins[2 * axis + 1];
                const double keepA = std::min(l::edgeInset, wa), keepB = std::min(l::edgeInset, wb);
                // How far what is drawn goes over each end (below zero: inside by as much).
                const double overA = lo(area) - lo(drawnNow), overB = hi(drawnNow) - hi(area);
                // What is drawn on the screen wherever the gaps and margins can give it room.
                const double least = came == Came::reflowed
                                         ? hi(drawnNow) - lo(drawnNow)
                                         : leastLength(was, reach, axis) + std::max(0.0, lo(reachedWas) - lo(drawnWas)) +
                                               std::max(0.0, hi(drawnWas) - hi(reachedWas));
                if (least <= room - 2) {
                    EXPECT_LE(overA, 2) << "what is drawn over the low end";
                    EXPECT_LE(overB, 2) << "what is drawn over the high end";
                } else if (overA > 2 && overB > 2 && !(allowed & overEdges) && !(overA < overB ? a <= keepA + 0.5 : b <= keepB + 0.5)) {
                    EXPECT_NEAR(overA, overB, 3) << "what is drawn over both ends alike, as far as the bodies allow";
                }
                // Where what is drawn holds the group at an end: at it, or going over both alike as
                // far as the bodies' margins allow.
                const bool alike = overA > 0 && overB > 0 && std::abs(overA - overB) <= 3;
                const bool heldLow = std::abs(overA) <= 2 || (overA > 0 && (b <= keepB + 0.5 || alike));
                const bool heldHigh = std::abs(overB) <= 2 || (overB > 0 && (a <= keepA + 0.5 || alike));
                // Nothing pressed to an edge: the bodies keep their margins (or share what room the
                // block leaves) unless what is drawn comes wholly in sight for them giving it.
                const bool drawnInSight = std::abs(overA) <= 2 || std::abs(overB) <= 2;
                if (!drawnInSight) {
                    EXPECT_GE(std::min(a, b), std::min({keepA, keepB, (a + b) / 2}) - 1) << "a body pressed to an edge";
                }
                if (came == Came::whole || came == Came::reflowed) {
                    // The bodies' margins in the proportions they had as made, unless what is drawn
                    // needs the room: then it lies at the end it needed, moved no further.
                    const double wanted = (a + b) * (wa + wb > 0 ? wa / (wa + wb) : 0.5);
                    shareKept += std::abs(a - wanted) <= 2;
                    if (a > wanted + 2) {
                        EXPECT_TRUE(heldLow) << "low margin " << a << " where " << wanted << " (drawn over " << overA << ")";
                    } else if (a < wanted - 2) {
                        EXPECT_TRUE(heldHigh) << "low margin " << a << " where " << wanted << " (drawn over " << overB << ")";
                    }
                }
                if (came != Came::solved && came != Came::whole) continue;
                const bool tight = leastLength(was, reach, axis) + keepA + keepB > room + 0.5;
                if (!tight) {
                    // At least 16 points where the bodies had as much, unless what is drawn takes
                    // the room (the group then moves, or gives its gaps).
                    if (!heldLow && !heldHigh) {
                        EXPECT_GE(a, keepA - 0.5) << "low margin";
                        EXPECT_GE(b, keepB - 0.5) << "high margin";
                    }
                } else {
                    // The margins share what room there is.
                    EXPECT_GE(a + b, std::min(room - leastLength(was, reach, axis), keepA + keepB) - 1) << "margins";
                    if (!drawnInSight && std::ranges::all_of(reach, &QMarginsF::isNull)) {
                        EXPECT_NEAR(std::max(0.0, keepA - a), std::max(0.0, keepB - b), 2) << "margins given up alike";
                    }
                }
            }
            // What is drawn around each body: on the screen, off the other bodies (reflowed, where a
            // reflow leaves it room).
            std::vector<l::Item> drawnItems;
            for (size_t i = 0; i < was.size(); ++i) drawnItems.push_back({was[i].size(), was[i].topLeft(), was[i], reach[i]});
            const bool drawnInSight =
                came == Came::whole || came == Came::solved || (came == Came::reflowed && l::reflowed(drawnItems, area, {}, true));
            for (size_t i = 0; i < now.size() && drawnInSight; ++i) {
                if (reach[i].isNull()) continue;
                const QRectF drawn = l::withReach(now[i], reach[i]);
                if (!(allowed & overEdges)) {
                    EXPECT_TRUE(area.contains(drawn)) << "what is drawn around " << i << " on the screen";
                }
                if (allowed & overNeighbours) continue;
                for (size_t j = 0; j < now.size(); ++j)
                    if (j != i && !l::overlaps(l::withReach(was[i], reach[i]), was[j])) {
                        EXPECT_FALSE(l::overlaps(drawn, now[j])) << "what is drawn around " << i << " over " << j;
                    }
            }
            if (report) {
                const QRectF drawn = g::drawnAroundGroup(wearing, now).value_or(group) | group;
                const bool shared = came == Came::whole || came == Came::reflowed;
                if (shared && shareKept == 2) ++keptShare[came];
                std::printf("%-26s %-8s margins %4.0f %4.0f %4.0f %4.0f  drawn %4.0f %4.0f %4.0f %4.0f  aligned %d/%d%s%s\n",
                            name.c_str(), nameOf(came), margins[0], margins[3], margins[1], margins[2],
                            drawn.left() - area.left(), area.bottom() - drawn.bottom(), area.right() - drawn.right(),
                            drawn.top() - area.top(), kept, aligned, shared && shareKept < 2 ? "  held by what is drawn" : "",
                            came == Came::covered ? qPrintable(QStringLiteral("  covered %1%").arg(int(100 * coveredShare(now)))) : "");
            }
        }
    }
    if (report)
        for (const auto& [came, n] : count)
            std::printf("%s: %d rows%s\n", nameOf(came), n,
                        came == Came::whole || came == Came::reflowed
                            ? qPrintable(QStringLiteral(", %1 keep their margins' proportion as made").arg(keptShare[came]))
                            : "");
}

// Apollo's name plates above its bodies on a screen too small for its rows with them (1024 x 768):
// every plate stays clear of the body above it, whatever layout the screen takes.
TEST(WidgetLayout, WhatIsDrawnAboveAWidgetStaysClearOfTheBodyAbove) {
    using namespace kb;
    const QRectF made(0, 0, 1920, 1080);
    const std::vector<g::Stored> widgets = presetOn(Skin::apollo, made);
    const QMarginsF plate = ornamentReach(Skin::apollo);
    ASSERT_GT(plate.top(), 0);
    for (QSizeF size : {QSizeF(1024, 768), QSizeF(1280, 720)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        const Screens small = oneScreen(size);
        const std::vector<QRectF> now = bodies(widgets, g::shownPlaces(widgets, small));
        expectApartInside(now, small.list[0].visibleFrame);
        for (size_t i = 0; i < now.size(); ++i)
            for (size_t j = 0; j < now.size(); ++j) {
                if (i == j) continue;
                EXPECT_FALSE(l::overlaps(l::withReach(now[i], plate), now[j])) << "the plate of " << i << " under " << j;
            }
    }
}
