#include "main/wallpapers/painters/Painters.h"

#include <cmath>

namespace kb::Wallpaper {

void paper(Canvas& c, QSizeF size, SeededRandom& rng) {
    const double w = size.width(), h = size.height();
    c.setFill(rgb(0.955, 0.935, 0.89));
    c.fillRect(QRectF(0, 0, w, h));

    // Fibres.
    const int64_t n = saturatingCast<int64_t>(w * h / 260);
    const double thickness = std::max(w / 2400, 1.0);
    const QColor dark = gray(0, 0.035), light = gray(1, 0.035);
    std::vector<Dot> fibres;
    fibres.reserve(static_cast<size_t>(std::clamp<int64_t>(n, 0, 1 << 22)));
    for (int64_t i = 0; i < n; ++i) {
        const QColor shade = rng.U(0, 1) > 0.5 ? dark : light;
        const double length = rng.U(1, 4) * w / 1600;
        const double x = rng.U(0, w);
        const double y = rng.U(0, h);
        fibres.push_back({QRectF(x, y, length, thickness), shade, false});
    }
    fillDots(c, fibres);

    // A faint crease down the middle, dark on its left and light on its right.
    c.linearGradient({{0, gray(0, 0)}, {0.48, gray(0, 0.05)}, {0.52, gray(1, 0.08)}, {1.0, gray(0, 0)}},
                     QPointF(0.47 * w, 0), QPointF(0.53 * w, 0), false, false);

    // Warm edges.
    c.radialGradient(QPointF(w / 2, h / 2), std::hypot(w, h) / 2,
                     {{0.55, rgb(0.8, 0.74, 0.62, 0)}, {1.0, rgb(0.8, 0.74, 0.62, 0.45)}}, true);
}

}  // namespace kb::Wallpaper
