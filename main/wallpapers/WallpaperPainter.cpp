#include "main/wallpapers/WallpaperPainter.h"

#include <cmath>

namespace kb::Wallpaper {

namespace {
std::vector<GradientStop> stopsOf(const std::vector<QColor>& colors, const std::vector<double>& locations) {
    std::vector<GradientStop> stops;
    for (size_t i = 0; i < colors.size() && i < locations.size(); ++i) stops.push_back({locations[i], colors[i]});
    return stops;
}
}  // namespace

void gradient(Canvas& c, const std::vector<QColor>& colors, const std::vector<double>& locations, QPointF from, QPointF to) {
    c.linearGradient(stopsOf(colors, locations), from, to, true, true);
}

void verticalGradient(Canvas& c, QSizeF size, const QColor& top, const QColor& bottom) {
    c.linearGradient({{0, bottom}, {1, top}}, QPointF(0, 0), QPointF(0, size.height()), false, false);
}

void glow(Canvas& c, QPointF at, double radius, const QColor& color) {
    QColor clear = color;
    clear.setAlphaF(0);
    c.radialGradient(at, radius, {{0, color}, {1, clear}}, false);
}

void vignette(Canvas& c, QSizeF size, double strength) {
    const double R = std::hypot(size.width(), size.height()) / 2;
    if (!(R > 0)) return;
    if (QImage* image = c.plainPixels()) {
        // One unit per pixel and nothing in the way: darken the pixels directly, by the same
        // ramp the gradient would give, in parallel rows.
        const int W = image->width(), Hd = image->height();
        const double cx = size.width() / 2, cy = size.height() / 2;
        uchar* bits = image->bits();
        const qsizetype bpl = image->bytesPerLine();
        WallpaperThreads::forRows(Hd, [&](int begin, int end) {
            for (int py = begin; py < end; ++py) {
                QRgb* row = reinterpret_cast<QRgb*>(bits + bpl * py);
                const double dy = (Hd - py - 0.5) - cy;
                // Pixels well inside 45 % of the half-diagonal are untouched: skip that span.
                const double inner = 0.45 * R * 0.999 * (0.45 * R * 0.999) - dy * dy;
                int skipFrom = W, skipTo = W;
                if (inner > 0) {
                    const double half = std::sqrt(inner);
                    skipFrom = std::max(0, static_cast<int>(std::ceil(cx - half - 0.5)) + 1);
                    skipTo = std::min(W, static_cast<int>(std::floor(cx + half - 0.5)));
                }
                for (int px = 0; px < W; ++px) {
                    if (px == skipFrom && skipTo > skipFrom) {
                        px = skipTo - 1;
                        continue;
                    }
                    const double dx = (px + 0.5) - cx;
                    double t = (std::sqrt(dx * dx + dy * dy) / R - 0.45) / 0.55;
                    if (!(t > 0)) continue;
                    if (t > 1) t = 1;
                    const double keep = 1 - strength * t;
                    const QRgb p = row[px];
                    auto k = [&](int v) { return static_cast<int>(v * keep + 0.5); };
                    const int a = qAlpha(p);
                    const int na = static_cast<int>(a * keep + strength * t * 255 + 0.5);
                    row[px] = qRgba(k(qRed(p)), k(qGreen(p)), k(qBlue(p)), std::min(na, 255));
                }
            }
        });
        return;
    }
    c.radialGradient(QPointF(size.width() / 2, size.height() / 2), R,
                     {{0.45, gray(0, 0)}, {1.0, gray(0, strength)}}, true);
}

void fillDots(Canvas& c, const std::vector<Dot>& dots) {
    if (dots.empty()) return;
    if (!c.plainPixels()) {
        for (const Dot& d : dots) {
            c.setFill(d.color);
            if (d.round) c.fillEllipse(d.rect);
            else c.fillRect(d.rect);
        }
        return;
    }
    // Thousands of tiny antialiased fills: drawn in parallel bands, each band in dot order.
    c.paintBanded([&](QPainter& p, const QRectF& band) {
        p.setPen(Qt::NoPen);
        for (const Dot& d : dots) {
            if (!d.rect.intersects(band)) continue;
            if (d.round) {
                p.setBrush(d.color);
                p.drawEllipse(d.rect);
            } else {
                p.fillRect(d.rect, d.color);
            }
        }
    });
    c.setFill(dots.back().color);
}

void stars(Canvas& c, QSizeF size, int64_t count, double maxY, SeededRandom& rng) {
    const double w = size.width(), h = size.height();
    std::vector<Dot> dots;
    dots.reserve(static_cast<size_t>(std::clamp<int64_t>(count, 0, 1 << 20)));
    for (int64_t i = 0; i < count; ++i) {
        const double s = rng.U(0.3, 1.1);
        const double alpha = rng.U(0.08, 0.5);
        const double x = rng.U(0, w);
        const double f = rng.U(0.35, maxY);
        const double d = s * w / 2000 * 2;
        dots.push_back({QRectF(x, f * h, d, d), gray(1.0, alpha), true});
    }
    fillDots(c, dots);
}

void grain(Canvas& c, QSizeF size, double amount, SeededRandom& rng) {
    const double w = size.width(), h = size.height();
    const int64_t n = saturatingCast<int64_t>(w * h / 400);
    const double side = std::max(w / 1800, 1.0);
    const QColor white = gray(1, amount), black = gray(0, amount);
    std::vector<Dot> dots;
    dots.reserve(static_cast<size_t>(std::clamp<int64_t>(n, 0, 1 << 22)));
    for (int64_t i = 0; i < n; ++i) {
        const bool light = rng.U(0, 1) > 0.5;
        const double x = rng.U(0, w);
        const double y = rng.U(0, h);
        dots.push_back({QRectF(x, y, side, side), light ? white : black, false});
    }
    fillDots(c, dots);
}

std::vector<double> ridge(int count, double roughness, SeededRandom& rng) {
    if (count < 1) return {};
    std::vector<double> h(count, 0.0);
    h[0] = rng.U(-0.5, 0.5);
    h[count - 1] = rng.U(-0.5, 0.5);
    if (count < 3) return h;
    int step = count - 1;
    double scale = 1.0;
    do {
        const int half = step / 2;
        for (int i = half; i < count; i += step) {
            if (i + half >= count) break;
            h[i] = (h[i - half] + h[i + half]) * 0.5 + rng.U(-scale, scale);
        }
        scale = scale * roughness;
        step = half;
    } while (step > 1);
    return h;
}

std::vector<double> smoothed(const std::vector<double>& values, int radius) {
    const int n = static_cast<int>(values.size());
    std::vector<double> out(n);
    for (int i = 0; i < n; ++i) {
        const int lo = std::max(0, i - radius), hi = std::min(n - 1, i + radius);
        double sum = 0;
        for (int k = lo; k <= hi; ++k) sum += values[k];
        out[i] = sum / (hi - lo + 1);
    }
    return out;
}

QPainterPath ridgePath(QSizeF size, const std::vector<double>& heights, double base, double amplitude) {
    QPainterPath p;
    const size_t n = heights.size();
    p.moveTo(0, 0);
    for (size_t i = 0; i < n; ++i)
        p.lineTo(static_cast<double>(i) * size.width() / static_cast<double>(n - 1),
                 (heights[i] * amplitude + base) * size.height());
    p.lineTo(size.width(), 0);
    p.closeSubpath();
    return p;
}

void fillRidge(Canvas& c, QSizeF size, const std::vector<double>& heights, double base, double amplitude, const QColor& color) {
    c.setFill(color);
    c.fillPath(ridgePath(size, heights, base, amplitude));
}

void text(Canvas& c, const QString& text, QPointF at, const Font& font, const QColor& color) {
    c.drawText(text, at, font, color);
}

RGBA overdriveFirstDetail(const Perlin& n, double x, double y) {
    const double a = std::exp(-3.2 * y) * smoothstep(0.35, 0.8, n.fbm(2.2 * x, 5.0 * y, 5)) * 0.35;
    return {1.0, 0.42, 0.35, a};
}

RGBA overdriveSecondDetail(const Perlin& n, double x, double y) {
    const double a = std::exp(-4.0 * y) * smoothstep(0.5, 0.85, n.fbm(1.6 * x, 4.5 * y, 4)) * 0.35;
    return {0.55, 0.35, 0.5, a};
}

RGBA groveDetail(const Perlin& n, double x, double y) {
    const double d = (x - 0.6 * y - 0.4) * 1.8;
    const double a = std::pow(smoothstep(0.62, 0.8, n.fbm(5.0 * x + 2.0, 5.0 * y, 4)), 1.5) * std::exp(-d * d) * 0.16;
    return {0.85, 0.95, 0.6, a};
}

}  // namespace kb::Wallpaper
