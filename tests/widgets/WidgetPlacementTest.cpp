#include "main/widgets/WidgetPlacement.h"

#include <gtest/gtest.h>
#include <limits>

namespace wp = kb::WidgetPlacement;

namespace {
wp::Screen screen(const QString& id, QRectF frame, double menuBar = 25) {
    return {id, frame, frame.adjusted(0, 0, 0, -menuBar)};  // y up: the menu bar eats the top
}
}  // namespace

TEST(WidgetPlacement, FreeSpotFillsRowsFromTheTopRight) {
    const wp::Screen s = screen("A", {0, 0, 1440, 900});
    const QSizeF size(170, 170);
    // Empty desktop: the top-right corner 20 points inside the visible frame.
    const QPointF first = wp::freeSpot(s, size, {});
    EXPECT_EQ(first, QPointF(1440 - 20 - 170, 875 - 20 - 170));
    // The second steps left in 20-point steps until it clears the first grown by 6 points.
    const QPointF second = wp::freeSpot(s, size, {QRectF(first, size)});
    EXPECT_EQ(second.y(), first.y());
    EXPECT_LE(second.x() + 170, first.x() - 6);
    EXPECT_GT(second.x() + 170 + 20, first.x() - 6);
    // A widget larger than the area is centred in it.
    const QPointF big = wp::freeSpot(s, QSizeF(2000, 170), {});
    EXPECT_DOUBLE_EQ(big.x(), 720 - 1000);
}

TEST(WidgetPlacement, BelongingFollowsRememberedDisplayWithTwoScreens) {
    wp::Screens one{{screen("A", {0, 0, 1440, 900})}, 0};
    wp::Screens two{{screen("A", {0, 0, 1440, 900}), screen("B", {1440, 0, 1920, 1080})}, 0};
    const wp::Placed onB{{1500, 100, 170, 170}, std::nullopt};
    const wp::Placed rememberedA{{1500, 100, 170, 170}, QString("A")};
    const wp::Placed rememberedGone{{100, 100, 170, 170}, QString("C")};
    EXPECT_TRUE(wp::belongsTo(onB, one.list[0], one));  // a single screen takes every widget
    EXPECT_FALSE(wp::belongsTo(onB, two.list[0], two));
    EXPECT_TRUE(wp::belongsTo(onB, two.list[1], two));
    EXPECT_TRUE(wp::belongsTo(rememberedA, two.list[0], two));  // shows on B, remembered on A
    EXPECT_FALSE(wp::belongsTo(rememberedA, two.list[1], two));
    EXPECT_TRUE(wp::belongsTo(rememberedA, one.list[0], one));
    // Remembered on a display that is absent: the one screen's own, whatever it remembers; with
    // two screens it is neither's, even while it shows on one.
    EXPECT_TRUE(wp::belongsTo(rememberedGone, one.list[0], one));
    EXPECT_FALSE(wp::belongsTo(rememberedGone, two.list[0], two));
}

TEST(WidgetPlacement, FractionsRoundTripAndClamp) {
    const QRectF big(0, 0, 2560, 1415), small(0, 0, 1440, 875);
    const QSizeF size(350, 170);
    struct Case { QPointF origin; } inside[] = {{{20, 20}}, {{1000, 600}}, {{2560 - 350, 1415 - 170}}};
    for (const auto& c : inside) {
        const auto f = wp::snapshot(big, c.origin, size);
        const QPointF back = wp::apply(big, f, size);
        EXPECT_NEAR(back.x(), c.origin.x(), 1e-9);
        EXPECT_NEAR(back.y(), c.origin.y(), 1e-9);
    }
    // Partly outside: stored unclamped, applied pushed inside.
    const auto out = wp::snapshot(big, {-100, 1400}, size);
    EXPECT_LT(out.fx, 0);
    EXPECT_LT(out.fy, 0);
    EXPECT_EQ(wp::apply(big, out, size), QPointF(0, 1415 - 170));
    // Relative position survives a smaller screen.
    const auto mid = wp::snapshot(big, {(2560 - 350) / 2.0, (1415 - 170) / 2.0}, size);
    EXPECT_EQ(wp::apply(small, mid, size), QPointF((1440 - 350) / 2.0, (875 - 170) / 2.0));
    // NaN reads as 0; a widget larger than the frame sits at its left/top edge.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(wp::apply(small, {nan, nan}, size), QPointF(0, 875 - 170));
    EXPECT_EQ(wp::apply(small, {0.5, 0.5}, QSizeF(2000, 1000)), QPointF(0, 875 - 1000));
}

TEST(WidgetPlacement, PresetFramesKeepTheirDistanceFromTheTop) {
    const QRectF visible(100, 50, 1440, 875);
    EXPECT_EQ(wp::presetOrigin(visible, {30, 40, 170, 170}), QPointF(130, 50 + 875 - 210));
    EXPECT_EQ(wp::centredOn({5000, -300}, {170, 100}), QPointF(4915, -350));
}
