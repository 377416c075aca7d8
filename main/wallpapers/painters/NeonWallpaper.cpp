#include "main/wallpapers/painters/Painters.h"

#include <cmath>

namespace kb::Wallpaper {

// A retro night: gradient sky and stars, a striped sun in a valley, glowing mountain outlines and
// a perspective grid on the ground.
void neon(Canvas& c, QSizeF size, SeededRandom& rng) {
    const double w = size.width(), h = size.height();
    const double horizon = 0.36 * h, R = 0.21 * h;
    const QPointF sun(0.5 * w, horizon + 0.5 * R);

    c.save();
    c.clipRect(QRectF(0, horizon, w, h - horizon));
    gradient(c, {rgb(0.55, 0.1, 0.45), rgb(0.17, 0.03, 0.27), rgb(0.03, 0.01, 0.09)}, {0, 0.4, 1}, QPointF(0, horizon), QPointF(0, h));
    stars(c, size, saturatingCast<int64_t>(w * h / 5000), 1.0, rng);
    glow(c, sun, 2.4 * R, rgb(1.0, 0.25, 0.65, 0.45));

    c.save();
    QPainterPath disc;
    disc.addEllipse(sun, R, R);
    c.clip(disc);
    QPainterPath bands;
    const double y0 = sun.y() - 0.05 * R;
    bands.addRect(QRectF(0, y0, w, 2 * R));
    const double gaps[7] = {0.035, 0.053, 0.071, 0.089, 0.107, 0.125, 0.143};
    const double heights[7] = {0.13, 0.114, 0.098, 0.082, 0.066, 0.05, 0.034};
    double bottom = y0;
    for (int k = 0; k < 7; ++k) {
        const double top = bottom - gaps[k] * R;
        bottom = top - heights[k] * R;
        bands.addRect(QRectF(0, bottom, w, heights[k] * R));
    }
    c.clip(bands);
    gradient(c, {rgb(1.0, 0.92, 0.42), rgb(1.0, 0.55, 0.25), rgb(1.0, 0.18, 0.62)}, {0, 0.5, 1}, QPointF(0, sun.y() + R), QPointF(0, sun.y() - R));
    c.restore();

    const auto v = smoothed(ridge(129, 0.55, rng), 1);
    QPainterPath mountains;
    mountains.moveTo(0, horizon);
    for (int i = 0; i <= 128; ++i) {
        const double t = i / 128.0;
        const double e = std::pow(std::fabs(t - 0.5) * 2, 1.4);
        mountains.lineTo(t * w, horizon + (e * (v[i] * 0.07 + 0.16) + 0.015) * h);
    }
    mountains.lineTo(w, horizon);
    mountains.closeSubpath();
    c.setFill(rgb(0.09, 0.02, 0.15));
    c.fillPath(mountains);
    c.setShadow(QPointF(0, 0), w / 250, rgb(1.0, 0.2, 0.8));
    c.setStroke(rgb(1.0, 0.3, 0.85, 0.85));
    c.setLineWidth(std::max(w / 1300, 1.0));
    c.strokePath(mountains);
    c.restore();

    c.save();
    c.clipRect(QRectF(0, 0, w, horizon));
    gradient(c, {rgb(0.01, 0, 0.04), rgb(0.12, 0.01, 0.18)}, {0, 1}, QPointF(0, 0), QPointF(0, horizon));
    c.setShadow(QPointF(0, 0), w / 300, rgb(1.0, 0.2, 0.8));
    c.setStroke(rgb(1.0, 0.25, 0.85, 0.75));
    c.setLineWidth(std::max(w / 1500, 1.0));
    QPainterPath grid;
    for (int k = 0; k < 30; ++k) {
        const double y = horizon * (1 - std::pow(0.8, k));
        grid.moveTo(0, y);
        grid.lineTo(w, y);
    }
    for (int k = -30; k <= 30; ++k) {
        grid.moveTo(0.5 * w, horizon);
        grid.lineTo(0.5 * w + k * 0.065 * w, 0);
    }
    c.strokePath(grid);
    c.restore();

    c.setShadow(QPointF(0, 0), w / 120, rgb(1.0, 0.4, 0.9));
    c.setFill(rgb(1.0, 0.75, 0.95));
    c.fillRect(QRectF(0, horizon - std::max(w / 1600, 1.0), w, std::max(w / 800, 2.0)));
    c.clearShadow();
    vignette(c, size, 0.5);
}

}  // namespace kb::Wallpaper
