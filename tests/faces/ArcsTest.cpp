// Arcs and rules: the arc path, the pie slice from twelve, the gauge's trace and clamping, the dotted rule's frame and pattern.
#include "main/faces/kit/Arcs.h"
#include "platform/view/Layout.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kb;
using namespace kb::view;

namespace {
using kb::test::kInf;
using kb::test::kNaN;

void expectNear(QPointF a, QPointF b) {
    EXPECT_NEAR(a.x(), b.x(), 1e-6);
    EXPECT_NEAR(a.y(), b.y(), 1e-6);
}
}  // namespace

TEST(ArcShape, RunsClockwiseOnScreenAboutTheCentre) {
    // A 100 × 60 rectangle: radius 30 about (50, 30). 0° is 3 o'clock, 90° is 6 o'clock.
    const QPainterPath quarter = ArcShape{0, 90}.path(QRectF(0, 0, 100, 60));
    expectNear(quarter.pointAtPercent(0), {80, 30});
    expectNear(quarter.pointAtPercent(1), {50, 60});
    expectNear(quarter.pointAtPercent(0.5), {50 + 30 * std::cos(M_PI / 4), 30 + 30 * std::sin(M_PI / 4)});
    // The default gauge: from 7:30 over 12 o'clock to 4:30.
    const QPainterPath gauge = ArcShape{135, 270}.path(QRectF(0, 0, 100, 100));
    expectNear(gauge.pointAtPercent(0.5), {50, 0});
    // Beyond a full turn: one full circle; backwards: the rest of the turn to the same end.
    EXPECT_NEAR((ArcShape{0, 1000}.path(QRectF(0, 0, 20, 20)).length()), 2 * M_PI * 10, 0.3);  // Bézier arcs run a little long
    const QPainterPath back = ArcShape{0, -90}.path(QRectF(0, 0, 20, 20));
    EXPECT_NEAR(back.length(), 1.5 * M_PI * 10, 0.3);
    expectNear(back.pointAtPercent(1), {10, 0});
    EXPECT_TRUE((ArcShape{kNaN, 90}.path(QRectF(0, 0, 20, 20)).isEmpty()));
    EXPECT_TRUE((ArcShape{0, kInf}.path(QRectF(0, 0, 20, 20)).isEmpty()));
}

TEST(Sector, SlicesClockwiseFromTwelveNeverEmptyNeverMoreThanTheDisc) {
    const struct { double fraction, sweep; } sweeps[] = {
        {0, 0.36}, {-1, 0.36}, {kNaN, 0.36}, {0.001, 0.36}, {0.25, 90}, {0.5, 180}, {1, 360}, {7, 360}, {kInf, 360},
    };
    for (const auto& c : sweeps) EXPECT_NEAR(Sector::sweep(c.fraction), c.sweep, 1e-9) << c.fraction;
    // Which quarters of a 100-point square each slice covers: top right, bottom right, bottom left,
    // top left (probes 25 points in from the corners, at 0.125, 0.375, 0.625 and 0.875 of the turn).
    const QPointF quarters[] = {{75, 25}, {75, 75}, {25, 75}, {25, 25}};
    const struct { double fraction; const char* covered; } cases[] = {
        {0, "...."}, {0.12, "...."}, {0.13, "#..."}, {0.25, "#..."}, {0.5, "##.."}, {0.6, "##.."}, {0.65, "###."},
        {0.9, "####"}, {1, "####"}, {3, "####"},
    };
    const QRectF square(0, 0, 100, 100);
    for (const auto& c : cases) {
        const QPainterPath p = Sector{c.fraction}.path(square);
        QString covered;
        for (const QPointF& q : quarters) covered += p.contains(q) ? QLatin1Char('#') : QLatin1Char('.');
        EXPECT_EQ(covered, c.covered) << c.fraction;
    }
    // An empty share is a sliver just right of twelve o'clock, from the centre to the rim.
    const QRectF sliver = Sector{0}.path(square).boundingRect();
    EXPECT_NEAR(sliver.left(), 50, 1e-6);
    EXPECT_NEAR(sliver.width(), 50 * std::sin(0.36 * M_PI / 180), 1e-3);
    EXPECT_NEAR(sliver.top(), 0, 1e-6);
    EXPECT_NEAR(sliver.bottom(), 50, 1e-6);
    // In a 100 × 60 rectangle the disc has radius 30 and stays centred.
    const QRectF disc = Sector{1}.path(QRectF(0, 0, 100, 60)).boundingRect();
    EXPECT_NEAR(disc.left(), 20, 1e-6);
    EXPECT_NEAR(disc.right(), 80, 1e-6);
    EXPECT_NEAR(disc.top(), 0, 1e-6);
    EXPECT_NEAR(disc.bottom(), 60, 1e-6);
    EXPECT_TRUE(Sector{0.5}.path(QRectF()).isEmpty());
    // Drawn: at a quarter, the top-right quarter and nothing of the left half.
    const QImage img = renderImage(Sector{0.25}.view().fill(QColor(Qt::red)), QSizeF(40, 40), 2);
    EXPECT_EQ(img.pixelColor(60, 20).rgb(), QColor(Qt::red).rgb());
    EXPECT_EQ(qAlpha(img.pixel(20, 20)), 0);
    EXPECT_EQ(qAlpha(img.pixel(60, 60)), 0);
}

TEST(ArcGauge, AlwaysDrawsATraceAndNeverMoreThanTheTrack) {
    struct Case { double value, fraction; };
    for (const Case c : {Case{0, 0.001}, Case{-2, 0.001}, Case{0.001, 0.001}, Case{0.4, 0.4}, Case{1, 1}, Case{2, 1},
                         Case{kNaN, 0.001}, Case{kInf, 1}, Case{-kInf, 0.001}}) {
        EXPECT_DOUBLE_EQ(ArcGauge::fraction(c.value), c.fraction) << c.value;
    }
    // A value of 0 is a 0.27° trace at 135°.
    EXPECT_NEAR(270 * ArcGauge::fraction(0), 0.27, 1e-12);

    // The strokes' outer edge touches the frame: the 12 o'clock point of the track is drawn.
    const ArcGauge g{.value = 0.5, .lineWidth = 8, .track = QColor(Qt::gray), .fill = QColor(Qt::red)};
    const QImage img = renderImage(g.view(), QSizeF(100, 100), 1);
    EXPECT_GT(img.pixelColor(50, 1).red(), 200);   // the value arc reaches 12 o'clock
    EXPECT_EQ(img.pixelColor(96, 20).red(), img.pixelColor(96, 20).green());  // the track (grey) on the right
    EXPECT_EQ(qAlpha(img.pixel(50, 98)), 0);       // the gap at the bottom
    for (double lw : {kNaN, -1.0, 0.0}) {
        const QImage none = renderImage(ArcGauge{.value = 0.5, .lineWidth = lw, .track = Qt::gray, .fill = QColor(Qt::red)}.view(),
                                        QSizeF(40, 40), 1);
        EXPECT_EQ(qAlpha(none.pixel(20, 1)), 0) << lw;
    }
}

TEST(DottedLine, FrameHeightAndPattern) {
    const Layout l = layout(vstack(0, {DottedLine{.color = Qt::black, .lineWidth = 2}.view()}), QSizeF(80, 40));
    EXPECT_EQ(l.size(), QSizeF(80, 2));
    EXPECT_EQ(HLine::path(QRectF(0, 0, 80, 10)).pointAtPercent(1), QPointF(80, 5));

    EXPECT_EQ((DottedLine{.dash = {1, 3}}.usableDash()), (std::vector<double>{1, 3}));
    // Patterns that would never advance, or hold a non-number, draw a solid rule instead of hanging.
    for (const std::vector<double>& bad : {std::vector<double>{0, 0}, std::vector<double>{kNaN, 3},
                                           std::vector<double>{1, -3}, std::vector<double>{1e-9, 1e-9},
                                           std::vector<double>{kInf, 1}}) {
        EXPECT_TRUE(DottedLine{.dash = bad}.usableDash().empty());
        renderImage(DottedLine{.color = Qt::black, .dash = bad}.view(), QSizeF(200, 2), 1);
    }
    // With the defaults the dashes are 4 points apart: dots at 0, 4, 8 … with gaps between.
    const QImage img = renderImage(DottedLine{.color = Qt::black}.view().frame(40, 1), QSizeF(40, 1), 4);
    EXPECT_GT(qAlpha(img.pixel(4 * 4 + 2, 2)), 100);   // on the dash at x = 4 … 5
    EXPECT_EQ(qAlpha(img.pixel(4 * 6 + 2, 2)), 0);     // in the gap at x = 6.5
}
