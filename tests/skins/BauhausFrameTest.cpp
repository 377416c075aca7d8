// The bauhaus skin's frame: the kind dispatch, the poster of primaries around the widgets on the
// desktop (its geometry and its colours), and the wordmark at the main window's sizes.
#include "main/core/ThemeAccent.h"
#include "main/faces/SharedWidgets.h"
#include "main/skins/SkinFaces.h"
#include "main/skins/bauhaus/BauhausOrnament.h"
#include "main/skins/bauhaus/BauhausPalette.h"
#include "main/skins/bauhaus/BauhausSkins.h"
#include "main/themes/DesktopCanvas.h"
#include "platform/view/Layout.h"
#include "tests/skins/FaceProbes.h"
#include "tests/skins/SampleServices.h"
#include "tests/support/FaceStates.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::BauhausSkin {

namespace {

using kb::test::frameOf;
using ornament::Item;

Item at(WidgetKind kind, double x, double y, double w = 170, double h = 170) { return {kind, QRectF(x, y, w, h)}; }

QImage drawn(const std::vector<Item>& items, QSize size) { return test::ornamentPicture(Skin::bauhaus, items, size); }

}  // namespace

// Through the registry: the skin's own faces for its twelve kinds, the shared ones for the rest, all
// of them drawn in ink unless they name a colour.
TEST(BauhausDispatch, OwnFacesSharedKindsAndInkByDefault) {
    test::SampledMonitor s;
    s.sample();
    FaceEnvironment env;
    env.monitor = &s.monitor;
    const SkinDefinition& d = kb::definition(Skin::bauhaus);
    EXPECT_EQ(d.photoInset(Skin::bauhaus), 12);
    EXPECT_EQ(d.wordmark, &wordmark);
    for (WidgetKind kind : allWidgetKinds) {
        const bool own = !BauhausSkin::face(kind, env).isEmpty();
        EXPECT_EQ(own, !SharedWidgets::isShared(kind) && kind != WidgetKind::photo) << rawValue(kind).toStdString();
        EXPECT_FALSE(SkinFaces::face(Skin::bauhaus, kind, env).isEmpty()) << rawValue(kind).toStdString();
    }
    const QImage img = renderImage(dress(rectangle()).frame(10, 10), QSizeF(10, 10), 1);
    EXPECT_EQ(img.pixelColor(5, 5).rgb(), ink.rgb());
}

TEST(BauhausOrnament, SunSpineCornersAndTheRowBars) {
    // A clock alone: the sun on it, the spine through it, the corner shapes, no bar.
    const Poster one = poster({at(WidgetKind::clock, 100, 100, 350, 170)});
    EXPECT_EQ(one.sun, QPointF(275, 185));
    EXPECT_DOUBLE_EQ(one.sunRadius, 0.72 * 170);
    EXPECT_TRUE(one.bars.empty());
    EXPECT_EQ(one.spine, QRectF(271, 80, 8, 210));
    EXPECT_EQ(one.redDisc, QRectF(370, 190, 160, 160));
    EXPECT_EQ(one.square, QRectF(74, 74, 90, 90));
    EXPECT_EQ(one.triangle, QPolygonF({QPointF(470, 80), QPointF(470, 180), QPointF(370, 80)}));

    const struct { const char* name; std::vector<Item> items; std::vector<QRectF> bars; } rows[] = {
        // One band: a bar from 24 left of the leftmost to 24 right of the rightmost, through the mean middle.
        {"one band",
         {at(WidgetKind::cpu, 300, 0), at(WidgetKind::memory, 0, 10), at(WidgetKind::disk, 600, 20)},
         {QRectF(-24, 95 - 4, 770 + 48, 8)}},
        // Rows chain on their first frame: middles 0, 60, 120, 180 make two rows of two.
        {"stepping down by 60",
         {at(WidgetKind::cpu, 0, -85), at(WidgetKind::memory, 200, -25), at(WidgetKind::disk, 0, 35), at(WidgetKind::battery, 200, 95)},
         {QRectF(-24, 30 - 4, 370 + 48, 8), QRectF(-24, 150 - 4, 370 + 48, 8)}},
        {"two rows, one of them alone",
         {at(WidgetKind::clock, 0, 0, 350, 170), at(WidgetKind::cpu, 0, 200), at(WidgetKind::memory, 200, 200)},
         {QRectF(-24, 285 - 4, 370 + 48, 8)}},
        {"exactly 110 apart: no bar", {at(WidgetKind::cpu, 0, 0), at(WidgetKind::memory, 200, 110)}, {}},
    };
    for (const auto& r : rows) EXPECT_EQ(poster(r.items).bars, r.bars) << r.name;

    // Without a clock the largest widget leads: the sun and the spine follow it.
    const Poster led = poster({at(WidgetKind::cpu, 0, 0), at(WidgetKind::weather, 200, 0, 350, 170), at(WidgetKind::memory, 0, 300)});
    EXPECT_EQ(led.sun, QPointF(375, 85));
    EXPECT_EQ(led.spine, QRectF(371, -20, 8, 470 + 40));
}

// Drawn through the definition's routine: each shape in its colour where nothing later covers it,
// the red disc in the accent of the moment, nothing left of the square or above the triangle.
TEST(BauhausOrnament, ColoursAndTheAccentOnThePicture) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    const std::vector<Item> items{at(WidgetKind::clock, 100, 100, 350, 170), at(WidgetKind::cpu, 470, 100),
                                  at(WidgetKind::memory, 100, 300)};
    ASSERT_EQ(definition().ornament, &drawOrnament);
    ASSERT_FALSE(definition().ornamentClip);
    // Bounds (100, 100) to (640, 470); the clock leads.
    const QImage before = drawn(items, QSize(760, 600));
    const struct { QPoint at; QColor colour; const char* what; } probes[] = {
        {{275, 85}, ink, "the spine just above the group"},
        {{80, 80}, blue, "the square over the top-left corner"},
        {{655, 90}, ink, "the triangle by its right angle"},
        {{690, 500}, redDefault, "the red disc off the bottom-right corner"},
        {{200, 250}, yellow, "the sun under the clock"},
        {{460, 182}, ink, "the bar through the top row"},
        {{60, 200}, QColor(0, 0, 0, 0), "left of the square, nothing"},
        {{700, 60}, QColor(0, 0, 0, 0), "above the triangle, nothing"},
    };
    for (const auto& p : probes) {
        const QColor got = before.pixelColor(p.at);
        if (p.colour.alpha() == 0) {
            EXPECT_EQ(got.alpha(), 0) << p.what;
        } else {
            EXPECT_EQ(got.rgb(), p.colour.rgb()) << p.what << ": " << got.name().toStdString();
        }
    }
    const QColor pick(0, 255, 0);
    ThemeAccent::shared().set(pick, Skin::bauhaus);
    const QImage after = drawn(items, QSize(760, 600));
    EXPECT_EQ(after.pixelColor(690, 500).rgb(), pick.rgb());
    EXPECT_EQ(after.copy(0, 0, 760, 300), before.copy(0, 0, 760, 300));  // only the disc follows the accent
    ThemeAccent::shared().set(std::nullopt, Skin::bauhaus);
    // Frames that are not numbers are left out; none left draws nothing.
    EXPECT_EQ(drawn({at(WidgetKind::cpu, NAN, 0)}, QSize(50, 50)), drawn({}, QSize(50, 50)));
    test::keep(before, "bauhaus-ornament.png");
}

// The bauhaus preset's desktop with the poster under its widgets, as the decoration shows it.
TEST(BauhausOrnament, ThePresetDesktop) {
    test::SampleServices s;
    DesktopCanvas canvas = DesktopCanvas::preset(Skin::bauhaus);
    ASSERT_GE(canvas.widgets.size(), 5u);
    const QPointF origin = DesktopCanvas::visible().topLeft();
    std::vector<Item> items;
    for (const PlacedWidget& w : canvas.widgets) items.push_back({w.config.kind, w.frame.translated(origin)});
    const Poster p = poster(items);
    // Every shape reaches the screen.
    const QRectF screen(QPointF(), DesktopCanvas::size());
    for (const QRectF& r : {p.spine, p.redDisc, p.square, p.triangle.boundingRect()}) EXPECT_TRUE(screen.intersects(r));
    QImage under(DesktopCanvas::size().toSize(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&under);
        painter.drawImage(QRectF(QPointF(), DesktopCanvas::size()), canvas.wallpaper);
        drawOrnament(painter, Skin::bauhaus, items);
    }
    canvas.wallpaper = under;
    test::keep(canvas.render(1, s.env), QStringLiteral("bauhaus-desktop.png"));
}

// At the main window's sizes: circle, square and triangle in proportion, 0.12 s apart, the name in
// bold lower case never under the font floor; only the circle takes the accent.
TEST(BauhausWordmark, ProportionsFloorAndTheAccentOnTheCircle) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    ASSERT_EQ(definition().wordmark, &wordmark);
    for (double s : {30.0, 20.0, 13.44, 10.92}) {
        const Layout l = layout(wordmark(s), QSizeF(300, 80), test::exact());
        const QRectF circle = frameOf(l, "bauhaus.wordmark.circle"), square = frameOf(l, "bauhaus.wordmark.square"),
                     triangle = frameOf(l, "bauhaus.wordmark.triangle");
        EXPECT_NEAR(circle.width(), 0.62 * s, 1e-9);
        EXPECT_NEAR(square.width(), 0.56 * s, 1e-9);
        EXPECT_NEAR(square.height(), 0.56 * s, 1e-9);
        EXPECT_NEAR(triangle.width(), 0.62 * s, 1e-9);
        EXPECT_NEAR(triangle.height(), 0.56 * s, 1e-9);
        EXPECT_NEAR(square.left() - circle.right(), 0.12 * s, 1e-9);
        EXPECT_NEAR(triangle.left() - square.right(), 0.12 * s, 1e-9);
        EXPECT_NEAR(circle.center().y(), square.center().y(), 1e-9);
        EXPECT_EQ(kb::test::textOf(l, "bauhaus.wordmark.name"), "bauhaus");
        const LayoutBox* text = nullptr;
        std::function<void(const LayoutBox&)> walk = [&](const LayoutBox& b) {
            if (QLatin1String(b.node->kind()) == QLatin1String("Text")) text = &b;
            for (const LayoutBox& c : b.children) walk(c);
        };
        walk(l.root());
        ASSERT_TRUE(text);
        EXPECT_NEAR(text->env->font.size, std::max(0.9 * s, 10.5), 1e-9) << s;
        EXPECT_EQ(text->env->font.requestedName, "Futura-Bold");
        // The name sits 0.08 s after the triangle's spacing.
        EXPECT_NEAR(text->rect.left() - triangle.right(), 0.2 * s, 1e-9);
    }
    const Layout l = layout(wordmark(30), QSizeF(260, 50));
    const QPoint circle = (frameOf(l, "bauhaus.wordmark.circle").center() * 2).toPoint();
    const QPoint square = (frameOf(l, "bauhaus.wordmark.square").center() * 2).toPoint();
    auto picture = [] { return renderImage(wordmark(30), QSizeF(260, 50), 2); };
    const QImage before = picture();
    EXPECT_EQ(before.pixelColor(circle).rgb(), redDefault.rgb());
    EXPECT_EQ(before.pixelColor(square).rgb(), blue.rgb());
    QImage during;
    ThemeAccent::withPreview(QColor(0, 160, 80), Skin::bauhaus, [&] { during = picture(); });
    EXPECT_EQ(during.pixelColor(circle).rgb(), QColor(0, 160, 80).rgb());
    EXPECT_EQ(during.pixelColor(square).rgb(), blue.rgb());
}

}  // namespace kb::BauhausSkin
