#include "main/wallpapers/painters/Painters.h"

namespace kb::Wallpaper {

// A woodblock print: a snow-capped mountain under a red sun, mist bands and wave scales.
void kyoto(Canvas& c, QSizeF size, SeededRandom& rng) {
    const double w = size.width(), h = size.height(), m = 0.42 * w;
    const Perlin P = perlin(rng);
    raster(c, size, std::nullopt, 2.0, [&](double x, double y) {
        const double n = P.fbm(40 * x, 6 * y, 3);
        return RGBA{0.95, 0.92, 0.84, 1}.scaled(n * 0.05 + 0.97).mixed(RGBA{0.86, 0.45, 0.32, 1}, smoothstep(0.78, 1.0, y) * 0.55);
    });

    c.setFill(rgb(0.82, 0.22, 0.14));
    c.fillEllipse(QRectF(0.74 * w - 0.11 * h, 0.7 * h - 0.11 * h, 0.22 * h, 0.22 * h));

    QPainterPath outline;
    outline.moveTo(m - 0.45 * w, 0.18 * h);
    outline.cubicTo(m - 0.2 * w, 0.26 * h, m - 0.09 * w, 0.52 * h, m - 0.035 * w, 0.7 * h);
    outline.lineTo(m + 0.035 * w, 0.7 * h);
    outline.cubicTo(m + 0.09 * w, 0.52 * h, m + 0.2 * w, 0.26 * h, m + 0.45 * w, 0.18 * h);
    outline.closeSubpath();
    c.save();
    c.clip(outline);
    gradient(c, {rgb(0.12, 0.2, 0.38), rgb(0.26, 0.38, 0.58)}, {0, 1}, QPointF(0, 0.18 * h), QPointF(0, 0.7 * h));
    QPainterPath cap;
    double x = m - 0.12 * w;
    cap.moveTo(x, 0.5 * h);
    bool deep = true;
    while (x < m + 0.12 * w) {
        x += rng.U(0.008, 0.02) * w;
        const double depth = deep ? rng.U(0.08, 0.13) : rng.U(0.14, 0.2);
        cap.lineTo(x, 0.7 * h - depth * h);
        deep = !deep;
    }
    cap.lineTo(m + 0.2 * w, 0.8 * h);
    cap.lineTo(m - 0.2 * w, 0.8 * h);
    cap.closeSubpath();
    c.setFill(rgb(0.97, 0.96, 0.92));
    c.fillPath(cap);
    c.restore();

    c.setFill(rgb(0.95, 0.92, 0.84, 0.92));
    const double band = 0.045 * h;
    const double bands[4][3] = {{-0.05, 0.4, 0.62}, {0.35, 0.32, 0.75}, {0.55, 0.52, 0.5}, {-0.1, 0.26, 0.4}};
    for (const auto& b : bands) {
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(b[0] * w, b[1] * h, b[2] * w, band), band / 2, band / 2);
        c.fillPath(capsule);
    }

    const double R = 0.035 * h;
    const QColor dark = rgb(0.14, 0.21, 0.38), light = rgb(0.93, 0.9, 0.82);
    int row = 0;
    for (double y = 0.2 * h; y > -R; y -= R / 2, ++row) {
        for (double sx = (row % 2 == 1) ? R : 0; sx < w + R; sx += 2 * R) {
            const double radii[4] = {R, 0.76 * R, 0.52 * R, 0.28 * R};
            for (int k = 0; k < 4; ++k) {
                c.setFill(k % 2 == 0 ? dark : light);
                c.fillEllipse(QRectF(sx - radii[k], y - radii[k], 2 * radii[k], 2 * radii[k]));
            }
        }
        if (R <= 0) break;
    }
    grain(c, size, 0.025, rng);
}

}  // namespace kb::Wallpaper
