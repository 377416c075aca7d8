// Line and bar charts and the curve builder: scaling, insets, capacity, and hostile samples.
#include "main/faces/kit/Charts.h"
#include "platform/view/Layout.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kb;
using namespace kb::view;

namespace {

using kb::test::exact;

using kb::test::kInf;
using kb::test::kNaN;

void expectPoints(const std::vector<QPointF>& got, const std::vector<QPointF>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x(), want[i].x(), 1e-9) << "point " << i;
        EXPECT_NEAR(got[i].y(), want[i].y(), 1e-9) << "point " << i;
    }
}

int opaquePixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += qAlpha(img.pixel(x, y)) > 0;
    return n;
}

}  // namespace

TEST(Charts, LastValuesAndTheNetworkCeiling) {
    EXPECT_EQ(lastValues({1, 2, 3, 4}, 2), (std::vector<double>{3, 4}));
    EXPECT_EQ(lastValues({1, 2}, 30), (std::vector<double>{1, 2}));
    EXPECT_TRUE(lastValues({1, 2}, 0).empty());
    struct Case { std::vector<double> down, up; double ceiling; } cases[] = {
        {{0, 40'000}, {10'000}, 50'000},
        {{1, 2}, {3'000'000}, 3'000'000},
        {{}, {}, 50'000},
        {{60'000}, {}, 60'000},
        {{10, 20}, {60'000}, 60'000},
        {{40'000}, {40'000}, 50'000},
        {{2.4e6, 1}, {0.6e6}, 2.4e6},
        {{std::numeric_limits<double>::quiet_NaN(), 70'000}, {std::numeric_limits<double>::infinity()}, 70'000},
    };
    for (const auto& c : cases) EXPECT_EQ(networkCeiling(c.down, c.up), c.ceiling);
}

TEST(LineChart, PointsFollowTheRangeAndTheInset) {
    const QSizeF frame(100, 50);
    struct Case {
        const char* name;
        LineChart chart;
        std::vector<QPointF> points;
    };
    const std::vector<Case> cases = {
        {"two values", {.values = {0.2, 0.4}}, {{1.2, 48.8}, {98.8, 1.2}}},
        {"one value sits at the left inset", {.values = {3}}, {{1.2, 48.8}}},
        {"empty", {.values = {}}, {}},
        {"flat history lies on the bottom inset", {.values = {5, 5, 5}}, {{1.2, 48.8}, {50, 48.8}, {98.8, 48.8}}},
        {"a value above maxValue is held at the top inset",
         {.values = {0, 1.5}, .maxValue = 1, .minValue = 0}, {{1.2, 48.8}, {98.8, 1.2}}},
        {"dots widen the inset", {.values = {0, 1}, .lineWidth = 2, .startDot = 6, .endDot = 4}, {{5, 45}, {95, 5}}},
        {"equal bounds", {.values = {0, 1}, .maxValue = 1, .minValue = 1}, {{1.2, 48.8}, {98.8, 48.8}}},
        {"minValue above maxValue", {.values = {0, 9}, .maxValue = 1, .minValue = 5}, {{1.2, 48.8}, {98.8, 1.2}}},
        // Samples that are no reading sit at the bottom and stay out of the range; infinities clamp.
        {"NaN and infinite samples",
         {.values = {kNaN, 0, 2, kInf, -kInf}},
         {{1.2, 48.8}, {25.6, 48.8}, {50, 1.2}, {74.4, 1.2}, {98.8, 48.8}}},
        {"only NaN", {.values = {kNaN, kNaN}}, {{1.2, 48.8}, {98.8, 48.8}}},
        {"bounds that are not numbers count as absent",
         {.values = {0.2, 0.4}, .maxValue = kNaN, .minValue = kInf}, {{1.2, 48.8}, {98.8, 1.2}}},
        {"widths that are not numbers count as none", {.values = {0, 1}, .lineWidth = kNaN, .endDot = -3}, {{0, 50}, {100, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectPoints(c.chart.points(frame), c.points);
    }
    // A huge baseline where 0.000001 is lost in rounding still gives finite points.
    for (const QPointF& p : LineChart{.values = {1e300, 1e300}}.points(frame)) {
        EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
    }
    // A frame that is not a size gives finite points.
    for (const QPointF& p : LineChart{.values = {1, 2}}.points(QSizeF(kNaN, kInf))) {
        EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
    }
}

TEST(LineChart, DrawsNothingWithoutValuesAndADotForOnePoint) {
    EXPECT_EQ(opaquePixels(renderImage(LineChart{.values = {}, .endDot = 6, .fill = std::vector<QColor>{Qt::red, Qt::blue}},
                                       QSizeF(60, 30), 1)), 0);
    const QImage one = renderImage(LineChart{.values = {4}, .endDot = 6}, QSizeF(60, 30), 1);
    EXPECT_GT(opaquePixels(one), 0);
    EXPECT_GT(qAlpha(one.pixel(4, 25)), 200);  // the dot at the left inset, bottom (pad 4.2)
    // The area reaches the frame's bottom edge, under the line only.
    const QImage area = renderImage(LineChart{.values = {0, 1}, .fill = std::vector<QColor>{Qt::red, Qt::red}},
                                    QSizeF(60, 30), 1);
    EXPECT_GT(qAlpha(area.pixel(50, 29)), 200);
    EXPECT_EQ(qAlpha(area.pixel(10, 3)), 0);
    // No colours: no area at all.
    const QImage noColours = renderImage(LineChart{.values = {0, 1}, .lineWidth = 0, .fill = std::vector<QColor>{}}, QSizeF(60, 30), 1);
    EXPECT_EQ(opaquePixels(noColours), 0);
}

TEST(Curves, SmoothAndPolyline) {
    EXPECT_TRUE(Curves::smooth({}).isEmpty());
    EXPECT_TRUE(Curves::polyline({}).isEmpty());
    const QPainterPath one = Curves::smooth({{3, 4}});
    EXPECT_EQ(one.elementCount(), 1);
    EXPECT_EQ(one.currentPosition(), QPointF(3, 4));

    // Two points: one cubic segment with control points one sixth and five sixths along the chord.
    const QPainterPath two = Curves::smooth({{0, 0}, {60, 30}});
    ASSERT_EQ(two.elementCount(), 4);
    EXPECT_EQ(two.elementAt(1).type, QPainterPath::CurveToElement);
    EXPECT_NEAR(two.elementAt(1).x, 10, 1e-9);
    EXPECT_NEAR(two.elementAt(1).y, 5, 1e-9);
    EXPECT_NEAR(two.elementAt(2).x, 50, 1e-9);
    EXPECT_NEAR(two.elementAt(2).y, 25, 1e-9);

    // Collinear, evenly spaced points: every control point lies on the line.
    const QPainterPath line = Curves::smooth({{0, 0}, {10, 10}, {20, 20}});
    for (int i = 0; i < line.elementCount(); ++i) EXPECT_NEAR(line.elementAt(i).x, line.elementAt(i).y, 1e-9);

    const QPainterPath poly = Curves::polyline({{0, 0}, {5, 1}, {9, 3}});
    ASSERT_EQ(poly.elementCount(), 3);
    EXPECT_EQ(poly.elementAt(2).type, QPainterPath::LineToElement);
}

TEST(BarChart, CapacityScaleAndHeights) {
    std::vector<double> fifty;
    for (int i = 1; i <= 50; ++i) fifty.push_back(i);
    const BarChart wide{.values = fifty};
    EXPECT_EQ(wide.capacity(100), 20);  // (100 + 3) / 5 = 20.6
    const std::vector<double> shown = wide.shown(100);
    ASSERT_EQ(shown.size(), 20u);
    EXPECT_EQ(shown.front(), 31);
    EXPECT_EQ(shown.back(), 50);

    struct Case {
        const char* name;
        BarChart chart;
        std::vector<double> heights;  // for a 100 × 40 frame
    };
    const std::vector<Case> cases = {
        {"minimum, half, full", {.values = {0, 5, 10}}, {2, 20, 40}},
        {"above maxValue is exactly full", {.values = {12, 5}, .maxValue = 10}, {40, 20}},
        {"only zero and negative samples", {.values = {0, -4}}, {2, 2}},
        {"a tiny maxValue", {.values = {0, 1}, .maxValue = 0}, {2, 40}},
        {"no values", {.values = {}}, {}},
        {"NaN is the smallest bar, infinities clamp", {.values = {kNaN, 8, kInf, -kInf}}, {2, 40, 40, 2}},
        {"maxValue not a number counts as absent", {.values = {2, 4}, .maxValue = kNaN}, {20, 40}},
        {"minHeight taller than the frame is held at the frame", {.values = {0}, .minHeight = 90}, {40}},
        {"minHeight not a number is none", {.values = {0, 4}, .minHeight = kNaN}, {0, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> h = c.chart.heights(QSizeF(100, 40));
        ASSERT_EQ(h.size(), c.heights.size());
        for (size_t i = 0; i < h.size(); ++i) EXPECT_DOUBLE_EQ(h[i], c.heights[i]) << i;
    }

    // Lengths that cannot be laid out show nothing rather than loop or divide by zero.
    for (const BarChart& bad : {BarChart{.values = fifty, .barWidth = 0}, BarChart{.values = fifty, .barWidth = -2},
                                BarChart{.values = fifty, .barWidth = 2, .spacing = -2},
                                BarChart{.values = fifty, .barWidth = kNaN}, BarChart{.values = fifty, .spacing = kInf}}) {
        EXPECT_EQ(bad.capacity(100), 0);
        EXPECT_TRUE(bad.heights(QSizeF(100, 40)).empty());
    }
    EXPECT_EQ((BarChart{.values = fifty, .barWidth = 500}.capacity(100)), 1);  // one bar at least
    EXPECT_EQ(wide.capacity(kNaN), 1);
}

TEST(BarChart, BarsAreRightAlignedOnTheBottomOrCentred) {
    const QSizeF frame(100, 40);
    for (bool centered : {false, true}) {
        SCOPED_TRACE(centered);
        const Layout l = layout(BarChart{.values = {10, 5}, .centered = centered}.view(), frame, exact());
        std::vector<QRectF> bars;
        for (const DumpEntry& e : l.dump())
            if (e.kind == QLatin1String("Shape")) bars.push_back(e.rect);
        ASSERT_EQ(bars.size(), 2u);
        EXPECT_DOUBLE_EQ(bars[1].right(), 100);           // the newest bar touches the right edge
        EXPECT_DOUBLE_EQ(bars[0].right(), 100 - 2 - 3);   // one bar and one gap before it
        EXPECT_DOUBLE_EQ(bars[0].height(), 40);
        EXPECT_DOUBLE_EQ(bars[1].height(), 20);
        if (centered) {
            EXPECT_DOUBLE_EQ(bars[1].center().y(), 20);
        } else {
            EXPECT_DOUBLE_EQ(bars[1].bottom(), 40);
        }
    }
}
