// Laying a screen's widgets out again together when one of them finds no free place: rows kept in
// the user's order, as near each widget's place as they can be, a cascade only when they cannot fit.
#include "main/widgets/WidgetLayout.h"

#include "main/themes/Presets.h"
#include "main/widgets/WidgetGeometry.h"

#include <gtest/gtest.h>
#include <map>

namespace g = kb::WidgetGeometry;
namespace l = kb::WidgetLayout;
using kb::WidgetPlacement::Screens;

namespace {

l::Item item(QPointF wanted, QSizeF size = {200, 200}) { return {size, wanted, QRectF(wanted, size)}; }

// Every body inside `area` and none on another.
void expectApartInside(const std::vector<QRectF>& bodies, const QRectF& area) {
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(area.contains(bodies[i])) << bodies[i].x() << "," << bodies[i].y();
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(l::overlaps(bodies[i], bodies[j])) << j;
    }
}

std::vector<QRectF> placed(const std::vector<g::Shown>& shown, const std::vector<std::optional<QPointF>>& places) {
    std::vector<QRectF> out;
    for (size_t i = 0; i < shown.size(); ++i)
        out.push_back(places[i] ? QRectF(*places[i], shown[i].frame.size()) : shown[i].frame);
    return out;
}

}  // namespace

TEST(WidgetLayout, RowsKeepTheUsersOrderAsNearTheirPlacesAsTheyCan) {
    const QRectF area(0, 0, 1000, 500);
    struct Case {
        const char* what;
        std::vector<l::Item> items;
        std::vector<QPointF> expected;
    } cases[] = {
        {"apart already: nothing moves", {item({0, 300}), item({400, 300}), item({800, 0})},
         {{0, 300}, {400, 300}, {800, 0}}},
        {"a row wanting the right edge: side by side in its order, up to the edge",
         {item({700, 300}), item({750, 300}), item({800, 300})}, {{380, 300}, {590, 300}, {800, 300}}},
        {"two on one place: shared out round it", {item({400, 0}), item({400, 0})}, {{295, 0}, {505, 0}}},
        {"a row too wide goes on below itself, in its order",
         {item({0, 300}), item({300, 300}), item({600, 300}), item({800, 300}), item({800, 300})},
         {{0, 300}, {300, 300}, {590, 300}, {800, 300}, {800, 90}}},
        {"rows too tall together: the narrowest neighbours become one row, as often as needed",
         {item({0, 300}), item({400, 300}), item({800, 200}), item({800, 100}), item({800, 0})},
         {{0, 300}, {400, 300}, {380, 90}, {590, 90}, {800, 90}}},
        {"a body lower in its row keeps its step below the row's top",
         {item({0, 300}), item({300, 250}), item({300, 250})}, {{0, 300}, {210, 250}, {420, 250}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto origins = l::together(k.items, area, {});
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

// The glass preset's twelve widgets (four of them wide) laid out for 1920 x 1080, started on a
// smaller screen: eight can stay, the others find no free place near their own, so all come on the
// screen again together, each row of the preset still a row in its order.
TEST(WidgetLayout, AScreenfulLaidOutForALargerScreenComesOnASmallOneInRows) {
    using namespace kb;
    const QRectF large(0, 0, 1920, 1080);
    for (const QSizeF& size : {QSizeF(1280, 720), QSizeF(1024, 768)}) {
        SCOPED_TRACE(size.width());
        Screens small;
        small.list.push_back({"A", QRectF(QPointF(), size), QRectF(QPointF(), size)});
        std::vector<g::Shown> shown;
        std::map<double, std::vector<size_t>> rows;  // by the preset's row, left to right
        for (const PlacedWidget& p : preset(Skin::glass).frames(Skin::glass, large.size())) {
            rows[p.frame.y()].push_back(shown.size());
            shown.push_back({QRectF(WidgetPlacement::presetOrigin(large, p.frame), p.config.size()), false, std::nullopt});
        }
        ASSERT_EQ(shown.size(), 12u);
        ASSERT_EQ(rows.size(), 4u);
        const std::vector<QRectF> bodies = placed(shown, g::broughtBack(shown, small));
        expectApartInside(bodies, small.list[0].visibleFrame);
        for (const auto& [y, row] : rows) {
            SCOPED_TRACE(y);
            for (size_t k = 1; k < row.size(); ++k) {
                EXPECT_EQ(bodies[row[k]].y(), bodies[row[0]].y()) << "one row";
                EXPECT_GT(bodies[row[k]].x(), bodies[row[k - 1]].x()) << "in its order";
            }
        }
        EXPECT_EQ(bodies[2].x(), 296) << "the left column stays where it was";
    }

    // A top row, a right column and a bottom row laid out for 1920 x 1080 make five rows: too tall
    // for 720 points, so two of the column's become one row beside each other; the rows keep theirs.
    const QSizeF s(170, 170);
    const QRectF area(0, 0, 1280, 720);
    const QPointF layout[] = {{40, 870},  {420, 870}, {800, 870}, {1180, 870}, {1560, 870}, {1560, 660},
                              {1560, 450}, {1560, 240}, {40, 40},  {420, 40},   {800, 40},   {40, 660}};
    std::vector<l::Item> items;
    for (const QPointF& p : layout) items.push_back({s, l::keptInside(QRectF(p, s), area), QRectF(p, s)});
    const auto origins = l::together(items, area, {});
    ASSERT_TRUE(origins);
    std::vector<QRectF> column;
    for (const QPointF& o : *origins) column.push_back(QRectF(o, s));
    expectApartInside(column, area);
    for (size_t i : {1, 2, 3, 4}) {
        EXPECT_EQ(column[i].y(), column[0].y());
        EXPECT_GT(column[i].x(), column[i - 1].x());
    }
    for (size_t i : {9, 10}) {
        EXPECT_EQ(column[i].y(), column[8].y());
        EXPECT_GT(column[i].x(), column[i - 1].x());
    }
    EXPECT_EQ(column[11].y(), column[5].y()) << "left and right of one row";
    EXPECT_EQ(column[7].y(), column[6].y()) << "two of the column side by side";
}

// A laptop's screen at a scale of 2 (960 x 540 points) with six widgets of its own, and six standing
// in for a larger monitor that is away: every body on the screen, none on another.
TEST(WidgetLayout, StandInsBesideTheScreensOwnWidgetsKeepApart) {
    Screens laptop;
    laptop.list.push_back({"L", QRectF(0, 0, 960, 540), QRectF(0, 0, 960, 540)});
    const QSizeF s(150, 150), wide(310, 150);
    std::vector<g::Shown> shown = {
        {QRectF(QPointF(20, 370), s), false, std::nullopt},     {QRectF(QPointF(190, 370), s), false, std::nullopt},
        {QRectF(QPointF(360, 370), s), false, std::nullopt},    {QRectF(QPointF(630, 370), wide), false, std::nullopt},
        {QRectF(QPointF(20, 20), s), false, std::nullopt},      {QRectF(QPointF(190, 20), s), false, std::nullopt},
    };
    const std::pair<QPointF, QSizeF> away[] = {{{100, 800}, s}, {{300, 800}, s},   {{1500, 800}, wide},
                                               {{1500, 500}, s}, {{100, 100}, s}, {{900, 400}, s}};
    for (const auto& [offset, size] : away) shown.push_back({QRectF(QPointF(5000, 5000), size), true, offset});
    double covered = 0;
    for (const g::Shown& w : shown) covered += w.frame.width() * w.frame.height();
    EXPECT_LT(covered / (960 * 540), 0.62);
    const auto places = g::broughtBack(shown, laptop);
    for (size_t i = 6; i < shown.size(); ++i) EXPECT_TRUE(places[i]) << i << " is shown somewhere";
    expectApartInside(placed(shown, places), laptop.list[0].visibleFrame);
}
