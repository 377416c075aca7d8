#include "main/wallpapers/painters/Painters.h"

#include <cmath>

namespace kb::Wallpaper {

namespace {

// Two aurora curtains: a sharp green hem fading up into violet.
RGBA aurora(const Perlin& PA, const Perlin& PB, double x, double y) {
    double red = 0, green = 0, blue = 0, alpha = 0;
    const double offsets[2] = {0, 3.7}, bases[2] = {0.58, 0.72};
    for (int k = 0; k < 2; ++k) {
        const double o = offsets[k], b = bases[k];
        const double centre = std::sin(1.3 * x + o + 2.5 * PA.noise(0.7 * x + o, 1.0)) * 0.08 + b + PA.noise(4 * x, o) * 0.03;
        const double d = y - centre;
        const double envelope = d < 0 ? std::exp(-std::pow(28 * d, 2)) : std::exp(-4.5 * d);
        double intensity = envelope * (std::pow(PB.fbm(26 * x + o, 1.5 * y, 3), 1.4) * 0.65 + 0.35);
        if (k == 1) intensity *= 0.6;
        const RGBA color = RGBA{0.25, 1.0, 0.62, 1}.mixed(RGBA{0.65, 0.35, 0.95, 1}, smoothstep(0.02, 0.22, d));
        red += color.r * intensity;
        green += color.g * intensity;
        blue += color.b * intensity;
        alpha = std::max(alpha, intensity);
    }
    return {std::min(red, 1.0), std::min(green, 1.0), std::min(blue, 1.0), std::min(0.85 * alpha, 0.9)};
}

}  // namespace

// A polar night: stars, aurora, two mountain ranges and a frozen lake mirroring the sky.
void polar(Canvas& c, QSizeF size, SeededRandom& rng) {
    const double w = size.width(), h = size.height();
    gradient(c, {rgb(0.04, 0.1, 0.16), rgb(0.02, 0.05, 0.1), rgb(0.005, 0.015, 0.04)}, {0, 0.4, 1.0}, QPointF(0, 0.3 * h), QPointF(0, h));
    stars(c, size, saturatingCast<int64_t>(w * h / 3500), 1.0, rng);
    const Perlin PA = perlin(rng);
    const Perlin PB = perlin(rng);
    raster(c, size, QRectF(0, 0.24 * h, w, 0.76 * h), 3.0, [&](double x, double y) { return aurora(PA, PB, x, y); });

    struct Range { double base, amplitude; QColor color; };
    const Range ranges[] = {{0.36, 0.14, rgb(0.08, 0.13, 0.19)}, {0.3, 0.1, rgb(0.04, 0.07, 0.11)}};
    for (const Range& range : ranges) {
        const auto heights = smoothed(ridge(257, 0.55, rng), 1);
        const QPainterPath path = ridgePath(size, heights, range.base, range.amplitude);
        c.save();
        c.clip(path);
        c.setFill(range.color);
        c.fillRect(QRectF(0, 0, w, h));
        gradient(c, {rgb(0.55, 0.85, 0.8, 0.35), rgb(0.55, 0.85, 0.8, 0)}, {0, 1},
                 QPointF(0, (range.base + 0.9 * range.amplitude) * h), QPointF(0, (range.base - 0.3 * range.amplitude) * h));
        c.restore();
    }

    c.save();
    c.clipRect(QRectF(0, 0, w, 0.24 * h));
    gradient(c, {rgb(0.02, 0.05, 0.08), rgb(0.05, 0.1, 0.14)}, {0, 1}, QPointF(0, 0), QPointF(0, 0.24 * h));
    raster(c, size, QRectF(0, 0, w, 0.24 * h), 3.0, [&](double x, double y) {
        RGBA color = aurora(PA, PB, x, 2 * 0.24 - y + 0.06);
        color.a *= 0.35;
        return color;
    });
    c.setStroke(rgb(0.8, 0.95, 1.0, 0.08));
    c.setLineWidth(std::max(h / 900, 1.0));
    QPainterPath cracks;
    for (int i = 0; i < 60; ++i) {
        const double y = std::pow(rng.U(0, 1), 1.5) * 0.24 * h;
        const double x0 = rng.U(-0.1, 1.0) * w;
        cracks.moveTo(x0, y);
        const double length = rng.U(0.05, 0.3) * w;
        cracks.lineTo(x0 + length, y);
    }
    c.strokePath(cracks);
    c.restore();
    vignette(c, size, 0.5);
}

}  // namespace kb::Wallpaper
