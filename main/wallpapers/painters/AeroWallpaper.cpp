#include "main/wallpapers/painters/Painters.h"

namespace kb::Wallpaper {

// A bright glossy landscape: sky, sun and flare orbs, puffy clouds, light streaks, hills, bubbles.
void aero(Canvas& c, QSizeF size, SeededRandom& rng) {
    const double w = size.width(), h = size.height();
    gradient(c, {rgb(0.82, 0.94, 1.0), rgb(0.36, 0.7, 0.97), rgb(0.04, 0.33, 0.78)}, {0, 0.45, 1}, QPointF(0, 0), QPointF(0, h));
    glow(c, QPointF(0.82 * w, 0.86 * h), 0.3 * w, gray(1, 0.85));

    c.setFill(gray(1, 0.07));
    for (int k = 1; k <= 4; ++k) {
        const double r = (k % 2 == 1) ? 0.035 * h : 0.02 * h;
        const QPointF centre((0.82 - 0.064 * k) * w, (0.86 - 0.08 * k) * h);
        c.fillEllipse(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r));
    }

    for (int cloud = 0; cloud < 8; ++cloud) {
        const double cx = rng.U(-0.05, 1.05) * w;
        const double cy = rng.U(0.5, 0.92) * h;
        const double r = rng.U(0.05, 0.11) * h;
        for (int puff = 0; puff < 9; ++puff) {
            const double a = rng.U(-2.2, 2.2);
            const double b = rng.U(-0.4, 0.6);
            const double s = rng.U(0.8, 1.4);
            glow(c, QPointF(cx + r * a, cy + r * b), r * s, gray(1, 0.75));
        }
    }

    for (int k = 0; k < 4; ++k) {
        const double y0 = (0.42 + 0.05 * k) * h;
        QPainterPath streak;
        streak.moveTo(-0.1 * w, y0);
        streak.cubicTo(0.3 * w, y0 + 0.22 * h, 0.6 * w, y0 - 0.18 * h, 1.1 * w, y0 + 0.1 * h);
        c.setStroke(gray(1, 0.1 + 0.03 * k));
        c.setLineWidth((0.03 - 0.006 * k) * h);
        c.strokePath(streak);
    }

    struct Hill { double base, amplitude; QColor bottom, ridge; };
    const Hill hills[] = {{0.3, 0.07, rgb(0.33, 0.66, 0.2), rgb(0.62, 0.88, 0.42)},
                          {0.17, 0.1, rgb(0.12, 0.45, 0.07), rgb(0.5, 0.86, 0.24)}};
    for (const Hill& hill : hills) {
        const auto heights = smoothed(ridge(129, 0.35, rng), 8);
        c.save();
        c.clip(ridgePath(size, heights, hill.base, hill.amplitude));
        gradient(c, {hill.bottom, hill.ridge}, {0, 1}, QPointF(0, 0), QPointF(0, (hill.base + hill.amplitude) * h));
        c.restore();
    }

    for (int i = 0; i < 26; ++i) {
        const double r = rng.U(0.006, 0.035);
        const double u = rng.U(0, 1);
        const double v = rng.U(0.08, 0.95);
        const double R = r * h;
        const QPointF centre(u * w, v * h);
        glow(c, centre, R, gray(1, 0.12));
        QPainterPath rim;
        rim.addEllipse(centre, R, R);
        c.setStroke(gray(1, 0.55));
        c.setLineWidth(std::max(0.06 * R, 1.0));
        c.strokePath(rim);
        c.setFill(gray(1, 0.7));
        c.fillEllipse(QRectF(u * w - 0.55 * R, v * h + 0.35 * R, 0.5 * R, 0.3 * R));
    }
}

}  // namespace kb::Wallpaper
