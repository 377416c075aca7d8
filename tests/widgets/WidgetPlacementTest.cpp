#include "main/widgets/WidgetPlacement.h"

#include "main/core/WidgetConfig.h"
#include "main/themes/ThemeApply.h"
#include "main/widgets/WidgetLayout.h"
#include "tests/support/LayoutOrder.h"

#include <QLineF>
#include <QRegion>
#include <gtest/gtest.h>
#include <limits>

namespace wp = kb::WidgetPlacement;
using namespace kb;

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

// On a screen full of cards, new cards one after another (of one height, as new cards are): each
// wholly inside the visible frame, none on the centre of another, and every one still partly seen
// under the ones put after it.
TEST(WidgetPlacement, NewCardsOnAFullScreenLandApart) {
    const wp::Screen s = screen("A", {0, 0, 1366, 768}, 32);
    std::vector<QRectF> full;
    for (double y = 0; y < 736; y += 150)
        for (double x = 0; x < 1366; x += 150) full.emplace_back(x, y, 150, 150);
    const QSizeF small(170, 170), wide(350, 170);
    struct Case {
        const char* name;
        std::vector<QSizeF> sizes;
    } cases[] = {
        {"two alike", {small, small}},
        {"small, then wide over it", {small, wide}},
        {"wide, then small", {wide, small}},
        {"mixed", {wide, small, small, wide, wide, small}},
        {"many, round the screen", std::vector<QSizeF>(40, small)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QRectF> placed = full;
        for (const QSizeF& size : c.sizes) {
            const QRectF card(wp::freeSpot(s, size, placed), size);
            EXPECT_TRUE(s.visibleFrame.contains(card)) << card.x() << "," << card.y();
            for (size_t k = full.size(); k < placed.size(); ++k)
                EXPECT_GE(QLineF(placed[k].center(), card.center()).length(), 1) << "on card " << k - full.size();
            placed.push_back(card);
        }
        if (c.sizes.size() > 10) continue;  // round the screen once, a later card may cover an early one
        for (size_t k = full.size(); k < placed.size(); ++k) {
            QRegion seen(placed[k].toRect());
            for (size_t later = k + 1; later < placed.size(); ++later) seen -= placed[later].toRect();
            EXPECT_FALSE(seen.isEmpty()) << "card " << k - full.size() << " hidden";
        }
    }
}

namespace {
int areaOf(const QRegion& r) {
    int sum = 0;
    for (const QRect& piece : r) sum += piece.width() * piece.height();
    return sum;
}
}  // namespace

// To Desktop again and again over each skin's preset on a full 1366 × 768 screen: every new card
// whole on the screen, and no card, of the preset or new, more than half hidden under the new
// cards or with its title row out of sight, while a place that spares it exists.
TEST(WidgetPlacement, ToDesktopOnAFullScreenHidesNoCardMostly) {
    const wp::Screen s = screen("A", {0, 0, 1366, 768}, 32);
    const wp::Screens screens{{s}, 0};
    const std::vector<WidgetKind> clocks(4, WidgetKind::clock);
    const std::vector<WidgetKind> mixed = {WidgetKind::clock, WidgetKind::weather, WidgetKind::cpu, WidgetKind::calendar};
    for (Skin skin : allSkins)
        for (const auto* kinds : {&clocks, &mixed}) {
            if (kinds == &mixed && skin != Skin::neon && skin != Skin::cockpit) continue;
            SCOPED_TRACE(testing::Message() << rawValue(skin).toStdString() << (kinds == &mixed ? ", mixed" : ", clocks"));
            const auto preset = kb::ThemeApply::applyPreset(skin, screens, nullptr, {});
            ASSERT_TRUE(preset);
            std::vector<QRectF> cards;
            for (const WidgetConfig& c : preset->added) cards.emplace_back(c.origin, c.size());
            const size_t first = cards.size();
            for (WidgetKind kind : *kinds) {
                const QSizeF size = WidgetConfig(kind, skin, WidgetScale::medium, QPointF()).size();
                const QRectF card(wp::freeSpot(s, size, cards), size);
                EXPECT_TRUE(s.visibleFrame.contains(card)) << card.x() << "," << card.y();
                cards.push_back(card);
                // Y down, stacked in order, as the title-row check reads them.
                std::vector<QRectF> down;
                for (const QRectF& r : cards) down.emplace_back(r.x(), 768 - r.y() - r.height(), r.width(), r.height());
                for (size_t i = 0; i < cards.size(); ++i) {
                    QRegion hidden;
                    for (size_t later = std::max(i + 1, first); later < cards.size(); ++later) hidden += cards[later].toRect();
                    const QRect whole = cards[i].toRect();
                    // chalk's four large clocks leave no place that spares every card: the last
                    // hides 52 % of a preset card, its title row in sight.
                    const bool noPlace = skin == Skin::chalk && cards.size() == first + 4;
                    if (!noPlace) {
                        EXPECT_LE(areaOf(hidden & whole), areaOf(QRegion(whole)) / 2) << "card " << i << " of " << cards.size();
                    }
                    EXPECT_TRUE(test::titleRowInSight(down, i, WidgetLayout::titleRow)) << "card " << i;
                }
            }
        }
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

// The screens a place is kept with: every display and its size, whatever their order and where
// they stand; another size or another display is another configuration.
TEST(WidgetPlacement, AConfigurationNamesEveryDisplayAndItsSize) {
    const wp::Screens laptop{{screen("A", {0, 0, 1366, 768})}, 0};
    const wp::Screens both{{screen("A", {0, 0, 1366, 768}), screen("B", {1366, 0, 1920, 1080})}, 0};
    const wp::Screens swapped{{screen("B", {0, 0, 1920, 1080}), screen("A", {1920, 300, 1366, 768})}, 0};
    const wp::Screens larger{{screen("A", {0, 0, 1920, 1080})}, 0};
    EXPECT_EQ(wp::configuration(laptop), "A 1366x768");
    EXPECT_EQ(wp::configuration(both), "A 1366x768;B 1920x1080");
    EXPECT_EQ(wp::configuration(swapped), wp::configuration(both));
    EXPECT_NE(wp::configuration(larger), wp::configuration(laptop));
    EXPECT_EQ(wp::configuration(wp::Screens{}), "");
}

// A size change keeps the top-left corner where the widget stays whole on its screen; near an edge
// it moves the least that keeps it whole, as a drop does.
TEST(WidgetPlacement, ASizeChangeKeepsTheWidgetWholeOnItsScreen) {
    const wp::Screens screens{{screen("A", {0, 0, 1440, 900})}, 0};  // visible up to 875
    const QSizeF twice(350, 350);
    const struct {
        const char* what;
        QRectF body;
        QSizeF size;
        QPointF expected;
    } cases[] = {
        {"in the middle: the top-left corner stays", {500, 400, 170, 170}, twice, {500, 220}},
        {"near the right edge", {1200, 400, 170, 170}, twice, {1090, 220}},
        {"near the bottom edge", {500, 20, 170, 170}, twice, {500, 0}},
        {"in the bottom-right corner", {1260, 10, 170, 170}, twice, {1090, 0}},
        {"at the top edge, smaller: the top-left corner stays", {500, 705, 170, 170}, {128, 128}, {500, 747}},
        {"larger than the screen: at its left and top edges", {100, 100, 170, 170}, {1600, 1000}, {0, -125}},
        {"on no screen: the top-left corner stays", {3000, 400, 170, 170}, twice, {3000, 220}},
    };
    for (const auto& k : cases) EXPECT_EQ(wp::resizedAt(k.body, k.size, screens), k.expected) << k.what;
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

// A widget dropped from the gallery lands whole on the visible frame of the screen holding the
// drop point, centred on it where it fits, else moved the least; off every screen it stays centred.
TEST(WidgetPlacement, ADropLandsWholeOnTheScreenUnderThePoint) {
    // A: 1920 × 1080, its bar eating the top 25; B to its right, lower, with a bar of its own.
    const wp::Screens screens{{screen("A", {0, 0, 1920, 1080}), screen("B", {1920, 180, 1440, 900})}, 0};
    const QSizeF card(170, 170);
    struct Case {
        const char* where;
        QPointF point;
        QSizeF size;
        QPointF origin;
    } cases[] = {
        {"middle", {960, 540}, card, {875, 455}},
        {"bottom edge", {960, 70}, card, {875, 0}},
        {"under the bar", {960, 1070}, card, {875, 885}},
        {"left edge", {30, 540}, card, {0, 455}},
        {"right edge", {1900, 540}, card, {1750, 455}},
        {"bottom-left corner", {10, 10}, card, {0, 0}},
        {"bottom-right corner", {1915, 5}, card, {1750, 0}},
        {"top-left corner", {4, 1078}, card, {0, 885}},
        {"top-right corner", {1915, 1075}, card, {1750, 885}},
        {"B's bottom-left corner, A beside it", {1925, 185}, card, {1920, 180}},
        {"B's top-right corner", {3355, 1075}, card, {3360 - 170, 1055 - 170}},
        {"wider than A", {960, 540}, {2000, 170}, {0, 455}},
        {"taller than A", {960, 540}, {170, 1200}, {875, 1055 - 1200}},
        {"on no screen", {5000, -300}, card, {4915, -385}},
        {"below B, beside A", {2500, 100}, card, {2415, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const QPointF origin = wp::droppedAt(c.point, c.size, screens);
        EXPECT_EQ(origin, c.origin);
        if (const wp::Screen* s = screens.containing(c.point); s && c.size.width() <= s->visibleFrame.width() &&
                                                              c.size.height() <= s->visibleFrame.height()) {
            EXPECT_TRUE(s->visibleFrame.contains(QRectF(origin, c.size)));
        }
    }
}

// The edit toolbar stands directly above its widget, unless that reaches past the top of the
// visible frame of the widget's screen: then it lies inside the widget along its top edge (or as
// far down as that frame's top needs), whole on the frame.
TEST(WidgetPlacement, TheToolbarGoesInsideTheWidgetWhereTheScreenHasNoRoomAboveIt) {
    // A: 1920 × 1080 with a bar of 25 on top; B to its right, its bar 25 lower; C above A.
    const wp::Screens screens{{screen("A", {0, 0, 1920, 1080}), screen("B", {1920, -180, 1440, 1080}),
                               screen("C", {0, 1080, 1920, 1080}, 0)},
                              0};
    const QSizeF strip(196, 32), card(170, 170);
    enum Place { above, inside };
    struct Case {
        const char* where;
        QPointF origin;  // the body's, y up
        Place place;
        double top;  // the strip's top edge
    } cases[] = {
        {"middle", {900, 400}, above, 602},
        {"bottom edge", {900, 0}, above, 202},
        {"bottom-left corner", {0, 0}, above, 202},
        {"bottom-right corner", {1750, 0}, above, 202},
        {"left edge", {0, 400}, above, 602},
        {"right edge, the strip past it", {1750, 400}, above, 602},
        {"just room above", {900, 1055 - 32 - 170}, above, 1055},
        {"top edge, as To Desktop puts it", {1730, 1055 - 20 - 170}, inside, 1035},
        {"top-left corner", {0, 1055 - 170}, inside, 1055},
        {"top-right corner", {1750, 1055 - 170}, inside, 1055},
        {"its top under the bar", {900, 1070 - 170}, inside, 1055},
        {"a pixel short of room", {900, 1055 - 31 - 170}, inside, 1055 - 31},
        {"B's top edge, lower than A's", {2000, 875 - 10 - 170}, inside, 865},
        {"as high on A, room there", {900, 875 - 10 - 170}, above, 897},
        {"C's top edge", {900, 2160 - 170}, inside, 2160},
        {"on no screen", {5000, 5000}, above, 5202},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const QRectF body(c.origin, card);
        const QRectF f = wp::toolbarFrame(body, strip, screens);
        EXPECT_EQ(f.size(), strip);
        EXPECT_EQ(f.x(), body.x());
        EXPECT_EQ(f.y() + f.height(), c.top);
        if (c.place == above) {
            EXPECT_EQ(f.y(), body.y() + body.height());
        } else {
            EXPECT_GE(f.y(), body.y());
            EXPECT_LE(f.y() + f.height(), body.y() + body.height());
        }
        // Whole on the widget's screen wherever the widget is.
        if (const wp::Screen* s = screens.screenOf(body); s && s->visibleFrame.contains(body)) {
            EXPECT_LE(f.y() + f.height(), s->visibleFrame.y() + s->visibleFrame.height());
        }
    }
}
