#include "main/wallpapers/painters/Painters.h"

#include <cmath>

namespace kb::Wallpaper {

// The deep sea from below: light shafts, marine snow, sea floor, kelp and glowing jellyfish.
void abyss(Canvas& c, QSizeF size, SeededRandom& rng) {
    const double w = size.width(), h = size.height(), aspect = w / h;
    gradient(c, {rgb(0, 0.015, 0.035), rgb(0.01, 0.08, 0.13), rgb(0.04, 0.24, 0.32)}, {0, 0.6, 1.0}, QPointF(0, 0), QPointF(0, h));

    const Perlin P1 = perlin(rng);
    const Perlin P2 = perlin(rng);
    raster(c, size, std::nullopt, 3.0, [&](double x, double y) {
        const double u = (x - 0.4 * aspect) / (1.4 - y) * 0.6 * 4;
        const double shaft = smoothstep(0.45, 0.85, P1.fbm(u, 0.5, 3));
        const double shafts = shaft * shaft * std::pow(y, 2.5) * 0.5;
        const double haze = smoothstep(0.45, 0.9, P2.fbm(2 * x, 3 * y, 5)) * 0.12 * (y + 0.3);
        return RGBA{0.5, 0.85, 0.9, shafts + haze};
    });

    const int64_t particles = saturatingCast<int64_t>(w * h / 1800);
    std::vector<Dot> snow;
    snow.reserve(static_cast<size_t>(std::clamp<int64_t>(particles, 0, 1 << 22)));
    for (int64_t i = 0; i < particles; ++i) {
        const double s = rng.U(0.3, 1.2);
        const QColor color = rgb(0.8, 0.95, 1.0, rng.U(0.08, 0.4));
        const double x = rng.U(0, w);
        const double y = rng.U(0, h);
        const double d = 2 * (s * w / 2600);
        snow.push_back({QRectF(x, y, d, d), color, true});
    }
    fillDots(c, snow);

    fillRidge(c, size, smoothed(ridge(129, 0.5, rng), 2), 0.06, 0.04, rgb(0, 0.02, 0.03));

    for (int i = 0; i < 26; ++i) {
        const double x = rng.U(0, w);
        const double f = rng.U(0.12, 0.42);
        const double lean = rng.U(-0.08, 0.08);
        const double H = f * h, s = lean * w;
        QPainterPath strand;
        strand.moveTo(x, 0);
        strand.cubicTo(x - s, 0.35 * H, x + 1.5 * s, 0.7 * H, x + s, H);
        c.setStroke(rgb(0.01, 0.07, 0.07, 0.95));
        c.setLineWidth(rng.U(0.002, 0.005) * w);
        c.strokePath(strand);
    }

    for (int j = 0; j < 7; ++j) {
        const double jx = rng.U(0.05, 0.95);
        const double jy = rng.U(0.3, 0.85);
        const double js = rng.U(0.025, 0.06);
        const QColor color = rng.coin() ? rgb(0.35, 0.95, 1.0) : rgb(0.85, 0.45, 1.0);
        auto withAlpha = [&](double a) {
            QColor k = color;
            k.setAlphaF(static_cast<float>(a));
            return k;
        };
        const QPointF centre(jx * w, jy * h);
        const double s = js * h;
        glow(c, centre, 3.5 * s, withAlpha(0.18));
        c.save();
        c.setShadow(QPointF(0, 0), 0.8 * s, color);
        QPainterPath tentacles;
        for (int t = 0; t <= 5; ++t) {
            const double L = rng.U(2.5, 5.0);
            const double xt = centre.x() - 0.8 * s + 0.32 * s * t;
            const double y0 = centre.y() - 0.05 * s;
            tentacles.moveTo(xt, y0);
            const double wt = rng.U(-0.5, 0.5);
            tentacles.cubicTo(xt + 0.6 * s, y0 - 0.35 * s * L, xt - 0.6 * s, y0 - 0.7 * s * L, xt + s * wt, y0 - s * L);
        }
        c.setStroke(withAlpha(0.45));
        c.setLineWidth(std::max(0.04 * s, 1.0));
        c.strokePath(tentacles);
        QPainterPath bell;
        bell.moveTo(centre.x() + s, centre.y());
        // The dome: counter-clockwise on the y-up canvas from angle 0 to pi.
        bell.arcTo(QRectF(centre.x() - s, centre.y() - s, 2 * s, 2 * s), 0, -180);
        bell.cubicTo(centre.x() - 0.4 * s, centre.y() - 0.3 * s, centre.x() + 0.4 * s, centre.y() - 0.3 * s, centre.x() + s, centre.y());
        c.setFill(withAlpha(0.5));
        c.fillPath(bell);
        c.restore();
        glow(c, QPointF(centre.x(), centre.y() + 0.4 * s), 0.5 * s, gray(1, 0.5));
    }
    vignette(c, size, 0.65);
}

}  // namespace kb::Wallpaper
