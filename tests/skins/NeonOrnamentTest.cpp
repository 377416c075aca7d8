// The neon desktop ornament: the tube through two or more widgets, the sign under the first clock,
// and the clip the decoration sets for it.
#include "main/core/base/Color.h"
#include "main/skins/neon/NeonOrnament.h"
#include "main/skins/neon/NeonPalette.h"
#include "main/skins/SkinRegistry.h"
#include "tests/support/KeptPictures.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace kb;

namespace kb::NeonSkin {
using ornament::Item;

namespace {

QImage drawn(const std::vector<Item>& items, QSize size = QSize(600, 400)) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    NeonSkin::drawOrnament(p, Skin::neon, items);
    p.end();
    return img;
}

int opaquePixels(const QImage& img, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += qAlpha(img.pixel(x, y)) > 0;
    return n;
}

}  // namespace

TEST(NeonOrnament, SignHangsUnderTheFirstClockOnly) {
    const Item cpu{WidgetKind::cpu, QRectF(20, 20, 170, 170)};
    const Item clock{WidgetKind::clock, QRectF(220, 20, 350, 170)};
    const Item secondClock{WidgetKind::clock, QRectF(20, 220, 350, 170)};
    struct Case { std::vector<Item> items; std::optional<QPointF> anchor; } cases[] = {
        {{cpu}, std::nullopt},
        {{cpu, clock}, QPointF(395, 192)},
        {{secondClock, clock}, QPointF(195, 392)},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(NeonSkin::signAnchor(c.items), c.anchor) << c.items.size();
    const ornament::Text sign = NeonSkin::nightDriveSign();
    EXPECT_EQ(sign.string, "night drive");
    EXPECT_EQ(sign.font.requestedName, "SignPainter-HouseScriptSemibold");
    EXPECT_EQ(sign.font.size, 40);
    EXPECT_EQ(sign.color, NeonSkin::pink());
}

TEST(NeonOrnament, TubeOnlyBetweenWidgetsAndTheSignInTheAccent) {
    const Item a{WidgetKind::cpu, QRectF(40, 40, 120, 120)};
    const Item b{WidgetKind::memory, QRectF(400, 40, 120, 120)};
    // One widget that is no clock: nothing at all.
    EXPECT_EQ(opaquePixels(drawn({a}), QRect(0, 0, 600, 400)), 0);
    // Two: a cyan line from centre to centre with a whiter core.
    const QImage two = drawn({a, b});
    const QColor core = two.pixelColor(280, 100);
    EXPECT_EQ(core.alpha(), 255);
    EXPECT_GT(core.blue(), core.red());
    EXPECT_GT(core.green(), 200);
    EXPECT_EQ(qAlpha(two.pixel(280, 130)), 0);  // far off the tube
    // A clock gets the pink sign under it, and nothing above it.
    const Item clock{WidgetKind::clock, QRectF(100, 40, 350, 170)};
    const QImage signed_ = drawn({clock});
    const QRect under(100, 212, 350, 60);
    EXPECT_GT(opaquePixels(signed_, under), 500);
    EXPECT_EQ(opaquePixels(signed_, QRect(0, 0, 600, 40)), 0);
    int pinkest = 0;
    for (int y = under.top(); y <= under.bottom(); ++y)
        for (int x = under.left(); x <= under.right(); ++x) {
            const QColor c = signed_.pixelColor(x, y);
            if (c.alpha() == 255 && c.red() > 240 && c.blue() > 180 && c.green() < 80) ++pinkest;
        }
    EXPECT_GT(pinkest, 50);
}

TEST(NeonOrnament, TheDecorationClipsItFourPointsInsideTheWidgets) {
    const SkinDefinition& d = definition(Skin::neon);
    ASSERT_TRUE(d.ornament);
    ASSERT_TRUE(d.ornamentClip);
    EXPECT_EQ(*d.ornamentClip, (ornament::Clip{4, 14}));
    // Under the clip, nothing is drawn more than 4 points inside a widget.
    const std::vector<Item> items{{WidgetKind::clock, QRectF(40, 40, 350, 170)}, {WidgetKind::cpu, QRectF(410, 40, 170, 170)},
                                  {WidgetKind::memory, QRectF(40, 300, 170, 170)}, {WidgetKind::disk, QRectF(230, 300, 170, 170)},
                                  {WidgetKind::weather, QRectF(420, 300, 350, 170)}};
    QImage img(QSize(800, 520), QImage::Format_ARGB32_Premultiplied);
    img.fill(NeonSkin::night);
    QPainter p(&img);
    ornament::clipOutside(p, items, d.ornamentClip->inset, d.ornamentClip->corner);
    d.ornament(p, Skin::neon, items);
    p.end();
    test::keep(img, QStringLiteral("neon-ornament.png"));
    for (const Item& item : items) {
        const QRect inner = item.frame.adjusted(6, 6, -6, -6).toRect();
        for (int y = inner.top(); y <= inner.bottom(); y += 3)
            for (int x = inner.left(); x <= inner.right(); x += 3)
                ASSERT_EQ(img.pixel(x, y), QColor(NeonSkin::night).rgb()) << x << "," << y;
    }
    // Between the widgets the tube shows.
    int lit = 0;
    for (int y = 40; y < 210; ++y) lit += img.pixel(400, y) != QColor(NeonSkin::night).rgb();
    EXPECT_GT(lit, 2);
}

}  // namespace kb::NeonSkin
