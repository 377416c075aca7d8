// The hand-drawn ring: 29 points round an ellipse from just left of twelve o'clock through 390°,
// each within 6 % of the ellipse, open at its overlapping ends, and the same for the same seed.
#include "main/faces/kit/WobblyCircle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace kb;

TEST(WobblyCircle, PointsRunAFullTurnAndThirtyDegreesWithinSixPercent) {
    const struct { QRectF rect; std::int64_t seed; } cases[] = {
        {QRectF(0, 0, 24, 20), 3}, {QRectF(10, 20, 100, 40), 5}, {QRectF(-50, -50, 100, 100), 0}, {QRectF(0, 0, 26, 22), 12},
    };
    for (const auto& c : cases) {
        const auto pts = WobblyCircle{c.seed}.points(c.rect);
        ASSERT_EQ(pts.size(), 29u);
        const QPointF centre = c.rect.center();
        for (size_t i = 0; i < pts.size(); ++i) {
            // On the ellipse's own scale every point sits on the unit circle, stretched by 0.94 … 1.06,
            // at its share of the 390° sweep starting at −100°.
            const double x = (pts[i].x() - centre.x()) / (c.rect.width() / 2);
            const double y = (pts[i].y() - centre.y()) / (c.rect.height() / 2);
            const double r = std::hypot(x, y);
            EXPECT_GE(r, 0.94 - 1e-12) << c.seed << " " << i;
            EXPECT_LE(r, 1.06 + 1e-12) << c.seed << " " << i;
            const double want = (double(i) / 28 * 390 - 100) * std::numbers::pi / 180;
            EXPECT_NEAR(std::remainder(std::atan2(y, x) - want, 2 * std::numbers::pi), 0, 1e-9) << c.seed << " " << i;
        }
    }
}

TEST(WobblyCircle, OpenPathTheSameForTheSameSeedAndDifferentForAnother) {
    const QRectF r(0, 0, 24, 20);
    const QPainterPath a = WobblyCircle{3}.path(r), again = WobblyCircle{3}.path(r), other = WobblyCircle{4}.path(r);
    ASSERT_EQ(a.elementCount(), 29);
    EXPECT_TRUE(a.elementAt(0).isMoveTo());
    for (int i = 1; i < 29; ++i) EXPECT_TRUE(a.elementAt(i).isLineTo()) << i;
    // Not closed: the last point is 30° past the first, not on it.
    EXPECT_GT(QLineF(a.elementAt(0), a.elementAt(28)).length(), 2);
    EXPECT_EQ(a, again);
    EXPECT_NE(a, other);
    // A 100 × 40 rectangle gets an ellipse, not a circle: points 7 and 14 (at −2.5° and 95°)
    // reach about 50 and 20 points from the centre.
    const auto pts = WobblyCircle{5}.points(QRectF(0, 0, 100, 40));
    EXPECT_NEAR(std::abs(pts[14].y() - 20), 20 * std::sin(95 * std::numbers::pi / 180), 20 * 0.061);
    EXPECT_NEAR(std::abs(pts[7].x() - 50), 50 * std::cos(2.5 * std::numbers::pi / 180), 50 * 0.061);
}
