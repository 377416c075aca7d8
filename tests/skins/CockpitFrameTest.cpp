// The cockpit skin's frame: the kind dispatch, the bezel behind every face, the instrument panel
// behind the widgets on the desktop, and the wordmark at the main window's sizes.
#include "main/core/ThemeAccent.h"
#include "main/faces/SharedWidgets.h"
#include "main/faces/kit/Screws.h"
#include "main/skins/SkinFaces.h"
#include "main/skins/cockpit/CockpitChrome.h"
#include "main/skins/cockpit/CockpitOrnament.h"
#include "main/skins/cockpit/CockpitPalette.h"
#include "main/skins/cockpit/CockpitSkins.h"
#include "main/themes/DesktopCanvas.h"
#include "main/window/ThemeCard.h"
#include "platform/view/Layout.h"
#include "tests/skins/FaceProbes.h"
#include "tests/skins/SampleServices.h"
#include "tests/support/FaceStates.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::CockpitSkin {

namespace {

using kb::test::distance;
using kb::test::frameOf;
using ornament::Item;

Item at(WidgetKind kind, double x, double y, double w = 170, double h = 170) { return {kind, QRectF(x, y, w, h)}; }

QImage drawn(const std::vector<Item>& items, QSize size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    panelOrnament(p, Skin::cockpit, items);
    return img;
}

// The first symbol at or under a box.
const view::LayoutBox* symbolIn(const view::LayoutBox* box) {
    if (!box) return nullptr;
    if (QLatin1String(box->node->kind()) == QLatin1String("Symbol")) return box;
    for (const view::LayoutBox& c : box->children)
        if (const view::LayoutBox* s = symbolIn(&c)) return s;
    return nullptr;
}

}  // namespace

// The skin's own faces for its twelve kinds, the shared ones for the rest, all of them drawn in ink
// unless they name a colour.
TEST(CockpitDispatch, OwnFacesSharedKindsAndInkByDefault) {
    test::SampledMonitor s;
    s.sample();
    FaceEnvironment env;
    env.monitor = &s.monitor;
    for (WidgetKind kind : allWidgetKinds) {
        const bool own = !face(kind, env).isEmpty();
        EXPECT_EQ(own, !SharedWidgets::isShared(kind) && kind != WidgetKind::photo) << rawValue(kind).toStdString();
    }
    const QImage img = renderImage(dress(rectangle()).frame(10, 10), QSizeF(10, 10), 1);
    EXPECT_EQ(img.pixelColor(5, 5).rgb(), ink.rgb());
    const SkinDefinition d = definition();
    EXPECT_EQ(d.photoInset(Skin::cockpit), 12);
    EXPECT_EQ(d.wordmark, &wordmark);
    EXPECT_EQ(d.ornament, &panelOrnament);
    EXPECT_FALSE(d.ornamentClip.has_value());
    // The shared faces' style: stencilled titles a point up, DIN figures, capitals, a 20-point inset.
    const SkinStyle style = d.style(Skin::cockpit);
    EXPECT_EQ(style.title(12).requestedName, "DINCondensed-Bold");
    EXPECT_EQ(style.title(12).size, 13);
    EXPECT_EQ(style.number(12).requestedName, "DINAlternate-Bold");
    EXPECT_EQ(style.accent, amberDefault);
    EXPECT_EQ(style.inset, 20);
    EXPECT_TRUE(style.uppercase);
}

// The plate 3 points inside the tile, its screws 9 points further in, its rim lighter at the top
// than at the bottom, its shadow below it.
TEST(CockpitBezel, PlateScrewsRimAndShadow) {
    const Layout l = layout(Bezel{}.body(), QSizeF(170, 170), test::exact());
    EXPECT_EQ(frameOf(l, "cockpit.bezel"), QRectF(3, 3, 164, 164));
    EXPECT_EQ(frameOf(l, "cockpit.bezel.screws"), QRectF(3, 3, 164, 164));
    const auto screws = CornerScrews::centres(QSizeF(164, 164), Bezel::screwInset);
    const std::vector<QPointF> want{{12, 12}, {158, 12}, {12, 158}, {158, 158}};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(screws[i] + QPointF(3, 3), want[i]) << i;
    const QImage img = renderImage(Bezel{}.body(), QSizeF(170, 170), 2);
    auto px = [&](double x, double y) { return img.pixelColor(int(x * 2), int(y * 2)); };
    // A screw's metal where the plate is dark.
    EXPECT_GT(px(11, 11).lightness(), px(40, 12).lightness() + 40);
    // The rim: light at the top, dark at the bottom; the plate graded from top to bottom.
    EXPECT_GT(px(85, 3.3).lightness(), px(85, 166.7).lightness() + 40);
    EXPECT_GT(px(85, 20).lightness(), px(85, 150).lightness());
    EXPECT_EQ(px(85, 85).alpha(), 255);
    // The shadow falls into the margin below the plate, not above it.
    EXPECT_GT(px(85, 168.5).alpha(), px(85, 1.5).alpha());
    test::keep(img, "cockpit-bezel.png");
}

// One widget of 170 × 170 at (100, 100): the panel from (74, 80) to (296, 290), the band above it,
// the screws, the placard centred at x 185 with its foot at y 286.
TEST(CockpitOrnament, PanelBandScrewsAndPlacard) {
    const Panel one = Panel::around({at(WidgetKind::cpu, 100, 100)});
    EXPECT_EQ(one.plate, QRectF(QPointF(74, 80), QPointF(296, 290)));
    EXPECT_EQ(one.band, QRectF(64, 68, 242, 22));
    EXPECT_EQ(one.screws, (std::array<QPointF, 4>{QPointF(86, 98), QPointF(284, 98), QPointF(86, 278), QPointF(284, 278)}));
    EXPECT_NEAR(one.placard.center().x(), 185, 1e-9);
    EXPECT_NEAR(one.placard.bottom(), 286, 1e-9);
    EXPECT_EQ(placardText(), QStringLiteral("KB-1  \u00b7  DO NOT EXCEED 100% CPU"));
    // Several widgets share one panel around all of them.
    const Panel two = Panel::around({at(WidgetKind::cpu, 100, 100), at(WidgetKind::clock, 400, 320, 350, 170)});
    EXPECT_EQ(two.plate, QRectF(QPointF(74, 80), QPointF(776, 510)));

    const QImage img = drawn({at(WidgetKind::cpu, 100, 100)}, QSize(380, 340));
    auto px = [&](double x, double y) { return img.pixelColor(int(x), int(y)); };
    // Screws grey 0.45 with a black slot; the plate itself near-black; the shadow below the plate.
    EXPECT_LE(distance(px(86, 95), grey(0.45)), 3);
    EXPECT_LT(px(86, 98).lightness(), px(86, 95).lightness() - 30);
    EXPECT_EQ(px(185, 200).alpha(), 255);
    EXPECT_LT(px(185, 200).lightness(), 40);
    EXPECT_GT(px(185, 296).alpha(), 20);
    EXPECT_EQ(px(185, 60).alpha(), 0);
    // The band reaches 10 points beyond the plate at the sides.
    EXPECT_GT(px(67, 80).alpha(), 200);
    EXPECT_EQ(drawn({at(WidgetKind::cpu, NAN, 0)}, QSize(200, 200)), drawn({}, QSize(200, 200)));
    test::keep(img, "cockpit-ornament.png");
}

// The cockpit preset's desktop on its panel, as the decoration shows it below the widgets.
TEST(CockpitOrnament, ThePresetDesktop) {
    test::SampleServices s;
    DesktopCanvas canvas = DesktopCanvas::preset(Skin::cockpit);
    ASSERT_GE(canvas.widgets.size(), 5u);
    const QPointF origin = DesktopCanvas::visible().topLeft();
    std::vector<Item> items;
    for (const PlacedWidget& w : canvas.widgets) items.push_back({w.config.kind, w.frame.translated(origin)});
    QImage under(DesktopCanvas::size().toSize(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&under);
        painter.drawImage(QRectF(QPointF(), DesktopCanvas::size()), canvas.wallpaper);
        panelOrnament(painter, Skin::cockpit, items);
    }
    canvas.wallpaper = under;
    test::keep(canvas.render(1, s.env), QStringLiteral("cockpit-desktop.png"));
}

// At the main window's sizes: the airplane in the bold system font at exactly 0.7 s in amber,
// 0.25 s before "COCKPIT" in the placard font at 1.05 s (never under the floor), white, tracked 0.08 s.
TEST(CockpitWordmark, AirplaneAndStencilledName) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    for (double s : {30.0, 20.0, 13.44, 10.92}) {
        const Layout l = layout(wordmark(s), QSizeF(300, 80), test::exact());
        const view::LayoutBox* plane = symbolIn(test::findBox(l.root(), QStringLiteral("cockpit.wordmark.airplane")));
        const view::LayoutBox* name = test::firstText(test::findBox(l.root(), QStringLiteral("cockpit.wordmark.name")));
        ASSERT_TRUE(plane && name) << s;
        EXPECT_EQ(name->env->font.requestedName, "DINCondensed-Bold");
        EXPECT_NEAR(name->env->font.size, std::max(1.05 * s, 10.5), 1e-9) << s;
        EXPECT_NEAR(name->env->tracking, 0.08 * s, 1e-9) << s;
        EXPECT_NEAR(plane->env->font.size, 0.7 * s, 1e-9) << s;
        EXPECT_NEAR(name->rect.left() - plane->rect.right(), 0.25 * s, 1e-9) << s;
        EXPECT_EQ(name->env->foreground.representativeColor(), QColor(Qt::white));
        EXPECT_EQ(plane->env->foreground.representativeColor(), amberDefault);
        EXPECT_EQ(kb::test::textOf(l, "cockpit.wordmark.name"), "COCKPIT");
    }
    // An accent picked for cockpit recolours the airplane, not the name.
    const QColor pick(0, 160, 255);
    ThemeAccent::shared().set(pick, Skin::cockpit);
    const Layout l = layout(wordmark(20), QSizeF(300, 80), test::exact());
    EXPECT_EQ(symbolIn(test::findBox(l.root(), QStringLiteral("cockpit.wordmark.airplane")))->env->foreground.representativeColor(), pick);
    ThemeAccent::shared().set(std::nullopt, Skin::cockpit);
    test::keep(renderImage(wordmark(30).background(Qt::black), QSizeF(200, 50), 2), "cockpit-wordmark.png");
    // On its theme card.
    ThemeCard card(Skin::cockpit);
    card.resize(380, card.heightForWidth(380));
    test::keep(card.grab().toImage(), "cockpit-card.png");
}

}  // namespace kb::CockpitSkin
