// The atlas skin's frame: the kind dispatch, the legend card behind every face, the dashed route
// with its pennants around the widgets on the desktop, and the wordmark at the main window's sizes.
#include "main/core/ThemeAccent.h"
#include "main/faces/SharedWidgets.h"
#include "main/skins/SkinFaces.h"
#include "main/skins/atlas/AtlasChrome.h"
#include "main/skins/atlas/AtlasOrnament.h"
#include "main/skins/atlas/AtlasPalette.h"
#include "main/skins/atlas/AtlasSkins.h"
#include "main/themes/DesktopCanvas.h"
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

namespace kb::AtlasSkin {

namespace {

using kb::test::distance;
using kb::test::frameOf;
using ornament::Item;

Item at(WidgetKind kind, double x, double y, double w = 170, double h = 170) { return {kind, QRectF(x, y, w, h)}; }

// The ornament as the decoration draws it: under the inverse clip of the widgets.
QImage drawn(const std::vector<Item>& items, QSize size) { return test::ornamentPicture(Skin::atlas, items, size, true); }

}  // namespace

// The skin's own faces for its twelve kinds, the shared ones for the rest, all of them drawn in ink
// unless they name a colour.
TEST(AtlasDispatch, OwnFacesSharedKindsAndInkByDefault) {
    test::SampledMonitor s;
    s.sample();
    FaceEnvironment env;
    env.monitor = &s.monitor;
    const SkinDefinition& d = kb::definition(Skin::atlas);
    EXPECT_EQ(d.photoInset(Skin::atlas), 12);
    EXPECT_EQ(d.wordmark, &wordmark);
    EXPECT_EQ(d.ornament, &drawOrnament);
    EXPECT_EQ(d.ornamentClip, (ornament::Clip{4, 12}));
    for (WidgetKind kind : allWidgetKinds) {
        const bool own = !face(kind, env).isEmpty();
        EXPECT_EQ(own, !SharedWidgets::isShared(kind) && kind != WidgetKind::photo) << rawValue(kind).toStdString();
        EXPECT_FALSE(SkinFaces::face(Skin::atlas, kind, env).isEmpty()) << rawValue(kind).toStdString();
    }
    const QImage img = renderImage(dress(rectangle()).frame(10, 10), QSizeF(10, 10), 1);
    EXPECT_EQ(img.pixelColor(5, 5).rgb(), ink.rgb());
    // The shared faces' style: condensed capitals, one point up for titles and numbers.
    const SkinStyle style = d.style(Skin::atlas);
    EXPECT_EQ(style.title(12).requestedName, "AvenirNextCondensed-DemiBold");
    EXPECT_EQ(style.title(12).size, 13);
    EXPECT_EQ(style.number(12).requestedName, "AvenirNextCondensed-Bold");
    EXPECT_EQ(style.accent, routeDefault);
    EXPECT_TRUE(style.uppercase);
}

// The card 5 points inside the tile with its inner border 4 further in, a cross on every corner
// of the card whatever its size, and a soft shadow below it.
TEST(AtlasLegend, DoubleBorderCornerCrossesAndShadow) {
    const Layout l = layout(Legend{}.body(), QSizeF(170, 170), test::exact());
    EXPECT_EQ(frameOf(l, "atlas.legend"), QRectF(5, 5, 160, 160));
    EXPECT_EQ(frameOf(l, "atlas.legend.inner"), QRectF(9, 9, 152, 152));
    const std::vector<QLineF> crosses = Legend::crosses(QSizeF(160, 90));
    ASSERT_EQ(crosses.size(), 8u);
    const QPointF corners[] = {{0, 0}, {160, 0}, {0, 90}, {160, 90}};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(crosses[2 * k], QLineF(corners[k] - QPointF(6, 0), corners[k] + QPointF(6, 0))) << k;
        EXPECT_EQ(crosses[2 * k + 1], QLineF(corners[k] - QPointF(0, 6), corners[k] + QPointF(0, 6))) << k;
    }
    const QImage img = renderImage(Legend{}.body(), QSizeF(170, 170), 2);
    auto px = [&](double x, double y) { return img.pixelColor(int(x * 2), int(y * 2)); };
    // Cream inside, ink on the outer border, fainter ink on the inner one.
    EXPECT_LE(distance(px(85, 85), paper), 4);
    EXPECT_LE(distance(px(85, 5.5), ink), 16);
    EXPECT_GT(px(85, 9.1).lightness(), px(85, 5.5).lightness());
    EXPECT_LT(px(85, 9.1).lightness(), px(85, 12).lightness());
    // The crosses' arms run on past the card's corner into the margin.
    EXPECT_GT(px(2.2, 5).alpha(), 120);
    EXPECT_GT(px(5, 2.2).alpha(), 120);
    // The shadow falls below the card, not above it: half its opacity on the shifted card's edge,
    // all of it well inside, none well outside.
    const struct { double d, opacity; } profile[] = {{0, 0.09}, {-5, 0.18}, {5, 0}, {-1.5, 0.18 * 0.8413}, {NAN, 0}};
    for (const auto& c : profile) EXPECT_NEAR(Legend::shadowAt(c.d), c.opacity, 1e-3) << c.d;
    EXPECT_GT(px(85, 166).alpha(), px(85, 3.5).alpha());
    EXPECT_NEAR(px(85, 167).alphaF(), 0.09, 0.03);
    EXPECT_EQ(px(85, 2.5).alpha(), 0);
    test::keep(img, "atlas-legend.png");
}

// The route runs through the frame centres in reading order; pennants stand 140, 420, 700 … points
// along it; one widget gets nothing, two close ones a route without a pennant.
TEST(AtlasOrnament, RoutePennantsAndPoles) {
    EXPECT_TRUE(routeThrough({at(WidgetKind::cpu, 0, 0)}).path.empty());
    EXPECT_TRUE(routeThrough({at(WidgetKind::cpu, 0, 0)}).pennants.empty());
    const Route close = routeThrough({at(WidgetKind::cpu, 0, 0), at(WidgetKind::memory, 100, 0)});
    EXPECT_EQ(close.path.size(), 2u);
    EXPECT_TRUE(close.pennants.empty());
    const struct { double gap; size_t pennants; } lengths[] = {{139, 0}, {141, 1}, {419, 1}, {421, 2}, {1000, 4}};
    for (const auto& c : lengths) {
        const Route r = routeThrough({at(WidgetKind::cpu, 0, 0), at(WidgetKind::memory, c.gap, 0)});
        EXPECT_EQ(r.pennants.size(), c.pennants) << c.gap;
        for (size_t i = 0; i < r.pennants.size(); ++i) EXPECT_NEAR(r.pennants[i].x(), 85 + 140 + 280.0 * double(i), 0.5) << i;
    }
    EXPECT_EQ(pole(QPointF(10, 50)), QLineF(10, 50, 10, 34));
    EXPECT_EQ(pennant(QPointF(10, 50)), QPolygonF({QPointF(10, 34), QPointF(20, 38), QPointF(10, 42)}));
}

// Drawn through the decoration's clip: the dashed route between the widgets, nothing inside them
// beyond their 4-point band; the pennants in the accent on ink poles; an override recolours the
// route and pennants but not the poles.
TEST(AtlasOrnament, OnThePictureAroundTheWidgets) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    const std::vector<Item> items{at(WidgetKind::cpu, 0, 40), at(WidgetKind::memory, 400, 40)};
    const QImage img = drawn(items, QSize(600, 260));
    // Centres at y 125, 400 points apart: pennant at x 225, on the open gap.
    bool routeInGap = false;
    for (int x = 180; x < 390; ++x) routeInGap |= distance(img.pixelColor(x, 125), routeDefault) <= 30 && img.pixelColor(x, 125).alpha() > 150;
    EXPECT_TRUE(routeInGap);
    EXPECT_LE(distance(img.pixelColor(227, 113), routeDefault), 20);  // the pennant, 8 to 16 above the foot
    EXPECT_LE(distance(img.pixelColor(224, 119), ink), 40);           // the pole below it
    for (const Item& item : items) {
        const QRectF inner = item.frame.adjusted(8, 8, -8, -8);
        for (double y = inner.top(); y < inner.bottom(); y += 6)
            for (double x = inner.left(); x < inner.right(); x += 6) ASSERT_EQ(img.pixelColor(int(x), int(y)).alpha(), 0) << x << "," << y;
    }
    const QColor pick(0, 255, 0);
    ThemeAccent::shared().set(pick, Skin::atlas);
    const QImage picked = drawn(items, QSize(600, 260));
    EXPECT_LE(distance(picked.pixelColor(227, 113), pick), 20);
    EXPECT_LE(distance(picked.pixelColor(224, 119), ink), 40);
    EXPECT_FALSE(kb::test::paints(picked, routeDefault));
    ThemeAccent::shared().set(std::nullopt, Skin::atlas);
    EXPECT_EQ(drawn({at(WidgetKind::cpu, 0, 0)}, QSize(200, 200)), drawn({}, QSize(200, 200)));
    EXPECT_EQ(drawn({at(WidgetKind::cpu, NAN, 0), at(WidgetKind::cpu, 0, 0)}, QSize(200, 200)), drawn({}, QSize(200, 200)));
    test::keep(img, "atlas-ornament.png");
}

// The atlas preset's desktop with the route under its widgets, as the decoration shows it.
TEST(AtlasOrnament, ThePresetDesktop) {
    test::SampleServices s;
    DesktopCanvas canvas = DesktopCanvas::preset(Skin::atlas);
    ASSERT_GE(canvas.widgets.size(), 5u);
    const QPointF origin = DesktopCanvas::visible().topLeft();
    std::vector<Item> items;
    for (const PlacedWidget& w : canvas.widgets) items.push_back({w.config.kind, w.frame.translated(origin)});
    EXPECT_EQ(routeThrough(items).path.size(), items.size());
    EXPECT_FALSE(routeThrough(items).pennants.empty());
    QImage under(DesktopCanvas::size().toSize(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&under);
        painter.drawImage(QRectF(QPointF(), DesktopCanvas::size()), canvas.wallpaper);
        ornament::clipOutside(painter, items, ornamentClip.inset, ornamentClip.corner);
        drawOrnament(painter, Skin::atlas, items);
    }
    canvas.wallpaper = under;
    test::keep(canvas.render(1, s.env), QStringLiteral("atlas-desktop.png"));
}

// At the main window's sizes: the north arrow in the accent at exactly 0.6 s, then "ATLAS" in the
// condensed bold at exactly s with 0.2 s of tracking, white, 0.2 s after the arrow.
TEST(AtlasWordmark, NorthArrowAndTheTrackedName) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    for (double s : {30.0, 20.0, 13.44, 10.92}) {
        const Layout l = layout(wordmark(s), QSizeF(300, 80), test::exact());
        EXPECT_EQ(kb::test::textOf(l, "atlas.wordmark.name"), "ATLAS");
        const QRectF arrow = frameOf(l, "atlas.wordmark.arrow"), name = frameOf(l, "atlas.wordmark.name");
        EXPECT_NEAR(name.left() - arrow.right(), 0.2 * s, 1e-9) << s;
        EXPECT_NEAR(arrow.center().y(), name.center().y(), 1e-9) << s;
        std::function<const LayoutBox*(const LayoutBox&, const char*)> find = [&](const LayoutBox& b, const char* kind) -> const LayoutBox* {
            if (QLatin1String(b.node->kind()) == QLatin1String(kind)) return &b;
            for (const LayoutBox& c : b.children)
                if (const LayoutBox* f = find(c, kind)) return f;
            return nullptr;
        };
        const LayoutBox* text = find(l.root(), "Text");
        const LayoutBox* symbol = find(l.root(), "Symbol");
        ASSERT_TRUE(text && symbol);
        EXPECT_EQ(text->env->font.requestedName, "AvenirNextCondensed-Bold");
        EXPECT_NEAR(text->env->font.size, s, 1e-9) << s;
        EXPECT_NEAR(text->env->tracking, 0.2 * s, 1e-9) << s;
        EXPECT_NEAR(symbol->env->font.size, 0.6 * s, 1e-9) << s;
        EXPECT_EQ(text->env->foreground.representativeColor(), QColor(Qt::white));
        EXPECT_EQ(symbol->env->foreground.representativeColor(), routeDefault);
    }
    // The arrow follows an accent picked for atlas; the name does not.
    const QColor pick(0, 160, 80);
    ThemeAccent::withPreview(pick, Skin::atlas, [&] {
        const Layout l = layout(wordmark(30), QSizeF(300, 80), test::exact());
        EXPECT_EQ(kb::test::textColour(l, "atlas.wordmark.name"), QColor(Qt::white));
    });
    test::keep(renderImage(wordmark(30).background(srgb(0.2, 0.2, 0.22)), QSizeF(160, 50), 2), "atlas-wordmark.png");
}

}  // namespace kb::AtlasSkin
