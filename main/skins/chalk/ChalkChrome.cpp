#include "main/skins/chalk/ChalkChrome.h"

#include "main/skins/chalk/ChalkPalette.h"

namespace kb::ChalkSkin {

using namespace view;

QPainterPath frameSides(const QRectF& r, int seed, double o) {
    // The sides stray by a seeded amount once the skin's hand-drawn strokes land; until then they
    // run straight along the same lines (the seed is kept for them).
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

View tile(const View& face, std::optional<WidgetKind> kind) {
    View tile = face.background(color(Qt::transparent));
    if (!kind || !boxed(*kind)) return tile;
    const int seed = int(rawValue(*kind).size());
    StrokeStyle stroke;  // butt caps, mitre joins, limit 10
    stroke.lineWidth = 1.6;
    return tile.overlay(path([seed](const QRectF& r) { return frameSides(r, seed, 4); })
                            .stroke(kb::withOpacity(ink, 0.5), stroke)
                            .id("chalkFrame")
                            .padding(9));
}

}  // namespace kb::ChalkSkin
