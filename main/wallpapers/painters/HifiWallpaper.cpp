#include "main/wallpapers/painters/Painters.h"

#include <cmath>

namespace kb::Wallpaper {

// 260 thin wavy lines on warm brown, bent around three centres, under a soft glow from the top.
void hifi(Canvas& c, QSizeF size, SeededRandom& rng) {
    const double w = size.width(), h = size.height();
    c.setFill(rgb(0.25, 0.135, 0.07));
    c.fillRect(QRectF(0, 0, w, h));

    QPointF centres[3];
    for (auto& centre : centres) {
        const double cx = rng.U(0.1, 0.9) * w;
        const double cy = rng.U(0.1, 0.9) * h;
        centre = QPointF(cx, cy);
    }
    struct Line {
        QPainterPath path;
        QPen pen;
        QRectF bounds;
    };
    std::vector<Line> lines;
    lines.reserve(260);
    for (int i = 0; i < 260; ++i) {
        const double yi = i * h / 260;
        const double p1 = rng.U(0, 6.28);
        const double p2 = rng.U(0, 6.28);
        QPainterPath path;
        for (int j = 0; j <= 160; ++j) {
            const double x = j * w / 160;
            const double t = x / w;
            double y = yi + 0.006 * h * std::sin(p1 + 7 * t) + 0.003 * h * std::sin(p2 + 23 * t);
            for (const QPointF& centre : centres) {
                const double dx = (x - centre.x()) / (0.08 * w);
                const double dy = (yi - centre.y()) / (0.08 * h);
                const double sigma = (yi - centre.y() > 0) ? 1.0 : -1.0;
                y += sigma * 0.03 * h * std::exp(-(dx * dx + dy * dy));
            }
            if (j == 0) path.moveTo(x, y);
            else path.lineTo(x, y);
        }
        const double choice = rng.U(0, 1);
        const QColor color = choice > 0.5 ? rgb(0.13, 0.06, 0.03, rng.U(0.25, 0.6)) : rgb(0.42, 0.25, 0.13, rng.U(0.15, 0.4));
        const double width = (h / 260) * rng.U(0.3, 1.6);
        const QRectF bounds = path.controlPointRect().adjusted(-3 * width, -3 * width, 3 * width, 3 * width);
        lines.push_back({std::move(path), Canvas::pen(color, width), bounds});
    }
    // Thin, nearly horizontal antialiased strokes are slow for Qt; they are drawn in bands.
    c.paintBanded([&](QPainter& p, const QRectF& band) {
        for (const Line& line : lines)
            if (line.bounds.intersects(band)) p.strokePath(Canvas::ownCopy(line.path), line.pen);
    });
    glow(c, QPointF(0.5 * w, 0.95 * h), 0.6 * w, rgb(1.0, 0.75, 0.45, 0.14));
    grain(c, size, 0.025, rng);
    vignette(c, size, 0.7);
}

}  // namespace kb::Wallpaper
