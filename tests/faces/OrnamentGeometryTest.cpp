// The ornaments' shared geometry: bounds, hero, satellites, the serpentine path and its frames,
// samples along the smoothed path, edge points, and the drawing helpers' effects on a painter.
#include "main/faces/kit/OrnamentGeometry.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>

using namespace kb;
using namespace kb::ornament;

namespace {

using kb::test::kInf;
using kb::test::kNaN;

// A 20 × 20 frame centred on (x, y).
Item at(double x, double y, WidgetKind kind = WidgetKind::cpu) { return {kind, QRectF(x - 10, y - 10, 20, 20)}; }

std::vector<QPointF> centres(const std::vector<QRectF>& frames) {
    std::vector<QPointF> out;
    for (const QRectF& f : frames) out.push_back(f.center());
    return out;
}

// The transparent fill gives the tests a known start: a new QImage holds uninitialised pixels, and
// the checks read alpha 0 as "nothing was drawn here".
QImage canvas(QSize size = {200, 200}) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

TEST(OrnamentGeometry, BoundsHeroAndSatellites) {
    const std::vector<Item> items = {
        {WidgetKind::cpu, QRectF(0, 0, 100, 100)},
        {WidgetKind::clock, QRectF(300, 50, 50, 50)},
        {WidgetKind::clock, QRectF(500, 400, 60, 60)},
    };
    // The union of the three frames: the first gives the origin, the last the far corner, at 500 +
    // 60 = 560 and 400 + 60 = 460.
    EXPECT_EQ(bounds(items), QRectF(0, 0, 560, 460));
    // The winning clock covers 2,500 square points, against 3,600 for the later clock and 10,000
    // for the cpu item, so neither area nor first place in the list decides here.
    EXPECT_EQ(hero(items), QRectF(300, 50, 50, 50)) << "the first clock leads, whatever its size";

    struct Case { const char* name; std::vector<Item> items; QRectF hero; size_t satellites; };
    // Without a clock the area decides, 900 against 100 in the first case, and a tie at 200 goes
    // to the earlier item. In the last case satellites are dropped by frame and not by position:
    // two of the three items share the hero's frame, so one is left.
    const Case cases[] = {
        {"largest area without a clock", {{WidgetKind::cpu, {0, 0, 10, 10}}, {WidgetKind::memory, {0, 0, 30, 30}}},
         {0, 0, 30, 30}, 1},
        {"equal areas: the earlier", {{WidgetKind::cpu, {0, 0, 20, 10}}, {WidgetKind::memory, {50, 0, 10, 20}}},
         {0, 0, 20, 10}, 1},
        {"a twin of the hero leaves too", {{WidgetKind::clock, {0, 0, 10, 10}}, {WidgetKind::cpu, {0, 0, 10, 10}},
                                           {WidgetKind::cpu, {20, 0, 10, 10}}},
         {0, 0, 10, 10}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hero(c.items), c.hero) << c.name;
        EXPECT_EQ(satellites(c.items).size(), c.satellites) << c.name;
    }
}

TEST(OrnamentGeometry, SnakeRowsCompareWithTheRowsFirstFrame) {
    struct Case {
        const char* name;
        std::vector<Item> items;
        std::vector<QPointF> snake;
    };
    // Items are listed out of order, so the path must sort them itself. A frame 105 below a row's
    // first one joins that row, and one 110 below starts the next. Rows then alternate in
    // direction: in the serpentine case y = 200 runs from x = 200 back to 0, and y = 400 runs
    // forwards again.
    const Case cases[] = {
        // 205 − 100 joins the first row; 260 − 100 does not, though 260 − 205 would.
        {"no creeping rows", {at(400, 260), at(300, 205), at(200, 150), at(100, 100)},
         {{100, 100}, {200, 150}, {300, 205}, {400, 260}}},
        {"exactly 110 apart: two rows", {at(0, 0), at(50, 110)}, {{0, 0}, {50, 110}}},
        {"serpentine over three rows",
         {at(200, 0), at(0, 0), at(0, 200), at(200, 200), at(200, 400), at(0, 400)},
         {{0, 0}, {200, 0}, {200, 200}, {0, 200}, {0, 400}, {200, 400}}},
        {"one item", {at(5, 6)}, {{5, 6}}},
        {"none", {}, {}},
        {"non-finite frames are left out", {at(0, 0), {WidgetKind::cpu, {kNaN, 0, 10, 10}}, at(100, 0)},
         {{0, 0}, {100, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(snake(c.items), c.snake) << c.name;
}

TEST(OrnamentGeometry, SnakeFramesMapEqualCentresToTheEarlierFrame) {
    // The centres are (210, 10), (20, 20) and (20, 20), which make one row, so the path visits x =
    // 20, 20, 210. A centre cannot tell the twins apart, so the earlier frame stands for both and
    // the 20 × 20 frame at (10, 10) does not appear.
    const std::vector<Item> items = {
        {WidgetKind::cpu, QRectF(200, 0, 20, 20)},
        {WidgetKind::cpu, QRectF(0, 0, 40, 40)},   // centre (20, 20)
        {WidgetKind::cpu, QRectF(10, 10, 20, 20)}, // the same centre, smaller
    };
    const std::vector<QRectF> frames = snakeFrames(items);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], QRectF(0, 0, 40, 40));
    EXPECT_EQ(frames[1], QRectF(0, 0, 40, 40));
    EXPECT_EQ(frames[2], QRectF(200, 0, 20, 20));
    // Duplicates are kept, so there is one frame for each path point.
    EXPECT_EQ(centres(frames).size(), snake(items).size());
}

TEST(OrnamentGeometry, SamplesFallAtEqualArcLengths) {
    // Steps of 30 along 100 points land at 30, 60 and 90; the last 10 are too short for another
    // sample. The size is asserted first because the loop indexes three entries.
    const std::vector<Sample> straight = samples({{0, 0}, {100, 0}}, 30);
    ASSERT_EQ(straight.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(straight[i].point.x(), 30.0 * (i + 1), 1e-9);
        EXPECT_NEAR(straight[i].point.y(), 0, 1e-9);
        EXPECT_NEAR(straight[i].angle, 0, 1e-9);
    }
    // The start is never emitted; a spacing longer than the path gives nothing.
    EXPECT_TRUE(samples({{0, 0}, {90, 0}}, 91).empty());
    EXPECT_NEAR(samples({{0, 0}, {0, 100}}, 50)[0].angle, M_PI / 2, 1e-9) << "downwards is +90°";

    // Along a bend, consecutive samples sit one spacing apart along the curve (nearly in a line).
    const std::vector<Sample> bend = samples({{0, 0}, {200, 0}, {200, 200}}, 20);
    ASSERT_GT(bend.size(), 10u);
    // A chord is never longer than its arc, hence the ceiling of 20 with a little room for
    // rounding. The floor of 19 would fail if samples bunched up in the bend.
    for (size_t i = 1; i < bend.size(); ++i) {
        const QPointF d = bend[i].point - bend[i - 1].point;
        EXPECT_LE(std::hypot(d.x(), d.y()), 20 + 1e-6);
        EXPECT_GT(std::hypot(d.x(), d.y()), 19);
    }

    struct Case { const char* name; std::vector<QPointF> points; double spacing; };
    // A check for spacing <= 0 alone would let NaN through, since comparisons with NaN are false.
    // Stepping by zero or by a negative amount would never reach the end of the path.
    const Case empty[] = {
        {"one point", {{0, 0}}, 30},
        {"no points", {}, 30},
        {"zero spacing", {{0, 0}, {100, 0}}, 0},
        {"negative spacing", {{0, 0}, {100, 0}}, -5},
        {"NaN spacing", {{0, 0}, {100, 0}}, kNaN},
        {"infinite points", {{0, 0}, {kInf, 0}}, 10},
    };
    for (const Case& c : empty) EXPECT_TRUE(samples(c.points, c.spacing).empty()) << c.name;
    // A billion points in steps of a thousandth would be 10^12 samples. The list is cut at
    // maxSamples rather than returned empty.
    EXPECT_EQ(samples({{0, 0}, {1e9, 0}}, 1e-3).size(), maxSamples) << "a tiny spacing is capped";
}

TEST(OrnamentGeometry, EdgePoints) {
    struct Case { QRectF rect; QPointF toward; double gap; QPointF expected; };
    // The centre is (50, 25). Towards (200, 25) the ray leaves the frame at x = 100 and the gap of
    // 10 carries it to 110; straight down it leaves at y = 50 and ends at 60. At the centre there
    // is no direction, so no gap is applied. In the last case the distance is only 0.5, yet the
    // point still lands on the right edge.
    const Case cases[] = {
        {{0, 0, 100, 50}, {200, 25}, 10, {110, 25}},
        {{0, 0, 100, 50}, {50, 200}, 10, {50, 60}},
        {{0, 0, 100, 50}, {50, 25}, 10, {50, 25}},           // at the centre: the centre
        {{0, 0, 100, 50}, {50.5, 25}, 0, {100, 25}},         // under a point away: divided by 1
    };
    for (const Case& c : cases) {
        const QPointF p = edge(c.rect, c.toward, c.gap);
        EXPECT_NEAR(p.x(), c.expected.x(), 1e-9) << c.toward.x() << "," << c.toward.y();
        EXPECT_NEAR(p.y(), c.expected.y(), 1e-9) << c.toward.x() << "," << c.toward.y();
    }
}

TEST(OrnamentGeometry, ClipOutsideKeepsDrawingOffTheInsetFrames) {
    QImage image = canvas();
    {
        // The inner block destroys the painter, which ends its work on the image before the pixels
        // are read.
        QPainter p(&image);
        clipOutside(p, {{WidgetKind::cpu, QRectF(50, 50, 100, 100)}}, 4, 14);
        p.fillRect(image.rect(), Qt::red);
    }
    EXPECT_EQ(qAlpha(image.pixel(100, 100)), 0) << "inside the widget";
    // With the inset of 4 the barred area runs from 54 to 146 each way, so x = 56 lies in it and x
    // = 52 does not. (56, 56) would be barred too if the corners were square.
    EXPECT_EQ(qAlpha(image.pixel(56, 100)), 0) << "inside the inset edge";
    EXPECT_EQ(qAlpha(image.pixel(52, 100)), 255) << "in the 4-point band";
    EXPECT_EQ(qAlpha(image.pixel(56, 56)), 255) << "in the rounded corner";
    EXPECT_EQ(qAlpha(image.pixel(10, 10)), 255) << "outside";
}

TEST(OrnamentGeometry, FiltersStayOnTheirCopyAndWithinTheSurface) {
    QImage image = canvas();
    QPainter p(&image);
    dot(p, {100, 100}, 4, Qt::white, 6);
    // The state must be read while the painter is still active. The glow may leave no clip,
    // transform or brush behind, or the caller's next drawing would change.
    EXPECT_FALSE(p.hasClipping());
    EXPECT_EQ(p.worldTransform(), QTransform());
    EXPECT_EQ(p.brush().style(), Qt::NoBrush);
    p.end();
    EXPECT_EQ(qAlpha(image.pixel(100, 100)), 255);
    EXPECT_GT(qAlpha(image.pixel(100, 107)), 0) << "the halo reaches past the dot";
    EXPECT_EQ(qAlpha(image.pixel(100, 130)), 0);

    QImage plain = canvas();
    {
        QPainter q(&plain);
        // The same dot without glow is the control: it shows that the alpha found 7 points below
        // the centre came from the halo.
        dot(q, {100, 100}, 4, Qt::white, 0);
    }
    EXPECT_EQ(qAlpha(plain.pixel(100, 107)), 0) << "no glow, no halo";

    // A stroke reaching a billion points off the surface is drawn within the surface only.
    QImage wide = canvas();
    {
        QPainter q(&wide);
        // A halo buffer as large as the stroke would be two billion points wide, so its size has
        // to be limited by the 200-point surface. The 2-point pen covers rows 99 and 100, which
        // makes (10, 100) opaque, while (10, 104) can only get glow.
        glowStroke(q, line({-1e9, 100}, {1e9, 100}), QBrush(Qt::white), 8, 6, QPen(Qt::white, 2));
    }
    EXPECT_EQ(qAlpha(wide.pixel(10, 100)), 255);
    EXPECT_GT(qAlpha(wide.pixel(10, 104)), 0);
}

TEST(OrnamentGeometry, LabelAnchorsPlaceTheTextBox) {
    const Text text{.string = QStringLiteral("MONDAY"), .font = Fonts::named(QStringLiteral("HelveticaNeue-Medium"), 11)};
    // The checks compare an edge or the middle of the box with the anchor point, so they hold
    // whatever size the font gives the text. With no anchor named, the point is the box's top-left
    // corner.
    const QRectF leading = labelBox(text, {100, 50});
    EXPECT_EQ(leading.topLeft(), QPointF(100, 50));
    EXPECT_GT(leading.width(), 0);
    EXPECT_NEAR(labelBox(text, {100, 50}, Anchor::top).center().x(), 100, 1e-9);
    EXPECT_NEAR(labelBox(text, {100, 50}, Anchor::topTrailing).right(), 100, 1e-9);
    EXPECT_NEAR(labelBox(text, {100, 50}, Anchor::centre).center().y(), 50, 1e-9);
}
