// The overdrive skin's frame: the kind dispatch, the chamfered panel behind every face, the
// heads-up ornament around the widgets on the desktop, and the wordmark at the main window's
// sizes.
#include "main/core/ThemeAccent.h"
#include "main/faces/SharedWidgets.h"
#include "main/skins/overdrive/OverdriveChrome.h"
#include "main/skins/overdrive/OverdriveOrnament.h"
#include "main/skins/overdrive/OverdrivePalette.h"
#include "main/skins/overdrive/OverdriveSkins.h"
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

namespace kb::OverdriveSkin {

namespace {

using kb::test::frameOf;
using kb::test::near;
using ornament::Item;

Item at(WidgetKind kind, double x, double y, double w = 170, double h = 170) { return {kind, QRectF(x, y, w, h)}; }

// The mean colour of the opaque pixels of a picture.
QColor meanOpaque(const QImage& img) {
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.alpha() < 255) continue;
            r += c.red(), g += c.green(), b += c.blue(), ++n;
        }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

}  // namespace

// The skin's own faces for its twelve kinds, the shared ones for the rest; black on the hot kinds
// and ink on the others; the style the shared faces take.
TEST(OverdriveDispatch, OwnFacesSharedKindsAndTheHotForeground) {
    test::SampledMonitor s;
    s.sample();
    FaceEnvironment env;
    env.monitor = &s.monitor;
    const SkinDefinition d = definition();
    EXPECT_EQ(d.skin, Skin::overdrive);
    EXPECT_EQ(d.photoInset(Skin::overdrive), 12);
    EXPECT_EQ(d.wordmark, &wordmark);
    EXPECT_EQ(d.ornament, &drawOrnament);
    ASSERT_TRUE(d.ornamentClip.has_value());
    EXPECT_EQ(d.ornamentClip->inset, 4);
    EXPECT_EQ(d.ornamentClip->corner, 14);
    for (WidgetKind kind : allWidgetKinds) {
        const bool own = !face(kind, env).isEmpty();
        EXPECT_EQ(own, !SharedWidgets::isShared(kind) && kind != WidgetKind::photo) << rawValue(kind).toStdString();
        const QImage img = renderImage(dress(kind, rectangle()).frame(10, 10), QSizeF(10, 10), 1);
        EXPECT_EQ(img.pixelColor(5, 5).rgb(), (hot(kind) ? black : ink).rgb()) << rawValue(kind).toStdString();
    }
    const SkinStyle style = d.style(Skin::overdrive);
    EXPECT_EQ(style.title(12).requestedName, "AvenirNextCondensed-Bold");
    EXPECT_EQ(style.number(12).requestedName, "DINAlternate-Bold");
    EXPECT_TRUE(style.uppercase);
    EXPECT_EQ(d.originalAccent(Skin::overdrive), yellowDefault);
}

// The outline's six corners: the top-left and bottom-right cut by 16 points, also on the
// rectangle inset by 0.75 as the border strokes it; a rectangle lower than two cuts crosses.
TEST(OverdriveChamfer, VerticesWithAndWithoutInset) {
    const QRectF r(0, 0, 170, 170);
    EXPECT_EQ(Chamfer{}.vertices(r), QPolygonF({QPointF(16, 0), QPointF(170, 0), QPointF(170, 154), QPointF(154, 170), QPointF(0, 170),
                                                 QPointF(0, 16)}));
    EXPECT_EQ(Chamfer{.inset = 0.75}.vertices(r),
              QPolygonF({QPointF(16.75, 0.75), QPointF(169.25, 0.75), QPointF(169.25, 153.25), QPointF(153.25, 169.25),
                         QPointF(0.75, 169.25), QPointF(0.75, 16.75)}));
    const QPolygonF low = Chamfer{}.vertices(QRectF(0, 0, 100, 10));
    EXPECT_LT(low[2].y(), low[1].y());  // the right edge runs upwards: the outline crosses itself
}

// Hot: a solid accent body with a black tab; cold (also for no kind): dark glass at 0.82 with an
// accent border and tab. The body lies 4 points inside the tile; the tab 14 in from the right.
TEST(OverdrivePanel, HotAndColdBodiesTabsAndTheAccent) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    const Layout l = layout(Panel{false}.body(), QSizeF(170, 170), test::exact());
    EXPECT_EQ(frameOf(l, "overdrive.panel"), QRectF(4, 4, 162, 162));
    EXPECT_EQ(frameOf(l, "overdrive.panel.tab"), QRectF(166 - 14 - 34, 4, 34, 4));
    const QImage hotImg = renderImage(Panel{true}.body(), QSizeF(170, 170), 2);
    const QImage cold = renderImage(zstack({color(QColor(Qt::white)), Panel{false}.body()}), QSizeF(170, 170), 2);
    const auto px = [](const QImage& img, double x, double y) { return img.pixelColor(int(x * 2), int(y * 2)); };
    EXPECT_TRUE(near(meanOpaque(hotImg), yellow(), 0.02));
    EXPECT_TRUE(near(px(hotImg, 135, 6), black, 0.02));  // the tab
    EXPECT_EQ(px(hotImg, 6, 6).alpha(), 0);              // the cut corner
    EXPECT_EQ(px(hotImg, 164, 6).alpha(), 255);          // the square one
    // Black at 0.82 over white; the border inside the body's edge; the tab full accent.
    const QColor glass = px(cold, 85, 85);
    EXPECT_NEAR(glass.red(), 255 * 0.18 + 0.035 * 255 * 0.82, 2);
    EXPECT_TRUE(near(px(cold, 85, 4.4), yellow(), 0.2));
    EXPECT_TRUE(near(px(cold, 135, 6), yellow(), 0.02));
    // With an override the accent parts follow; the glass does not.
    ThemeAccent::shared().set(QColor(0, 255, 128), Skin::overdrive);
    const QImage picked = renderImage(zstack({color(QColor(Qt::white)), Panel{false}.body()}), QSizeF(170, 170), 2);
    EXPECT_TRUE(near(px(picked, 135, 6), QColor(0, 255, 128), 0.02));
    EXPECT_EQ(px(picked, 85, 85), glass);
    ThemeAccent::shared().set(std::nullopt, Skin::overdrive);
    // The definition's chrome: a kind absent is cold.
    const View noKind = definition().chrome(color(QColor(Qt::transparent)), Skin::overdrive, std::nullopt, false, std::nullopt);
    EXPECT_EQ(renderImage(noKind, QSizeF(170, 170), 2), renderImage(Panel{false}.body(), QSizeF(170, 170), 2));
    test::keep(hotImg, "overdrive-panel-hot.png");
}

// Connectors from the lead (the first clock, else the largest) across then down to each other
// widget's centre, with a square on the elbow; frames equal to the lead are left out. The band 12
// below the bounds with a stripe every 16 points, the status line 8 above, the crosshairs 14 out.
TEST(OverdriveOrnament, ConnectorsBandStatusAndCrosshairs) {
    const std::vector<Item> two{at(WidgetKind::cpu, 400, 300), at(WidgetKind::clock, 100, 100, 350, 170)};
    const Hud h = hud(two);
    ASSERT_EQ(h.connectors.size(), 1u);
    const QPainterPath& path = h.connectors[0].path;
    ASSERT_EQ(path.elementCount(), 3);
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(275, 185));
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(485, 185));
    EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(485, 385));
    EXPECT_EQ(h.connectors[0].elbow, QRectF(481.5, 181.5, 7, 7));
    EXPECT_EQ(h.band, QRectF(100, 482, 470, 10));
    EXPECT_EQ(h.stripes.front()[0], QPointF(90, 492));
    EXPECT_EQ(h.stripes.front()[1], QPointF(100, 482));
    EXPECT_LT(h.stripes.back()[0].x(), h.band.right());
    EXPECT_GE(h.stripes.back()[0].x() + 16, h.band.right());
    EXPECT_EQ(h.status, QPointF(100, 92));
    EXPECT_EQ(h.crosshairs, (std::vector<QPointF>{{86, 86}, {584, 86}, {86, 500}, {584, 500}}));
    // Equal frames are all the lead; one widget has no connectors.
    EXPECT_TRUE(hud({at(WidgetKind::cpu, 0, 0), at(WidgetKind::memory, 0, 0)}).connectors.empty());
    EXPECT_TRUE(hud({at(WidgetKind::cpu, 0, 0)}).connectors.empty());
    // The status line names the time; nothing is drawn for no widgets.
    EXPECT_TRUE(statusText(QDateTime(QDate(2026, 3, 14), QTime(9, 41))).startsWith(QStringLiteral("DESK//OS 4.1  \u2014  ALL SYSTEMS NOMINAL  \u2014  ")));
    QImage none(100, 100, QImage::Format_ARGB32_Premultiplied);
    none.fill(Qt::transparent);
    {
        QPainter p(&none);
        draw(p, {}, QDateTime());
    }
    EXPECT_EQ(none, [] {
        QImage img(100, 100, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        return img;
    }());
}

// The overdrive preset's desktop with the heads-up ornament, as the decoration shows it.
TEST(OverdriveOrnament, ThePresetDesktop) {
    test::SampleServices s;
    DesktopCanvas canvas = DesktopCanvas::preset(Skin::overdrive);
    ASSERT_GE(canvas.widgets.size(), 5u);
    const QPointF origin = DesktopCanvas::visible().topLeft();
    std::vector<Item> items;
    for (const PlacedWidget& w : canvas.widgets) items.push_back({w.config.kind, w.frame.translated(origin)});
    QImage under(DesktopCanvas::size().toSize(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&under);
        painter.drawImage(QRectF(QPointF(), DesktopCanvas::size()), canvas.wallpaper);
        draw(painter, items, s.clock.now());
    }
    canvas.wallpaper = under;
    test::keep(canvas.render(1, s.env), QStringLiteral("overdrive-desktop.png"));
}

// At the main window's sizes: the glitching name in the condensed black face at s (never below
// 10.5), with a red bar 1.4 s × 0.08 s along its bottom, 0.12 s lower; only the name follows the
// accent.
TEST(OverdriveWordmark, GlitchingNameAndTheRedBar) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    for (double s : {30.0, 20.0, 13.44, 10.92}) {
        const Layout l = layout(wordmark(s), QSizeF(400, 80), test::exact());
        const QRectF name = frameOf(l, "overdrive.wordmark.name"), bar = frameOf(l, "overdrive.wordmark.bar");
        EXPECT_EQ(kb::test::textFont(l, "overdrive.wordmark.name").requestedName, "HelveticaNeue-CondensedBlack");
        EXPECT_NEAR(kb::test::textFont(l, "overdrive.wordmark.name").size, std::max(s, 10.5), 1e-9) << s;
        EXPECT_NEAR(bar.width(), 1.4 * s, 1e-9);
        EXPECT_NEAR(bar.height(), 0.08 * s, 1e-9);
        EXPECT_NEAR(bar.left(), name.left(), 1e-9);
        EXPECT_NEAR(bar.bottom(), name.bottom(), 1e-9) << s;  // then drawn 0.12 s lower
    }
    auto picture = [] { return renderImage(wordmark(30).motionActive(false), QSizeF(200, 50), 2); };
    const QImage before = picture();
    const Layout l = layout(wordmark(30), QSizeF(200, 50), test::exact());
    const QRectF name = frameOf(l, "overdrive.wordmark.name");
    const QColor under = before.pixelColor(int((name.left() + 20) * 2), int((name.bottom() + 0.12 * 30 - 0.04 * 30) * 2));
    EXPECT_TRUE(near(under, red, 0.02)) << under.name().toStdString();
    QImage during;
    ThemeAccent::withPreview(QColor(0, 160, 255), Skin::overdrive, [&] { during = picture(); });
    EXPECT_NE(before, during);
    test::keep(before, "overdrive-wordmark.png");
}

}  // namespace kb::OverdriveSkin
