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
        {"a larger screen", {2560, 1440}, {own({{40, 870}, s}, made), own({{1700, 40}, s}, made)}, true},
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
                          ornamentReach(skin));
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

// An arrangement too large for the screen keeps its shape: its bodies' centres drawn together by
// one factor per axis about the place that keeps the margins' proportions, then the least moves
// that keep every row's and column's order (gaps of ten points, or less where the user left less),
// every aligned edge, what a skin draws clear of the neighbouring bodies, and all inside.
TEST(WidgetLayout, AnArrangementThatDoesNotFitShrinksItsGapsEvenly) {
    const QRectF was(0, 0, 2000, 1000), area(0, 0, 1000, 600);
    const QMarginsF none;
    struct Case {
        const char* what;
        std::vector<l::Piece> pieces;
        std::optional<QRectF> made;
        std::optional<std::vector<QPointF>> expected;
    } cases[] = {
        {"a row of three with even margins: the gaps shrink alike, the margins to the edges",
         {{{250, 0, 300, 200}, none}, {{850, 0, 300, 200}, none}, {{1450, 0, 300, 200}, none}},
         was,
         std::vector<QPointF>{{0, 0}, {350, 0}, {700, 0}}},
        {"a gap of five keeps its length; the others shrink",
         {{{0, 0, 300, 200}, none}, {{305, 0, 300, 200}, none}, {{1700, 0, 300, 200}, none}},
         was,
         std::vector<QPointF>{{0, 0}, {305, 0}, {700, 0}}},
        {"a screen not known: even margins", {{{0, 0, 300, 200}, none}, {{1700, 800, 300, 200}, none}}, std::nullopt,
         std::vector<QPointF>{{0, 0}, {700, 400}}},
        {"what is drawn beside a body keeps its neighbour off it: that gap shrinks to it, not to ten",
         {{{0, 0, 300, 200}, none}, {{400, 0, 300, 200}, QMarginsF(40, 0, 0, 0)}, {{1700, 0, 300, 200}, none}},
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
        for (size_t i = 0; i < laid->size(); ++i) {
            EXPECT_NEAR((*laid)[i].x(), (*k.expected)[i].x(), 1e-6) << i;
            EXPECT_NEAR((*laid)[i].y(), (*k.expected)[i].y(), 1e-6) << i;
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

// Every skin's preset made for 1920 x 1080, with what the skin draws around each body and around the
// group, on the common laptop screens. Those that fit move whole; the others keep every row's and
// column's order and every alignment, their bodies inside and apart, and what is drawn around a body
// on the screen and off every other body. Where the screen has no room for all of that:
// - aero's bubbles on 1366 x 768 and apollo's top plates go over the screen's edges (aero's left and
//   right alike) rather than over a neighbour;
// - aero's bubbles on 1280 x 800 and 1280 x 720 have room nowhere: its arrangement stays, the bubbles
//   over the neighbours' edges;
// - apollo's four rows with their plates are too tall for 1280 x 720: reflowed in reading order,
//   every plate clear;
// - carbon's dial above its clock stays on the screen, two aligned edges giving way.
TEST(WidgetLayout, EveryPresetComesOnLaptopScreensInItsArrangement) {
    using namespace kb;
    const QRectF made(0, 0, 1920, 1080);
    const bool report = qEnvironmentVariableIsSet("KB_LAYOUT_REPORT");
    enum class Room { kept, overEdges, overNeighbours, reflowed, alignmentsGiven };
    const std::map<std::pair<Skin, int>, Room> narrower = {
        {{Skin::aero, 1366}, Room::overEdges},     {{Skin::apollo, 1366}, Room::overEdges},
        {{Skin::aero, 800}, Room::overNeighbours}, {{Skin::aero, 720}, Room::overNeighbours},
        {{Skin::apollo, 720}, Room::reflowed},     {{Skin::carbon, 1366}, Room::alignmentsGiven},
        {{Skin::carbon, 720}, Room::alignmentsGiven}};
    for (Skin skin : allSkins) {
        const std::vector<g::Stored> widgets = presetOn(skin, made);
        std::vector<std::pair<Skin, WidgetKind>> wearing;
        for (const PlacedWidget& p : preset(skin).frames(skin, made.size())) wearing.emplace_back(skin, p.config.kind);
        const g::DrawnAround drawnAround = [&](const std::vector<size_t>& which) {
            std::vector<std::pair<Skin, WidgetKind>> some;
            std::vector<QRectF> frames;
            for (size_t i : which) {
                some.push_back(wearing[i]);
                frames.push_back(widgets[i].frame);
            }
            return g::drawnAroundGroup(some, frames);
        };
        std::vector<QRectF> was;
        for (const g::Stored& w : widgets) was.push_back(w.frame);
        const std::vector<QMarginsF> reach = heldReach(widgets);
        for (QSizeF size : {QSizeF(1366, 768), QSizeF(1280, 800), QSizeF(1280, 720)}) {
            SCOPED_TRACE(testing::Message() << rawValue(skin).toStdString() << " on " << size.width() << " x "
                                            << size.height());
            const Screens laptop = oneScreen(size);
            const QRectF area = laptop.list[0].visibleFrame;
            const std::vector<QRectF> now = bodies(widgets, g::shownPlaces(widgets, laptop, drawnAround));
            const auto known = narrower.find({skin, int(size.width() == 1366 ? 1366 : size.height())});
            const Room room = known == narrower.end() ? Room::kept : known->second;
            expectApartInside(now, area);
            kb::test::expectOrderKept(yDown(was), yDown(now), room == Room::reflowed);
            const auto [aligned, kept] = alignmentsKept(was, now);
            if (room == Room::alignmentsGiven) {
                EXPECT_EQ(kept, aligned - 2);
            } else if (room != Room::reflowed) {
                EXPECT_EQ(kept, aligned);
            }
            for (size_t i = 0; i < now.size(); ++i) {
                if (reach[i].isNull()) continue;
                const QRectF drawn = l::withReach(now[i], reach[i]);
                if (room != Room::overEdges && room != Room::overNeighbours) {
                    EXPECT_TRUE(area.contains(drawn)) << "what is drawn around " << i << " on the screen";
                }
                if (room == Room::overNeighbours) continue;
                for (size_t j = 0; j < now.size(); ++j) {
                    if (j != i && !l::overlaps(l::withReach(was[i], reach[i]), was[j])) {
                        EXPECT_FALSE(l::overlaps(drawn, now[j])) << "what is drawn around " << i << " over " << j;
                    }
                }
            }
            const QPointF by = now[0].topLeft() - was[0].topLeft();
            const bool whole = std::all_of(now.begin(), now.end(), [&, i = size_t(0)](const QRectF& r) mutable {
                const QPointF d = r.topLeft() - was[i++].topLeft();
                return std::abs(d.x() - by.x()) < 1e-6 && std::abs(d.y() - by.y()) < 1e-6;
            });
            const QRectF group = boundsOf(now);
            if (report) {
                std::vector<size_t> everyOne(now.size());
                std::iota(everyOne.begin(), everyOne.end(), size_t(0));
                std::vector<std::pair<Skin, WidgetKind>> all;
                for (size_t i : everyOne) all.push_back(wearing[i]);
                const QRectF drawn = g::drawnAroundGroup(all, now).value_or(group) | group;
                std::printf("%-10s %4.0fx%-4.0f %-6s margins %4.0f %4.0f %4.0f %4.0f  with what is drawn %4.0f %4.0f %4.0f "
                            "%4.0f  aligned %d/%d\n",
                            qPrintable(rawValue(skin)), size.width(), size.height(), whole ? "whole" : "solved",
                            group.left() - area.left(), area.bottom() - group.bottom(), area.right() - group.right(),
                            group.top() - area.top(), drawn.left() - area.left(), area.bottom() - drawn.bottom(),
                            area.right() - drawn.right(), drawn.top() - area.top(), kept, aligned);
            }
        }
    }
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
