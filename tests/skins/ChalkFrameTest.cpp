// The chalk skin's frame: the kind dispatch and the dust glow, the chalk frame around the boxed
// kinds, the arrows, heading and doodles around the widgets on the desktop, and the wordmark at
// the main window's sizes.
#include "main/core/ThemeAccent.h"
#include "main/faces/SharedWidgets.h"
#include "main/skins/SkinChrome.h"
#include "main/skins/SkinFaces.h"
#include "main/skins/chalk/ChalkChrome.h"
#include "main/skins/chalk/ChalkOrnament.h"
#include "main/skins/chalk/ChalkPieces.h"
#include "main/skins/chalk/ChalkSkins.h"
#include "main/themes/DesktopCanvas.h"
#include "main/window/ThemeCard.h"
#include "platform/view/Layout.h"
#include "tests/skins/FaceProbes.h"
#include "tests/skins/SampleServices.h"
#include "tests/support/FaceStates.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::ChalkSkin {

namespace {

using kb::test::frameOf;
using kb::test::UsEnglish;
using ornament::Item;

Item at(WidgetKind kind, double x, double y, double w = 170, double h = 170) { return {kind, QRectF(x, y, w, h)}; }

QImage drawn(const std::vector<Item>& items, QSize size, const QDate& today = QDate(2026, 3, 14)) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    draw(p, items, today);
    return img;
}

}  // namespace

// The skin's own faces for its twelve kinds, the shared ones for the rest; every face in ink unless
// it names a colour, with a faint white glow around what it draws.
TEST(ChalkDispatch, OwnFacesSharedKindsInkAndTheGlow) {
    test::SampledMonitor s;
    s.sample();
    FaceEnvironment env;
    env.monitor = &s.monitor;
    const SkinDefinition& d = kb::definition(Skin::chalk);
    EXPECT_EQ(d.photoInset(Skin::chalk), 12);
    EXPECT_EQ(d.wordmark, &wordmark);
    EXPECT_EQ(d.originalAccent(Skin::chalk), yellowDefault);
    for (WidgetKind kind : allWidgetKinds) {
        const bool own = !ChalkSkin::face(kind, env).isEmpty();
        EXPECT_EQ(own, !SharedWidgets::isShared(kind) && kind != WidgetKind::photo) << rawValue(kind).toStdString();
        EXPECT_FALSE(SkinFaces::face(Skin::chalk, kind, env).isEmpty()) << rawValue(kind).toStdString();
    }
    const QImage img = renderImage(dress(rectangle().frame(10, 10)).frame(20, 20), QSizeF(20, 20), 2);
    const QColor inside = img.pixelColor(20, 20);
    EXPECT_NEAR(inside.alphaF(), 1 - (1 - 0.94) * (1 - 0.25 * 0.94), 0.02);  // the ink over its own glow
    EXPECT_GT(img.pixelColor(9, 20).alpha(), 0);   // the glow just outside the square
    EXPECT_EQ(img.pixelColor(1, 1).alpha(), 0);    // and no further
}

TEST(ChalkOrnament, ArrowsSkipCloseNeighboursAndCycleTheirColours) {
    // Side by side on one line: 8 points out of the first, 10 before the second; no arrow while
    // the facing edges are 42 points apart or closer.
    const struct { double gap; size_t arrows; } gaps[] = {{42, 0}, {43, 1}, {0, 0}, {-6, 0}, {100, 1}};
    for (const auto& g : gaps)
        EXPECT_EQ(arrows({at(WidgetKind::cpu, 0, 0), at(WidgetKind::memory, 170 + g.gap, 0)}).size(), g.arrows) << g.gap;
    const std::vector<Arrow> one = arrows({at(WidgetKind::cpu, 0, 0), at(WidgetKind::memory, 270, 0)});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].start, QPointF(178, 85));
    EXPECT_EQ(one[0].end, QPointF(260, 85));
    // Bowed sideways by 0.18 of the chord: down on screen for a left-to-right arrow.
    EXPECT_EQ(one[0].control, QPointF(219, 85 + 0.18 * 82));

    // Five widgets in a row: four arrows in ink, accent, pink, blue; the barbs of arrow i seeded
    // 2i and 2i + 2, 11 points long either side of the way back.
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    std::vector<Item> row;
    for (int i = 0; i < 6; ++i) row.push_back(at(WidgetKind::cpu, i * 270, 0));
    const std::vector<Arrow> all = arrows(row);
    ASSERT_EQ(all.size(), 5u);
    const QColor colours[] = {ink, yellowDefault, pink, blue, ink};
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].index, int(i));
        EXPECT_EQ(all[i].color(), withOpacity(colours[i], 0.8)) << i;
        const Arrow& a = all[i];
        const double theta = std::atan2(a.end.y() - a.control.y(), a.end.x() - a.control.x());
        const auto barbs = a.barbs();
        EXPECT_EQ(barbs[0], wobble(a.end, a.end - 11 * QPointF(std::cos(theta - 0.5), std::sin(theta - 0.5)), 2 * i, 0.5)) << i;
        EXPECT_EQ(barbs[1], wobble(a.end, a.end - 11 * QPointF(std::cos(theta + 0.5), std::sin(theta + 0.5)), 2 * i + 2, 0.5))
            << i;
    }
    EXPECT_TRUE(arrows({row[0]}).empty());
}

TEST(ChalkOrnament, HeadingAndDoodlesAroundTheLeadWidget) {
    UsEnglish english;
    EXPECT_EQ(heading(QDate(2026, 3, 14)).string, "Today: Saturday, March 14");
    EXPECT_EQ(heading(QDate(2026, 3, 14)).font.requestedName, "Chalkduster");
    EXPECT_EQ(heading(QDate(2026, 3, 14)).font.size, 16);
    const std::vector<Item> items{at(WidgetKind::cpu, 100, 300), at(WidgetKind::clock, 400, 120, 350, 170)};
    EXPECT_EQ(headingCorner(items), QPointF(104, 114));
    // Around the clock (the lead): a star off its top-left, a face off its right, a star at its
    // bottom-right corner.
    const std::array<QPointF, 3> want{QPointF(376, 110), QPointF(768, 144), QPointF(758, 282)};
    EXPECT_EQ(doodleCentres(ornament::hero(items)), want);
    const struct { int index; const char* text; double size; QColor colour; } doodles[] = {
        {0, "\u2736", 18, yellowDefault}, {1, "\u263A\uFE0E", 22, pink}, {2, "\u2736", 18, pink},
    };
    for (const auto& d : doodles) {
        EXPECT_EQ(doodle(d.index).string, QString::fromUtf8(d.text)) << d.index;
        EXPECT_EQ(doodle(d.index).font.size, d.size) << d.index;
        EXPECT_EQ(doodle(d.index).color, d.colour) << d.index;
    }
}

// Through the definition's routine: the arrows between widgets, the heading over them and the
// doodles, the yellow ones following the accent; under the decoration's clip nothing lands on a
// widget.
TEST(ChalkOrnament, OnThePictureWithTheAccentAndTheClip) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    UsEnglish english;
    const std::vector<Item> items{at(WidgetKind::clock, 60, 80, 350, 170), at(WidgetKind::cpu, 470, 80),
                                  at(WidgetKind::memory, 470, 320), at(WidgetKind::disk, 240, 320),
                                  at(WidgetKind::network, 60, 560, 350, 170)};
    const QImage before = drawn(items, QSize(760, 800));
    EXPECT_EQ(before, drawn(items, QSize(760, 800)));
    auto count = [](const QImage& img, const QColor& c) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y).rgb() == c.rgb() && img.pixelColor(x, y).alpha() == 255;
        return n;
    };
    EXPECT_GT(count(before, yellowDefault), 10);  // the first star is opaque
    const QColor pick(0, 255, 0);
    ThemeAccent::shared().set(pick, Skin::chalk);
    const QImage after = drawn(items, QSize(760, 800));
    EXPECT_EQ(count(after, yellowDefault), 0);
    EXPECT_GT(count(after, pick), 10);
    ThemeAccent::shared().set(std::nullopt, Skin::chalk);
    // The heading above the group, nothing left of it or below the doodles' reach.
    bool above = false;
    for (int x = 64; x < 400; ++x)
        for (int y = 40; y < 74; ++y) above |= before.pixelColor(x, y).alpha() > 0;
    EXPECT_TRUE(above);

    EXPECT_EQ(definition().ornament, &drawOrnament);
    ASSERT_TRUE(definition().ornamentClip);
    EXPECT_EQ(*definition().ornamentClip, (ornament::Clip{4, 14}));
    QImage clipped(760, 800, QImage::Format_ARGB32_Premultiplied);
    clipped.fill(Qt::transparent);
    {
        QPainter p(&clipped);
        ornament::clipOutside(p, items, 4, 14);
        drawOrnament(p, Skin::chalk, items);
    }
    for (const Item& i : items) {
        const QRect inside = i.frame.adjusted(10, 10, -10, -10).toRect();
        for (int y = inside.top(); y <= inside.bottom(); y += 3)
            for (int x = inside.left(); x <= inside.right(); x += 3)
                ASSERT_EQ(clipped.pixelColor(x, y).alpha(), 0) << x << "," << y;
    }
    // Frames that are not numbers are left out; none left draws nothing.
    EXPECT_EQ(drawn({at(WidgetKind::cpu, NAN, 0)}, QSize(50, 50)), drawn({}, QSize(50, 50)));
    test::keep(before, "chalk-ornament.png");
}

// The chalk preset's desktop with the ornament between its widgets, as the decoration shows it.
TEST(ChalkOrnament, ThePresetDesktop) {
    test::SampleServices s;
    DesktopCanvas canvas = DesktopCanvas::preset(Skin::chalk);
    ASSERT_GE(canvas.widgets.size(), 5u);
    const QPointF origin = DesktopCanvas::visible().topLeft();
    std::vector<Item> items;
    for (const PlacedWidget& w : canvas.widgets) items.push_back({w.config.kind, w.frame.translated(origin)});
    EXPECT_FALSE(arrows(items).empty());
    QImage under(DesktopCanvas::size().toSize(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&under);
        painter.drawImage(QRectF(QPointF(), DesktopCanvas::size()), canvas.wallpaper);
        ornament::clipOutside(painter, items, 4, 14);
        drawOrnament(painter, Skin::chalk, items);
    }
    canvas.wallpaper = under;
    test::keep(canvas.render(1, s.env), QStringLiteral("chalk-desktop.png"));
}

// At the main window's sizes: "Chalk" in the hand font never under the floor, the accent underline
// along the bottom of its margin, 4 points high, no thinner than 1.5.
TEST(ChalkWordmark, UnderlineWidthFloorAndTheAccent) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    const struct { double s, width; } widths[] = {{30, 1.875}, {20, 1.5}, {13.44, 1.5}, {10.92, 1.5}, {48, 3}};
    for (const auto& w : widths) EXPECT_DOUBLE_EQ(underlineWidth(w.s), w.width) << w.s;
    for (double s : {30.0, 20.0, 13.44, 10.92}) {
        const Layout l = layout(wordmark(s), QSizeF(300, 80), test::exact());
        EXPECT_EQ(kb::test::textOf(l, "chalk.wordmark.name"), "Chalk");
        const QRectF name = frameOf(l, "chalk.wordmark.name"), line = frameOf(l, "chalk.wordmark.line");
        EXPECT_NEAR(line.height(), 4, 1e-9);
        EXPECT_NEAR(line.width(), name.width(), 1e-9);
        EXPECT_NEAR(line.bottom(), name.bottom() + 0.1 * s, 1e-9);
        const LayoutBox* text = nullptr;
        std::function<void(const LayoutBox&)> walk = [&](const LayoutBox& b) {
            if (QLatin1String(b.node->kind()) == QLatin1String("Text")) text = &b;
            for (const LayoutBox& c : b.children) walk(c);
        };
        walk(l.root());
        ASSERT_TRUE(text);
        EXPECT_NEAR(text->env->font.size, std::max(0.95 * s, 10.5), 1e-9) << s;
        EXPECT_EQ(text->env->font.requestedName, "Chalkduster");
    }
    auto picture = [] { return renderImage(wordmark(30), QSizeF(120, 50), 2); };
    EXPECT_TRUE(kb::test::paints(picture(), yellowDefault));
    QImage during;
    ThemeAccent::withPreview(QColor(0, 160, 80), Skin::chalk, [&] { during = picture(); });
    EXPECT_NE(during, picture());
    test::keep(picture(), "chalk-wordmark.png");
    // On its theme card.
    ThemeCard card(Skin::chalk);
    card.resize(380, card.heightForWidth(380));
    test::keep(card.grab().toImage(), "chalk-card.png");
}

// The chalk frame of a boxed kind: four strokes seeded by the length of the kind's stored name,
// 9 points inside the tile, in ink at half strength; the same on every redraw.
TEST(ChalkChrome, FrameSeededByTheKindsName) {
    auto tileOf = [](WidgetKind kind) {
        return renderImage(TileChrome::skinTile(color(Qt::transparent).frame(170, 170), Skin::chalk, kind), QSizeF(170, 170), 2);
    };
    StrokeStyle stroke;
    stroke.lineWidth = 1.6;
    auto frameOfSeed = [&](std::int64_t seed) {
        return renderImage(WobblyBox{seed, 4}.view().stroke(withOpacity(ink, 0.5), stroke).padding(9), QSizeF(170, 170), 2);
    };
    const struct { WidgetKind kind; std::int64_t seed; } kinds[] = {
        {WidgetKind::disk, 4}, {WidgetKind::downloads, 9}, {WidgetKind::cpu, 3},
        {WidgetKind::photo, 5}, {WidgetKind::calendar, 8},
    };
    for (const auto& k : kinds) EXPECT_EQ(tileOf(k.kind), frameOfSeed(k.seed)) << rawValue(k.kind).toStdString();
    // battery and weather share a length, and so a frame; memory's differs.
    EXPECT_EQ(tileOf(WidgetKind::battery), tileOf(WidgetKind::weather));
    EXPECT_NE(tileOf(WidgetKind::battery), tileOf(WidgetKind::memory));
}

}  // namespace kb::ChalkSkin
