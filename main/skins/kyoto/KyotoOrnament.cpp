/*
 * Paints the kyoto ornament beside a group of widgets. The items kept by finiteItems give one
 * bounding box, desk turns that box into a place for the seal and one for the column, and the two
 * painters draw there. The loose sprites call the same painters with fixed places, so a change to
 * either shows in both.
 */
#include "main/skins/kyoto/KyotoOrnament.h"

#include "main/skins/kyoto/KyotoPalette.h"
#include "platform/view/Squircle.h"

namespace kb::KyotoSkin {

ornament::Text sealGlyph() { return {QStringLiteral("机"), mincho(24, true), washi, 0}; }

std::array<ornament::Text, 4> columnGlyphs() {
    const Font font = mincho(20, true);
    return {{{QStringLiteral("今"), font, ink, 0},
             {QStringLiteral("日"), font, ink, 0},
             {QStringLiteral("の"), font, ink, 0},
             {QStringLiteral("机"), font, ink, 0}}};
}

Desk desk(const std::vector<ornament::Item>& items) {
    const QRectF b = ornament::bounds(items);
    // With widgets spanning y 0 to 200 and ending at x 300, the seal covers x 314–354 and y
    // 156–196, and the column's centre line, 334, is the seal's own.
    return {QRectF(b.right() + 14, b.bottom() - 44, 40, 40), b.right() + 34, b.top() + 14};
}

void seal(QPainter& p, const QRectF& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(view::squirclePath(r, 4), vermilion());
    ornament::label(p, sealGlyph(), r.center(), ornament::Anchor::centre);
    p.restore();
}

void column(QPainter& p, double x, double top) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    double y = top;
    for (const ornament::Text& glyph : columnGlyphs()) {
        ornament::label(p, glyph, QPointF(x, y), ornament::Anchor::centre);
        y += columnPitch;
    }
    p.restore();
}

void drawOrnament(QPainter& p, Skin, const std::vector<ornament::Item>& all) {
    const std::vector<ornament::Item> items = ornament::finiteItems(all);
    if (items.empty()) return;
    const Desk d = desk(items);
    seal(p, d.seal);
    column(p, d.columnX, d.columnTop);
}

std::vector<ornament::Sprite> sprites(Skin) {
    // The column's glyph centres run from 14 to 14 + 3 × 26 = 92, inside the 110-point height.
    return {ornament::canvasSprite(QStringLiteral("seal"), {40, 40}, {0, 0}, [](QPainter& p) { seal(p, QRectF(0, 0, 40, 40)); }),
            ornament::canvasSprite(QStringLiteral("column"), {40, 110}, {0, 0}, [](QPainter& p) { column(p, 20, 14); })};
}

}  // namespace kb::KyotoSkin
