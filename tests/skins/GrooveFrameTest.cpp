// The groove skin's frame: the brown card behind every face with its corner stripes and border,
// the seventies ribbon through the widgets on the desktop, and the wordmark at the main window's
// sizes.
#include "main/core/ThemeAccent.h"
#include "main/faces/SharedWidgets.h"
#include "main/skins/SkinFaces.h"
#include "main/skins/groove/GrooveChrome.h"
#include "main/skins/groove/GrooveOrnament.h"
#include "main/skins/groove/GroovePalette.h"
#include "main/skins/groove/GrooveSkins.h"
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

namespace kb::GrooveSkin {

namespace {

using kb::test::distance;
using kb::test::frameOf;
using ornament::Item;

Item at(WidgetKind kind, double x, double y, double w = 170, double h = 170) { return {kind, QRectF(x, y, w, h)}; }

QImage drawn(const std::vector<Item>& items, QSize size, bool clipped = false) {
    return test::ornamentPicture(Skin::groove, items, size, clipped);
}

}  // namespace

// The skin's own faces for its twelve kinds, the shared ones for the rest, all of them drawn in
// ink unless they name a colour; the shared faces in the slab and sans with the skin's inset.
TEST(GrooveDispatch, OwnFacesSharedKindsAndInkByDefault) {
    test::SampledMonitor s;
    s.sample();
    FaceEnvironment env;
    env.monitor = &s.monitor;
    const SkinDefinition& d = kb::definition(Skin::groove);
    EXPECT_EQ(d.photoInset(Skin::groove), 12);
    EXPECT_EQ(d.wordmark, &wordmark);
    EXPECT_EQ(d.ornament, &drawOrnament);
    EXPECT_EQ(d.ornamentClip, (ornament::Clip{4, 14}));
    for (WidgetKind kind : allWidgetKinds) {
        const bool own = !face(kind, env).isEmpty();
        EXPECT_EQ(own, !SharedWidgets::isShared(kind) && kind != WidgetKind::photo) << rawValue(kind).toStdString();
        EXPECT_FALSE(SkinFaces::face(Skin::groove, kind, env).isEmpty()) << rawValue(kind).toStdString();
    }
    const QImage img = renderImage(dress(rectangle()).frame(10, 10), QSizeF(10, 10), 1);
    EXPECT_EQ(img.pixelColor(5, 5).rgb(), cream.rgb());
    const SkinStyle style = d.style(Skin::groove);
    EXPECT_EQ(style.title(12).requestedName, "Superclarendon-Bold");
    EXPECT_EQ(style.body(12).requestedName, "AvenirNext-DemiBold");
    EXPECT_EQ(style.accent, mustardDefault);
    EXPECT_EQ(style.down, orange);
    EXPECT_EQ(style.inset, 20);
    EXPECT_EQ(style.corner, 22);
    EXPECT_FALSE(style.uppercase);
    EXPECT_EQ(d.originalAccent(Skin::groove), mustardDefault);
}

// The card 4 points inside the tile, the three bands about its top-right corner at radii 30, 37
// and 44 (the middle one in the accent), the faint border inside the card's edge.
TEST(GrooveTile, CardBandsAndBorder) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    EXPECT_EQ(Tile::stripeRadius(0), 30);
    EXPECT_EQ(Tile::stripeRadius(2), 44);
    for (const QSizeF tile : {QSizeF(170, 170), QSizeF(350, 170)}) {
        const Layout l = layout(Tile{}.body(), tile, test::exact());
        EXPECT_EQ(frameOf(l, "groove.tile"), QRectF(QPointF(4, 4), tile - QSizeF(8, 8)));
        EXPECT_EQ(frameOf(l, "groove.tile.stripes"), QRectF(tile.width() - 64, 4, 60, 60));
    }
    auto bands = [](const QColor& middle) {
        const QImage img = renderImage(Tile{}.body(), QSizeF(170, 170), 2);
        const QPointF corner(166, 4);
        const double d = std::sqrt(0.5);
        const QColor colours[] = {orange, middle, rust};
        for (int i = 0; i < 3; ++i) {
            const QPointF p = corner + Tile::stripeRadius(i) * QPointF(-d, d);
            EXPECT_LE(distance(img.pixelColor(int(p.x() * 2), int(p.y() * 2)), colours[i]), 3) << i;
        }
        return img;
    };
    const QImage img = bands(mustardDefault);
    // Between the bands and in the card's middle: the brown card at 0.9.
    const QColor card = img.pixelColor(170, 170);
    EXPECT_LE(distance(card, brown), 3);
    EXPECT_NEAR(card.alphaF(), 0.9, 0.01);
    EXPECT_EQ(img.pixelColor(2, 170).alpha(), 0);
    // The border lies inside the card: lighter than the card just inside the left edge.
    EXPECT_GT(img.pixelColor(9, 170).lightness(), card.lightness());
    // Beyond the corner's curve, nothing is drawn.
    EXPECT_EQ(img.pixelColor(2 * 164, 2 * 6).alpha(), 0);
    ThemeAccent::shared().set(QColor(0, 0, 255), Skin::groove);
    bands(QColor(0, 0, 255));
    ThemeAccent::shared().set(std::nullopt, Skin::groove);
    test::keep(img, "groove-tile.png");
}

// A ribbon of four bands through the widgets' centres in serpentine order; none for one widget.
TEST(GrooveOrnament, RibbonBandsThroughTheGaps) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    const std::vector<Band> bands = ribbonBands();
    ASSERT_EQ(bands.size(), 4u);
    const struct { QColor colour; double width; } want[] = {{rust, 34}, {orange, 23}, {mustardDefault, 12}, {cream, 3}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(bands[i].color, want[i].colour) << i;
        EXPECT_EQ(bands[i].width, want[i].width) << i;
    }
    EXPECT_TRUE(ribbon({at(WidgetKind::cpu, 0, 0)}).isEmpty());
    EXPECT_TRUE(ribbon({}).isEmpty());
    // Two widgets side by side: the ribbon runs level through the gap between them.
    const std::vector<Item> items{at(WidgetKind::cpu, 20, 20), at(WidgetKind::memory, 300, 20)};
    const QImage img = drawn(items, QSize(500, 220), true);
    const double y = 105, x = 245;
    const struct { double dy; QColor colour; } across[] = {{0, cream}, {4, mustardDefault}, {-4, mustardDefault}, {9, orange},
                                                           {-9, orange}, {14.5, rust}, {-14.5, rust}};
    for (const auto& a : across) EXPECT_LE(distance(img.pixelColor(int(x), int(y + a.dy)), a.colour), 3) << a.dy;
    EXPECT_EQ(img.pixelColor(int(x), int(y + 20)).alpha(), 0);
    // Under the widgets the clip keeps it out.
    EXPECT_EQ(img.pixelColor(105, 105).alpha(), 0);
    EXPECT_EQ(drawn({at(WidgetKind::cpu, 0, 0)}, QSize(200, 200)), drawn({}, QSize(200, 200)));
    EXPECT_EQ(drawn({at(WidgetKind::cpu, NAN, 0), at(WidgetKind::cpu, 0, 0)}, QSize(200, 200)), drawn({}, QSize(200, 200)));
    test::keep(img, "groove-ornament.png");
}

// The groove preset's desktop with the ribbon under its widgets, as the decoration shows it.
TEST(GrooveOrnament, ThePresetDesktop) {
    test::SampleServices s;
    DesktopCanvas canvas = DesktopCanvas::preset(Skin::groove);
    ASSERT_GE(canvas.widgets.size(), 5u);
    const QPointF origin = DesktopCanvas::visible().topLeft();
    std::vector<Item> items;
    for (const PlacedWidget& w : canvas.widgets) items.push_back({w.config.kind, w.frame.translated(origin)});
    EXPECT_FALSE(ribbon(items).isEmpty());
    QImage under(DesktopCanvas::size().toSize(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&under);
        painter.drawImage(QRectF(QPointF(), DesktopCanvas::size()), canvas.wallpaper);
        ornament::clipOutside(painter, items, ornamentClip.inset, ornamentClip.corner);
        drawOrnament(painter, Skin::groove, items);
    }
    canvas.wallpaper = under;
    test::keep(canvas.render(1, s.env), QStringLiteral("groove-desktop.png"));
}

// "groove" in lower case in the layered lettering at 1.05 s, the layers shifted by its size; an
// accent leaves it as it is.
TEST(GrooveWordmark, LayeredLowerCaseAtTheMainWindowSizes) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    for (double s : {30.0, 20.0, 13.44, 10.92}) {
        const Layout l = layout(wordmark(s), QSizeF(300, 80), test::exact());
        EXPECT_EQ(kb::test::textOf(l, "groove.groovy.front"), "groove");
        EXPECT_EQ(kb::test::textFont(l, "groove.groovy.front").requestedName, "Superclarendon-Black");
        EXPECT_NEAR(kb::test::textFont(l, "groove.groovy.front").size, std::max(1.05 * s, 10.5), 1e-9) << s;
        EXPECT_NEAR(frameOf(l, "groove.groovy.back").left() - frameOf(l, "groove.groovy.front").left(), 0.07 * 1.05 * s, 1e-9) << s;
    }
    const QImage before = renderImage(wordmark(30), QSizeF(140, 50), 2);
    ThemeAccent::shared().set(QColor(0, 200, 80), Skin::groove);
    EXPECT_EQ(renderImage(wordmark(30), QSizeF(140, 50), 2), before);
    ThemeAccent::shared().set(std::nullopt, Skin::groove);
    test::keep(before, "groove-wordmark.png");
}

}  // namespace kb::GrooveSkin
