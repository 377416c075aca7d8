#include "main/wallpapers/painters/Painters.h"

#include <cmath>

namespace kb::Wallpaper {

// A pixel-art landscape at dusk, drawn 320 pixels wide and stretched with sharp pixels.
void quest(Canvas& c, QSizeF size, SeededRandom& rng) {
    const double w = size.width(), h = size.height();
    const int R = std::max(120, saturatingCast<int>(320 * h / w));
    if (R > 320 * 64) return;
    QImage picture(320, R, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return;
    const int horizon = static_cast<int>(R * 0.4);
    const int band = std::max(1, (R - horizon) / 7);
    const QColor S[7] = {rgb(0.98, 0.62, 0.36), rgb(0.93, 0.45, 0.42), rgb(0.7, 0.32, 0.5), rgb(0.45, 0.24, 0.52),
                         rgb(0.27, 0.19, 0.48), rgb(0.16, 0.14, 0.4),  rgb(0.1, 0.1, 0.3)};
    // Start from the first sky colour so that no column is left transparent where the far
    // mountains dip below the horizon.
    picture.fill(S[0]);
    {
        QPainter painter(&picture);
        Canvas p(painter, QSizeF(320, R), Canvas::flipFor(R), &picture);
        painter.setRenderHint(QPainter::Antialiasing, false);
        auto px = [&](double x, double y, double pw, double ph, const QColor& color) {
            p.setFill(color);
            p.fillRect(QRectF(x, y, pw, ph));
        };

        for (int k = 0; k < 7; ++k) {
            const int y0 = horizon + k * band;
            px(0, y0, 320, k == 6 ? R - y0 : band, S[k]);
        }
        for (int k = 0; k < 6; ++k) {
            const int row = horizon + k * band + band - 1;
            for (int x = 0; x < 320; x += 2) px(x, row, 1, 1, S[k + 1]);
        }

        const int m = horizon + 4 * band;
        const uint64_t starSpan = static_cast<uint64_t>(std::max(1, R - m));
        for (int i = 0; i < 70; ++i) {
            const auto x = static_cast<double>(rng.N(320));
            const auto y = static_cast<double>(m + static_cast<int>(rng.N(starSpan)));
            const double alpha = rng.U(0.5, 1.0);
            px(x, y, 1, 1, gray(1, alpha));
        }

        const int sunY = horizon + band;
        for (int dy = -13; dy <= 13; ++dy)
            for (int dx = -13; dx <= 13; ++dx) {
                if (dx * dx + dy * dy > 169) continue;
                const bool stripe = dy <= -5 && (dx + dy) % 5 == 0;
                px(224 + dx, sunY + dy, 1, 1, stripe ? rgb(1.0, 0.78, 0.45) : rgb(1.0, 0.88, 0.55));
            }

        const int cloudLow = horizon + 2 * band;
        const uint64_t cloudSpan = static_cast<uint64_t>(std::max(1, (R - 6) - cloudLow));
        for (int i = 0; i < 6; ++i) {
            const auto x = static_cast<double>(rng.N(320));
            const auto y = static_cast<double>(cloudLow + static_cast<int>(rng.N(cloudSpan)));
            const auto n = static_cast<double>(rng.N(19));
            px(x, y, n + 12, 3, rgb(1.0, 0.85, 0.8, 0.8));
            px(x + 4, y + 3, n + 2, 2, rgb(1.0, 0.92, 0.88, 0.85));
        }

        auto range = [&](int base, double amplitude, double roughness, const QColor& color, const QColor* cap) {
            const auto v = smoothed(ridge(65, roughness, rng), 1);
            std::vector<int> tops(320);
            for (int x = 0; x < 320; ++x) {
                const int k = x / 5;
                const int top = base + saturatingCast<int>((v[k] + 1.0) * amplitude);
                tops[x] = top;
                px(x, 0, 1, top, color);
                if (cap && v[k] > 0.25) px(x, top - 3, 1, 3, *cap);
            }
            return tops;
        };
        const QColor snow = rgb(0.92, 0.88, 0.98);
        range(horizon - 6, 0.13 * R, 0.6, rgb(0.36, 0.27, 0.52), &snow);
        range(horizon - 22, 0.09 * R, 0.55, rgb(0.22, 0.18, 0.4), nullptr);
        const std::vector<int> H = range(static_cast<int>(0.12 * R), 0.06 * R, 0.35, rgb(0.2, 0.46, 0.26), nullptr);
        for (int x = 0; x < 320; ++x) px(x, H[x] - 1, 1, 1, rgb(0.38, 0.68, 0.32));

        for (int x = 4; x < 314;) {
            if (rng.U(0, 1) > 0.55) {
                const int g = H[x] - 2;
                const int n = 7 + static_cast<int>(rng.N(6));
                for (int k = 0; k < n; ++k) {
                    const int half = (n - k) / 2;
                    px(x - half, g + k, 2 * half + 1, 1, rgb(0.07, 0.24, 0.15));
                }
                px(x, g - 1, 1, 2, rgb(0.25, 0.15, 0.08));
            }
            x += 4 + static_cast<int>(rng.N(6));
        }

        int peak = 54;
        for (int x = 55; x <= 159; ++x)
            if (H[peak] < H[x]) peak = x;
        const int b = H[peak] - 2;
        const QColor stone = rgb(0.3, 0.26, 0.38);
        px(peak - 8, b, 17, 9, stone);
        px(peak - 9, b, 4, 14, stone);
        px(peak - 9, b + 14, 1, 1, stone);
        px(peak - 6, b + 14, 1, 1, stone);
        px(peak + 6, b, 4, 14, stone);
        px(peak + 6, b + 14, 1, 1, stone);
        px(peak + 9, b + 14, 1, 1, stone);
        px(peak - 1, b, 3, 4, rgb(0.12, 0.08, 0.1));
        px(peak - 7, b + 10, 1, 1, rgb(1.0, 0.85, 0.4));
        px(peak + 7, b + 10, 1, 1, rgb(1.0, 0.85, 0.4));
        px(peak + 7, b + 15, 1, 5, rgb(0.9, 0.9, 0.9));
        px(peak + 8, b + 18, 3, 2, rgb(0.9, 0.25, 0.25));

        for (int i = 0; i < 400; ++i) {
            const int x = static_cast<int>(rng.N(320));
            const int top = std::max(H[x] - 3, 1);
            const auto y = static_cast<double>(rng.N(static_cast<uint64_t>(top)));
            const double q = rng.U(0, 1);
            px(x, y, 1, 1, q > 0.5 ? rgb(0.26, 0.54, 0.3) : rgb(0.14, 0.36, 0.2));
        }
    }
    c.drawImage(picture, QRectF(0, 0, w, h), false);
}

}  // namespace kb::Wallpaper
