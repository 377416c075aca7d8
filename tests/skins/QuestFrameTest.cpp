// The quest skin's frame: the palette, its font and accent, the dialog window behind every face,
// the hard shadow the dispatch lays under everything, the breadcrumbs, banner and hand on the
// desktop, and the wordmark.
#include "main/core/ThemeAccent.h"
#include "main/core/base/Color.h"
#include "main/faces/SharedWidgets.h"
#include "main/skins/quest/QuestChrome.h"
#include "main/skins/quest/QuestOrnament.h"
#include "main/skins/quest/QuestPalette.h"
#include "main/skins/quest/QuestPieces.h"
#include "main/skins/quest/QuestSkins.h"
#include "main/themes/DesktopCanvas.h"
#include "main/window/ThemeCard.h"
#include "platform/view/Layout.h"
#include "tests/skins/FaceProbes.h"
#include "tests/skins/SampleServices.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::QuestSkin {

namespace {

using kb::test::entries;
using kb::test::frameOf;
using kb::test::placed;

using kb::test::near;

QImage blank(QSize size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

}  // namespace

// One font at a floor of 10.5 points; the accent read afresh, the default kept.
TEST(QuestPalette, PixelFontAndTheAccent) {
    const struct { double asked, size; } sizes[] = {{9, 10.5}, {10, 10.5}, {10.5, 10.5}, {12, 12}, {56, 56}};
    for (const auto& c : sizes) {
        EXPECT_EQ(pixel(c.asked).size, c.size) << c.asked;
        EXPECT_EQ(pixel(c.asked).requestedName, "Silom");
    }
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    EXPECT_EQ(gold(), goldDefault);
    const QColor pick(40, 200, 120);
    ThemeAccent::shared().set(pick, Skin::quest);
    EXPECT_EQ(gold(), pick);
    EXPECT_EQ(goldDefault, srgb(1.0, 0.85, 0.3));
    // Captions and titles follow it.
    const Layout l = placed(Gauge{"STAMINA", "77", "CPU 23% IN USE", 0.77, hp}.body(), test::small);
    EXPECT_FALSE(entries(l, "quest.gauge.title").empty());
    const QImage img = renderImage(text(QStringLiteral("MMMM")).font(pixel(40)).foreground(gold()).frame(120, 60), QSizeF(120, 60), 1);
    bool accent = false;
    for (int y = 0; y < 60 && !accent; ++y)
        for (int x = 0; x < 120 && !accent; ++x) accent = img.pixelColor(x, y).alpha() == 255 && img.pixelColor(x, y).rgb() == pick.rgb();
    EXPECT_TRUE(accent);
    ThemeAccent::shared().set(std::nullopt, Skin::quest);
    EXPECT_EQ(gold(), goldDefault);
}

// The window 5 in from the tile, the gradient from top to bottom, the white frame, the grey inner
// line 3 in, the dark rim just outside the white.
TEST(QuestDialogWindow, GradientDoubleFrameAndRim) {
    const Layout l = placed(DialogWindow{}.body(), test::small);
    EXPECT_EQ(frameOf(l, "quest.window"), QRectF(5, 5, 160, 160));
    EXPECT_EQ(frameOf(l, "quest.window.inner"), QRectF(8, 8, 154, 154));
    EXPECT_EQ(frameOf(l, "quest.window.rim"), QRectF(4, 4, 162, 162));
    EXPECT_EQ(DialogWindow::frame(QSizeF(350, 170)), QRectF(5, 5, 340, 160));
    const QImage img = renderImage(DialogWindow{}.body().frame(170, 170), QSizeF(170, 170), 2);
    test::keep(img, "quest-window.png");
    const struct { const char* where; QPoint at; QColor colour; double tolerance; } probes[] = {
        {"the white frame", {170, 2 * 6 + 1}, Qt::white, 0},
        {"the grey line", {170, 2 * 8 + 1}, grey(0.55), 0.01},
        {"near the top", {170, 2 * 12}, top, 0.05},
        {"near the bottom", {170, 2 * 158}, bottom, 0.05},
    };
    for (const auto& p : probes) {
        const QColor c = img.pixelColor(p.at);
        EXPECT_TRUE(near(c, p.colour, p.tolerance + 0.004)) << p.where << ": " << c.name().toStdString();
    }
    EXPECT_GT(img.pixelColor(170, 2 * 4 + 1).alpha(), 150) << "the rim";
    EXPECT_EQ(img.pixelColor(170, 2 * 4 - 2).alpha(), 0) << "the margin";
}

// Own faces for the twelve kinds; the photo and the shared faces too wear white and the hard shadow.
TEST(QuestDispatch, OwnFacesInkAndTheHardShadowUnderEveryFace) {
    test::SampleServices s;
    for (WidgetKind kind : allWidgetKinds)
        EXPECT_EQ(!face(kind, s.env).isEmpty(), !SharedWidgets::isShared(kind) && kind != WidgetKind::photo) << rawValue(kind).toStdString();
    // A white square at scale 2: white itself, and 3 device pixels down and right of its corner the
    // shadow, black at 0.8, for every kind.
    for (WidgetKind kind : {WidgetKind::cpu, WidgetKind::photo, WidgetKind::focus, WidgetKind::quote}) {
        const QImage img = renderImage(dress(kind, rectangle().frame(10, 10).frame(20, 20, Alignment::topLeading)), QSizeF(20, 20), 2);
        EXPECT_EQ(img.pixelColor(10, 10).rgb(), QColor(Qt::white).rgb()) << rawValue(kind).toStdString();
        const QColor under = img.pixelColor(20 + 2, 20 + 2);
        EXPECT_EQ(under.alpha(), qRound(0.8 * 255)) << rawValue(kind).toStdString();
        EXPECT_EQ(under.red(), 0);
        EXPECT_EQ(img.pixelColor(20 + 4, 20 + 4).alpha(), 0) << "no blur";
        EXPECT_EQ(img.pixelColor(2, 22).alpha(), 0);
    }
    const SkinDefinition d = definition();
    // The party and the music menu lay their own shadow, under all but the hand: a hop draws the
    // hand again alone, a little more than its own box, never the face.
    for (WidgetKind kind : {WidgetKind::processes, WidgetKind::nowPlaying}) {
        SCOPED_TRACE(rawValue(kind).toStdString());
        EXPECT_TRUE(shadowsItself(kind));
        const QSizeF size = kind == WidgetKind::processes ? test::small : test::medium;
        LayoutOptions o = test::at(s.clock.now(), 2);
        o.environment.motionActive = true;
        Layout l = layout(d.chrome(dress(kind, face(kind, s.env)).frame(size.width(), size.height()), Skin::quest, kind, false,
                                   std::nullopt),
                          size, o);
        const auto next = l.nextUpdate();
        ASSERT_TRUE(next);
        const auto area = l.restep(*next, 2);
        ASSERT_TRUE(area);
        EXPECT_LE(area->boundingRect().width(), 2 * 20);
        EXPECT_LE(area->boundingRect().height(), 2 * 20);
    }
    EXPECT_EQ(d.photoInset(Skin::quest), 12);
    EXPECT_EQ(d.swatches, SwatchSet::dark);
    EXPECT_EQ(d.ornamentClip, (ornament::Clip{4, 14}));
    EXPECT_EQ(d.originalAccent(Skin::quest), goldDefault);
    EXPECT_EQ(d.style(Skin::quest).title(9).size, 10.5);
}

// Crumbs every 15 points along the path, the chapter banner above the group, the hand left of the
// main widget; one widget keeps the banner and the hand but has no crumbs.
TEST(QuestOrnament, CrumbsBannerAndHand) {
    using ornament::Item;
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const struct { QDate day; const char* text; } chapters[] = {
        {QDate(2026, 1, 1), "\u2014 CHAPTER 1: THURSDAY \u2014"},
        {QDate(2026, 3, 14), "\u2014 CHAPTER 73: SATURDAY \u2014"},
        {QDate(2024, 12, 31), "\u2014 CHAPTER 366: TUESDAY \u2014"},
    };
    for (const auto& c : chapters) EXPECT_EQ(chapter(QDateTime(c.day, QTime(12, 0)), us), QString::fromUtf8(c.text));

    const std::vector<Item> pair{{WidgetKind::clock, QRectF(100, 150, 350, 170)}, {WidgetKind::cpu, QRectF(500, 150, 170, 170)}};
    const auto two = crumbs(pair);
    // Between the centres (275, 235) and (585, 235): a straight run of 310 points.
    ASSERT_EQ(two.size(), 20u);
    EXPECT_NEAR(two[0].center().x(), 290, 1e-6);
    EXPECT_NEAR(two[0].center().y(), 235, 1e-6);
    EXPECT_EQ(two[0].size(), QSizeF(6, 6));
    EXPECT_TRUE(crumbs({pair[0]}).empty());

    const QDateTime now(QDate(2026, 3, 14), QTime(9, 41));
    QImage img(QSize(800, 400), QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(40, 90, 60));
    {
        QPainter p(&img);
        ornament::clipOutside(p, pair, ornamentClip.inset, ornamentClip.corner);
        drawOrnament(p, pair, now);
    }
    test::keep(img, "quest-ornament.png");
    EXPECT_EQ(img.pixelColor(470, 235).rgb(), crumbCream.rgb()) << "a crumb between the widgets";
    EXPECT_LT(img.pixelColor(466, 235).green(), 40) << "its dark rim";
    EXPECT_EQ(img.pixelColor(462, 235), QColor(40, 90, 60)) << "between two crumbs";
    EXPECT_EQ(img.pixelColor(300, 235), QColor(40, 90, 60)) << "no crumb inside a widget";
    // The banner's gold over its black copy, centred above the group; the white hand left of the clock.
    int goldPixels = 0, whitePixels = 0;
    for (int y = 100; y < 150; ++y)
        for (int x = 250; x < 520; ++x) goldPixels += near(img.pixelColor(x, y), goldDefault, 0.01);
    for (int y = 220; y < 250; ++y)
        for (int x = 50; x < 100; ++x) whitePixels += img.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_GT(goldPixels, 100);
    EXPECT_GT(whitePixels, 40);
    // One widget: the banner and hand, no crumbs.
    QImage one = blank(QSize(800, 400));
    {
        QPainter p(&one);
        drawOrnament(p, {pair[0]}, now);
    }
    EXPECT_EQ(one.pixelColor(470, 235).alpha(), 0);
    EXPECT_GT(one.pixelColor(70, 235).alpha(), 0);
}

// The quest preset's desktop with its trail, banner and hand under the widgets.
TEST(QuestOrnament, ThePresetDesktop) {
    test::SampleServices s;
    DesktopCanvas canvas = DesktopCanvas::preset(Skin::quest);
    ASSERT_GE(canvas.widgets.size(), 5u);
    const QPointF origin = DesktopCanvas::visible().topLeft();
    std::vector<ornament::Item> items;
    for (const PlacedWidget& w : canvas.widgets) items.push_back({w.config.kind, w.frame.translated(origin)});
    EXPECT_FALSE(crumbs(items).empty());
    QImage under(DesktopCanvas::size().toSize(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&under);
        p.drawImage(QRectF(QPointF(), DesktopCanvas::size()), canvas.wallpaper);
        ornament::clipOutside(p, items, ornamentClip.inset, ornamentClip.corner);
        drawOrnament(p, items, s.clock.now());
    }
    canvas.wallpaper = under;
    test::keep(canvas.render(1, s.env), QStringLiteral("quest-desktop.png"));
}

// The heart 0.7 s × 0.6 s beside the name at 0.9 s; the name's 2-point shadow at every size; the
// accent on the name alone.
TEST(QuestWordmark, HeartNameShadowAndTheAccent) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    for (double s : {20.0, 13.44, 10.92}) {
        const Layout l = layout(wordmark(s), QSizeF(300, 80), test::exact());
        EXPECT_EQ(test::textOf(l, "quest.wordmark.name"), "QUEST") << s;
        EXPECT_EQ(frameOf(l, "quest.wordmark.heart").size(), QSizeF(0.7 * s, 0.6 * s)) << s;
        EXPECT_NEAR(frameOf(l, "quest.wordmark.name").left() - frameOf(l, "quest.wordmark.heart").right(), 0.2 * s, 1e-9) << s;
    }
    const QImage img = renderImage(wordmark(30).padding(10), QSizeF(200, 60), 1);
    test::keep(img, "quest-wordmark.png");
    bool gold = false, shadow = false;
    for (int y = 0; y < 60; ++y)
        for (int x = 40; x < 200; ++x) {
            gold = gold || (img.pixelColor(x, y).alpha() == 255 && near(img.pixelColor(x, y), goldDefault, 0.01));
            shadow = shadow || img.pixelColor(x, y) == QColor(Qt::black);
        }
    EXPECT_TRUE(gold);
    EXPECT_TRUE(shadow);
    QImage during;
    ThemeAccent::withPreview(QColor(0, 90, 220), Skin::quest, [&] { during = renderImage(wordmark(30).padding(10), QSizeF(200, 60), 1); });
    bool blue = false;
    for (int y = 0; y < 60; ++y)
        for (int x = 40; x < 200; ++x) blue = blue || (during.pixelColor(x, y).alpha() == 255 && during.pixelColor(x, y) == QColor(0, 90, 220));
    EXPECT_TRUE(blue);
    // The heart keeps its red.
    EXPECT_EQ(during.pixelColor(10 + 11, 10 + 9), img.pixelColor(10 + 11, 10 + 9));
}

}  // namespace kb::QuestSkin
