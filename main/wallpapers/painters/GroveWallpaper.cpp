#include "main/wallpapers/painters/Painters.h"

#include <cmath>

namespace kb::Wallpaper {

void frond(Canvas& c, QPointF B, double a, double L, double b, const QColor& color) {
    const QPointF T = B + L * QPointF(std::cos(a), std::sin(a));
    const QPointF C = (B + T) / 2 + L * b * QPointF(-std::sin(a), std::cos(a));
    QPainterPath stem;
    stem.moveTo(B);
    stem.quadTo(C, T);
    c.setStroke(color);
    c.setLineWidth(std::max(0.012 * L, 1.0));
    c.strokePath(stem);
    c.setFill(color);
    for (int k = 2; k <= 25; ++k) {
        const double t = k / 26.0;
        const QPointF P = (1 - t) * (1 - t) * B + 2 * t * (1 - t) * C + t * t * T;
        const double dy = 2 * (1 - t) * (C.y() - B.y()) + 2 * t * (T.y() - C.y());
        const double dx = 2 * (1 - t) * (C.x() - B.x()) + 2 * t * (T.x() - C.x());
        const double theta = std::atan2(dy, dx);
        const double l = 0.3 * L * (1 - 0.7 * t);
        const double v = 0.12 * l;
        for (const double phi : {theta - 0.95, theta + 0.95}) {
            const QPointF E = P + l * QPointF(std::cos(phi), std::sin(phi));
            const QPointF M = (P + E) / 2;
            const QPointF n = v * QPointF(-std::sin(phi), std::cos(phi));
            QPainterPath lens;
            lens.moveTo(P);
            lens.quadTo(M + n, E);
            lens.quadTo(M - n, P);
            lens.closeSubpath();
            c.fillPath(lens);
        }
    }
}

void groveDetails(Canvas& c, QSizeF size, SeededRandom& rng) {
    const double w = size.width(), h = size.height();
    const Perlin n = perlin(rng);
    raster(c, size, std::nullopt, 3.0, [&](double x, double y) { return groveDetail(n, x, y); });
    for (int i = 0; i < 26; ++i) {
        const double x = rng.U(0, w);
        const double f = rng.U(0.3, 1.0);
        const double r = rng.U(0.01, 0.04);
        const QColor base = rng.coin() ? rgb(0.95, 0.95, 0.65) : rgb(0.65, 0.9, 0.6);
        const double alpha = rng.U(0.04, 0.11);
        const QPointF centre(x, f * h);
        const double R = r * h;
        QColor fill = base, rim = base;
        fill.setAlphaF(static_cast<float>(alpha));
        rim.setAlphaF(0.08f);
        QPainterPath circle;
        circle.addEllipse(centre, R, R);
        c.setFill(fill);
        c.fillPath(circle);
        c.setStroke(rim);
        c.setLineWidth(std::max(0.08 * R, 1.0));
        c.strokePath(circle);
    }
}

// A dim forest from inside: light shafts, a soft glow, three layers of fronds and leaves reaching
// in from the edges, dappled light and motes.
void grove(Canvas& c, QSizeF size, SeededRandom& rng) {
    const double w = size.width(), h = size.height();
    verticalGradient(c, size, rgb(0.08, 0.21, 0.16), rgb(0.02, 0.07, 0.05));
    c.setFill(rgb(0.85, 0.95, 0.75, 0.022));
    for (const double x0 : {0.15 * w, 0.28 * w, 0.41 * w, 0.54 * w, 0.67 * w}) {
        QPainterPath shaft;
        shaft.moveTo(x0, h);
        shaft.lineTo(x0 + 0.05 * w, h);
        shaft.lineTo(x0 + 0.32 * w, 0);
        shaft.lineTo(x0 + 0.22 * w, 0);
        shaft.closeSubpath();
        c.fillPath(shaft);
    }
    glow(c, QPointF(0.5 * w, 0.55 * h), 0.45 * w, rgb(0.3, 0.45, 0.3, 0.18));

    struct Layer { QColor color; double s; };
    const Layer layers[] = {{rgb(0.13, 0.3, 0.21, 0.85), 0.9}, {rgb(0.07, 0.19, 0.13), 1.0}, {rgb(0.03, 0.09, 0.06), 1.15}};
    for (const Layer& layer : layers) {
        for (int plant = 0; plant < 7; ++plant) {
            const uint64_t edge = rng.N(4);
            QPointF base;
            double a = 0;
            switch (edge) {
            case 0: base = QPointF(-0.02 * w, rng.U(0, 1) * h); a = rng.U(-0.6, 0.6); break;
            case 1: base = QPointF(1.02 * w, rng.U(0, 1) * h); a = rng.U(-0.6, 0.6) + M_PI; break;
            case 2: base = QPointF(rng.U(0, 1) * w, -0.02 * h); a = rng.U(-0.7, 0.7) + M_PI / 2; break;
            default: base = QPointF(rng.U(0, 1) * w, 1.02 * h); a = rng.U(-0.7, 0.7) - M_PI / 2; break;
            }
            const double L = layer.s * rng.U(0.28, 0.5) * h;
            const double k = rng.U(0, 1);
            if (k > 0.45) {
                const double bend = rng.U(-0.25, 0.25);
                frond(c, base, a, L, bend, layer.color);
                continue;
            }
            const QPointF tip = base + 0.8 * L * QPointF(std::cos(a), std::sin(a));
            const QPointF m = (base + tip) / 2;
            const double q = 0.22 * L;
            const QPointF n = q * QPointF(-std::sin(a), std::cos(a));
            QPainterPath leaf;
            leaf.moveTo(base);
            leaf.quadTo(m + n, tip);
            leaf.quadTo(m - n, base);
            leaf.closeSubpath();
            c.setFill(layer.color);
            c.fillPath(leaf);
            QPainterPath midrib;
            midrib.moveTo(base);
            midrib.lineTo(tip);
            c.setStroke(rgb(0.5, 0.65, 0.45, 0.12));
            c.setLineWidth(std::max(0.06 * q, 1.0));
            c.strokePath(midrib);
        }
    }
    groveDetails(c, size, rng);
    grain(c, size, 0.02, rng);
    vignette(c, size, 0.6);
}

}  // namespace kb::Wallpaper
