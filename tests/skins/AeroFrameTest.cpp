// The aero skin's frame: the glass behind every face with its gloss and rim, the dispatch and its
// soft shadow, the trail of light and the bubbles around the widgets on the desktop, and the
// wordmark at the main window's sizes.
#include "main/faces/SharedWidgets.h"
#include "main/core/base/SeededRandom.h"
#include "main/skins/SkinFaces.h"
#include "main/skins/aero/AeroChrome.h"
#include "main/skins/aero/AeroOrnament.h"
#include "main/skins/aero/AeroPalette.h"
#include "main/skins/aero/AeroSkins.h"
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

namespace kb::AeroSkin {

namespace {

using kb::test::frameOf;
using ornament::Item;

Item at(WidgetKind kind, double x, double y, double w = 170, double h = 170) { return {kind, QRectF(x, y, w, h)}; }

QImage drawn(const std::vector<Item>& items, QSize size, bool clipped = false) {
    return test::ornamentPicture(Skin::aero, items, size, clipped);
}

}  // namespace

// The skin's own faces for its twelve kinds, the shared ones for the rest; every kind white over
// the soft deep shadow, whether the dispatch lays it or the face lays it part by part.
TEST(AeroDispatch, OwnFacesSharedKindsAndTheSoftShadow) {
    test::SampledMonitor s;
    s.sample();
    FaceEnvironment env;
    env.monitor = &s.monitor;
    const SkinDefinition d = definition();
    EXPECT_EQ(d.photoInset(Skin::aero), 12);
    EXPECT_EQ(d.wordmark, &wordmark);
    EXPECT_EQ(d.ornament, &drawOrnament);
    EXPECT_EQ(d.ornamentClip, (ornament::Clip{4, 14}));
    EXPECT_FALSE(d.acceptsAccent);
    for (WidgetKind kind : allWidgetKinds) {
        const bool own = !face(kind, env).isEmpty();
        EXPECT_EQ(own, !SharedWidgets::isShared(kind) && kind != WidgetKind::photo) << rawValue(kind).toStdString();
    }
    // A white square: white itself, and the shadow's deep blue a point below it, unless the face lays it.
    for (const WidgetKind kind : {WidgetKind::clock, WidgetKind::focus, WidgetKind::photo, WidgetKind::cpu}) {
        const QImage img = renderImage(dress(kind, rectangle().frame(10, 10)).frame(20, 20), QSizeF(20, 20), 1);
        EXPECT_EQ(img.pixelColor(10, 10).rgb(), ink.rgb()) << rawValue(kind).toStdString();
        const QColor below = img.pixelColor(10, 15);
        if (liftsItself(kind)) {
            EXPECT_EQ(below.alpha(), 0) << rawValue(kind).toStdString();
        } else {
            EXPECT_GT(below.alpha(), 60) << rawValue(kind).toStdString();
            EXPECT_GT(below.blue(), below.red()) << rawValue(kind).toStdString();
        }
    }
    const SkinStyle style = d.style(Skin::aero);
    EXPECT_EQ(style.title(12).requestedName, "LucidaGrande-Bold");
    EXPECT_EQ(style.body(12).requestedName, "LucidaGrande");
    EXPECT_EQ(style.number(12).requestedName, "AvenirNext-Bold");
    EXPECT_EQ(style.up, grass);
    EXPECT_EQ(style.down, sun);
    EXPECT_FALSE(style.uppercase);
}

// The panel 5 points inside the tile; the gloss's lower edge 58 points below its top at the middle
// whatever the tile, rising towards the sides; the rim brighter above than below.
TEST(AeroGlass, PanelGlossAndRim) {
    for (const QSizeF tile : {QSizeF(170, 170), QSizeF(350, 170)}) {
        const Layout l = layout(Glass{}.body(), tile, test::exact());
        EXPECT_EQ(frameOf(l, "aero.glass"), QRectF(QPointF(5, 5), tile - QSizeF(10, 10)));
        const QSizeF panel = tile - QSizeF(10, 10);
        const QRectF e = Glass::glossEllipse(panel);
        EXPECT_EQ(e.bottom(), 58);
        EXPECT_EQ(e.width(), 1.6 * panel.width());
        const QRectF gloss = Glass::glossPath(QRectF(QPointF(), panel)).boundingRect();
        EXPECT_NEAR(gloss.bottom(), 58, 0.01);
        EXPECT_EQ(gloss.top(), 0);
    }
    const QImage img = renderImage(Glass{}.body(), QSizeF(170, 170), 2);
    auto px = [&](double x, double y) { return img.pixelColor(int(x * 2), int(y * 2)); };
    // A step of light at the gloss's edge in the middle, 58 below the panel's top.
    EXPECT_GT(px(85, 61).alpha(), px(85, 65).alpha() + 20);
    EXPECT_GT(px(85, 5.5).alpha(), px(85, 164.5).alpha());
    // The shadow falls below the panel.
    EXPECT_GT(px(85, 168).alpha(), px(85, 1.5).alpha());
    test::keep(img, "aero-glass.png");
}

// Three bubbles a widget from the one seeded generator: the same frames give the same bubbles, a
// radius of 5 … 16, 4 … 26 points out from a side, at a height within the frame.
TEST(AeroOrnament, BubblesBesideEveryWidget) {
    EXPECT_TRUE(bubbles({}).empty());
    const std::vector<Item> items{at(WidgetKind::clock, 40, 40, 350, 170), at(WidgetKind::cpu, 470, 40), at(WidgetKind::disk, 40, 300)};
    const auto b = bubbles(items);
    ASSERT_EQ(b.size(), 9u);
    EXPECT_EQ(b, bubbles(items));
    EXPECT_EQ(bubbles({items[0]}).size(), 3u);
    int left = 0, right = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const QRectF f = items[i / 3].frame;
        EXPECT_GE(b[i].radius, 5);
        EXPECT_LE(b[i].radius, 16);
        EXPECT_GE(b[i].centre.y(), f.top());
        EXPECT_LE(b[i].centre.y(), f.bottom());
        const double out = b[i].centre.x() < f.left() ? f.left() - b[i].centre.x() : b[i].centre.x() - f.right();
        (b[i].centre.x() < f.left() ? left : right)++;
        EXPECT_GE(out, 4) << i;
        EXPECT_LE(out, 26) << i;
    }
    EXPECT_EQ(left + right, 9);
    // The generator's draws in order: radius, side, distance, height.
    SeededRandom r(42);
    const double radius = r.U(5, 16);
    const bool leftSide = r.coin();
    const double out = r.U(4, 26);
    EXPECT_EQ(b[0].radius, radius);
    EXPECT_EQ(b[0].centre.x(), leftSide ? 40 - out : 390 + out);
    EXPECT_EQ(b[0].centre.y(), r.U(40, 210));
}

// Drawn through the decoration's clip: the trail and the bubbles in the open, nothing inside the
// widgets; one widget alone gets bubbles and no trail.
TEST(AeroOrnament, OnThePictureAroundTheWidgets) {
    const std::vector<Item> items{at(WidgetKind::clock, 40, 40, 350, 170), at(WidgetKind::cpu, 470, 40)};
    const QImage img = drawn(items, QSize(700, 320), true);
    for (int y = 50; y < 200; y += 10)
        for (int x = 50; x < 380; x += 10) EXPECT_EQ(img.pixelColor(x, y).alpha(), 0) << x << "," << y;
    // The trail's core runs through the gap between the two at their centres' height.
    EXPECT_GT(img.pixelColor(430, 125).alpha(), 150);
    EXPECT_GT(img.pixelColor(430, 110).alpha(), 0);
    for (const Bubble& b : bubbles(items)) EXPECT_GT(img.pixelColor(b.centre.toPoint()).alpha(), 0) << b.centre.x();
    const QImage alone = drawn({at(WidgetKind::cpu, 100, 20)}, QSize(400, 220));
    int lit = 0;
    for (int y = 0; y < 220; y += 2)
        for (int x = 0; x < 400; x += 2) lit += alone.pixelColor(x, y).alpha() > 0;
    EXPECT_GT(lit, 20);
    EXPECT_EQ(alone.pixelColor(185, 105).alpha(), 0);  // no trail through the single widget
    EXPECT_EQ(drawn({at(WidgetKind::cpu, NAN, 0)}, QSize(200, 200)), drawn({}, QSize(200, 200)));
    test::keep(img, "aero-ornament.png");
}

// The aero preset's desktop with the trail and bubbles under its widgets, as the decoration shows it.
TEST(AeroOrnament, ThePresetDesktop) {
    test::SampleServices s;
    DesktopCanvas canvas = DesktopCanvas::preset(Skin::aero);
    ASSERT_GE(canvas.widgets.size(), 5u);
    const QPointF origin = DesktopCanvas::visible().topLeft();
    std::vector<Item> items;
    for (const PlacedWidget& w : canvas.widgets) items.push_back({w.config.kind, w.frame.translated(origin)});
    EXPECT_EQ(bubbles(items).size(), 3 * items.size());
    QImage under(DesktopCanvas::size().toSize(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&under);
        painter.drawImage(QRectF(QPointF(), DesktopCanvas::size()), canvas.wallpaper);
        ornament::clipOutside(painter, items, ornamentClip.inset, ornamentClip.corner);
        drawOrnament(painter, Skin::aero, items);
    }
    canvas.wallpaper = under;
    test::keep(canvas.render(1, s.env), QStringLiteral("aero-desktop.png"));
}

// "aero" in the heavy italic at exactly 1.1 s, its ring 0.4 s across moved out past the word's
// end and up; the ring's line stays 1.5 points at every size, and nothing follows an accent.
TEST(AeroWordmark, WordAndBubbleRingAtTheWindowsSizes) {
    for (double s : {30.0, 20.0, 13.44, 10.92}) {
        const Layout l = layout(wordmark(s), QSizeF(300, 80), test::exact());
        EXPECT_EQ(kb::test::textOf(l, "aero.wordmark.name"), "aero");
        EXPECT_EQ(kb::test::textFont(l, "aero.wordmark.name").requestedName, "AvenirNext-HeavyItalic");
        EXPECT_NEAR(kb::test::textFont(l, "aero.wordmark.name").size, 1.1 * s, 1e-9) << s;
        const QRectF word = frameOf(l, "aero.wordmark.name");
        const QRectF ring = frameOf(l, "aero.wordmark.bubble");
        EXPECT_NEAR(ring.width(), 0.4 * s, 1e-9);
        EXPECT_NEAR(ring.right(), word.right(), 1e-9);
        EXPECT_NEAR(ring.top(), word.top(), 1e-9);
    }
    test::keep(renderImage(wordmark(30), QSizeF(120, 50), 2), "aero-wordmark.png");
}

}  // namespace kb::AeroSkin
