// The apollo skin's frame: the kind dispatch, the enamel panel behind every face, the console
// name plates above the widgets on the desktop, and the wordmark at the main window's sizes.
#include "main/core/ThemeAccent.h"
#include "main/faces/SharedWidgets.h"
#include "main/faces/kit/SevenSegment.h"
#include "main/skins/SkinFaces.h"
#include "main/skins/apollo/ApolloChrome.h"
#include "main/skins/apollo/ApolloOrnament.h"
#include "main/skins/apollo/ApolloPalette.h"
#include "main/skins/apollo/ApolloSkins.h"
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

namespace kb::ApolloSkin {

namespace {

using kb::test::frameOf;
using kb::test::near;
using ornament::Item;

Item at(WidgetKind kind, double x, double y, double w = 170, double h = 170) { return {kind, QRectF(x, y, w, h)}; }

QImage drawn(const std::vector<Item>& items, QSize size) { return test::ornamentPicture(Skin::apollo, items, size); }

}  // namespace

// The skin's own faces for its twelve kinds, the shared ones for the rest, all in ink unless they
// name a colour; the style the shared faces take.
TEST(ApolloDispatch, OwnFacesSharedKindsAndInkByDefault) {
    test::SampledMonitor s;
    s.sample();
    FaceEnvironment env;
    env.monitor = &s.monitor;
    const SkinDefinition d = definition();
    EXPECT_EQ(d.skin, Skin::apollo);
    EXPECT_EQ(d.photoInset(Skin::apollo), 12);
    EXPECT_EQ(d.wordmark, &wordmark);
    EXPECT_EQ(d.ornament, &drawOrnament);
    EXPECT_FALSE(d.ornamentClip.has_value());
    for (WidgetKind kind : allWidgetKinds) {
        const bool own = !face(kind, env).isEmpty();
        EXPECT_EQ(own, !SharedWidgets::isShared(kind) && kind != WidgetKind::photo) << rawValue(kind).toStdString();
    }
    const QImage img = renderImage(dress(rectangle()).frame(10, 10), QSizeF(10, 10), 1);
    EXPECT_EQ(img.pixelColor(5, 5).rgb(), ink.rgb());
    const SkinStyle style = d.style(Skin::apollo);
    EXPECT_EQ(style.title(12).requestedName, "Futura-Bold");
    EXPECT_EQ(style.body(9).requestedName, "Menlo-Regular");
    EXPECT_EQ(style.body(9).size, 10.5);
    EXPECT_TRUE(style.uppercase);
    EXPECT_EQ(style.inset, 18);
    EXPECT_EQ(d.originalAccent(Skin::apollo), elDefault);
}

// The panel 3 points inside the tile: the enamel gradient from light to dark, a dark edge, the
// engraved line 4 points in, a screw 9 points in from each corner's edges, a shadow below.
TEST(ApolloPanel, EnamelEdgeLineScrewsAndShadow) {
    const Layout l = layout(Panel{}.body(), QSizeF(170, 170), test::exact());
    EXPECT_EQ(frameOf(l, "apollo.panel"), QRectF(3, 3, 164, 164));
    EXPECT_EQ(frameOf(l, "apollo.panel.line"), QRectF(7, 7, 156, 156));
    const QImage img = renderImage(Panel{}.body(), QSizeF(170, 170), 2);
    auto px = [&](double x, double y) { return img.pixelColor(int(x * 2), int(y * 2)); };
    // Top, middle and bottom of the enamel, clear of the line and the screws.
    EXPECT_TRUE(near(px(85, 6), srgb(0.55, 0.56, 0.53), 0.03));
    EXPECT_TRUE(near(px(85, 85), enamel, 0.02));
    EXPECT_TRUE(near(px(85, 164), srgb(0.38, 0.39, 0.37), 0.03));
    EXPECT_GT(px(85, 85).lightness(), px(85, 160).lightness());
    // The dark edge and the lighter engraved line.
    EXPECT_LT(px(85, 3.5).lightness(), px(85, 10).lightness() - 30);
    EXPECT_GT(px(85, 7.5).lightness(), px(85, 10).lightness());
    // A screw head centred 12 points from the tile's corner: lighter metal than the enamel.
    EXPECT_NE(px(12, 12).rgb(), px(20, 20).rgb());
    // The shadow falls 4 down: below the panel there is some, above it less.
    EXPECT_GT(px(85, 168.5).alpha(), px(85, 1.5).alpha());
    test::keep(img, "apollo-panel.png");
}

// A plate above each widget, the names handed out top to bottom, then left to right, fourteen of
// them and then FLIGHT again; each plate's bottom 3 points above its widget, centred on it.
TEST(ApolloOrnament, PlatesNamedInReadingOrder) {
    EXPECT_EQ(positions().size(), 14);
    EXPECT_EQ(positions().front(), "FLIGHT");
    EXPECT_EQ(positions().back(), "PAO");
    // Same top: left to right, whatever the order given; a higher widget first.
    const std::vector<Item> given{at(WidgetKind::cpu, 400, 300), at(WidgetKind::memory, 100, 300), at(WidgetKind::clock, 250, 100)};
    const auto order = plateOrder(given);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0].kind, WidgetKind::clock);
    EXPECT_EQ(order[1].kind, WidgetKind::memory);
    EXPECT_EQ(order[2].kind, WidgetKind::cpu);
    // Geometry: text width + 16, bottom 3 above the top, centred on x.
    const QRectF gnc = plateRect(QStringLiteral("GNC"), 100, 200), surgeon = plateRect(QStringLiteral("SURGEON"), 100, 200);
    EXPECT_LT(gnc.width(), surgeon.width());
    for (const QRectF& r : {gnc, surgeon}) {
        EXPECT_NEAR(r.bottom(), 197, 1e-9);
        EXPECT_NEAR(r.center().x(), 100, 1e-9);
        EXPECT_GT(r.height(), 10);
    }
    // Fifteen widgets in a column: the fifteenth plate reads FLIGHT again (its plate as wide as the first).
    std::vector<Item> column;
    for (int i = 0; i < 15; ++i) column.push_back(at(WidgetKind::cpu, 0, 200.0 * i));
    QImage img(QSize(170, 3000), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        drawOrnament(p, Skin::apollo, column);
    }
    const auto plateWidth = [&](int top) {
        int n = 0;
        for (int x = 0; x < 170; ++x) n += img.pixelColor(x, top - 10).alpha() > 128;
        return n;
    };
    EXPECT_NEAR(plateWidth(2800), plateRect(QStringLiteral("FLIGHT"), 0, 0).width(), 2);
    EXPECT_NEAR(plateWidth(2600), plateRect(QStringLiteral("PAO"), 0, 0).width(), 2);
    // Black plates with a light rim; nothing for no widgets or frames that are not numbers.
    const QImage one = drawn({at(WidgetKind::cpu, 50, 60)}, QSize(300, 250));
    const QRectF r = plateRect(QStringLiteral("FLIGHT"), 135, 60);
    EXPECT_TRUE(near(one.pixelColor(int(r.left() + 3), int(r.center().y())), QColor(0, 0, 0), 0.05));
    EXPECT_EQ(one.pixelColor(int(r.center().x()), int(r.bottom() + 2)).alpha(), 0);
    EXPECT_EQ(drawn({}, QSize(100, 100)), drawn({at(WidgetKind::cpu, NAN, 0)}, QSize(100, 100)));
}

// The apollo preset's desktop with a plate above each widget, as the decoration shows it.
TEST(ApolloOrnament, ThePresetDesktop) {
    test::SampleServices s;
    DesktopCanvas canvas = DesktopCanvas::preset(Skin::apollo);
    ASSERT_GE(canvas.widgets.size(), 5u);
    const QPointF origin = DesktopCanvas::visible().topLeft();
    std::vector<Item> items;
    for (const PlacedWidget& w : canvas.widgets) items.push_back({w.config.kind, w.frame.translated(origin)});
    QImage under(DesktopCanvas::size().toSize(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&under);
        painter.drawImage(QRectF(QPointF(), DesktopCanvas::size()), canvas.wallpaper);
        drawOrnament(painter, Skin::apollo, items);
    }
    canvas.wallpaper = under;
    test::keep(canvas.render(1, s.env), QStringLiteral("apollo-desktop.png"));
}

// At the main window's sizes: "APOLLO" in Futura Bold at exactly 0.85 s, tracked 0.1 s, white;
// 0.3 s after it a seven-segment "11" 0.8 s high in the accent.
TEST(ApolloWordmark, NameAndTheElevenReadout) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    for (double s : {30.0, 20.0, 13.44, 10.92}) {
        const Layout l = layout(wordmark(s), QSizeF(300, 80), test::exact());
        const QRectF name = frameOf(l, "apollo.wordmark.name"), readout = frameOf(l, "apollo.wordmark.readout");
        EXPECT_EQ(kb::test::textFont(l, "apollo.wordmark.name").requestedName, "Futura-Bold");
        EXPECT_NEAR(kb::test::textFont(l, "apollo.wordmark.name").size, 0.85 * s, 1e-9) << s;
        EXPECT_EQ(kb::test::textColour(l, "apollo.wordmark.name"), QColor(Qt::white));
        EXPECT_NEAR(readout.height(), 0.8 * s, 1e-9) << s;
        EXPECT_NEAR(readout.width(), SevenSegment::width(QStringLiteral("11"), 0.8 * s), 1e-9);
        EXPECT_NEAR(readout.left() - name.right(), 0.3 * s, 1e-9) << s;
    }
    // The readout follows the accent; the name does not.
    auto picture = [] { return renderImage(wordmark(30), QSizeF(200, 40), 2); };
    const QImage before = picture();
    QImage during;
    ThemeAccent::withPreview(QColor(255, 60, 0), Skin::apollo, [&] { during = picture(); });
    EXPECT_NE(before, during);
    const Layout l = layout(wordmark(30), QSizeF(200, 40), test::exact());
    const QRectF name = frameOf(l, "apollo.wordmark.name");
    EXPECT_EQ(before.copy(0, 0, int(name.right() * 2), 80), during.copy(0, 0, int(name.right() * 2), 80));
    test::keep(before, "apollo-wordmark.png");
    // On its theme card.
    ThemeCard card(Skin::apollo);
    card.resize(380, card.heightForWidth(380));
    test::keep(card.grab().toImage(), "apollo-card.png");
}

}  // namespace kb::ApolloSkin
