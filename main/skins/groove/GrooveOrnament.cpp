/*
 * Strokes a single smoothed path several times, each time narrower, so that the earlier colours
 * remain as bands on both sides.
 */
#include "main/skins/groove/GrooveOrnament.h"

#include "main/faces/kit/Charts.h"
#include "main/skins/groove/GroovePalette.h"

#include <QPen>

namespace kb::GrooveSkin {

// The order matters, since each stroke covers the middle of the one before: rust shows (34 − 23) /
// 2 = 5.5 points on either side.
std::vector<Band> ribbonBands() { return {{rust, 34}, {orange, 23}, {mustard(), 12}, {cream, 3}}; }

QPainterPath ribbon(const std::vector<ornament::Item>& items) {
    const std::vector<QPointF> points = ornament::snake(ornament::finiteItems(items));
    if (points.size() < 2) return {};
    return Curves::smooth(points);
}

void drawOrnament(QPainter& p, Skin, const std::vector<ornament::Item>& items) {
    const QPainterPath path = ribbon(items);
    if (path.isEmpty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const Band& b : ribbonBands()) p.strokePath(path, QPen(b.color, b.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.restore();
}

}  // namespace kb::GrooveSkin
