#pragma once
// The painting kit shared by every wallpaper painter: colours, gradients, glows, vignette, stars,
// grain, ridge lines, captions, noise tables and the per-pixel raster. All positions are canvas
// units with the origin at the bottom-left corner and y growing upward.
#include "main/core/base/Fonts.h"
#include "main/core/base/Numeric.h"
#include "main/wallpapers/Canvas.h"
#include "main/wallpapers/Parallel.h"
#include "main/wallpapers/Perlin.h"
#include "main/core/base/SeededRandom.h"
#include "platform/LargeImage.h"

#include <QColor>
#include <QPainterPath>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace kb::Wallpaper {

inline QColor rgb(double r, double g, double b, double a = 1) {
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a));
}
inline QColor gray(double white, double a = 1) { return rgb(white, white, white, a); }

// Linear gradient over the colours at their locations, extended at both ends (fills the clip).
void gradient(Canvas& c, const std::vector<QColor>& colors, const std::vector<double>& locations, QPointF from, QPointF to);
// Bottom colour at y = 0 to top colour at y = height, not extended.
void verticalGradient(Canvas& c, QSizeF size, const QColor& top, const QColor& bottom);
// A radial fade from `color` at the centre to transparent at `radius`; nothing outside it.
void glow(Canvas& c, QPointF at, double radius, const QColor& color);
// Darkens toward the corners: black from alpha 0 at 45 % of the half-diagonal to `strength` at it.
void vignette(Canvas& c, QSizeF size, double strength);
// A small filled square or disc; painters that scatter thousands draw them in one go.
struct Dot {
    QRectF rect;
    QColor color;
    bool round = false;
};
// Fills the dots in order, as one fill each (the canvas's fill colour ends as the last dot's).
void fillDots(Canvas& c, const std::vector<Dot>& dots);

// `count` white dots between 35 % and maxY of the height (draws 4 values each).
void stars(Canvas& c, QSizeF size, int64_t count, double maxY, SeededRandom& rng);
// One dark or light square per 400 square units (draws 3 values each).
void grain(Canvas& c, QSizeF size, double amount, SeededRandom& rng);

// `count` heights by midpoint displacement; count is 2^k + 1.
std::vector<double> ridge(int count, double roughness, SeededRandom& rng);
// Moving average over radius neighbours on each side; the window shrinks at the ends.
std::vector<double> smoothed(const std::vector<double>& values, int radius);
// The closed area under a ridge down to the bottom edge; base and amplitude are fractions of h.
QPainterPath ridgePath(QSizeF size, const std::vector<double>& heights, double base, double amplitude);
void fillRidge(Canvas& c, QSizeF size, const std::vector<double>& heights, double base, double amplitude, const QColor& color);

void text(Canvas& c, const QString& text, QPointF at, const Font& font, const QColor& color);

// A noise table seeded by one value of the painter's generator.
inline Perlin perlin(SeededRandom& rng) { return Perlin(rng.next()); }

// Premultiplied bytes of one colour, clamped; NaN counts as 0.
inline void rasterBytes(const RGBA& c, uint8_t* out) {
    auto unit = [](double v) { return !(v > 0) ? 0.0 : (v > 1 ? 1.0 : v); };
    const double a = unit(c.a);
    out[0] = static_cast<uint8_t>(unit(c.r) * a * 255);
    out[1] = static_cast<uint8_t>(unit(c.g) * a * 255);
    out[2] = static_cast<uint8_t>(unit(c.b) * a * 255);
    out[3] = static_cast<uint8_t>(a * 255);
}

// Evaluates f(x, y) -> RGBA on a coarse grid (one sample per scale x scale units) over `rect`
// (the whole canvas when absent) and draws it smoothly stretched. The function sees coordinates
// divided by the canvas height. Rows are computed in parallel; f must be pure.
template <typename F>
void raster(Canvas& c, QSizeF size, std::optional<QRectF> rect, double scale, F&& f) {
    const QRectF R = rect.value_or(QRectF(0, 0, size.width(), size.height()));
    const int64_t cw = std::max<int64_t>(saturatingCast<int64_t>(R.width() / scale), 2);
    const int64_t ch = std::max<int64_t>(saturatingCast<int64_t>(R.height() / scale), 2);
    if (cw > 65536 || ch > 65536 || !(size.height() > 0)) return;
    const int w = static_cast<int>(cw), h = static_cast<int>(ch);
    // Premultiplied RGBA bytes, row 0 at the top; every byte is written below.
    QImage buffer = largeImage(QSize(w, h), QImage::Format_RGBA8888_Premultiplied);
    if (buffer.isNull()) return;
    uchar* bits = buffer.bits();
    const qsizetype bpl = buffer.bytesPerLine();
    const double H = size.height();
    WallpaperThreads::forRows(h, [&](int begin, int end) {
        for (int j = begin; j < end; ++j) {
            const double y = (R.bottom() - (j + 0.5) * R.height() / h) / H;
            uint8_t* row = bits + bpl * j;
            for (int i = 0; i < w; ++i) {
                const double x = (R.left() + (i + 0.5) * R.width() / w) / H;
                rasterBytes(f(x, y), row + static_cast<size_t>(i) * 4);
            }
        }
    });
    c.drawImage(buffer, R, true);
}

// The detail layers that overdrive and grove lay with the raster.
RGBA overdriveFirstDetail(const Perlin& n, double x, double y);
RGBA overdriveSecondDetail(const Perlin& n, double x, double y);
RGBA groveDetail(const Perlin& n, double x, double y);

}  // namespace kb::Wallpaper
