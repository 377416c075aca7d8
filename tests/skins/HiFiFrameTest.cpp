// The hi-fi skin's frame: the receiver faceplate behind every face with its four screws, the
// patch cables and model plate around the widgets on the desktop, and the wordmark at the main
// window's sizes.
#include "main/core/ThemeAccent.h"
#include "main/faces/SharedWidgets.h"
#include "main/skins/SkinFaces.h"
#include "main/skins/hifi/HiFiChrome.h"
#include "main/skins/hifi/HiFiOrnament.h"
#include "main/skins/hifi/HiFiPalette.h"
#include "main/skins/hifi/HiFiSkins.h"
#include "main/themes/DesktopCanvas.h"
#include "platform/view/Layout.h"
#include "tests/skins/FaceProbes.h"
#include "tests/skins/SampleServices.h"
#include "tests/support/FaceStates.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include <QLineF>
#include <cmath>
#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::HiFiSkin {

namespace {

using kb::test::distance;
using kb::test::entries;
using kb::test::frameOf;
using ornament::Item;

Item at(WidgetKind kind, double x, double y, double w = 170, double h = 170) { return {kind, QRectF(x, y, w, h)}; }

QImage drawn(const std::vector<Item>& items, QSize size, bool clipped = false) {
    return test::ornamentPicture(Skin::hifi, items, size, clipped);
}

}  // namespace

// The skin's own faces for its twelve kinds, the shared ones for the rest, all of them drawn in ink
// unless they name a colour; the shared faces in engraved capitals with the figures one point up.
TEST(HiFiDispatch, OwnFacesSharedKindsAndInkByDefault) {
    test::SampledMonitor s;
    s.sample();
    FaceEnvironment env;
    env.monitor = &s.monitor;
    const SkinDefinition& d = kb::definition(Skin::hifi);
    EXPECT_EQ(d.photoInset(Skin::hifi), 12);
    EXPECT_EQ(d.wordmark, &wordmark);
    EXPECT_EQ(d.ornament, &drawOrnament);
    EXPECT_EQ(d.ornamentClip, (ornament::Clip{4, 14}));
    for (WidgetKind kind : allWidgetKinds) {
        const bool own = !face(kind, env).isEmpty();
        EXPECT_EQ(own, !SharedWidgets::isShared(kind) && kind != WidgetKind::photo) << rawValue(kind).toStdString();
        EXPECT_FALSE(SkinFaces::face(Skin::hifi, kind, env).isEmpty()) << rawValue(kind).toStdString();
    }
    const QImage img = renderImage(dress(rectangle()).frame(10, 10), QSizeF(10, 10), 1);
    EXPECT_EQ(img.pixelColor(5, 5).rgb(), ink.rgb());
    const SkinStyle style = d.style(Skin::hifi);
    EXPECT_EQ(style.title(12).requestedName, "Futura-Medium");
    EXPECT_EQ(style.number(12).requestedName, "DINAlternate-Bold");
    EXPECT_EQ(style.number(12).size, 13);
    EXPECT_EQ(style.accent, nixieDefault);
    EXPECT_EQ(style.up, vfd);
    EXPECT_TRUE(style.uppercase);
}

// The plate 3 points inside the tile with a screw 10 points in from each corner, on a small and
// a medium tile; the rim light above and dark below.
TEST(HiFiFaceplate, PlateScrewsAndRim) {
    const struct { QSizeF tile; std::vector<QPointF> screws; } tiles[] = {
        {{170, 170}, {{13, 13}, {157, 13}, {13, 157}, {157, 157}}},
        {{350, 170}, {{13, 13}, {337, 13}, {13, 157}, {337, 157}}},
    };
    for (const auto& t : tiles) {
        const Layout l = layout(Faceplate{}.body(), t.tile, test::exact());
        EXPECT_EQ(frameOf(l, "hifi.faceplate"), QRectF(QPointF(3, 3), t.tile - QSizeF(6, 6)));
        const auto screws = entries(l, "hifi.screw");
        ASSERT_EQ(screws.size(), 4u);
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(screws[i].rect.center(), t.screws[i]) << i;
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(screws[i].rect.size(), QSizeF(6, 6)) << i;
    }
    const QImage img = renderImage(Faceplate{}.body(), QSizeF(170, 170), 2);
    auto px = [&](double x, double y) { return img.pixelColor(int(x * 2), int(y * 2)); };
    // The plate darkens downwards; the rim inside its edge is lighter at the top than below.
    EXPECT_GT(px(85, 20).lightness(), px(85, 150).lightness());
    EXPECT_GT(px(85, 3.5).lightness(), px(85, 20).lightness());
    EXPECT_LT(px(85, 166.5).lightness(), px(85, 150).lightness());
    // The screw's slot is dark across its centre, its head lighter beside it; the shadow falls below.
    EXPECT_LT(px(13, 13).lightness(), px(11, 15).lightness());
    EXPECT_GT(px(85, 169).alpha(), px(85, 1).alpha());
    test::keep(img, "hifi-faceplate.png");
}

// Cables between neighbours in reading order, the jacks 30 % of the width toward the other widget
// and 12 points above the bottom, sagging by 0.12 of their distance plus 34; colours cycle by four.
TEST(HiFiOrnament, CablesJacksSagAndColours) {
    EXPECT_TRUE(cables({at(WidgetKind::cpu, 0, 0)}).empty());
    EXPECT_TRUE(cables({}).empty());
    const auto two = cables({at(WidgetKind::cpu, 0, 0), at(WidgetKind::memory, 300, 0)});
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0].from, QPointF(85 + 51, 158));
    EXPECT_EQ(two[0].to, QPointF(385 - 51, 158));
    const double sag = 0.12 * (334 - 136) + 34;
    EXPECT_EQ(two[0].control1, QPointF(136, 158 + sag));
    EXPECT_EQ(two[0].control2, QPointF(334, 158 + sag));
    EXPECT_EQ(two[0].color, srgb(0.75, 0.12, 0.1));
    // Stacked widgets share a centre x: both jacks lean left.
    const auto stacked = cables({at(WidgetKind::cpu, 0, 0), at(WidgetKind::memory, 0, 300)});
    ASSERT_EQ(stacked.size(), 1u);
    EXPECT_EQ(stacked[0].from.x(), 85 - 51);
    EXPECT_EQ(stacked[0].to.x(), 85 - 51);
    std::vector<Item> six;
    for (int i = 0; i < 6; ++i) six.push_back(at(WidgetKind::cpu, 200.0 * i, 0));
    const auto five = cables(six);
    ASSERT_EQ(five.size(), 5u);
    const QColor colours[] = {srgb(0.75, 0.12, 0.1), grey(0.12), srgb(0.92, 0.8, 0.4), srgb(0.85, 0.85, 0.82), srgb(0.75, 0.12, 0.1)};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(five[i].color, colours[i]) << i;
    EXPECT_EQ(plateText(), QStringLiteral("KESTRELBOARD   \u00b7   MODEL KB-1100   \u00b7   STEREO RECEIVER"));
    EXPECT_EQ(plateAnchor(six), QPointF(585, 184));
}

// Drawn through the decoration's clip: the cable hangs in the open below the gap, nothing under
// the widgets, the plate under them all; one widget alone gets the plate only.
TEST(HiFiOrnament, OnThePictureAroundTheWidgets) {
    const std::vector<Item> items{at(WidgetKind::clock, 40, 40, 350, 170), at(WidgetKind::cpu, 470, 40)};
    const QImage img = drawn(items, QSize(700, 320), true);
    // The cable's lowest point lies midway between the jacks, 3/4 of the sag below them.
    const auto c = cables(items)[0];
    const QPointF low((c.from.x() + c.to.x()) / 2, c.from.y() + 0.75 * (c.control1.y() - c.from.y()));
    EXPECT_LE(distance(img.pixelColor(int(low.x()), int(low.y())), c.color), 40);
    for (int y = 50; y < 200; y += 10)
        for (int x = 50; x < 380; x += 10) EXPECT_EQ(img.pixelColor(x, y).alpha(), 0) << x << "," << y;
    // The plate's letters lie 14 points under the bounds, centred.
    bool plate = false;
    for (int x = 200; x < 440; ++x) plate |= img.pixelColor(x, 230).alpha() > 0;
    EXPECT_TRUE(plate);
    const QImage alone = drawn({at(WidgetKind::cpu, 0, 0)}, QSize(200, 220));
    for (int y = 0; y < 180; y += 4)
        for (int x = 0; x < 200; x += 4) EXPECT_EQ(alone.pixelColor(x, y).alpha(), 0) << x << "," << y;
    EXPECT_NE(alone, drawn({}, QSize(200, 220)));
    EXPECT_EQ(drawn({at(WidgetKind::cpu, NAN, 0)}, QSize(200, 200)), drawn({}, QSize(200, 200)));
    test::keep(img, "hifi-ornament.png");
}

// The hi-fi preset's desktop with the cables and plate under its widgets, as the decoration shows it.
TEST(HiFiOrnament, ThePresetDesktop) {
    test::SampleServices s;
    DesktopCanvas canvas = DesktopCanvas::preset(Skin::hifi);
    ASSERT_GE(canvas.widgets.size(), 5u);
    const QPointF origin = DesktopCanvas::visible().topLeft();
    std::vector<Item> items;
    for (const PlacedWidget& w : canvas.widgets) items.push_back({w.config.kind, w.frame.translated(origin)});
    EXPECT_EQ(cables(items).size(), items.size() - 1);
    QImage under(DesktopCanvas::size().toSize(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&under);
        painter.drawImage(QRectF(QPointF(), DesktopCanvas::size()), canvas.wallpaper);
        ornament::clipOutside(painter, items, ornamentClip.inset, ornamentClip.corner);
        drawOrnament(painter, Skin::hifi, items);
    }
    canvas.wallpaper = under;
    test::keep(canvas.render(1, s.env), QStringLiteral("hifi-desktop.png"));
}

// "Hi", the accent dot and "Fi" in the bold face at exactly s, 0.08 s apart; an accent recolours
// the dot and its glow, never the silver letters.
TEST(HiFiWordmark, SilverLettersAndTheGlowingDot) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    for (double s : {30.0, 20.0, 13.44, 10.92}) {
        const Layout l = layout(wordmark(s), QSizeF(300, 80), test::exact());
        EXPECT_EQ(kb::test::textOf(l, "hifi.wordmark.hi"), "Hi");
        EXPECT_EQ(kb::test::textOf(l, "hifi.wordmark.dot"), QString(QChar(0x00b7)));
        EXPECT_EQ(kb::test::textOf(l, "hifi.wordmark.fi"), "Fi");
        EXPECT_EQ(kb::test::textFont(l, "hifi.wordmark.hi").requestedName, "Futura-Bold");
        EXPECT_NEAR(kb::test::textFont(l, "hifi.wordmark.hi").size, s, 1e-9) << s;
        EXPECT_NEAR(frameOf(l, "hifi.wordmark.dot").left() - frameOf(l, "hifi.wordmark.hi").right(), 0.08 * s, 1e-9) << s;
        EXPECT_EQ(kb::test::textColour(l, "hifi.wordmark.dot"), nixieDefault);
    }
    auto letters = [] {
        const QImage img = renderImage(wordmark(30), QSizeF(120, 50), 2);
        return img.copy(0, 0, 40, 100);
    };
    const QImage before = letters();
    ThemeAccent::shared().set(QColor(0, 200, 80), Skin::hifi);
    const Layout l = layout(wordmark(30), QSizeF(300, 80), test::exact());
    EXPECT_EQ(kb::test::textColour(l, "hifi.wordmark.dot"), QColor(0, 200, 80));
    EXPECT_EQ(letters(), before);
    ThemeAccent::shared().set(std::nullopt, Skin::hifi);
    test::keep(renderImage(wordmark(30), QSizeF(120, 50), 2), "hifi-wordmark.png");
}

}  // namespace kb::HiFiSkin
