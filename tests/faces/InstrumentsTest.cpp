// Needle gauge, seven-segment display and screws: tick lists, angles, clamping, glyphs, widths.
#include "main/faces/kit/NeedleGauge.h"
#include "main/faces/kit/Screws.h"
#include "main/faces/kit/SevenSegment.h"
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
}  // namespace

TEST(NeedleGauge, TicksLabelsAndAngles) {
    const NeedleGauge g{.value = 0.5};
    const std::vector<NeedleGauge::Tick> ticks = g.ticks();
    ASSERT_EQ(ticks.size(), 21u);
    int majors = 0;
    for (size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_DOUBLE_EQ(ticks[i].fraction, i * 0.05);
        EXPECT_EQ(ticks[i].major, i % 2 == 0);
        majors += ticks[i].major;
    }
    EXPECT_EQ(majors, 11);
    EXPECT_DOUBLE_EQ(g.angle(0), 135);
    EXPECT_DOUBLE_EQ(g.angle(0.5), 270);  // 12 o'clock
    EXPECT_DOUBLE_EQ(g.angle(1), 405);

    // Tick counts the scale cannot draw give no ticks, never a loop or a division by zero.
    struct Counts { int major, minor; size_t ticks; };
    for (const Counts c : {Counts{10, 0, 0}, Counts{10, -1, 0}, Counts{-3, 2, 0}, Counts{0, 2, 0},
                           Counts{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 0},
                           Counts{1, 1, 2}, Counts{360, 2, 721}, Counts{361, 2, 0}}) {
        EXPECT_EQ((NeedleGauge{.majorTicks = c.major, .minorTicks = c.minor}.ticks().size()), c.ticks)
            << c.major << " × " << c.minor;
    }

    NeedleGauge labelled;
    labelled.labels = {"0", "50", "100"};
    EXPECT_EQ(labelled.labelFractions(), (std::vector<double>{0, 0.5, 1}));
    labelled.labels = {"only"};
    EXPECT_TRUE(labelled.labelFractions().empty());
}

TEST(NeedleGauge, NeedleClampsToTheScale) {
    struct Case { double value, fraction; };
    for (const Case c : {Case{0.5, 0.5}, Case{1.5, 1.02}, Case{-0.3, 0}, Case{1.01, 1.01}, Case{kNaN, 0}, Case{kInf, 1.02},
                         Case{-kInf, 0}}) {
        EXPECT_DOUBLE_EQ(NeedleGauge{.value = c.value}.needleFraction(), c.fraction) << c.value;
    }
    // A start or sweep that is not a number still gives a finite angle.
    EXPECT_TRUE(std::isfinite((NeedleGauge{.start = kNaN, .sweep = kInf}.angle(0.5))));
}

TEST(NeedleGauge, DrawsTheNeedleWhereTheValuePoints) {
    auto probe = [](double value) {
        NeedleGauge g{.value = value, .face = Qt::black, .needle = Qt::red, .majorTicks = 0};
        return renderImage(g.view(), QSizeF(100, 100), 1);
    };
    auto redAt = [](const QImage& img, int x, int y) {
        const QColor c = img.pixelColor(x, y);
        return c.red() > 180 && c.green() < 80;
    };
    // The middle of the default scale is 12 o'clock; 0 is 7:30; above the end stops 2 % past 4:30.
    EXPECT_TRUE(redAt(probe(0.5), 50, 40));
    EXPECT_FALSE(redAt(probe(0.5), 60, 50));
    EXPECT_TRUE(redAt(probe(-1), 40, 59));
    EXPECT_TRUE(redAt(probe(kNaN), 40, 59));
    EXPECT_TRUE(redAt(probe(9), 58, 60));
    // A band over the last fifth of the scale colours the outer ring there and nowhere else.
    const QImage band = renderImage(NeedleGauge{.value = 0, .bands = {{0.8, 1.0, QColor(Qt::blue)}}, .majorTicks = 0}.view(),
                                    QSizeF(100, 100), 1);
    EXPECT_GT(band.pixelColor(90, 63).blue(), 200);  // 0.9 of the sweep: 18° below 3 o'clock, radius 43
    EXPECT_LT(band.pixelColor(50, 7).blue(), 50);    // the middle of the scale
    // Sizes that are not sizes draw nothing and do not fail.
    renderImage(NeedleGauge{.value = 0.3}.view().frame(0, 0), QSizeF(10, 10), 1);
}

TEST(SevenSegment, GlyphsAndWidths) {
    EXPECT_EQ(SevenSegment::segments("8"), "abcdefg");
    EXPECT_EQ(SevenSegment::segments("-"), "g");
    EXPECT_EQ(SevenSegment::segments("t"), "fged");
    EXPECT_EQ(SevenSegment::segments(" "), "");
    EXPECT_EQ(SevenSegment::segments("x"), "");
    EXPECT_EQ(SevenSegment::segments("Z"), "");
    // Four digits and a colon at height 20: 4 × 14 + 4.4.
    EXPECT_NEAR(SevenSegment::width("12:34", 20), 60.4, 1e-9);
    EXPECT_NEAR(SevenSegment::width("x Z", 20), 42, 1e-9);  // unknown characters take a digit's width
    EXPECT_NEAR(SevenSegment::width("1.5", 10), 16.2, 1e-9);
    EXPECT_EQ(SevenSegment::characters(QString::fromUtf8("e\u0301:")).size(), 2);  // one accented letter

    const Layout l = layout(SevenSegment{.text = "12:34", .height = 20}.view(), QSizeF(200, 100), exact());
    EXPECT_EQ(l.size(), QSizeF(60.4, 20));
    for (double h : {kNaN, -5.0, kInf, 0.0}) {
        const SevenSegment bad{.text = "88", .height = h};
        EXPECT_EQ(bad.usableHeight(), 0) << h;
        EXPECT_EQ(layout(bad.view(), QSizeF(100, 100)).size(), QSizeF(0, 0)) << h;
    }
}

TEST(SevenSegment, SegmentsLeanForwardAndLightAsTheTableSays) {
    // Segment a of a 100-high digit at pen 0: its left tip sits at y = t/2, moved right by (h − y) × 0.08.
    const QPolygonF a = SevenSegment::segment('a', 0, 100);
    ASSERT_EQ(a.size(), 6);
    EXPECT_NEAR(a[0].x(), 5.5 + 1.65 + (100 - 5.5) * 0.08, 1e-9);
    EXPECT_NEAR(a[0].y(), 5.5, 1e-9);
    // The bottom edge of d does not move.
    const QPolygonF d = SevenSegment::segment('d', 0, 100);
    EXPECT_NEAR(d[4].y(), 100, 1e-9);
    EXPECT_NEAR(d[4].x(), 56 - 11 - 1.65, 1e-9);
    EXPECT_TRUE(SevenSegment::segment('z', 0, 100).isEmpty());

    // "-" lights only the middle: its centre is lit, the top segment is not.
    const QImage img = renderImage(SevenSegment{.text = "-", .height = 100, .color = Qt::red, .unlit = Qt::transparent}.view(),
                                   QSizeF(70, 100), 1);
    EXPECT_GT(img.pixelColor(32, 50).red(), 200);
    EXPECT_LT(qAlpha(img.pixel(36, 5)), 160);  // only the glow reaches the top segment
}

TEST(Screws, CornersAndHead) {
    const std::vector<QPointF> c = CornerScrews::centres(QSizeF(100, 60), 9);
    EXPECT_EQ(c, (std::vector<QPointF>{{9, 9}, {91, 9}, {9, 51}, {91, 51}}));
    EXPECT_EQ(CornerScrews::centres(QSizeF(kNaN, kInf), kNaN), (std::vector<QPointF>{{0, 0}, {0, 0}, {0, 0}, {0, 0}}));
    const QImage img = renderImage(CornerScrews{}.view(), QSizeF(100, 60), 1);
    EXPECT_GT(qAlpha(img.pixel(91, 51)), 0);
    EXPECT_EQ(qAlpha(img.pixel(50, 30)), 0);
    EXPECT_EQ(layout(ScrewHead{.size = kNaN}.view(), QSizeF(20, 20)).size(), QSizeF(0, 0));
}
