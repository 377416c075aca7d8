#include "main/wallpapers/painters/Painters.h"

namespace kb::Wallpaper {

// A pinboard of tilted paper notes in a wooden frame.
void cork(Canvas& c, QSizeF size, SeededRandom& rng) {
    const double w = size.width(), h = size.height();
    const Perlin PA = perlin(rng);
    const Perlin PB = perlin(rng);
    raster(c, size, std::nullopt, 1.5, [&](double x, double y) {
        const double t = std::clamp(0.35 * PA.noise(260 * x, 260 * y) + 0.5 + (PA.fbm(40 * x, 40 * y, 3) - 0.5) * 0.6 +
                                        (PB.fbm(3 * x, 3 * y, 3) - 0.5) * 0.3,
                                    0.0, 1.0);
        return RGBA{0.42, 0.27, 0.15, 1}.mixed(RGBA{0.82, 0.64, 0.42, 1}, t);
    });

    const std::vector<QColor> papers = {rgb(0.93, 0.91, 0.84), rgb(0.98, 0.92, 0.6), rgb(0.85, 0.9, 0.95)};
    for (int note = 0; note < 9; ++note) {
        const double f = rng.U(0.06, 0.12);
        const double k = rng.U(0.6, 1.3);
        const double x = rng.U(0, w);
        const double y = rng.U(0, h);
        c.save();
        c.translate(x, y);
        c.rotate(rng.U(-0.2, 0.2));
        c.setShadow(QPointF(2, -3), 6, rgb(0, 0, 0, 0.35));
        c.setFill(rng.pick(papers));
        const double nw = f * w, nh = nw * k;
        c.fillRect(QRectF(-nw / 2, -nh / 2, nw, nh));
        c.clearShadow();
        c.setFill(rgb(0.3, 0.3, 0.35, 0.18));
        const int64_t lines = saturatingCast<int64_t>(nh / (0.02 * h));
        for (int64_t i = 1; i <= lines; ++i) {
            const double length = rng.U(0.4, 0.8) * nw;
            c.fillRect(QRectF(-0.4 * nw, nh / 2 - 0.02 * h * i, length, std::max(0.004 * h, 1.0)));
        }
        c.setFill(rgb(0.8, 0.15, 0.15));
        c.fillEllipse(QRectF(-0.006 * h, nh / 2 - 0.02 * h, 0.012 * h, 0.012 * h));
        c.restore();
    }

    c.setFill(rgb(0.15, 0.08, 0.04, 0.6));
    for (int i = 0; i < 60; ++i) {
        const double x = rng.U(0, w);
        const double y = rng.U(0, h);
        c.fillEllipse(QRectF(x, y, 0.0025 * h, 0.0025 * h));
    }

    const double t = std::min(w, h) * 0.022;
    for (const QRectF bar : {QRectF(0, h - t, w, t), QRectF(0, 0, w, t), QRectF(0, 0, t, h), QRectF(w - t, 0, t, h)}) {
        c.save();
        c.clipRect(bar);
        gradient(c, {rgb(0.62, 0.45, 0.28), rgb(0.4, 0.26, 0.14)}, {0, 1}, QPointF(bar.left(), bar.bottom()), QPointF(bar.right(), bar.top()));
        c.restore();
    }
    vignette(c, size, 0.35);
}

}  // namespace kb::Wallpaper
