#include "main/faces/kit/OrnamentSprites.h"

namespace kb::ornament {

Sprite paddedSprite(const QString& name, QSizeF natural, QPointF fraction, double pad,
                    std::function<void(QPainter&, QPointF topLeft)> draw) {
    return {name, QSizeF(natural.width() + 2 * pad, natural.height() + 2 * pad),
            [draw = std::move(draw), pad](QPainter& p) { draw(p, QPointF(pad, pad)); }, SpriteAnchor::unit(fraction, pad)};
}

Sprite labelSprite(const QString& name, const Text& text, QPointF fraction, double pad, std::optional<Glow> glow) {
    const QSizeF natural = labelBox(text, QPointF()).size();
    const QRectF whole(0, 0, natural.width() + 2 * pad, natural.height() + 2 * pad);
    return paddedSprite(name, natural, fraction, pad, [text, glow, whole](QPainter& p, QPointF at) {
        if (!glow) return label(p, text, at);
        shadowed(p, glow->color, glow->radius, whole, [&](QPainter& q) { label(q, text, at); });
    });
}

Sprite canvasSprite(const QString& name, QSizeF size, QPointF origin, std::function<void(QPainter&)> draw) {
    return {name, size, std::move(draw), SpriteAnchor::point(origin)};
}

}  // namespace kb::ornament
