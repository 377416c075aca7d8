#include "main/wallpapers/painters/Painters.h"

namespace kb::Wallpaper {

// A fixed composition of primary shapes on warm paper; only the grain draws from the generator.
void bauhaus(Canvas& c, QSizeF size, SeededRandom& rng) {
    const double w = size.width(), h = size.height();
    const QColor paperColor = rgb(0.955, 0.93, 0.87), red = rgb(0.88, 0.22, 0.16), yellow = rgb(0.96, 0.73, 0.13),
                 blue = rgb(0.11, 0.3, 0.62), black = rgb(0.09, 0.09, 0.09);
    auto rect = [&](const QColor& color, QRectF r) {
        c.setFill(color);
        c.fillRect(r);
    };
    auto circle = [&](const QColor& color, QPointF centre, double radius) {
        c.setFill(color);
        c.fillEllipse(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius));
    };
    rect(paperColor, QRectF(0, 0, w, h));
    circle(blue, QPointF(0.93 * w, 0.92 * h), 0.3 * h);
    circle(red, QPointF(0, 0), 0.36 * h);
    circle(yellow, QPointF(0.08 * w, 0.82 * h), 0.075 * h);
    circle(yellow, QPointF(0.56 * w, h), 0.11 * h);
    rect(black, QRectF(0, 0.62 * h, 0.3 * w, 0.014 * h));
    rect(black, QRectF(0.885 * w, 0, 0.014 * h, 0.55 * h));
    rect(black, QRectF(0.72 * w, 0.06 * h, 0.28 * w, 0.006 * h));
    rect(red, QRectF(0.78 * w, 0.62 * h, 0.1 * h, 0.1 * h));
    QPainterPath triangle;
    triangle.moveTo(0.18 * w, 0);
    triangle.lineTo(0.3 * w, 0);
    triangle.lineTo(0.24 * w, 0.14 * h);
    triangle.closeSubpath();
    c.setFill(blue);
    c.fillPath(triangle);
    c.setStroke(black);
    c.setLineWidth(std::max(h / 300, 2.0));
    for (const QRectF square : {QRectF(0.02 * w, 0.38 * h, 0.16 * h, 0.16 * h), QRectF(0.84 * w, 0.22 * h, 0.09 * h, 0.09 * h)}) {
        QPainterPath ring;
        ring.addEllipse(square);
        c.strokePath(ring);
    }
    grain(c, size, 0.025, rng);
}

}  // namespace kb::Wallpaper
