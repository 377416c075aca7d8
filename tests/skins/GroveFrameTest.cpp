// The grove skin's frame: the kind dispatch, the herbarium pane behind every face, the vine with its
// leaves and flowers around the widgets on the desktop, and the wordmark at the main window's sizes.
#include "main/core/ThemeAccent.h"
#include "main/faces/SharedWidgets.h"
#include "main/skins/SkinFaces.h"
#include "main/skins/grove/GroveChrome.h"
#include "main/skins/grove/GroveOrnament.h"
#include "main/skins/grove/GrovePalette.h"
#include "main/skins/grove/GrovePieces.h"
#include "main/skins/grove/GroveSkins.h"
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

namespace kb::GroveSkin {

namespace {

using kb::test::distance;
using kb::test::frameOf;
using ornament::Item;

Item at(WidgetKind kind, double x, double y, double w = 170, double h = 170) { return {kind, QRectF(x, y, w, h)}; }

QImage drawn(const std::vector<Item>& items, QSize size) { return test::ornamentPicture(Skin::grove, items, size); }

}  // namespace

// The skin's own faces for its twelve kinds, the shared ones for the rest, all of them drawn in ink
// unless they name a colour.
TEST(GroveDispatch, OwnFacesSharedKindsAndInkByDefault) {
    test::SampledMonitor s;
    s.sample();
    FaceEnvironment env;
    env.monitor = &s.monitor;
    const SkinDefinition& d = kb::definition(Skin::grove);
    EXPECT_EQ(d.photoInset(Skin::grove), 12);
    EXPECT_EQ(d.wordmark, &wordmark);
    EXPECT_EQ(d.ornament, &drawOrnament);
    EXPECT_EQ(d.ornamentClip, (ornament::Clip{4, 14}));
    for (WidgetKind kind : allWidgetKinds) {
        const bool own = !face(kind, env).isEmpty();
        EXPECT_EQ(own, !SharedWidgets::isShared(kind) && kind != WidgetKind::photo) << rawValue(kind).toStdString();
        EXPECT_FALSE(SkinFaces::face(Skin::grove, kind, env).isEmpty()) << rawValue(kind).toStdString();
    }
    const QImage img = renderImage(dress(rectangle()).frame(10, 10), QSizeF(10, 10), 1);
    EXPECT_EQ(img.pixelColor(5, 5).rgb(), ink.rgb());
    // The shared faces' style: italic titles two points up, small-capital bodies, Didot numbers.
    const SkinStyle style = d.style(Skin::grove);
    EXPECT_EQ(style.title(12).requestedName, "HoeflerText-Italic");
    EXPECT_EQ(style.title(12).size, 14);
    EXPECT_EQ(style.number(12).requestedName, "Didot");
    EXPECT_EQ(style.accent, goldDefault);
}

// The sheet 4 points inside the tile, deeply rounded on top and barely below, forest at two thirds,
// under a parchment border; the inner border 4 points further in.
TEST(GrovePane, SheetBordersAndUnevenCorners) {
    const Layout l = layout(Pane{}.body(), QSizeF(170, 170), test::exact());
    EXPECT_EQ(frameOf(l, "grove.pane"), QRectF(4, 4, 162, 162));
    EXPECT_EQ(frameOf(l, "grove.pane.inner"), QRectF(8, 8, 154, 154));
    QImage img = renderImage(Pane{}.body(), QSizeF(170, 170), 2);
    // Composited on black, the middle is forest at 66 %.
    auto at = [&](double x, double y) { return img.pixelColor(int(x * 2), int(y * 2)); };
    const QColor middle = at(85, 85);
    EXPECT_NEAR(middle.alphaF(), 0.66, 0.01);
    // The top corners are cut deep: nothing at (7, 7); the bottom ones shallow: sheet at (6, 163).
    EXPECT_EQ(at(7, 7).alpha(), 0);
    EXPECT_EQ(at(163, 7).alpha(), 0);
    EXPECT_GT(at(6, 163).alpha(), 150);
    EXPECT_GT(at(164, 163).alpha(), 150);
    // The border is lighter than the sheet beside it.
    EXPECT_GT(at(85, 4.25).lightness(), at(85, 6).lightness());
    // Outside the sheet, nothing.
    EXPECT_EQ(at(2, 85).alpha(), 0);
    test::keep(img, "grove-pane.png");
}

// The vine runs through the frame centres in reading order, a leaf every 26 points alternating
// sides, sizes 20 and 15, sage every fourth; a flower between snake points 0 and 1, 2 and 3 …
TEST(GroveOrnament, VineLeavesAndFlowers) {
    EXPECT_TRUE(vine({at(WidgetKind::cpu, 0, 0)}).path.empty());
    EXPECT_TRUE(vine({at(WidgetKind::cpu, 0, 0)}).leaves.empty());
    EXPECT_TRUE(vine({at(WidgetKind::cpu, 0, 0)}).flowers.empty());
    const struct { int widgets; size_t flowers; } counts[] = {{2, 1}, {3, 1}, {4, 2}, {5, 2}, {7, 3}};
    for (const auto& c : counts) {
        std::vector<Item> items;
        for (int i = 0; i < c.widgets; ++i) items.push_back(at(WidgetKind::cpu, 200.0 * i, 0));
        EXPECT_EQ(vine(items).flowers.size(), c.flowers) << c.widgets;
    }
    // Two widgets side by side: a straight vine of 200 points, seven leaves at 26, 52, … 182.
    const Vine v = vine({at(WidgetKind::cpu, 0, 0), at(WidgetKind::memory, 200, 0)});
    EXPECT_EQ(v.path, (std::vector<QPointF>{{85, 85}, {285, 85}}));
    EXPECT_EQ(v.flowers, (std::vector<QPointF>{{185, 85}}));
    ASSERT_EQ(v.leaves.size(), 7u);
    for (size_t i = 0; i < v.leaves.size(); ++i) {
        EXPECT_NEAR(v.leaves[i].base.x(), 85 + 26.0 * (i + 1), 0.5) << i;
        EXPECT_NEAR(v.leaves[i].angle, i % 2 == 0 ? 0.9 : -0.9, 1e-6) << i;
        EXPECT_EQ(v.leaves[i].size, i % 3 == 0 ? 20 : 15) << i;
        EXPECT_EQ(v.leaves[i].sage, i % 4 == 0) << i;
    }
}

// Drawn through the decoration's clip: vine, leaves and flowers between the widgets, nothing under
// them; one widget alone draws nothing.
TEST(GroveOrnament, OnThePictureAroundTheWidgets) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    const std::vector<Item> items{at(WidgetKind::clock, 40, 40, 350, 170), at(WidgetKind::cpu, 470, 40)};
    auto picture = [&] {
        QImage img(QSize(700, 260), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        ornament::clipOutside(p, items, ornamentClip.inset, ornamentClip.corner);
        drawOrnament(p, Skin::grove, items);
        return img;
    };
    const QImage img = picture();
    // The vine crosses the gap between the widgets at their middle height (y 125); the flower sits
    // midway between the centres (x 385), under the clock's frame, so the clip hides it.
    bool vineInGap = false;
    for (int x = 400; x < 460; ++x) vineInGap |= img.pixelColor(x, 125).alpha() > 0;
    EXPECT_TRUE(vineInGap);
    for (int y = 50; y < 200; y += 10)
        for (int x = 50; x < 380; x += 10) EXPECT_EQ(img.pixelColor(x, y).alpha(), 0) << x << "," << y;
    // A flower between two small widgets 60 apart lies in the open: terracotta petals, a gold heart.
    const std::vector<Item> apart{at(WidgetKind::cpu, 0, 0), at(WidgetKind::memory, 230, 0)};
    const QImage open = drawn(apart, QSize(420, 180));
    EXPECT_LE(distance(open.pixelColor(200, 85), gold()), 8);
    EXPECT_LE(distance(open.pixelColor(208, 85), terracotta), 8);
    EXPECT_EQ(drawn({at(WidgetKind::cpu, 0, 0)}, QSize(200, 200)), drawn({}, QSize(200, 200)));
    EXPECT_EQ(drawn({at(WidgetKind::cpu, NAN, 0), at(WidgetKind::cpu, 0, 0)}, QSize(200, 200)), drawn({}, QSize(200, 200)));
    test::keep(img, "grove-ornament.png");
}

// The grove preset's desktop with the vine under its widgets, as the decoration shows it.
TEST(GroveOrnament, ThePresetDesktop) {
    test::SampleServices s;
    DesktopCanvas canvas = DesktopCanvas::preset(Skin::grove);
    ASSERT_GE(canvas.widgets.size(), 5u);
    const QPointF origin = DesktopCanvas::visible().topLeft();
    std::vector<Item> items;
    for (const PlacedWidget& w : canvas.widgets) items.push_back({w.config.kind, w.frame.translated(origin)});
    const Vine v = vine(items);
    EXPECT_EQ(v.flowers.size(), items.size() / 2);
    EXPECT_FALSE(v.leaves.empty());
    QImage under(DesktopCanvas::size().toSize(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&under);
        painter.drawImage(QRectF(QPointF(), DesktopCanvas::size()), canvas.wallpaper);
        ornament::clipOutside(painter, items, ornamentClip.inset, ornamentClip.corner);
        drawOrnament(painter, Skin::grove, items);
    }
    canvas.wallpaper = under;
    test::keep(canvas.render(1, s.env), QStringLiteral("grove-desktop.png"));
}

// At the main window's sizes: "Grove" in the italic at 1.1 s (never under the floor), the floral
// heart in the system font at exactly 0.6 s, 0.15 s after it, in fixed colours.
TEST(GroveWordmark, ItalicNameAndTheFloralHeart) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    for (double s : {30.0, 20.0, 13.44, 10.92}) {
        const Layout l = layout(wordmark(s), QSizeF(300, 80), test::exact());
        EXPECT_EQ(kb::test::textOf(l, "grove.wordmark.name"), "Grove");
        EXPECT_EQ(kb::test::textOf(l, "grove.wordmark.heart"), QString(QChar(0x2766)));
        std::vector<const LayoutBox*> texts;
        std::function<void(const LayoutBox&)> walk = [&](const LayoutBox& b) {
            if (QLatin1String(b.node->kind()) == QLatin1String("Text")) texts.push_back(&b);
            for (const LayoutBox& c : b.children) walk(c);
        };
        walk(l.root());
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0]->env->font.requestedName, "HoeflerText-Italic");
        EXPECT_NEAR(texts[0]->env->font.size, std::max(1.1 * s, 10.5), 1e-9) << s;
        EXPECT_NEAR(texts[1]->env->font.size, 0.6 * s, 1e-9) << s;
        EXPECT_NEAR(texts[1]->rect.left() - texts[0]->rect.right(), 0.15 * s, 1e-9) << s;
        EXPECT_EQ(texts[0]->env->foreground.representativeColor(), ink);
        EXPECT_EQ(texts[1]->env->foreground.representativeColor(), sage);
    }
    // An accent picked for grove changes nothing of it.
    auto picture = [] { return renderImage(wordmark(30), QSizeF(160, 50), 2); };
    const QImage before = picture();
    QImage during;
    ThemeAccent::withPreview(QColor(0, 160, 80), Skin::grove, [&] { during = picture(); });
    EXPECT_EQ(before, during);
    test::keep(before, "grove-wordmark.png");
}

}  // namespace kb::GroveSkin
