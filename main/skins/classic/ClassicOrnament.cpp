/*
 * Paints a make-believe desktop around a group of widgets and also hands out its parts as separate
 * sprites. Painting drops the items that aren't finite, turns the bounds of the rest into a
 * Layout, then fills the bar and draws titles, time and icons. The sprites call the same drawing
 * helpers, so a change to a title, label or icon shows in both.
 */
#include "main/skins/classic/ClassicOrnament.h"

#include "main/core/DateText.h"
#include "main/skins/classic/ClassicPalette.h"
#include "platform/Clock.h"
#include "platform/view/Symbols.h"

namespace kb::ClassicSkin::Desk {

namespace {

const QColor black(Qt::black), white(Qt::white);

// A symbol drawn like a glyph of the system font at `size` points, centred on `c`.
void glyph(QPainter& p, const QString& name, double size, QPointF c, const QColor& color) {
    // `size` is the side of a square box around `c`, so an icon of 30 reaches 15 points each way.
    Symbols::draw(p, name, QRectF(c.x() - size / 2, c.y() - size / 2, size, size), color);
}

// Titles advance by eight points a character and 22 between them, however wide they print.
double menuAdvance(const QString& title) { return 8.0 * title.size() + 22; }

// `t` placed with the middle of its leading edge (or trailing edge) on `at`.
void labelBeside(QPainter& p, const ornament::Text& t, QPointF at, bool trailing) {
    const QSizeF s = ornament::labelBox(t, QPointF()).size();
    ornament::label(p, t, QPointF(trailing ? at.x() - s.width() : at.x(), at.y() - s.height() / 2));
}

}  // namespace

QStringList menus() {
    return {QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("View"), QStringLiteral("Special")};
}

void icon(QPainter& p, const QString& symbol, const QString& label, QPointF c) {
    // The white copy has to come first, or it would cover the black symbol.
    glyph(p, symbol, 30, c + QPointF(1, 1), white);
    glyph(p, symbol, 30, c, black);
    const ornament::Text t{label, geneva(10.5), black, 0};
    const QSizeF s = ornament::labelBox(t, QPointF()).size().boundedTo(QSizeF(200, 40));
    // The box starts 22 below the centre, 7 under the 30-point symbol, and reaches 3 past the
    // label on each side.
    const QRectF box(c.x() - s.width() / 2 - 3, c.y() + 22, s.width() + 6, s.height() + 2);
    p.fillRect(box, white);
    ornament::label(p, t, QPointF(c.x(), box.center().y()), ornament::Anchor::centre);
}

void menuTitles(QPainter& p, double x, double y) {
    glyph(p, mark(), 14, QPointF(x + 18, y), black);
    const QStringList titles = menus();
    // With 8 points a character and 22 more, File starts at x + 40, Edit at x + 94, View at x +
    // 148 and Special at x + 202.
    double at = x + 40;
    for (const QString& title : titles) {
        labelBeside(p, {title, system(12), black, 0}, QPointF(at, y), false);
        at += menuAdvance(title);
    }
}

QString diskLabel() { return QStringLiteral("Hard Disk"); }

ornament::Text time(const QDateTime& now) { return {DateText::shortTime(now), system(12), black, 0}; }

Layout layout(const std::vector<ornament::Item>& items) {
    // For a group from (100, 100) to (500, 400) the bar runs from (88, 56) to (512, 78), the time
    // ends at x = 500, and the icons centre on (546, 116) and (546, 360).
    const QRectF b = ornament::bounds(items);
    const QRectF bar(b.left() - 12, b.top() - 44, b.width() + 24, 22);
    Layout out{
        .menuBar = bar,
        .rule = QRectF(bar.left(), bar.bottom(), bar.width(), 1),
        .mark = QPointF(bar.left() + 18, bar.center().y()),
        .menus = {},
        .time = QPointF(bar.right() - 12, bar.center().y()),
        .disk = QPointF(b.right() + 46, b.top() + 16),
        .trash = QPointF(b.right() + 46, b.bottom() - 40),
    };
    // These steps repeat the offsets in menuTitles, so change both together. `menus` holds four
    // points; a fifth title would write past its end.
    double x = bar.left() + 40;
    const QStringList titles = menus();
    for (int i = 0; i < titles.size(); ++i) {
        out.menus[size_t(i)] = QPointF(x, bar.center().y());
        x += menuAdvance(titles[i]);
    }
    return out;
}

void draw(QPainter& p, const std::vector<ornament::Item>& all, const QDateTime& now) {
    const std::vector<ornament::Item> items = ornament::finiteItems(all);
    // layout needs at least one item, and the filter may have left none.
    if (items.empty()) return;
    const Layout l = layout(items);
    p.save();
    p.fillRect(l.menuBar, white);
    p.fillRect(l.rule, black);
    menuTitles(p, l.menuBar.left(), l.menuBar.center().y());
    labelBeside(p, time(now), l.time, true);
    icon(p, QStringLiteral("internaldrive"), diskLabel(), l.disk);
    icon(p, QStringLiteral("trash"), QStringLiteral("Trash"), l.trash);
    p.restore();
}

}  // namespace kb::ClassicSkin::Desk

namespace kb::ClassicSkin {

void desktop(QPainter& p, Skin, const std::vector<ornament::Item>& items) {
    Desk::draw(p, items, kb::Clock::shared().now());
}

std::vector<ornament::Sprite> sprites(Skin) {
    // The last title's advance ends at 280, inside the 300-point canvas, and 11 is the middle of
    // its height.
    return {ornament::canvasSprite(QStringLiteral("menus"), {300, 22}, {0, 11}, [](QPainter& p) { Desk::menuTitles(p, 0, 11); }),
            ornament::labelSprite(QStringLiteral("time"), Desk::time(kb::Clock::shared().now()), ornament::unit::trailing),
            ornament::canvasSprite(QStringLiteral("disk"), {160, 70}, {80, 22},
                                   [](QPainter& p) {
                                       // Centred on (80, 22), the symbol spans 7 to 37 down and
                                       // the label's box starts at 44, which leaves it 26 points
                                       // of the canvas.
                                       Desk::icon(p, QStringLiteral("internaldrive"), Desk::diskLabel(), {80, 22});
                                   }),
            ornament::canvasSprite(QStringLiteral("trash"), {160, 70}, {80, 22}, [](QPainter& p) {
                Desk::icon(p, QStringLiteral("trash"), QStringLiteral("Trash"), {80, 22});
            })};
}

}  // namespace kb::ClassicSkin
