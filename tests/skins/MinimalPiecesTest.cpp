// Captions, hairlines and panels of the minimal family, measured from layout dumps and pixels.
#include "main/core/base/Color.h"
#include "main/skins/minimal/MinimalLook.h"
#include "main/skins/minimal/MinimalPieces.h"
#include "main/skins/minimal/MinimalChrome.h"
#include "platform/view/Layout.h"
#include "tests/support/LayoutSupport.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::MinimalSkin {

namespace {

// Pieces are drawn at their own size from the tile's corner.
Layout exact(const View& v, QSizeF size) { return kb::test::placed(v, size, std::nullopt, Alignment::topLeading); }

using kb::test::shownText;

}  // namespace

// A number needs both a numbered skin and an index. It is padded to two digits, so 3 becomes "03",
// while 123 keeps all three. Polar, mono, slate and lumen ignore the index, and only mono draws
// the rule.
TEST(MinimalLabel, NumberCaseRuleAndColourPerSkin) {
    struct Case { Skin skin; std::optional<int> index; QString number; QString caption; bool rule; } cases[] = {
        {Skin::field, 3, "03", "CPU", false},
        {Skin::fieldDark, 123, "123", "CPU", false},
        {Skin::field, std::nullopt, "<none>", "CPU", false},
        {Skin::polar, 3, "<none>", "CPU", false},
        {Skin::mono, 3, "<none>", "CPU", true},
        {Skin::slate, 3, "<none>", "Cpu", false},
        {Skin::lumen, 3, "<none>", "Cpu", false},
    };
    for (const auto& c : cases) {
        const MinimalLook look = MinimalLook::original(c.skin);
        const Layout l = exact(Label{look, "Cpu", c.index}.body(), QSizeF(150, 40));
        const std::string name = rawValue(c.skin).toStdString();
        EXPECT_EQ(shownText(l, "minimal.label.number"), c.number) << name;
        EXPECT_EQ(shownText(l, "minimal.label.caption"), c.caption) << name;
        EXPECT_EQ(l.frame("minimal.label.rule").has_value(), c.rule) << name;
    }
}

TEST(MinimalLabel, NumberGapAndMonoRuleGeometry) {
    const Layout field = exact(Label{MinimalLook::original(Skin::field), "Memory", 4}.body(), QSizeF(150, 40));
    // Both frames are dereferenced unchecked, so the label must have a numbered skin and an index,
    // or there is no number to measure from.
    const QRectF number = *field.frame("minimal.label.number"), caption = *field.frame("minimal.label.caption");
    EXPECT_NEAR(caption.left() - number.right(), 6, 1e-9);

    // Without an index there is no gap for the number: the caption starts at the leading edge.
    const Layout bare = exact(Label{MinimalLook::original(Skin::field), "Memory"}.body(), QSizeF(150, 40));
    EXPECT_EQ(bare.frame("minimal.label.caption")->left(), 0);

    // Mono is given an index as well, yet its caption is placed by the rule: the rule takes the
    // full 150 points offered, and the caption starts 6 points below it.
    const Layout mono = exact(Label{MinimalLook::original(Skin::mono), "Memory", 4}.body(), QSizeF(150, 40));
    const QRectF rule = *mono.frame("minimal.label.rule");
    EXPECT_EQ(rule.height(), 1);
    EXPECT_EQ(rule.width(), 150);
    EXPECT_NEAR(mono.frame("minimal.label.caption")->top() - rule.bottom(), 6, 1e-9);
}

TEST(MinimalLabel, LongCaptionStaysOnOneLineAndIsCut) {
    const Layout l = exact(Label{MinimalLook::original(Skin::polar), "A caption far too long for a small tile"}.body(),
                           QSizeF(120, 60));
    const QString shown = shownText(l, "minimal.label.caption");
    // A wrapped caption would carry a line break in its shown text, so this catches wrapping even
    // when the last line ends in an ellipsis.
    EXPECT_FALSE(shown.contains('\n'));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString();
    EXPECT_LE(l.frame("minimal.label.caption")->width(), 120);
}

TEST(MinimalHairline, FillWidthsAndHeights) {
    struct Case { Skin skin; double width, value, fill, height; } cases[] = {
        {Skin::polar, 100, -0.5, 3, 3},   {Skin::polar, 100, 0, 3, 3},       {Skin::polar, 100, 1.7, 100, 3},
        {Skin::mono, 50, 0.04, 3, 3},     {Skin::field, 100, 0.5, 50, 3},    {Skin::slate, 100, 0.25, 25, 6},
        {Skin::lumen, 80, 1, 80, 6},      {Skin::fieldDark, 60, std::nan(""), 3, 3},
    };
    for (const auto& c : cases) {
        const Layout l = exact(Hairline{MinimalLook::original(c.skin), c.value}.body(), QSizeF(c.width, 20));
        const std::string name = rawValue(c.skin).toStdString() + " " + std::to_string(c.value);
        EXPECT_DOUBLE_EQ(l.frame("minimal.hairline")->height(), c.height) << name;
        EXPECT_DOUBLE_EQ(l.frame("minimal.hairline")->width(), c.width) << name;
        const QRectF fill = *l.frame("minimal.hairline.fill");
        EXPECT_DOUBLE_EQ(fill.width(), c.fill) << name;
        // The fill grows from the leading edge, whatever its width.
        EXPECT_DOUBLE_EQ(fill.left(), 0) << name;
        EXPECT_DOUBLE_EQ(fill.height(), c.height) << name;
    }
}

TEST(MinimalHairline, FillColourIsTheAccentUnlessGiven) {
    MinimalLook look = MinimalLook::original(Skin::mono);
    // With faint transparent, nothing painted in it can tint the probed pixel.
    look.faint = QColor(Qt::transparent);
    auto probe = [&](std::optional<QColor> colour) {
        // A value of 1 fills all 100 points, and at one pixel a point (50, 1) is in the middle row
        // of the three, away from the ends.
        const QImage img = renderImage(Hairline{look, 1, colour}.body().frame(100, 3), QSizeF(100, 3), 1);
        return img.pixelColor(50, 1);
    };
    // rgb() leaves alpha out, so only the colour channels are compared.
    EXPECT_EQ(probe(std::nullopt).rgb(), look.accent.rgb());
    EXPECT_EQ(probe(QColor(0, 0, 255)).rgb(), QColor(0, 0, 255).rgb());
}

// The panel is inset equally on all four sides: polar's 4 points turn a 350 by 170 tile into a 342
// by 162 card. Mono has no inset and fills the tile.
TEST(MinimalPanel, InsetsAndTheAccentTab) {
    struct Case { Skin skin; double inset; } cases[] = {
        {Skin::polar, 4}, {Skin::mono, 0}, {Skin::slate, 6}, {Skin::lumen, 6}, {Skin::field, 5}, {Skin::fieldDark, 5},
    };
    for (const auto& c : cases) {
        const Layout l = exact(Panel{MinimalLook::original(c.skin), true}.body(), QSizeF(350, 170));
        const QRectF r = *l.frame("minimal.panel");
        EXPECT_EQ(r, QRectF(c.inset, c.inset, 350 - 2 * c.inset, 170 - 2 * c.inset)) << rawValue(c.skin).toStdString();
    }
    const Layout plate = exact(Panel{MinimalLook::original(Skin::field), true}.body(), QSizeF(170, 170));
    // The tab is 18 by 3 points and lies on the card's top edge, ending 14 points short of the
    // card's right edge: 170 - 5 - 14 - 18 puts its left side at 133.
    EXPECT_EQ(*plate.frame("minimal.panel.tab"), QRectF(170 - 5 - 14 - 18, 5, 18, 3));
}

TEST(MinimalPanel, PixelsOfEachStyle) {
    // A default QColor is invalid, so leaving the accent out keeps the skin's own.
    auto render1 = [](Skin skin, bool picture, QColor accent = {}) {
        MinimalLook look = MinimalLook::original(skin);
        if (accent.isValid()) look.accent = accent;
        // Motion at rest: the rim is drawn at t = 0.
        return renderImage(Panel{look, picture}.body().frame(170, 170).motionActive(false), QSizeF(170, 170), 1);
    };
    // mono: nothing at all.
    const QImage mono = render1(Skin::mono, true);
    EXPECT_EQ(mono.pixelColor(85, 85).alpha(), 0);
    EXPECT_EQ(mono.pixelColor(2, 2).alpha(), 0);

    // polar as a picture: the flat tints at the centre (0.06, 0.10, 0.16 at 62 % under
    // 0.55, 0.70, 0.85 at 12 %), nothing outside the 4-point inset; the still rim is brighter on
    // the right edge than on the left.
    const QImage polar = render1(Skin::polar, true);
    const QColor centre = polar.pixelColor(85, 85);
    // This is source-over blending of two tints: the upper covers 12 %, the lower shows through
    // the remaining 88 %. The alpha comes to 0.62 + 0.12 × 0.38 = 0.6656. pixelColor gives colour
    // without premultiplied alpha, so the blue sum is divided by that, giving about 0.284.
    const double a1 = 0.62, a2 = 0.12, a = a1 + a2 * (1 - a1);
    EXPECT_NEAR(centre.alphaF(), a, 0.01);
    EXPECT_NEAR(centre.blueF(), (0.85 * a2 + 0.16 * a1 * (1 - a2)) / a, 0.02);
    EXPECT_EQ(polar.pixelColor(1, 85).alpha(), 0);
    // The card covers columns 4 to 165, so these are its outermost pixels on either side. The
    // margin of 20, on a scale of 0 to 255, keeps rounding from deciding the result.
    EXPECT_GT(polar.pixelColor(165, 85).lightness(), polar.pixelColor(4, 85).lightness() + 20);
    // Live, the tints are lighter (42 % and 5 %).
    EXPECT_LT(render1(Skin::polar, false).pixelColor(85, 85).alpha(), centre.alpha());

    // field: the tab in the accent covers the border over its 18 points.
    const QImage field = render1(Skin::field, true, QColor(0, 200, 0));
    // The tab spans 133 to 151 across and 5 to 8 down, so (142, 6) is its middle. The next probe,
    // at 121, is on the same row but left of the tab, where the accent must not reach. The pure
    // green is passed in to make the tab easy to tell apart.
    EXPECT_EQ(field.pixelColor(170 - 5 - 14 - 9, 6).rgb(), QColor(0, 200, 0).rgb());
    EXPECT_NE(field.pixelColor(170 - 5 - 14 - 30, 6).rgb(), QColor(0, 200, 0).rgb());

    // slate (dark) has the white 7 % border, lumen (light) none: the edge pixel of lumen's card is
    // its plain white fill; both throw a shadow below the card.
    const QImage lumen = render1(Skin::lumen, true);
    EXPECT_EQ(lumen.pixelColor(85, 85).rgb(), QColor(255, 255, 255).rgb());
    // Row 6 is the first row of the card at lumen's inset of 6, where a border would show.
    EXPECT_EQ(lumen.pixelColor(85, 6).rgb(), QColor(255, 255, 255).rgb());
    // The card ends at 164, so any alpha at row 167 comes from outside it.
    EXPECT_GT(lumen.pixelColor(85, 167).alpha(), 0);
    const QImage slate = render1(Skin::slate, true);
    // The white border lightens row 6 compared with the card's interior at row 120.
    EXPECT_GT(slate.pixelColor(85, 6).lightness(), slate.pixelColor(85, 120).lightness());
    EXPECT_GT(slate.pixelColor(85, 167).alpha(), 0);
}

}  // namespace kb::MinimalSkin
