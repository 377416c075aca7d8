/*
 * Turns widget frames into a vine and paints it. The geometry is worked out first, without a
 * painter; drawing then lays down stem, leaves and flowers in that order, so later parts cover
 * earlier ones. An empty path means there is nothing to draw.
 */
#include "main/skins/grove/GroveOrnament.h"

#include "main/faces/kit/Charts.h"
#include "main/skins/grove/GrovePalette.h"
#include "main/skins/grove/GrovePieces.h"

#include <cmath>
#include <numbers>

namespace kb::GroveSkin {

Vine vine(const std::vector<ornament::Item>& items) {
    Vine out;
    out.path = ornament::snake(items);
    if (out.path.size() < 2) {
        out.path.clear();
        return out;
    }
    const std::vector<ornament::Sample> samples = ornament::samples(out.path, 26);
    // Sample 0 gets a 20-point sage leaf turned by +0.9, sample 1 a 15-point green one turned by
    // −0.9; the combination repeats after 12 leaves.
    for (size_t i = 0; i < samples.size(); ++i)
        out.leaves.push_back({samples[i].point, samples[i].angle + (i % 2 == 0 ? 0.9 : -0.9), i % 3 == 0 ? 20.0 : 15.0,
                              i % 4 == 0});
    // Five points give flowers for pairs 0–1 and 2–3; the fifth has no partner.
    for (size_t k = 0; k + 1 < out.path.size(); k += 2) out.flowers.push_back((out.path[k] + out.path[k + 1]) / 2);
    return out;
}

void draw(QPainter& p, const Vine& v) {
    if (v.path.size() < 2) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(withOpacity(sage, 0.65), 1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(Curves::smooth(v.path));
    p.setPen(Qt::NoPen);
    const QColor sageLeaf = withOpacity(sage, 0.85), greenLeaf = withOpacity(leafGreen, 0.85);
    // Going back to this transform after each leaf and petal keeps the caller's mapping and stops
    // the moves from adding up.
    const QTransform base = p.transform();
    for (const Vine::VineLeaf& leaf : v.leaves) {
        p.translate(leaf.base);
        p.rotate(leaf.angle * 180 / std::numbers::pi);
        p.fillPath(Leaf::path(QRectF(0, -0.2 * leaf.size, leaf.size, 0.4 * leaf.size)), leaf.sage ? sageLeaf : greenLeaf);
        p.setTransform(base);
    }
    const QPainterPath petal = Leaf::path(QRectF(0, -3.5, 11, 7));
    for (const QPointF& m : v.flowers) {
        for (int j = 0; j < 5; ++j) {
            p.translate(m);
            p.rotate(j * 72.0);
            p.fillPath(petal, terracotta);
            p.setTransform(base);
        }
        ornament::dot(p, m, 2.5, gold());
    }
    p.restore();
}

void drawOrnament(QPainter& p, Skin, const std::vector<ornament::Item>& all) {
    const std::vector<ornament::Item> items = ornament::finiteItems(all);
    if (items.empty()) return;
    draw(p, vine(items));
}

}  // namespace kb::GroveSkin
