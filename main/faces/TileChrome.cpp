#include "main/faces/TileChrome.h"

#include "main/core/base/Color.h"

#include <algorithm>

namespace kb::TileChrome {

using namespace view;

QPainterPath chalkBox(const QRectF& r, int seed, double o) {
    // The chalk skin's hand-drawn sides stray by a seeded amount; until that generator lands with
    // the skin, the sides are drawn straight along the same lines (the seed is kept for it).
    (void)seed;
    const double x0 = r.left(), x1 = r.right(), y0 = r.top(), y1 = r.bottom();
    QPainterPath p;
    auto side = [&p](QPointF a, QPointF b) { p.moveTo(a); p.lineTo(b); };
    side({x0 - o, y0 + 1}, {x1 + o, y0 - 1});
    side({x1 - 1, y0 - o}, {x1 + 1, y1 + o});
    side({x1 + o, y1}, {x0 - o, y1 + 1});
    side({x0 + 1, y1 + o}, {x0, y0 - o});
    return p;
}

View pendingPanel(const SkinStyle& s, bool light) {
    const double corner = std::clamp(s.corner, 0.0, 24.0);
    const QColor fill = light ? srgb(0.98, 0.97, 0.95, 0.9) : srgb(0.07, 0.08, 0.1, 0.72);
    const Shape card = Shape::roundedRect(corner);
    return shape(card).fill(fill).overlay(shape(card).strokeBorder(s.faint, 1)).padding(4).id("pendingPanel");
}

}  // namespace kb::TileChrome
