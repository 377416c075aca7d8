/*
 * Works the finite widget items into a plain Route value first and paints it afterwards, so the
 * geometry needs no painter; a path of fewer than two points leaves the route empty and nothing is
 * drawn.
 */
#include "main/skins/atlas/AtlasOrnament.h"

#include "main/faces/kit/Charts.h"
#include "main/skins/atlas/AtlasPalette.h"
#include "platform/view/Paint.h"

#include <QPainterPath>

namespace kb::AtlasSkin {

Route routeThrough(const std::vector<ornament::Item>& items) {
    Route out;
    out.path = ornament::snake(items);
    if (out.path.size() < 2) {
        out.path.clear();
        return out;
    }
    const std::vector<ornament::Sample> samples = ornament::samples(out.path, 140);
    // Samples lie 140 points apart and start one spacing in, so taking every second one plants the
    // feet at 140, 420 and 700.
    for (size_t i = 0; i < samples.size(); i += 2) out.pennants.push_back(samples[i].point);
    return out;
}

QLineF pole(QPointF foot) { return {foot, foot - QPointF(0, 16)}; }

QPolygonF pennant(QPointF foot) {
    // y grows downwards: the flag takes the upper half of the pole, from 16 above the foot to 8
    // above it, with its tip 10 to the right.
    return QPolygonF({foot + QPointF(0, -16), foot + QPointF(10, -12), foot + QPointF(0, -8)});
}

void draw(QPainter& p, const Route& r) {
    if (r.path.size() < 2) return;
    const QColor accent = AtlasSkin::route();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.strokePath(Curves::smooth(r.path),
                 view::StrokeStyle{.lineWidth = 2.2, .cap = Qt::RoundCap, .dash = {7, 5}}.pen(withOpacity(accent, 0.9)));
    for (const QPointF& foot : r.pennants) {
        p.setPen(QPen(ink, 1.2));
        p.drawLine(pole(foot));
        QPainterPath flag;
        flag.addPolygon(pennant(foot));
        flag.closeSubpath();
        p.fillPath(flag, accent);
    }
    p.restore();
}

void drawOrnament(QPainter& p, Skin, const std::vector<ornament::Item>& all) {
    const std::vector<ornament::Item> items = ornament::finiteItems(all);
    if (items.empty()) return;
    draw(p, routeThrough(items));
}

}  // namespace kb::AtlasSkin
