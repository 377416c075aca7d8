/*
 * Turns the widgets' frames into curves and paints them. The drawing function drops non-finite
 * items, has one curve built per neighbouring pair, then strokes each curve over its blurred
 * shadow.
 */
#include "main/skins/cork/CorkOrnament.h"

#include "main/skins/cork/CorkPalette.h"

#include <QPen>
#include <algorithm>

namespace kb::CorkSkin {

QPainterPath String::path() const {
    QPainterPath p(start);
    p.quadTo(control, end);
    return p;
}

std::vector<String> strings(const std::vector<ornament::Item>& items) {
    std::vector<String> out;
    if (items.size() < 2) return out;
    const std::vector<QRectF> frames = ornament::snakeFrames(items);
    // Writing i + 1 < size() keeps the unsigned count from wrapping when there are no frames.
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        const QRectF& a = frames[i];
        const QRectF& b = frames[i + 1];
        const QPointF s(a.center().x(), a.top() + stringDrop), e(b.center().x(), b.top() + stringDrop);
        // y grows downwards, so max picks the lower end. Tops at 100 and 140 tie at 110 and 150
        // and put the control at 174, yet the curve's midpoint reaches only 152.
        out.push_back({s, QPointF((a.center().x() + b.center().x()) / 2, std::max(s.y(), e.y()) + stringSag), e});
    }
    return out;
}

void drawOrnament(QPainter& p, Skin, const std::vector<ornament::Item>& all) {
    // Filtering comes first, so a single finite item left over yields no string.
    const std::vector<String> list = strings(ornament::finiteItems(all));
    if (list.empty()) return;
    const QColor accent = red();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const String& s : list) {
        const QPainterPath path = s.path();
        // The shadow: the string's own line, offset 1 right and 2 down, blurred.
        const QRectF reach = path.boundingRect().adjusted(-8, -8, 10, 12);
        // The margins are wider right and below, where the shadow is shifted.
        ornament::blurred(p, 1.5, reach, [&](QPainter& q) {
            q.setRenderHint(QPainter::Antialiasing);
            q.strokePath(path.translated(1, 2), QPen(black(0.4), stringWidth));
        });
        p.strokePath(path, QPen(accent, stringWidth));
    }
    p.restore();
}

}  // namespace kb::CorkSkin
