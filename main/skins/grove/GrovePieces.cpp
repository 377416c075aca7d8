/*
 * Builds the skin's plant shapes and the views composed from them. One leaf outline, fitted to the
 * rectangle it is given, serves both the sprig's leaves and the bloom's petals. A sprig is a
 * single path computed from its size and leaf count and painted on a canvas, while the specimen
 * card and the bloom are assembled from view nodes.
 */
#include "main/skins/grove/GrovePieces.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace kb::GroveSkin {

using namespace view;

// The tips sit at the middle of the left and right edges. Each curve reaches only halfway to its
// control point, so the 0.3 overshoot makes the leaf 0.8 of the height thick: 5.6 for a height of
// 7.
QPainterPath Leaf::path(const QRectF& r) {
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    const double h = r.height();
    p.moveTo(r.left(), r.center().y());
    p.quadTo(QPointF(r.center().x(), r.top() - 0.3 * h), QPointF(r.right(), r.center().y()));
    p.quadTo(QPointF(r.center().x(), r.bottom() + 0.3 * h), QPointF(r.left(), r.center().y()));
    p.closeSubpath();
    return p;
}

Shape Leaf::shape() { return Shape::custom([](const QRectF& r) { return path(r); }); }

// MARK: Sprig

std::vector<Sprig::LeafPlace> Sprig::places(int leaves, QSizeF size) {
    std::vector<LeafPlace> out;
    const double w = size.width(), h = size.height();
    for (int i = 0; i < leaves; ++i) {
        // Dividing by leaves + 1 keeps leaves off both stem ends: three sit at 0.25, 0.5 and 0.75.
        // The height formula closely follows the curve in `stem`, 0.675 h against 0.6875 h at t =
        // 0.5, so change both together.
        const double t = double(i + 1) / (leaves + 1);
        out.push_back({QPointF(t * w, 0.6 * h + 0.6 * h * t * (1 - t) - 0.15 * h * t), i % 2 == 0 ? upTurn : downTurn});
    }
    return out;
}

QPainterPath Sprig::stem(QSizeF size) {
    const double w = size.width(), h = size.height();
    QPainterPath p(QPointF(0, 0.6 * h));
    p.quadTo(QPointF(0.5 * w, 0.85 * h), QPointF(w, 0.45 * h));
    return p;
}

QRectF Sprig::leafRect(QSizeF size) {
    const double length = 0.42 * size.height();
    return {0, -0.18 * length, length, 0.36 * length};
}

QPainterPath Sprig::outline(int leaves, QSizeF size) {
    QPainterPathStroker stroker;
    stroker.setWidth(stemWidth);
    stroker.setCapStyle(Qt::FlatCap);
    QPainterPath out = stroker.createStroke(stem(size));
    // Under the odd-even rule, a leaf overlapping the stem would leave a hole.
    out.setFillRule(Qt::WindingFill);
    const QPainterPath leaf = Leaf::path(leafRect(size));
    for (const LeafPlace& place : places(leaves, size)) {
        // Each leaf from a fresh transform: turns never add up along the stem.
        QTransform turn;
        // Qt applies the later call first: the leaf turns about its base at the origin, then moves
        // to the anchor.
        turn.translate(place.anchor.x(), place.anchor.y());
        turn.rotate(place.angle);
        out.addPath(turn.map(leaf));
    }
    return out;
}

void Sprig::draw(QPainter& p, QSizeF size, int leaves, const QColor& color) {
    // Written as a negation so that NaN sizes are turned away too.
    if (!(size.width() > 0 && size.height() > 0)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Stem and leaves in one fill: overlaps are covered once, and one pass is the cheapest.
    p.fillPath(outline(leaves, size), color);
    p.restore();
}

View Sprig::body() const {
    // Copies are captured so that the painting closure does not depend on this Sprig staying
    // alive.
    const int n = leaves;
    const QColor c = color;
    return canvas([n, c](QPainter& p, QSizeF size) { draw(p, size, n, c); });
}

// MARK: Specimen

View Specimen::body() const {
    // A long figure shrinks down to `minimumScale`, while the unit keeps its full size.
    return vstack(HAlign::leading, 0, {
               text(name).font(hoefler(17)).foreground(gold()).lineLimit(1).id(QStringLiteral("grove.specimen.name")),
               hstack(VAlign::firstTextBaseline, 2, {
                   text(figure).font(didot(46)).monospacedDigit().lineLimit(1).minimumScaleFactor(minimumScale)
                       .id(QStringLiteral("grove.specimen.figure")),
                   text(unit).font(hoefler(16)).foreground(soft).lineLimit(1).fixedSize()
                       .id(QStringLiteral("grove.specimen.unit")),
               }),
               spacer(2),
               accessory,
               text(note).uppercased().font(smallCaps(10.5)).tracking(1).foreground(sage).lineLimit(1)
                   .padding(Edge::top, 4)
                   .id(QStringLiteral("grove.specimen.note")),
           })
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .padding(Edge::horizontal, inset)
        .padding(Edge::top, insetV + 10)
        .padding(Edge::bottom, insetV - 2);
}

// MARK: Bloom

View Bloom::body() const {
    Views layers{
        circle().strokeBorder(faint, 1).id(QStringLiteral("grove.bloom.ring")),
        circle().strokeBorder(faint, 1).padding(8),
    };
    // The offset comes before the rotation, so each petal swings round the bloom's centre,
    // reaching from 2 to 32 points out. The heart, radius 6, goes in last to cover the inner tips.
    for (int i = 0; i < 6; ++i)
        layers.push_back(Leaf{}.view()
                             .fill(i % 2 == 0 ? terracotta : withOpacity(terracotta, 0.75))
                             .frame(30, 15)
                             .offset(17, 0)
                             .rotation(petalTurn(i))
                             .id(QStringLiteral("grove.bloom.petal")));
    layers.push_back(circle().fill(gold()).frame(12, 12).id(QStringLiteral("grove.bloom.heart")));
    return zstack(std::move(layers)).rotation(angle).frame(size, size).id(QStringLiteral("grove.bloom"));
}

}  // namespace kb::GroveSkin
