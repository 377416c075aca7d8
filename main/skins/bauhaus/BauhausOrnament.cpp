/*
 * Turns the widgets' rectangles into a poster and paints it. drawOrnament filters the items,
 * poster works out the place of the shapes, and draw paints them in order without measuring
 * anything itself. reachOf and reach answer a separate question, how far the sun can overhang a
 * widget, from the same sunRatio that sizes it.
 */
#include "main/skins/bauhaus/BauhausOrnament.h"

#include "main/skins/OrnamentReach.h"
#include "main/skins/bauhaus/BauhausPalette.h"

#include <algorithm>

namespace kb::BauhausSkin {

Poster poster(const std::vector<ornament::Item>& items) {
    const QRectF b = ornament::bounds(items);
    const QRectF h = ornament::hero(items);
    Poster out{
        .sun = h.center(),
        .sunRadius = sunRatio * h.height(),
        .bars = {},
        .spine = QRectF(h.center().x() - 4, b.top() - 20, 8, b.height() + 40),
        .redDisc = QRectF(b.right() - 80, b.bottom() - 80, 160, 160),
        .square = QRectF(b.left() - 26, b.top() - 26, 90, 90),
        .triangle = QPolygonF({QPointF(b.right() + 20, b.top() - 20), QPointF(b.right() + 20, b.top() + 80),
                               QPointF(b.right() - 80, b.top() - 20)}),
    };
    for (const std::vector<QRectF>& row : ornament::rows(items)) {
        if (row.size() < 2) continue;
        double left = row.front().left(), right = row.front().right(), middles = 0;
        for (const QRectF& f : row) {
            left = std::min(left, f.left());
            right = std::max(right, f.right());
            middles += f.center().y();
        }
        // The height is the mean of the row's centres: 100 and 110 give 105, less half the bar's 8
        // points, a top of 101. The width grows by 48 because the left edge has already moved out
        // by 24.
        out.bars.emplace_back(left - 24, middles / double(row.size()) - 4, right - left + 48, 8);
    }
    return out;
}

void draw(QPainter& p, const Poster& poster) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(yellow);
    p.drawEllipse(poster.sun, poster.sunRadius, poster.sunRadius);
    p.setBrush(ink);
    for (const QRectF& bar : poster.bars) p.drawRect(bar);
    p.drawRect(poster.spine);
    p.setBrush(red());
    p.drawEllipse(poster.redDisc);
    p.setBrush(blue);
    p.drawRect(poster.square);
    p.setBrush(ink);
    p.drawPolygon(poster.triangle, Qt::WindingFill);
    p.restore();
}

QMarginsF reachOf(Skin, QSizeF f) {
    // A lead of 100 × 100 has a sun of radius 72, which shows 22 beyond each side. At 200 × 100
    // the sides hide it, 72 − 100 being held at 0, but 22 still shows above and below.
    const double side = std::max(0.0, sunRatio * f.height() - f.width() / 2);
    const double vertical = std::max(0.0, sunRatio * f.height() - f.height() / 2);
    return {side, vertical, side, vertical};
}

QMarginsF reach(Skin skin) {
    return OrnamentReach::most([skin](QSizeF f) { return reachOf(skin, f); });
}

void drawOrnament(QPainter& p, Skin, const std::vector<ornament::Item>& all) {
    const std::vector<ornament::Item> items = ornament::finiteItems(all);
    // The poster needs at least one item, and the filter can leave none.
    if (items.empty()) return;
    draw(p, poster(items));
}

}  // namespace kb::BauhausSkin
