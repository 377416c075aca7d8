// The classic skin's frame: window titles, the window's pixels, the drawing pieces, the kind
// dispatch with its paddings, the desktop ornament and the wordmark.
#include "main/faces/SharedWidgets.h"
#include "main/skins/SkinChrome.h"
#include "main/skins/SkinFaces.h"
#include "main/skins/SkinRegistry.h"
#include "main/skins/classic/ClassicChrome.h"
#include "main/skins/classic/ClassicOrnament.h"
#include "main/skins/classic/ClassicPalette.h"
#include "main/skins/classic/ClassicPieces.h"
#include "main/skins/classic/ClassicSkins.h"
#include "main/themes/DesktopCanvas.h"
#include "main/wallpapers/Wallpaper.h"
#include "platform/view/Layout.h"
#include "tests/skins/SampleServices.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::ClassicSkin {

namespace {

using Services = test::SampleServices;
using kb::test::entries;
using kb::test::placed;

using kb::test::medium;
using kb::test::small;

bool isBlack(const QImage& img, int x, int y) { return img.pixelColor(x, y).rgb() == qRgb(0, 0, 0) && qAlpha(img.pixel(x, y)) == 255; }
bool isWhite(const QImage& img, int x, int y) { return img.pixelColor(x, y).rgb() == qRgb(255, 255, 255) && qAlpha(img.pixel(x, y)) == 255; }

}  // namespace

TEST(ClassicWindow, TitlesOfEveryKind) {
    struct Case { std::optional<WidgetKind> kind; const char* title; } cases[] = {
        {WidgetKind::clock, "Alarm Clock"},        {WidgetKind::calendar, "Calendar"},
        {WidgetKind::cpu, "CPU Monitor"},          {WidgetKind::memory, "About This Computer"},
        {WidgetKind::disk, "Hard Disk"},           {WidgetKind::battery, "Battery"},
        {WidgetKind::network, "Network"},          {WidgetKind::downloads, "Copy"},
        {WidgetKind::processes, "Applications"},   {WidgetKind::weather, "Weather"},
        {WidgetKind::events, "Note Pad"},          {WidgetKind::nowPlaying, "Music"},
        {WidgetKind::photo, "Scrapbook"},          {WidgetKind::focus, "Timer"},
        {WidgetKind::reminders, "To Do"},          {WidgetKind::countdown, "Countdown"},
        {WidgetKind::sky, "Almanac"},              {WidgetKind::activity, "Activity"},
        {WidgetKind::quote, "Quote of the Day"},   {WidgetKind::devices, "Chooser"},
        {std::nullopt, "Untitled"},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassicSkin::title(c.kind), QString::fromUtf8(c.title)) << c.title;
    // The tile chrome puts the window titled for its kind behind the face.
    const Layout l = placed(TileChrome::skinTile(color(Qt::transparent), Skin::classic, WidgetKind::downloads), small);
    EXPECT_EQ(test::textOf(l, "classic.window.title"), "Copy");
}

TEST(ClassicWindow, BodyShadowTitleBarAndRuleOnASmallTile) {
    // At scale 1: the window from 3 to 165 on both axes, its shadow to 167, the bar 3 to 25, the rule
    // 25 to 26.
    const QImage img = renderImage(ClassicSkin::Window{QStringLiteral("CPU Monitor")}.body(), small, 1);
    test::keep(img, "classic-window.png");
    EXPECT_EQ(ClassicSkin::Window::frame(small), QRectF(3, 3, 162, 162));
    for (int i = 4; i < 164; ++i) {
        EXPECT_TRUE(isBlack(img, i, 3)) << "top edge " << i;
        EXPECT_TRUE(isBlack(img, 3, i)) << "leading edge " << i;
        EXPECT_TRUE(isBlack(img, i, 164)) << "bottom edge " << i;
        EXPECT_TRUE(isBlack(img, 164, i)) << "trailing edge " << i;
    }
    // The shadow: two points along the bottom and trailing edges, offset by two.
    for (int i = 5; i < 167; ++i) {
        EXPECT_TRUE(isBlack(img, i, 165) && isBlack(img, i, 166)) << "shadow below " << i;
        EXPECT_TRUE(isBlack(img, 165, i) && isBlack(img, 166, i)) << "shadow right " << i;
    }
    EXPECT_EQ(qAlpha(img.pixel(167, 100)), 0);
    EXPECT_EQ(qAlpha(img.pixel(100, 167)), 0);
    EXPECT_EQ(qAlpha(img.pixel(4, 166)), 0) << "the shadow starts two points in";
    EXPECT_EQ(qAlpha(img.pixel(1, 1)), 0);
    // The rule under the bar, and white body below it.
    for (int x = 4; x < 164; ++x) EXPECT_TRUE(isBlack(img, x, 25)) << "rule " << x;
    for (int y = 26; y < 164; ++y)
        for (int x = 4; x < 164; ++x) ASSERT_TRUE(isWhite(img, x, y)) << x << "," << y;
    // Stripes at 3 + 4, 3 + 9 and 3 + 14 cross the bar between the close box and the title.
    for (int y : {7, 12, 17}) EXPECT_TRUE(isBlack(img, 30, y)) << y;
    EXPECT_TRUE(isWhite(img, 30, 8));
    // The close box's outline: an 11 × 13 box 8 + 2 from the window's edge, white inside.
    const Layout l = placed(ClassicSkin::Window{QStringLiteral("CPU Monitor")}.body(), small);
    const QRectF close = test::frameOf(l, "classic.window.close");
    EXPECT_EQ(close, QRectF(3 + 8, 3 + 4.5, 15, 13));
    EXPECT_TRUE(isBlack(img, 13, 10)) << "the box's left side";
    EXPECT_TRUE(isWhite(img, 11, 10)) << "the white patch left of the outline";
    EXPECT_TRUE(isWhite(img, 18, 12)) << "inside the box";
    // The title sits in the middle of the bar on white.
    const QRectF title = test::frameOf(l, "classic.window.title");
    EXPECT_NEAR(title.center().x(), 3 + 162 / 2.0, 0.5);
    EXPECT_NEAR(title.center().y(), 3 + 11, 0.5);
}

TEST(ClassicPieces, CheckerboardBarClampPaneAndPlot) {
    // A checkerboard 3 × 2: black at (0, 0), (2, 0) and (1, 1), clear between; at scale 2 each point
    // is a crisp 2 × 2 block.
    for (double scale : {1.0, 2.0}) {
        const QImage board = renderImage(ClassicSkin::Dither{}.body(), QSizeF(3, 2), scale);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                const bool black = (x + y) % 2 == 0;
                const QPoint px(int(x * scale), int(y * scale));
                EXPECT_EQ(qAlpha(board.pixel(px)), black ? 255 : 0) << x << "," << y << " ×" << scale;
                EXPECT_EQ(qAlpha(board.pixel(px + QPoint(int(scale) - 1, int(scale) - 1))), black ? 255 : 0) << x << "," << y;
            }
    }
    // Placed anywhere, the pattern starts at its own corner.
    const QImage shifted = renderImage(ClassicSkin::Dither{}.body().frame(4, 4).padding(EdgeInsets{.top = 3, .leading = 5}),
                                       QSizeF(9, 7), 1);
    EXPECT_EQ(qAlpha(shifted.pixel(5, 3)), 255);
    EXPECT_EQ(qAlpha(shifted.pixel(6, 3)), 0);
    EXPECT_EQ(qAlpha(shifted.pixel(6, 4)), 255);

    struct Bar { double value, fill; } bars[] = {{0.5, 50}, {1.7, 100}, {-0.3, 0}, {0, 0}, {1, 100}, {std::nan(""), 0}};
    for (const auto& b : bars) EXPECT_EQ(ClassicSkin::Bar::fillWidth(100, b.value), b.fill) << b.value;
    // Half a bar: black from the left, white to the right, framed in black; dithered: the
    // checkerboard.
    auto picture = [](double value, bool dithered) {
        return renderImage(ClassicSkin::Bar{value, dithered}.body().frame(100, 12), QSizeF(100, 12), 1);
    };
    const QImage half = picture(0.5, false), dithered = picture(0.5, true), over = picture(1.7, false), under = picture(-0.3, false);
    EXPECT_TRUE(isBlack(half, 25, 6) && isWhite(half, 75, 6) && isBlack(half, 99, 6) && isBlack(half, 75, 0));
    EXPECT_TRUE(isBlack(dithered, 20, 6) && isWhite(dithered, 21, 6) && isWhite(dithered, 20, 5) && isWhite(dithered, 75, 6));
    EXPECT_TRUE(isBlack(over, 50, 6) && isBlack(over, 98, 6));
    EXPECT_TRUE(isWhite(under, 2, 6) && isWhite(under, 50, 6));
    EXPECT_EQ(placed(ClassicSkin::Bar{0.5}.body(), QSizeF(100, 40)).frame(QStringLiteral("classic.bar.fill"))->width(), 50);

    // The pane's box on both tile sizes, a small content in its top-leading corner.
    for (QSizeF tile : {small, medium}) {
        const Layout l = placed(ClassicSkin::pane(color(Qt::red).frame(10, 10).id("content")), tile);
        EXPECT_EQ(test::frameOf(l, "content"), QRectF(14, 34, 10, 10));
        const Layout wide = placed(ClassicSkin::pane(color(Qt::red).id("content")), tile);
        EXPECT_EQ(test::frameOf(wide, "content"), QRectF(14, 34, tile.width() - 28, 122));
    }

    // The grid: every 8 across and 4 down, both edges included; the plot keeps the last 32 values.
    EXPECT_EQ(ClassicSkin::Plot::grid(QSizeF(16, 4)),
              (std::vector<QPointF>{{0, 0}, {8, 0}, {16, 0}, {0, 4}, {8, 4}, {16, 4}}));
    EXPECT_EQ(ClassicSkin::Plot::grid(QSizeF(142, 88)).size(), 18u * 23u);
    std::vector<double> sixty(60);
    for (int i = 0; i < 60; ++i) sixty[size_t(i)] = i / 60.0;
    const QImage plot = renderImage(ClassicSkin::Plot{sixty, 1.0}.body(), QSizeF(142, 80), 1);
    EXPECT_TRUE(isBlack(plot, 70, 0) && isBlack(plot, 0, 40)) << "the frame";
    EXPECT_NEAR(qGray(plot.pixel(8, 4)), 0, 1) << "a grid dot, half black";
    EXPECT_NEAR(qAlpha(plot.pixel(8, 4)), 128, 1);
    EXPECT_EQ(qAlpha(plot.pixel(9, 5)), 0) << "between the dots";
    // A flat quarter: a line a quarter of the way up inside the chart's 1.5-point margin.
    const QImage quarter = renderImage(ClassicSkin::Plot{std::vector<double>(8, 0.25), 1.0}.body(), QSizeF(100, 80), 1);
    const double y = 80 - 1.5 - 0.25 * (80 - 3);
    EXPECT_GT(qAlpha(quarter.pixel(50, int(y))), 128);
    EXPECT_EQ(qAlpha(quarter.pixel(50, int(y) - 4)), 0);
}

TEST(ClassicDispatch, OwnFacesSharedKindsPhotoAndPaddings) {
    Services s;
    const SkinDefinition& d = definition(Skin::classic);
    EXPECT_EQ(d.photoInset(Skin::classic), 12);
    EXPECT_FALSE(d.acceptsAccent);
    EXPECT_EQ(d.ornamentClip, (ornament::Clip{4, 14}));
    EXPECT_EQ(d.style(Skin::classic).title(12).requestedName, "Silom");
    EXPECT_EQ(d.style(Skin::classic).body(8).requestedName, "Geneva");
    EXPECT_EQ(d.style(Skin::classic).body(8).size, 10.5);
    EXPECT_EQ(ClassicSkin::system(64).size, 64);
    EXPECT_EQ(ClassicSkin::geneva(8).size, 10.5);
    EXPECT_EQ(ClassicSkin::monaco(10.5).requestedName, "Monaco");
    for (WidgetKind kind : allWidgetKinds) {
        const bool own = !ClassicSkin::face(kind, s.env).isEmpty();
        EXPECT_EQ(own, !SharedWidgets::isShared(kind) && kind != WidgetKind::photo) << rawValue(kind).toStdString();
        EXPECT_FALSE(SkinFaces::face(Skin::classic, kind, s.env).isEmpty()) << rawValue(kind).toStdString();
    }
    // The photo and shared faces start below the title bar: 18 and 16 points down.
    const View marker = color(Qt::red).id("face");
    EXPECT_EQ(test::frameOf(placed(ClassicSkin::dress(WidgetKind::photo, marker), small), "face"), QRectF(0, 18, 170, 152));
    EXPECT_EQ(test::frameOf(placed(ClassicSkin::dress(WidgetKind::quote, marker), medium), "face"), QRectF(0, 16, 350, 154));
    EXPECT_EQ(test::frameOf(placed(ClassicSkin::dress(WidgetKind::cpu, marker), small), "face"), QRectF(0, 0, 170, 170));
}

TEST(ClassicOrnament, MenuBarTitlesClockAndIconsAroundTheWidgets) {
    using ornament::Item;
    const std::vector<Item> items{{WidgetKind::clock, QRectF(100, 200, 350, 170)}, {WidgetKind::cpu, QRectF(480, 220, 170, 170)}};
    const ClassicSkin::Desk::Layout l = ClassicSkin::Desk::layout(items);  // bounds (100, 200)–(650, 390)
    EXPECT_EQ(l.menuBar, QRectF(88, 156, 574, 22));
    EXPECT_EQ(l.rule, QRectF(88, 178, 574, 1));
    EXPECT_EQ(l.mark, QPointF(106, 167));
    EXPECT_EQ(l.menus, (std::array<QPointF, 4>{QPointF(128, 167), QPointF(182, 167), QPointF(236, 167), QPointF(290, 167)}));
    EXPECT_EQ(l.time, QPointF(650, 167));
    EXPECT_EQ(l.disk, QPointF(696, 216));
    EXPECT_EQ(l.trash, QPointF(696, 350));
    // One narrow widget: the bar still spans it plus 12 each side; the icons overlap on short bounds.
    const auto one = ClassicSkin::Desk::layout({{WidgetKind::cpu, QRectF(0, 100, 20, 30)}});
    EXPECT_EQ(one.menuBar, QRectF(-12, 56, 44, 22));
    EXPECT_EQ(one.disk, QPointF(66, 116));
    EXPECT_EQ(one.trash, QPointF(66, 90));
    EXPECT_EQ(ClassicSkin::Desk::menus(), (QStringList{"File", "Edit", "View", "Special"}));

    // The bar's head is our own mark: four black squares with a cross of paper between them.
    QImage head(QSize(80, 44), QImage::Format_ARGB32_Premultiplied);
    head.fill(Qt::white);
    {
        QPainter p(&head);
        p.scale(2, 2);
        ClassicSkin::Desk::menuTitles(p, 0, 11);
    }
    EXPECT_TRUE(isWhite(head, 36, 22)) << "between the squares";
    for (const QPoint square : {QPoint(30, 16), QPoint(42, 16), QPoint(30, 28), QPoint(42, 28)})
        EXPECT_TRUE(isBlack(head, square.x(), square.y())) << square.x() << "," << square.y();

    // Drawn through the decoration: white bar, black rule, black icons, nothing inside the widgets.
    QImage img(QSize(800, 460), QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(90, 120, 160));
    {
        QPainter p(&img);
        ornament::clipOutside(p, items, 4, 14);
        ClassicSkin::Desk::draw(p, items, QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)));
    }
    test::keep(img, "classic-ornament.png");
    EXPECT_TRUE(isWhite(img, 400, 160)) << "the menu bar";
    EXPECT_TRUE(isBlack(img, 400, 178)) << "its rule";
    EXPECT_EQ(img.pixelColor(300, 300), QColor(90, 120, 160)) << "inside the clock";
    int black = 0;
    for (int y = 200; y < 240; ++y)
        for (int x = 680; x < 712; ++x) black += isBlack(img, x, y);
    EXPECT_GT(black, 40) << "the disk icon";
    EXPECT_TRUE(isWhite(img, 696, 350 + 22)) << "the top of the trash's label box";
}

TEST(ClassicOrnament, FiveWidgetsOnThePresetDesktop) {
    Services s;
    DesktopCanvas canvas = DesktopCanvas::preset(Skin::classic);
    ASSERT_GE(canvas.widgets.size(), 5u);
    const QPointF origin = DesktopCanvas::visible().topLeft();
    std::vector<ornament::Item> items;
    for (const PlacedWidget& w : canvas.widgets) items.push_back({w.config.kind, w.frame.translated(origin)});
    const ClassicSkin::Desk::Layout l = ClassicSkin::Desk::layout(items);
    EXPECT_GE(l.menuBar.top(), 0);
    EXPECT_LE(l.disk.x() + 40, DesktopCanvas::size().width());
    QImage under(DesktopCanvas::size().toSize(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&under);
        p.drawImage(QRectF(QPointF(), DesktopCanvas::size()), canvas.wallpaper);
        ornament::clipOutside(p, items, 4, 14);
        ClassicSkin::Desk::draw(p, items, s.clock.now());
    }
    canvas.wallpaper = under;
    test::keep(canvas.render(1, s.env), QStringLiteral("classic-desktop.png"));
}

TEST(ClassicWordmark, MarkAndNameInAShadowedWindowAtTheThreeSizes) {
    test::ScopedDefaults defaults;
    ASSERT_NE(definition(Skin::classic).wordmark, nullptr);
    for (double s : {20.0, 13.44, 10.92}) {
        const Layout l = layout(definition(Skin::classic).wordmark(s), QSizeF(300, 80), test::exact());
        EXPECT_EQ(test::textOf(l, "classic.wordmark.name"), "Classic") << s;
        EXPECT_EQ(test::textOf(l, "classic.wordmark.mark"), "square.grid.2x2.fill") << s;  // the tray icon's
        const QRectF mark = test::frameOf(l, "classic.wordmark.mark");
        EXPECT_NEAR(mark.width(), 0.6 * s, 1e-9) << s;
        const QRectF box = test::frameOf(l, "classic.wordmark");
        EXPECT_NEAR(mark.left() - box.left(), 0.3 * s, 1e-9) << s;
    }
    // The border is 1.5 points and the shadow 3 points at every size.
    const QImage img = renderImage(definition(Skin::classic).wordmark(30), QSizeF(220, 70), 1);
    test::keep(img, "classic-wordmark.png");
    const Layout l = layout(definition(Skin::classic).wordmark(30), QSizeF(220, 70), test::exact());
    const QRectF box = test::frameOf(l, "classic.wordmark");
    const int midY = int(box.center().y());
    EXPECT_TRUE(isBlack(img, int(box.right()) + 1, midY)) << "the shadow";
    EXPECT_EQ(qAlpha(img.pixel(int(box.right()) + 4, midY)), 0);
    EXPECT_TRUE(isWhite(img, int(box.left()) + 3, midY));
}

}  // namespace kb::ClassicSkin
