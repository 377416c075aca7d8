// The night pieces and panels, measured from layout dumps and pixels.
#include "main/core/base/Color.h"
#include "main/skins/SkinChrome.h"
#include "main/skins/night/NightLook.h"
#include "main/skins/night/NightChrome.h"
#include "main/skins/night/NightPieces.h"
#include "platform/view/Layout.h"
#include "tests/support/LayoutSupport.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::NightSkin {

namespace {

// Pieces are drawn at their own size from the tile's corner.
Layout exact(const View& v, QSizeF size) { return kb::test::placed(v, size, std::nullopt, Alignment::topLeading); }

NightLook look(Skin skin) { return NightLook::original(skin); }

}  // namespace

TEST(NightChevrons, LitSegmentsAndGeometry) {
    const struct { double value; int lit; } cases[] = {
        {0, 0}, {0.04, 0}, {0.05, 1}, {0.85, 9}, {1, 10}, {-1, 0}, {3, 10}, {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Chevrons::lit(c.value), c.lit) << c.value;
    // 127 wide: ten segments of 10 with nine gaps of 3; the top edge leans 4 to the right.
    const QRectF last = Chevrons::segment(9, QSizeF(127, 12)).boundingRect();
    EXPECT_DOUBLE_EQ(last.left(), 117);
    EXPECT_DOUBLE_EQ(last.right(), 127);
    const QPainterPath first = Chevrons::segment(0, QSizeF(127, 12));
    EXPECT_EQ(first.elementAt(0).x, 4);
    EXPECT_EQ(first.elementAt(3).x, 0);
    EXPECT_EQ(first.elementAt(3).y, 12);
}

TEST(NightChevrons, NinthAndTenthTakeTheThirdAccent) {
    const NightLook carbon = look(Skin::carbon);
    const QImage img = renderImage(Chevrons{carbon, 0.85}.body().frame(127, 12), QSizeF(127, 12), 1);
    auto at = [&img](double x) { return img.pixelColor(static_cast<int>(x), 6); };
    const double step = 13;
    EXPECT_EQ(at(step * 0 + 5).rgb(), carbon.accent.rgb());
    EXPECT_EQ(at(step * 7 + 5).rgb(), carbon.accent.rgb());
    EXPECT_EQ(at(step * 8 + 5).rgb(), carbon.accent3.rgb());
    EXPECT_LT(at(step * 9 + 5).alpha(), 40);  // unlit: white at 0.1
}

TEST(NightBar, MinimumFillKnobAndHeights) {
    const NightLook obsidian = look(Skin::obsidian);
    const Layout empty = exact(Bar{obsidian, 0}.body(), QSizeF(200, 6));
    EXPECT_DOUBLE_EQ(empty.frame("night.bar.fill")->width(), 4);
    // The knob's right edge meets the fill's end: white at the end of the bar, none past a 4-point fill.
    const QImage low = renderImage(Bar{obsidian, 0}.body().frame(200, 6), QSizeF(200, 6), 1);
    EXPECT_GT(low.pixelColor(1, 3).red(), 230);
    EXPECT_LT(low.pixelColor(9, 3).alpha(), 120);
    const QImage high = renderImage(Bar{obsidian, 1}.body().frame(200, 6), QSizeF(200, 6), 1);
    EXPECT_GT(high.pixelColor(197, 3).red(), 230);
    EXPECT_GT(high.pixelColor(197, 3).green(), 230);
    const Layout full = exact(Bar{obsidian, 1.5}.body(), QSizeF(200, 6));
    EXPECT_DOUBLE_EQ(full.frame("night.bar.fill")->width(), 200);
    EXPECT_DOUBLE_EQ(Bar::fillWidth(200, std::nan("")), 4);
    EXPECT_EQ((Bar{obsidian, 0.5}.height()), 6);
    EXPECT_EQ((Bar{look(Skin::carbon), 0.5}.height()), 12);
    // Carbon's bar is the chevrons, 12 high.
    const Layout carbon = exact(Bar{look(Skin::carbon), 0.5}.body(), QSizeF(127, 30));
    EXPECT_DOUBLE_EQ(carbon.frame("night.chevrons")->height(), 12);
}

TEST(NightRing, WidthsAndBounds) {
    const struct { Skin skin; double width; } widths[] = {
        {Skin::pulse, 11}, {Skin::velvet, 3}, {Skin::obsidian, 2.5}, {Skin::midnight, 2.5}, {Skin::carbon, 2.5},
    };
    for (const auto& c : widths) {
        EXPECT_EQ((Ring{look(c.skin), 0.5}.lineWidth()), c.width);
        // The stroke stays inside: the arc is inset by half the line width.
        const Layout l = exact(Ring{look(c.skin), 0.5}.body(), QSizeF(104, 104));
        EXPECT_DOUBLE_EQ(l.frame("night.ring.arc")->left(), c.width / 2);
    }
    EXPECT_DOUBLE_EQ(Ring::shown(0), 0.002);
    EXPECT_DOUBLE_EQ(Ring::shown(-3), 0.002);
    EXPECT_DOUBLE_EQ(Ring::shown(2), 1);
    EXPECT_DOUBLE_EQ(Ring::shown(std::nan("")), 0.002);
}

TEST(NightLabel, TickCaseSizeAndMidnightSpace) {
    for (Skin skin : {Skin::obsidian, Skin::midnight, Skin::pulse, Skin::prism, Skin::carbon, Skin::velvet}) {
        const Layout l = exact(Label{look(skin), "Memory"}.body(), QSizeF(200, 60));
        const std::string name = rawValue(skin).toStdString();
        EXPECT_EQ(l.frame("night.label.tick").has_value(), skin == Skin::carbon) << name;
        QString shown;
        for (const DumpEntry& e : l.dump())
            if (e.identifier == "night.label.text") shown = e.text;
        EXPECT_EQ(shown, look(skin).uppercaseLabels ? "MEMORY" : "Memory") << name;
    }
    // Midnight keeps 16 points below its caption.
    auto below = [](Skin skin) {
        const Layout l = exact(vstack(HAlign::leading, 0, {Label{look(skin), "Memory"}.body(), rectangle().frame(10, 1).id("next")}),
                               QSizeF(200, 80));
        return l.frame("next")->top() - l.frame("night.label.text")->bottom();
    };
    EXPECT_NEAR(below(Skin::midnight), 16, 0.01);
    EXPECT_NEAR(below(Skin::obsidian), 0, 0.01);
}

TEST(NightOutline, CutCorners) {
    const QPainterPath shard = cutCorners(QRectF(0, 0, 100, 80), 28, 26);
    const QPointF expected[] = {{0, 0}, {72, 0}, {100, 28}, {100, 80}, {26, 80}, {0, 54}};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(QPointF(shard.elementAt(i)), expected[i]) << i;
    const QPainterPath inset = cutCorners(QRectF(0, 0, 100, 80), 16, 16, 2);
    EXPECT_EQ(QPointF(inset.elementAt(1)), QPointF(82, 2));
}

TEST(NightPanel, InsetsPortsStripAndPulseShape) {
    const struct { Skin skin; double inset; } insets[] = {
        {Skin::obsidian, 4}, {Skin::midnight, 6}, {Skin::pulse, 4}, {Skin::prism, 4}, {Skin::carbon, 4}, {Skin::velvet, 5},
    };
    for (const auto& c : insets) {
        const Layout l = exact(Panel{look(c.skin)}.body(), QSizeF(170, 170));
        EXPECT_EQ(*l.frame("night.panel"), QRectF(c.inset, c.inset, 170 - 2 * c.inset, 170 - 2 * c.inset))
            << rawValue(c.skin).toStdString();
    }
    // Midnight's ports straddle the side edges 13 below the panel's top (the panel starts at 6).
    const Layout midnight = exact(Panel{look(Skin::midnight)}.body(), QSizeF(350, 170));
    std::vector<QRectF> ports;
    for (const DumpEntry& e : midnight.dump())
        if (e.identifier == "night.panel.port") ports.push_back(e.rect);
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].center(), QPointF(6, 6 + 13));
    EXPECT_EQ(ports[1].center(), QPointF(344, 6 + 13));
    EXPECT_EQ(midnight.frame("night.panel.band")->height(), 26);
    // Carbon's strip: 3 wide on the leading edge, 22 clear of the top and bottom.
    const Layout carbon = exact(Panel{look(Skin::carbon)}.body(), QSizeF(170, 170));
    EXPECT_EQ(*carbon.frame("night.panel.strip"), QRectF(4, 4 + 22, 3, 162 - 44));
    // Pulse: a disc for the round kinds (its corner shows through), a card of corner 28 otherwise.
    const QImage disc = renderImage(Panel{look(Skin::pulse), WidgetKind::cpu}.body().frame(170, 170), QSizeF(170, 170), 1);
    const QImage card = renderImage(Panel{look(Skin::pulse), WidgetKind::clock}.body().frame(170, 170), QSizeF(170, 170), 1);
    EXPECT_EQ(disc.pixelColor(20, 20).alpha(), 0);
    EXPECT_GT(card.pixelColor(20, 20).alpha(), 200);
    EXPECT_EQ(card.pixelColor(5, 5).alpha(), 0);
}

TEST(NightPanel, CarbonWeaveCells) {
    QImage img(QSize(24, 24), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    drawCarbonWeave(p, QSizeF(24, 24));
    p.end();
    EXPECT_EQ(img.pixelColor(2, 2).rgb(), grey(0.13).rgb());     // r 0, c 0
    EXPECT_EQ(img.pixelColor(8, 2).rgb(), grey(0.075).rgb());    // r 0, c 1: ground
    EXPECT_EQ(img.pixelColor(14, 2).rgb(), grey(0.1).rgb());     // r 0, c 2: halves 0 + 1, odd
    EXPECT_EQ(img.pixelColor(8, 8).rgb(), grey(0.13).rgb());     // r 1, c 1: halves 0 + 0
}

TEST(NightPanel, TheTileChromeDrawsIt) {
    // Every night tile gets its skin's panel, with the tile's kind (pulse: a disc for cpu).
    for (Skin skin : {Skin::obsidian, Skin::midnight, Skin::pulse, Skin::prism, Skin::carbon, Skin::velvet}) {
        const Layout l = exact(TileChrome::skinTile(color(Qt::transparent), skin, WidgetKind::cpu), QSizeF(170, 170));
        const double inset = NightLook::original(skin).panelInset;
        EXPECT_EQ(*l.frame("night.panel"), QRectF(inset, inset, 170 - 2 * inset, 170 - 2 * inset))
            << rawValue(skin).toStdString();
    }
    const QImage disc = renderImage(TileChrome::skinTile(color(Qt::transparent).frame(170, 170), Skin::pulse, WidgetKind::cpu), QSizeF(170, 170), 1);
    EXPECT_EQ(disc.pixelColor(20, 20).alpha(), 0);
}

}  // namespace kb::NightSkin
