// The kyoto skin's frame: the palette and its accent, the hanging scroll behind every face, the
// kind dispatch, the seal and glyph column on the desktop, and the wordmark.
#include "main/core/ThemeAccent.h"
#include "main/core/base/Color.h"
#include "main/faces/SharedWidgets.h"
#include "main/skins/SkinChrome.h"
#include "main/skins/SkinFaces.h"
#include "main/skins/SkinRegistry.h"
#include "main/skins/kyoto/KyotoChrome.h"
#include "main/skins/kyoto/KyotoOrnament.h"
#include "main/skins/kyoto/KyotoPalette.h"
#include "main/skins/kyoto/KyotoSkins.h"
#include "main/themes/DesktopCanvas.h"
#include "main/wallpapers/Wallpaper.h"
#include "main/window/ThemeCard.h"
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

namespace kb::KyotoSkin {

namespace {

using kb::test::entries;
using kb::test::frameOf;
using kb::test::placed;

using kb::test::near;

}  // namespace

TEST(KyotoPalette, TheAccentIsReadAfreshAndOnlyForKyoto) {
    EXPECT_EQ(vermilion().rgb(), srgb(0.82, 0.22, 0.14).rgb());
    EXPECT_EQ(soft.rgba(), withOpacity(ink, 0.6).rgba());
    EXPECT_EQ(faint.rgba(), withOpacity(ink, 0.14).rgba());
    const QColor pick(20, 160, 90);
    ThemeAccent::withPreview(pick, Skin::kyoto, [&] {
        EXPECT_EQ(vermilion().rgb(), pick.rgb());
        EXPECT_EQ(style(Skin::kyoto).accent.rgb(), pick.rgb());
    });
    ThemeAccent::withPreview(pick, Skin::paper, [&] { EXPECT_EQ(vermilion().rgb(), vermilionDefault.rgb()); });
    EXPECT_EQ(originalAccent(Skin::kyoto).rgb(), vermilionDefault.rgb());
    EXPECT_TRUE(supportsAccent(Skin::kyoto));
}

TEST(KyotoScroll, MountingSheetAndRodsInEveryTile) {
    for (const QSizeF size : {QSizeF(170, 170), QSizeF(350, 170)}) {
        const Layout l = placed(Scroll{}.body(), size);
        const double w = size.width(), h = size.height();
        EXPECT_EQ(frameOf(l, "kyoto.mounting"), QRectF(9, 3, w - 18, h - 6));
        EXPECT_EQ(frameOf(l, "kyoto.sheet"), QRectF(16, 10, w - 32, h - 20));
        // The rods overhang the mounting by 6 points: 3 points from the tile's sides.
        EXPECT_EQ(frameOf(l, "kyoto.scroll"), QRectF(3, 3, w - 6, h - 6));
        const auto rods = entries(l, "kyoto.rod");
        ASSERT_EQ(rods.size(), 2u);
        EXPECT_EQ(rods[0].rect, QRectF(3, 3, w - 6, 6));
        EXPECT_EQ(rods[1].rect, QRectF(3, h - 9, w - 6, 6));
    }
    // Drawn: paper in the middle, indigo cloth beside it, the gold hairline 3 points in, lacquer on
    // the rods, and a shadow falling below the bottom rod.
    const QImage img = renderImage(Scroll{}.body(), QSizeF(170, 170), 2);
    EXPECT_TRUE(near(img.pixelColor(170, 170), washi, 0.03));
    EXPECT_TRUE(near(img.pixelColor(2 * 9 + 2, 170), indigo));
    EXPECT_FALSE(near(img.pixelColor(2 * 12 + 1, 170), indigo, 0.1));  // the hairline
    EXPECT_TRUE(near(img.pixelColor(170, 2 * 3 + 1), srgb(0.38, 0.22, 0.12), 0.08));
    EXPECT_GT(img.pixelColor(170, 2 * 168).alpha(), 0);
    EXPECT_EQ(img.pixelColor(1, 170).alpha(), 0);
}

TEST(KyotoDispatch, OwnFacesSharedKindsThePhotoAndInkByDefault) {
    test::SampledMonitor s;
    FaceEnvironment env;
    s.sample();
    env.monitor = &s.monitor;
    const SkinDefinition& d = definition(Skin::kyoto);
    EXPECT_EQ(d.photoInset(Skin::kyoto), 12);
    const struct { WidgetKind kind; const char* mark; } cases[] = {
        {WidgetKind::clock, "kyoto.clock.ring"},     {WidgetKind::calendar, "kyoto.calendar.grid"},
        {WidgetKind::cpu, "kyoto.reading.ring"},     {WidgetKind::memory, "kyoto.reading.ring"},
        {WidgetKind::disk, "kyoto.reading.ring"},    {WidgetKind::battery, "kyoto.bamboo.stalk"},
        {WidgetKind::network, "kyoto.network.down"}, {WidgetKind::downloads, "kyoto.downloads.value"},
        {WidgetKind::processes, "kyoto.processes"},
    };
    for (const auto& c : cases) {
        const Layout l = placed(SkinFaces::face(Skin::kyoto, c.kind, env), kb::size(sizeClass(Skin::kyoto, c.kind)));
        EXPECT_FALSE(entries(l, c.mark).empty()) << rawValue(c.kind).toStdString();
    }
    for (WidgetKind kind : allWidgetKinds) {
        const bool own = !KyotoSkin::face(kind, env).isEmpty();
        EXPECT_EQ(own, !SharedWidgets::isShared(kind) && kind != WidgetKind::photo) << rawValue(kind).toStdString();
        EXPECT_FALSE(SkinFaces::face(Skin::kyoto, kind, env).isEmpty()) << rawValue(kind).toStdString();
    }
    // A view that names no colour is drawn in ink, in the skin's own faces and the shared ones.
    const QImage img = renderImage(dress(rectangle()).frame(10, 10), QSizeF(10, 10), 1);
    EXPECT_EQ(img.pixelColor(5, 5).rgb(), ink.rgb());
    // Every tile wears the same scroll, whatever its kind.
    for (WidgetKind kind : {WidgetKind::clock, WidgetKind::photo, WidgetKind::quote}) {
        const QSizeF size = kb::size(sizeClass(Skin::kyoto, kind));
        const Layout l = placed(TileChrome::skinTile(color(Qt::transparent).frame(size.width(), size.height()), Skin::kyoto, kind),
                                size);
        EXPECT_EQ(frameOf(l, "kyoto.sheet"), QRectF(16, 10, size.width() - 32, size.height() - 20)) << rawValue(kind).toStdString();
    }
}

TEST(KyotoOrnament, SealAndColumnRightOfTheWidgets) {
    using ornament::Item;
    const std::vector<Item> items{{WidgetKind::clock, QRectF(100, 100, 350, 170)}, {WidgetKind::cpu, QRectF(430, 230, 170, 170)}};
    const Desk d = desk(items);  // bounds (100, 100) to (600, 400)
    EXPECT_EQ(d.seal, QRectF(614, 356, 40, 40));
    EXPECT_EQ(d.seal.center(), QPointF(634, 376));
    EXPECT_EQ(d.columnX, 634);
    EXPECT_EQ(d.columnTop, 114);
    QString column;
    for (const ornament::Text& t : columnGlyphs()) {
        column += t.string;
        EXPECT_EQ(t.font.size, 20);
        EXPECT_EQ(t.font.requestedName, "HiraMinProN-W6");
        EXPECT_EQ(t.color, ink);
    }
    EXPECT_EQ(column, "今日の机");
    EXPECT_EQ(sealGlyph().string, "机");
    EXPECT_EQ(sealGlyph().font.size, 24);
    EXPECT_EQ(sealGlyph().color, washi);

    // Drawn through the decoration's one painter: the glyphs centred 26 points apart, the seal in
    // the accent of the moment, the glyphs keeping theirs.
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    auto drawn = [&] {
        QImage img(QSize(720, 460), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        definition(Skin::kyoto).ornament(p, Skin::kyoto, items);
        return img;
    };
    const QImage before = drawn();
    EXPECT_EQ(before.pixelColor(616, 376).rgb(), vermilionDefault.rgb());  // the seal's left edge
    for (double y : {114.0, 140.0, 166.0, 192.0}) {
        bool inked = false;
        for (int dy = -8; dy <= 8 && !inked; ++dy)
            for (int dx = -8; dx <= 8 && !inked; ++dx) inked = before.pixelColor(634 + dx, int(y) + dy).alpha() > 200;
        EXPECT_TRUE(inked) << y;
    }
    EXPECT_EQ(before.pixelColor(634, 220).alpha(), 0);  // below the column
    EXPECT_EQ(before.pixelColor(300, 200).alpha(), 0);  // nothing over the widgets
    const QColor pick(40, 120, 200);
    ThemeAccent::shared().set(pick, Skin::kyoto);
    const QImage after = drawn();
    EXPECT_EQ(after.pixelColor(616, 376).rgb(), pick.rgb());
    EXPECT_EQ(after.copy(600, 90, 70, 120), before.copy(600, 90, 70, 120));  // the column unchanged
    ThemeAccent::shared().set(std::nullopt, Skin::kyoto);
    test::keep(before, "kyoto-ornament.png");
}

// The kyoto preset's desktop with its ornament, as the decoration shows it beside the widgets.
TEST(KyotoOrnament, ThePresetDesktopHasRoomForTheSealAndColumn) {
    test::SampleServices s;
    DesktopCanvas canvas = DesktopCanvas::preset(Skin::kyoto);
    ASSERT_GE(canvas.widgets.size(), 5u);
    const QPointF origin = DesktopCanvas::visible().topLeft();
    std::vector<ornament::Item> items;
    for (const PlacedWidget& w : canvas.widgets) items.push_back({w.config.kind, w.frame.translated(origin)});
    const Desk d = desk(items);
    const QRectF screen(QPointF(), DesktopCanvas::size());
    EXPECT_TRUE(screen.contains(d.seal));
    EXPECT_LE(d.columnX + 12, screen.right());
    QImage under(DesktopCanvas::size().toSize(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&under);
        p.drawImage(QRectF(QPointF(), DesktopCanvas::size()), canvas.wallpaper);
        drawOrnament(p, Skin::kyoto, items);
    }
    canvas.wallpaper = under;
    test::keep(canvas.render(1, s.env), QStringLiteral("kyoto-desktop.png"));
}

// The wordmark at the card and chip sizes: 京都 and the seal's name at exact sizes, the seal's
// corner 2 points whatever the size, only its ground in the accent.
TEST(KyotoWordmark, ExactSizesAFixedCornerAndTheAccentOnTheSealGround) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    ASSERT_EQ(definition(Skin::kyoto).wordmark, &wordmark);
    for (double s : {30.0, 20.0, 13.44, 10.92}) {
        const Layout l = layout(wordmark(s), QSizeF(300, 80), test::exact());
        std::vector<double> sizes;
        std::function<void(const LayoutBox&)> walk = [&](const LayoutBox& b) {
            if (QLatin1String(b.node->kind()) == QLatin1String("Text")) sizes.push_back(b.env->font.size);
            for (const LayoutBox& c : b.children) walk(c);
        };
        walk(l.root());
        ASSERT_EQ(sizes.size(), 2u);
        EXPECT_NEAR(sizes[0], 0.95 * s, 1e-9) << s;
        EXPECT_NEAR(sizes[1], 0.5 * s, 1e-9) << s;  // 5.46 on a settings chip, below the floor
        EXPECT_EQ(kb::test::textOf(l, "kyoto.wordmark.name"), "京都");
        EXPECT_EQ(kb::test::textOf(l, "kyoto.wordmark.seal.text"), "Kyoto");
        const QRectF seal = frameOf(l, "kyoto.wordmark.seal"), word = frameOf(l, "kyoto.wordmark.seal.text");
        EXPECT_NEAR(seal.width(), word.width() + 0.3 * s, 1e-9);
        EXPECT_NEAR(seal.height(), word.height() + 0.12 * s, 1e-9);
        EXPECT_NEAR(seal.left() - frameOf(l, "kyoto.wordmark.name").right(), 0.25 * s, 1e-9);
    }
    auto picture = [] { return renderImage(wordmark(30), QSizeF(160, 50), 2); };
    const Layout l = layout(wordmark(30), QSizeF(160, 50));
    const QRectF seal = frameOf(l, "kyoto.wordmark.seal");
    const QPoint ground((seal.left() + 2) * 2, seal.center().y() * 2);  // inside the seal, left of its text
    const QImage before = picture();
    EXPECT_EQ(before.pixelColor(ground).rgb(), vermilionDefault.rgb());
    // The corner is 2 points: 1.5 points in from a corner along the diagonal is still clear.
    EXPECT_LT(before.pixelColor(int(seal.left() * 2) + 1, int(seal.top() * 2) + 1).alpha(), 128);
    QImage during;
    ThemeAccent::withPreview(QColor(0, 160, 80), Skin::kyoto, [&] { during = picture(); });
    EXPECT_EQ(during.pixelColor(ground).rgb(), QColor(0, 160, 80).rgb());
    const QRect name = frameOf(l, "kyoto.wordmark.name").toAlignedRect();
    EXPECT_EQ(during.copy(QRect(name.topLeft() * 2, name.size() * 2)), before.copy(QRect(name.topLeft() * 2, name.size() * 2)));
    // On its theme card, over the card's dark ground.
    ThemeCard card(Skin::kyoto);
    card.resize(380, card.heightForWidth(380));
    test::keep(card.grab().toImage(), "kyoto-card.png");
}

}  // namespace kb::KyotoSkin
