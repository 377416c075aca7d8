#include "main/wallpapers/painters/Painters.h"

#include <cmath>

namespace kb::Wallpaper {

// High altitude at sunset: sky, sun, cloud tops and a glittering sea.
void cockpit(Canvas& c, QSizeF size, SeededRandom& rng) {
    const double w = size.width(), h = size.height();
    gradient(c, {rgb(1.0, 0.62, 0.36), rgb(0.85, 0.48, 0.45), rgb(0.42, 0.35, 0.55), rgb(0.12, 0.16, 0.34), rgb(0.04, 0.06, 0.16)},
             {0, 0.08, 0.28, 0.6, 1.0}, QPointF(0, 0.46 * h), QPointF(0, h));
    glow(c, QPointF(0.64 * w, 0.49 * h), 0.5 * w, rgb(1.0, 0.6, 0.3, 0.45));
    glow(c, QPointF(0.64 * w, 0.49 * h), 0.06 * w, rgb(1.0, 0.95, 0.8, 0.95));

    const Perlin P1 = perlin(rng);
    const Perlin P2 = perlin(rng);
    const Perlin P3 = perlin(rng);

    raster(c, size, QRectF(0, 0.55 * h, w, 0.45 * h), 3.0, [&](double x, double y) {
        const double a = smoothstep(0.55, 0.85, P1.fbm(1.2 * x, 14 * y, 4)) * 0.35 * (1 - smoothstep(0.75, 1.0, y));
        return RGBA{1.0, 0.82, 0.75, a};
    });

    const double H = 0.46, aspect = w / h, s = 0.64 * w / h;
    raster(c, size, QRectF(0, 0, w, h * (0.46 + 0.02)), 2.5, [&](double x, double y) {
        const double d = std::max(H + 0.02 - y, 0.004);
        const double u = (x - 0.5 * aspect) / d * 0.18;
        const double v = (1 / d) * 0.35;
        const double n = P2.fbm(1.6 * u, 1.6 * v, 5) + (P3.fbm(6 * u, 6 * v, 3) - 0.5) * 0.18;
        const double e = (n - P2.fbm(1.6 * (u + 0.02), 1.6 * (v - 0.04), 5)) * 9 + 0.5;
        const double glint = e <= 0 ? 0 : std::min(e, 1.0) * 0.8;
        const double g = std::exp(-std::pow(1.6 * (x - s), 2));
        RGBA col = RGBA{0.36, 0.3, 0.46, 1}.mixed(RGBA{1.0, 0.76, 0.58, 1}, glint + 0.25 * g);
        col = col.mixed(RGBA{1.0, 0.66, 0.48, 1}, 0.85 * smoothstep(0.08, 0.0, 2.2 * d));
        return RGBA{0.18, 0.2, 0.32, 1}.mixed(col, smoothstep(0.32, 0.55, n));
    });

    grain(c, size, 0.02, rng);
    vignette(c, size, 0.45);
}

}  // namespace kb::Wallpaper
