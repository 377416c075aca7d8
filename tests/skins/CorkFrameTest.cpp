// The cork skin's frame: the palette and its accent, the pin, the scrap of paper behind every
// face with its pin or tape and its tilt, the kind dispatch, the red string on the desktop, and
// the wordmark.
#include "main/core/ThemeAccent.h"
#include "main/core/base/Color.h"
#include "main/faces/SharedWidgets.h"
#include "main/skins/cork/CorkChrome.h"
#include "main/skins/cork/CorkOrnament.h"
#include "main/skins/cork/CorkPalette.h"
#include "main/skins/cork/CorkPieces.h"
#include "main/skins/cork/CorkSkins.h"
#include "main/themes/DesktopCanvas.h"
#include "main/window/ThemeCard.h"
#include "platform/view/Layout.h"
#include "tests/skins/FaceProbes.h"
#include "tests/skins/SampleServices.h"
#include "tests/support/FaceStates.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace kb;
using namespace kb::view;

namespace kb::CorkSkin {

namespace {

using kb::test::entries;
using kb::test::frameOf;
using kb::test::placed;

using kb::test::near;

QSizeF tileOf(WidgetKind kind) {
    const bool wide = kind == WidgetKind::clock || kind == WidgetKind::network || kind == WidgetKind::weather ||
                      kind == WidgetKind::nowPlaying || kind == WidgetKind::quote;
    return wide ? QSizeF(350, 170) : QSizeF(170, 170);
}

// The angle (degrees, clockwise on screen) of the principal axis of what is opaque in `img`.
double principalAxis(const QImage& img) {
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).alpha() > 250) {
                n += 1, sx += x, sy += y, sxx += double(x) * x, syy += double(y) * y, sxy += double(x) * y;
            }
    const double mx = sx / n, my = sy / n;
    const double cxx = sxx / n - mx * mx, cyy = syy / n - my * my, cxy = sxy / n - mx * my;
    return 0.5 * std::atan2(2 * cxy, cxx - cyy) * 180 / std::numbers::pi;
}

}  // namespace

TEST(CorkPalette, TheAccentIsReadAfreshAndOnlyForCork) {
    EXPECT_EQ(red().rgb(), srgb(0.8, 0.14, 0.14).rgb());
    EXPECT_EQ(soft.rgba(), withOpacity(ink, 0.62).rgba());
    EXPECT_EQ(faint.rgba(), withOpacity(ink, 0.15).rgba());
    const QColor pick(20, 160, 90);
    ThemeAccent::withPreview(pick, Skin::cork, [&] {
        EXPECT_EQ(red().rgb(), pick.rgb());
        EXPECT_EQ(Pin{}.color.rgb(), pick.rgb());
        EXPECT_EQ(definition().style(Skin::cork).accent.rgb(), pick.rgb());
        EXPECT_EQ(redDefault.rgb(), srgb(0.8, 0.14, 0.14).rgb());
    });
    ThemeAccent::withPreview(pick, Skin::paper, [&] { EXPECT_EQ(red().rgb(), redDefault.rgb()); });
    EXPECT_EQ(definition().originalAccent(Skin::cork).rgb(), redDefault.rgb());
}

// Shadow, head and glint: the head's colour at its middle, lighter up-left where the glint is,
// and the shadow falling right and down beyond the head.
TEST(CorkPin, HeadGlintAndShadowInA14PointBox) {
    const Layout l = placed(Pin{QColor(200, 30, 30)}.body(), QSizeF(14, 14));
    EXPECT_EQ(frameOf(l, "cork.pin"), QRectF(0, 0, 14, 14));
    const QImage img = renderImage(Pin{QColor(200, 30, 30)}.body().padding(10), QSizeF(34, 34), 4);
    const QColor head = img.pixelColor(4 * 19, 4 * 19);  // down-right of the middle: the head's own colour
    EXPECT_GT(head.red(), 150);
    EXPECT_LT(head.green(), 60);
    const QColor glint = img.pixelColor(4 * 14.5, 4 * 14.5);
    EXPECT_GT(glint.green(), 80);                                  // white over red
    EXPECT_GT(img.pixelColor(4 * 23, 4 * 25).alpha(), 20);         // the shadow beyond the head
    EXPECT_EQ(img.pixelColor(4 * 8, 4 * 8).alpha(), 0);           // nothing up-left of it
}

TEST(CorkPaper, ScrapPaddingPinAndTapeOfEveryKind) {
    const QColor blue = srgb(0.15, 0.45, 0.85), green = srgb(0.2, 0.6, 0.3), yellow = srgb(0.95, 0.75, 0.1);
    using P = Paper::PinPlace;
    const struct { Scrap::Kind scrap; EdgeInsets pad; std::optional<P> pin; } cases[] = {
        {Scrap::sticky, {10, 10, 10, 10}, P{redDefault, 0, 4}},
        {Scrap::index, {8, 8, 8, 8}, P{blue, 0, 2}},
        {Scrap::page, {8, 8, 8, 8}, std::nullopt},
        {Scrap::polaroid, {8, 8, 8, 8}, std::nullopt},
        {Scrap::receipt, {6, 24, 6, 24}, P{green, 0, 2}},
        {Scrap::ticket, {10, 10, 10, 10}, P{redDefault, -110, 4}},
        {Scrap::graph, {8, 8, 8, 8}, P{yellow, 0, 2}},
        {Scrap::clipping, {8, 8, 8, 8}, P{redDefault, 0, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Paper::padding(c.scrap), c.pad) << c.scrap;
        EXPECT_EQ(Paper::pin(c.scrap), c.pin) << c.scrap;
    }
    // Laid out in every kind's tile: the paper inset by its padding, the pin's head touching the
    // top edge and moved by its offset, two tapes on a polaroid.
    for (WidgetKind kind : allWidgetKinds) {
        const QSizeF size = tileOf(kind);
        const std::string name = rawValue(kind).toStdString();
        const Scrap s = scrap(kind);
        const Layout l = placed(Paper{kind}.body(), size);
        const EdgeInsets in = Paper::padding(s.kind);
        EXPECT_EQ(frameOf(l, "cork.scrap"), QRectF(in.leading, in.top, size.width() - in.leading - in.trailing,
                                                   size.height() - in.top - in.bottom)) << name;
        const auto pins = entries(l, "cork.pin");
        const auto pin = Paper::pin(s.kind);
        ASSERT_EQ(pins.size(), pin ? 1u : 0u) << name;
        if (pin) {
            EXPECT_EQ(pins[0].rect.size(), QSizeF(14, 14)) << name;
            EXPECT_EQ(pins[0].rect.center().x(), size.width() / 2 + pin->dx) << name;
            EXPECT_EQ(pins[0].rect.top(), pin->dy) << name;
        }
        EXPECT_EQ(entries(l, "cork.tape").size(), s.kind == Scrap::polaroid ? 2u : 0u) << name;
    }
    // The ticket's pin stands 65 points from the left of the medium tile.
    EXPECT_EQ(frameOf(placed(Paper{WidgetKind::nowPlaying}.body(), QSizeF(350, 170)), "cork.pin").center().x(), 65);
}

// The accent reaches the pins of sticky notes, tickets and clippings and the index card's header
// rule; the pins of index cards, receipts and graph paper keep their own colours.
TEST(CorkPaper, AnAccentOverrideReachesRedPinsAndTheHeaderRuleOnly) {
    const QColor pick(30, 60, 220);
    for (Scrap::Kind k : {Scrap::sticky, Scrap::index, Scrap::receipt, Scrap::ticket, Scrap::graph, Scrap::clipping}) {
        const QColor before = Paper::pin(k)->color;
        QColor during;
        ThemeAccent::withPreview(pick, Skin::cork, [&] { during = Paper::pin(k)->color; });
        const bool follows = k == Scrap::sticky || k == Scrap::ticket || k == Scrap::clipping;
        EXPECT_EQ(during.rgb(), follows ? pick.rgb() : before.rgb()) << k;
    }
    // The header rule 30 points down the card (38 down the tile); a blue line at 48 on the card.
    auto card = [] { return renderImage(Paper{WidgetKind::calendar}.body(), QSizeF(170, 170), 2); };
    const QImage before = card();
    const QColor rule = before.pixelColor(2 * 40, 2 * 38 + 1);
    EXPECT_GT(rule.red(), rule.blue() + 40);
    const QColor line = before.pixelColor(2 * 40, 2 * 56);
    EXPECT_GT(line.blue(), line.red() + 20);
    QImage during;
    ThemeAccent::withPreview(pick, Skin::cork, [&] { during = card(); });
    const QColor picked = during.pixelColor(2 * 40, 2 * 38 + 1);
    EXPECT_GT(picked.blue(), picked.red() + 40);
    EXPECT_EQ(during.pixelColor(2 * 40, 2 * 56), line);
}

// The whole tile, paper and face together, is turned by the kind's tilt (clockwise for positive
// angles), read off the picture's principal axis; a tile without a kind stays square.
TEST(CorkPaper, TheChromeTurnsTheTileByItsKindsTilt) {
    const SkinDefinition d = definition();
    for (const auto& [kind, angle] : {std::pair{std::optional(WidgetKind::network), -2.0},
                                      std::pair{std::optional(WidgetKind::processes), 3.0},
                                      std::pair{std::optional(WidgetKind::clock), -1.5},
                                      std::pair{std::optional<WidgetKind>(), 0.0}}) {
        const QSizeF size(350, 170);
        // A plain bar filling the tile's middle, so the axis is the tile's own.
        const View tile = d.chrome(color(Qt::transparent).frame(size.width(), size.height()), Skin::cork, kind, true, std::nullopt);
        const QImage img = renderImage(tile.padding(20), QSizeF(390, 210), 2);
        EXPECT_NEAR(principalAxis(img), angle, 0.3) << (kind ? rawValue(*kind).toStdString() : "none");
    }
}

TEST(CorkDispatch, OwnFacesSharedKindsThePhotoAndInkByDefault) {
    test::SampleServices s;
    const struct { WidgetKind kind; const char* mark; } cases[] = {
        {WidgetKind::clock, "cork.clock.scribble"},     {WidgetKind::calendar, "cork.calendar.grid"},
        {WidgetKind::cpu, "cork.sticky.figure"},        {WidgetKind::memory, "cork.sticky.figure"},
        {WidgetKind::disk, "cork.sticky.figure"},       {WidgetKind::battery, "cork.sticky.figure"},
        {WidgetKind::downloads, "cork.sticky.figure"},  {WidgetKind::network, "cork.network.chart"},
        {WidgetKind::processes, "cork.receipt.header"}, {WidgetKind::weather, "cork.polaroid.photo"},
        {WidgetKind::events, "cork.events.heading"},    {WidgetKind::nowPlaying, "cork.ticket.stub"},
    };
    for (const auto& c : cases) {
        const Layout l = placed(face(c.kind, s.env), tileOf(c.kind), s.clock.now());
        EXPECT_FALSE(entries(l, c.mark).empty()) << rawValue(c.kind).toStdString();
    }
    const QStringList titles{"CPU", "memory", "disk space", "battery", "downloaded"};
    int i = 0;
    for (WidgetKind kind : {WidgetKind::cpu, WidgetKind::memory, WidgetKind::disk, WidgetKind::battery, WidgetKind::downloads})
        EXPECT_EQ(kb::test::textOf(placed(face(kind, s.env), tileOf(kind)), "cork.sticky.title"), titles[i++]);
    for (WidgetKind kind : allWidgetKinds)
        EXPECT_EQ(!face(kind, s.env).isEmpty(), !SharedWidgets::isShared(kind) && kind != WidgetKind::photo)
            << rawValue(kind).toStdString();
    // Ink by default; the photo keeps 22 points at its bottom, the shared faces 6 at their top.
    const QImage img = renderImage(dress(WidgetKind::cpu, rectangle()).frame(10, 10), QSizeF(10, 10), 1);
    EXPECT_EQ(img.pixelColor(5, 5).rgb(), ink.rgb());
    const struct { WidgetKind kind; QRectF frame; } dressed[] = {
        {WidgetKind::photo, {0, 0, 170, 148}}, {WidgetKind::focus, {0, 6, 170, 164}},
        {WidgetKind::quote, {0, 6, 350, 164}}, {WidgetKind::cpu, {0, 0, 170, 170}},
    };
    for (const auto& c : dressed) {
        const QSizeF size = tileOf(c.kind);
        const Layout l = placed(dress(c.kind, color(Qt::black).id(QStringLiteral("content"))), size);
        EXPECT_EQ(frameOf(l, "content"), c.frame) << rawValue(c.kind).toStdString();
    }
    const SkinDefinition d = definition();
    EXPECT_EQ(d.photoInset(Skin::cork), 12);
    EXPECT_EQ(d.swatches, SwatchSet::light);
}

TEST(CorkOrnament, RedStringSaggingBetweenNeighboursWithAShadow) {
    using ornament::Item;
    // Two widgets side by side at the same height: the string sags 24 below the control point's
    // ends, so its lowest point is 12 below them, midway.
    const std::vector<Item> pair{{WidgetKind::cpu, QRectF(100, 100, 170, 170)}, {WidgetKind::memory, QRectF(300, 100, 170, 170)}};
    const auto two = strings(pair);
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0], (String{{185, 110}, {285, 134}, {385, 110}}));
    EXPECT_NEAR(two[0].path().pointAtPercent(0.5).y(), 122, 1e-9);
    // Unequal heights: the control point sags below the lower end.
    const auto steps = strings({{WidgetKind::cpu, QRectF(0, 0, 100, 100)}, {WidgetKind::memory, QRectF(200, 60, 100, 100)}});
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].control, QPointF(150, 94));
    EXPECT_TRUE(strings({pair[0]}).empty());
    EXPECT_TRUE(strings({}).empty());
    // Serpentine order: three in a row and one below give three strings, the last down to it.
    const std::vector<Item> four{{WidgetKind::clock, QRectF(0, 0, 100, 100)},
                                 {WidgetKind::cpu, QRectF(150, 0, 100, 100)},
                                 {WidgetKind::disk, QRectF(300, 0, 100, 100)},
                                 {WidgetKind::memory, QRectF(300, 200, 100, 100)}};
    const auto three = strings(four);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[2].end, QPointF(350, 210));

    // Drawn: the accent on the string's lowest point, a soft shadow under it, nothing elsewhere.
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    auto drawn = [&] {
        QImage img(QSize(560, 360), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        definition().ornament(p, Skin::cork, pair);
        return img;
    };
    const QImage before = drawn();
    EXPECT_TRUE(near(before.pixelColor(285, 122), redDefault, 0.08));
    EXPECT_GT(before.pixelColor(286, 124).alpha(), 0);
    EXPECT_LT(before.pixelColor(286, 124).alpha(), 200);
    EXPECT_EQ(before.pixelColor(285, 160).alpha(), 0);
    const QColor pick(40, 120, 200);
    ThemeAccent::shared().set(pick, Skin::cork);
    EXPECT_TRUE(near(drawn().pixelColor(285, 122), pick, 0.08));
    ThemeAccent::shared().set(std::nullopt, Skin::cork);
    // One widget: nothing at all.
    QImage one(QSize(300, 300), QImage::Format_ARGB32_Premultiplied);
    one.fill(Qt::transparent);
    {
        QPainter p(&one);
        drawOrnament(p, Skin::cork, {pair[0]});
    }
    EXPECT_EQ(one, [] { QImage i(QSize(300, 300), QImage::Format_ARGB32_Premultiplied); i.fill(Qt::transparent); return i; }());
}

// The cork preset's desktop with its string, as the decoration shows it under the widgets.
TEST(CorkOrnament, ThePresetDesktopWithItsString) {
    test::SampleServices s;
    DesktopCanvas canvas = DesktopCanvas::preset(Skin::cork);
    ASSERT_GE(canvas.widgets.size(), 5u);
    const QPointF origin = DesktopCanvas::visible().topLeft();
    std::vector<ornament::Item> items;
    for (const PlacedWidget& w : canvas.widgets) items.push_back({w.config.kind, w.frame.translated(origin)});
    EXPECT_EQ(strings(items).size(), items.size() - 1);
    QImage under(DesktopCanvas::size().toSize(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&under);
        p.drawImage(QRectF(QPointF(), DesktopCanvas::size()), canvas.wallpaper);
        drawOrnament(p, Skin::cork, items);
    }
    canvas.wallpaper = under;
    test::keep(canvas.render(1, s.env), QStringLiteral("cork-desktop.png"));
}

// The wordmark: the name at exactly 0.8 s on its note, the pin at its natural size at 30 and
// scaled with the size elsewhere, only the pin in the accent.
TEST(CorkWordmark, NoteSizesPinScaleAndTheAccentOnThePin) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    for (double s : {30.0, 20.0, 13.44, 10.92}) {
        const Layout l = layout(wordmark(s), QSizeF(300, 80), test::exact());
        EXPECT_EQ(kb::test::textOf(l, "cork.wordmark.name"), "Corkboard");
        const QRectF word = frameOf(l, "cork.wordmark.name"), note = frameOf(l, "cork.wordmark.note");
        EXPECT_NEAR(note.width(), word.width() + 0.6 * s, 1e-9);
        EXPECT_NEAR(note.height(), word.height() + 0.24 * s, 1e-9);
        // Its head on the note's top edge, then moved up by 0.15 s.
        EXPECT_NEAR(frameOf(l, "cork.pin").top(), note.top() - 0.15 * s, 1e-9) << s;
    }
    std::function<double(const LayoutBox&)> nameSize = [&](const LayoutBox& b) -> double {
        if (QLatin1String(b.node->kind()) == QLatin1String("Text")) return b.env->font.size;
        for (const LayoutBox& c : b.children)
            if (const double f = nameSize(c); f > 0) return f;
        return 0;
    };
    EXPECT_NEAR(nameSize(layout(wordmark(13.44), QSizeF(300, 80), test::exact()).root()), 0.8 * 13.44, 1e-9);
    // Drawn: the note yellow, the pin's head in the accent; an override recolours the pin alone.
    auto picture = [] { return renderImage(wordmark(30).padding(16), QSizeF(240, 80), 2); };
    const Layout l = layout(wordmark(30).padding(16), QSizeF(240, 80));
    const QRectF note = frameOf(l, "cork.wordmark.note");
    const QPoint head(int(note.center().x() * 2 + 4), int((note.top() - 4.5 + 7) * 2 + 4));
    const QImage before = picture();
    EXPECT_GT(before.pixelColor(head).red(), 150);
    EXPECT_LT(before.pixelColor(head).blue(), 90);
    const QPoint paper(int((note.left() + 4) * 2), int(note.center().y() * 2));
    EXPECT_TRUE(near(before.pixelColor(paper), srgb(1.0, 0.92, 0.45), 0.03));
    QImage during;
    ThemeAccent::withPreview(QColor(0, 90, 220), Skin::cork, [&] { during = picture(); });
    EXPECT_GT(during.pixelColor(head).blue(), 150);
    EXPECT_EQ(during.pixelColor(paper), before.pixelColor(paper));
    test::keep(before, "cork-wordmark.png");
    // On its theme card.
    ThemeCard card(Skin::cork);
    card.resize(380, card.heightForWidth(380));
    test::keep(card.grab().toImage(), "cork-card.png");
}

}  // namespace kb::CorkSkin
