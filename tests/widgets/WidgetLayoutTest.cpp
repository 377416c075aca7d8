// Where a screen shows its widgets: at the user's places while it can show them all there, else laid
// out as a whole: rows kept in the user's order, as near each widget's place as they can be, packed
// when rows cannot fit, a cascade only when the bodies cannot fit at all.
#include "main/widgets/WidgetLayout.h"

#include "main/themes/Presets.h"
#include "main/widgets/WidgetGeometry.h"
#include "tests/support/LayoutOrder.h"
#include "tests/support/StandIns.h"

#include <gtest/gtest.h>
#include <map>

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

TEST(WidgetLayout, RowsKeepTheUsersOrderAsNearTheirPlacesAsTheyCan) {
    const QRectF area(0, 0, 1000, 500);
    using Rule = std::optional<std::vector<QPointF>> (*)(const std::vector<l::Item>&, const QRectF&);
    const Rule kept = l::inOrder, reflowed = l::inRows;
    struct Case {
        const char* what;
        Rule rule;
        std::vector<l::Item> items;
        std::vector<QPointF> expected;
    } cases[] = {
        {"apart already: nothing moves", kept, {item({0, 300}), item({400, 300}), item({800, 0})},
         {{0, 300}, {400, 300}, {800, 0}}},
        {"a row wanting the right edge: side by side in its order, up to the edge", kept,
         {item({700, 300}), item({750, 300}), item({800, 300})}, {{380, 300}, {590, 300}, {800, 300}}},
        {"two on one place: side by side", kept, {item({400, 0}), item({400, 0})}, {{400, 0}, {610, 0}}},
        {"a column too tall for the area: the one below goes beside it", kept,
         {item({0, 300}), item({0, 100}), item({600, 300})}, {{0, 300}, {0, 90}, {600, 300}}},
        {"a body lower in its row keeps its step below the row's top", kept,
         {item({0, 300}), item({300, 250}), item({300, 250})}, {{0, 300}, {300, 250}, {510, 250}}},
        {"reflowed: a row too wide goes on below itself, in its order", reflowed,
         {item({0, 300}), item({300, 300}), item({600, 300}), item({800, 300}), item({800, 300})},
         {{0, 300}, {300, 300}, {590, 300}, {800, 300}, {800, 90}}},
        {"reflowed: rows too tall together: the narrowest neighbours become one row, as often as needed", reflowed,
         {item({0, 300}), item({400, 300}), item({800, 200}), item({800, 100}), item({800, 0})},
         {{0, 300}, {400, 300}, {380, 90}, {590, 90}, {800, 90}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto origins = k.rule(k.items, area);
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
    EXPECT_FALSE(l::together(many, area, {}));
    EXPECT_FALSE(l::together({item({0, 0}, {1200, 100})}, area, {})) << "wider than the screen";
    EXPECT_FALSE(l::together({item({0, 0})}, area, {QRectF(-10, -10, 1020, 520)})) << "the area is taken";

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
// widgets of an absent monitor standing in (the monitor's clock among them): while a packing with
// the gap exists, every body is on the screen and none on another.
TEST(WidgetLayout, StandInsFindRoomWhereThereIsRoom) {
    using namespace kb;
    const QSizeF laptop(960, 540), monitor(1280, 1024);
    for (const test::StandInCase& k : test::kStandInCases) {
        SCOPED_TRACE(rawValue(k.skin).toStdString());
        std::vector<g::Stored> widgets;
        const QRectF area(QPointF(), laptop);
        for (const PlacedWidget& p : preset(k.skin).frames(k.skin, laptop))
            widgets.push_back(own(QRectF(WidgetPlacement::presetOrigin(area, p.frame), p.config.size()), area));
        const std::vector<PlacedWidget> away = test::standIns(k.skin, monitor, k.standIns);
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
    const auto packed = l::together(mixed, area, {});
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
