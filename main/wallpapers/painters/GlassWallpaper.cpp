#include "main/wallpapers/painters/Painters.h"

namespace kb::Wallpaper {

// A deep blue-violet field with five soft colour glows and three translucent ribbons.
void glass(Canvas& c, QSizeF size, SeededRandom& rng) {
    const double w = size.width(), h = size.height();
    gradient(c, {rgb(0.03, 0.04, 0.12), rgb(0.07, 0.06, 0.2), rgb(0.02, 0.02, 0.07)}, {0, 0.55, 1}, QPointF(0, h), QPointF(w, 0));

    struct Glow { double x, y, r; QColor color; };
    const Glow glows[] = {
        {0.18, 0.8, 0.45, rgb(0.2, 0.35, 1.0, 0.55)},  {0.8, 0.85, 0.4, rgb(0.62, 0.25, 0.95, 0.45)},
        {0.55, 0.35, 0.45, rgb(1.0, 0.35, 0.45, 0.4)}, {0.9, 0.2, 0.35, rgb(1.0, 0.62, 0.2, 0.4)},
        {0.1, 0.15, 0.35, rgb(0.1, 0.7, 0.95, 0.35)},
    };
    for (const Glow& g : glows) glow(c, QPointF(g.x * w, g.y * h), g.r * w, g.color);

    struct Ribbon { double y0, p; QColor colors[3]; };
    const Ribbon ribbons[] = {
        {0.62, 0.16, {rgb(0.25, 0.45, 1.0, 0.85), rgb(0.6, 0.35, 1.0, 0.85), rgb(1.0, 0.4, 0.65, 0.8)}},
        {0.42, 0.12, {rgb(0.55, 0.25, 0.95, 0.75), rgb(1.0, 0.35, 0.5, 0.8), rgb(1.0, 0.65, 0.3, 0.8)}},
        {0.24, 0.1, {rgb(0.1, 0.65, 1.0, 0.6), rgb(0.35, 0.4, 1.0, 0.65), rgb(0.85, 0.35, 0.9, 0.6)}},
    };
    for (const Ribbon& r : ribbons) {
        const double t1 = rng.U(0.08, 0.16);
        const double t2 = rng.U(0.08, 0.16);
        const double y0 = r.y0, p = r.p;
        QPainterPath outline;
        outline.moveTo(-0.1 * w, y0 * h);
        outline.cubicTo(0.35 * w, (y0 + t1) * h, 0.65 * w, (y0 - t2) * h, 1.1 * w, (y0 + 0.05) * h);
        outline.lineTo(1.1 * w, (y0 + 0.05 - p) * h);
        outline.cubicTo(0.65 * w, (y0 - t2 - 1.3 * p) * h, 0.35 * w, (y0 + t1 - p) * h, -0.1 * w, (y0 - 0.6 * p) * h);
        outline.closeSubpath();
        c.save();
        c.clip(outline);
        gradient(c, {r.colors[0], r.colors[1], r.colors[2]}, {0, 0.5, 1}, QPointF(0, y0 * h), QPointF(w, (y0 + 0.1) * h));
        gradient(c, {gray(1, 0), gray(1, 0.18), gray(1, 0)}, {0, 0.85, 1}, QPointF(0, (y0 - p) * h), QPointF(0, (y0 + t1) * h));
        c.restore();
    }
    grain(c, size, 0.018, rng);
    vignette(c, size, 0.45);
}

}  // namespace kb::Wallpaper
