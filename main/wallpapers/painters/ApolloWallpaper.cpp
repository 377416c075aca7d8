#include "main/wallpapers/painters/Painters.h"

#include <cmath>

namespace kb::Wallpaper {

// The Earth rising over a cratered lunar horizon in a starry sky.
void apollo(Canvas& c, QSizeF size, SeededRandom& rng) {
    const double w = size.width(), h = size.height(), aspect = w / h;
    c.setFill(rgb(0.005, 0.005, 0.012));
    c.fillRect(QRectF(0, 0, w, h));
    stars(c, size, saturatingCast<int64_t>(w * h / 7000), 1.0, rng);
    glow(c, QPointF(0.055 * w, 0.86 * h), 0.075 * h * 1.5, rgb(0.4, 0.65, 1.0, 0.25));

    const Perlin P1 = perlin(rng);
    const Perlin P2 = perlin(rng);
    const QPointF centre(0.055 * w, 0.86 * h);
    const double r = 0.075 * h;
    const double ecx = centre.x() / h, ecy = centre.y() / h, er = r / h;
    raster(c, size, QRectF(centre.x() - 1.1 * r, centre.y() - 1.1 * r, 2.2 * r, 2.2 * r), 1.2, [&](double x, double y) {
        const double dx = (x - ecx) / er, dy = (y - ecy) / er;
        if (dx * dx + dy * dy > 1) return RGBA{0, 0, 0, 0};
        const double z = std::sqrt(1 - dx * dx - dy * dy);
        const double light = std::max(0.0, 0.8 * dx + 0.25 * dy + 0.3 * z);
        const double land = smoothstep(0.52, 0.6, P1.fbm(2.5 * dx + 4, 2.5 * dy, 5));
        RGBA col = RGBA{0.08, 0.25, 0.62, 1}.mixed(RGBA{0.35, 0.42, 0.22, 1}, land);
        const double cloud = smoothstep(0.5, 0.75, P2.fbm(3 * dx, 6 * dy, 5));
        col = col.mixed(RGBA{0.95, 0.97, 1.0, 1}, 0.9 * cloud);
        const double rim = std::pow(1 - z, 4) * 0.6;
        col = col.scaled(std::pow(light, 0.8) * 1.15);
        col.r += light * rim * 0.2;
        col.g += light * rim * 0.4;
        col.b += light * rim;
        col.a = 1;
        return col;
    });

    struct Crater { double x, y, r; };
    std::vector<Crater> craters;
    craters.reserve(90);
    for (int i = 0; i < 90; ++i) {
        const double cx = rng.U(0, aspect);
        const double cy = rng.U(0, 0.4);
        const double cr = std::pow(rng.U(0, 1), 2.2) * 0.07 + 0.006;
        craters.push_back({cx, cy, cr});
    }
    const Perlin P3 = perlin(rng);
    raster(c, size, QRectF(0, 0, w, 0.44 * h), 2.0, [&](double x, double y) {
        const double t = (x / aspect - 0.5) * 0.5;
        const double horizon = t * t * (-0.6) + 0.4;
        if (horizon <= y) return RGBA{0, 0, 0, 0};
        const double depth = horizon - y;
        double b = (P3.fbm(9 * x, 22 * y, 5) - 0.5) * 0.35 + 0.42;
        for (const Crater& k : craters) {
            const double dy = (y - k.y) * 2.4;
            // Beyond 1.25 radii on either axis a crater adds nothing.
            if (std::fabs(dy) >= 1.25 * k.r) continue;
            const double dx = x - k.x;
            if (std::fabs(dx) >= 1.25 * k.r) continue;
            const double q = std::sqrt(dx * dx + dy * dy) / k.r;
            if (q < 1) b += (1 - q) * (-0.18) + (dx / k.r) * 0.22 * (1 - 0.3 * q);
            else if (q < 1.25) b += (dx < 0 ? 1.0 : -0.5) * (1.25 - q) * 0.12 * 4;
        }
        const double shade = b * (smoothstep(0, 0.12, depth) * 0.45 + 0.55);
        return RGBA{0.98 * shade, 0.97 * shade, 0.95 * shade, 1};
    });
    grain(c, size, 0.025, rng);
    vignette(c, size, 0.5);
}

}  // namespace kb::Wallpaper
