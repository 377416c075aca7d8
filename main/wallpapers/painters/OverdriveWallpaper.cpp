#include "main/wallpapers/painters/Painters.h"

#include <cmath>

namespace kb::Wallpaper {

namespace {

struct BuildingLayer { double top, tone, haze, unit; };

void skyline(Canvas& s, double w, double H, SeededRandom& rng) {
    const QColor P[4] = {rgb(0.99, 0.92, 0.1), rgb(0.0, 0.9, 1.0), rgb(1.0, 0.25, 0.35), rgb(1.0, 0.4, 0.85)};
    const QColor warm = rgb(1.0, 0.85, 0.6);
    auto withAlpha = [](QColor color, double a) {
        color.setAlphaF(static_cast<float>(a));
        return color;
    };
    const BuildingLayer layers[4] = {{0.97, 0.11, 0.55, 0.0028}, {0.82, 0.075, 0.38, 0.0034}, {0.62, 0.05, 0.2, 0.0042}, {0.45, 0.025, 0.0, 0.0052}};
    for (int L = 0; L < 4; ++L) {
        const BuildingLayer& layer = layers[L];
        const double f = layer.tone, z = layer.haze, u = layer.unit * w;
        const QColor body = rgb(1.25 * f, 0.9 * f, 1.35 * f);
        double x = -0.03 * w;
        while (x < w) {
            const double bw = rng.U(0.025, 0.075) * w * (1 + L / 4.0);
            const double bh = rng.U(0.12, layer.top) * H;
            s.setFill(body);
            s.fillRect(QRectF(x, 0, bw, bh));
            if (rng.U(0, 1) > 0.5) s.fillRect(QRectF(x + 0.2 * bw, bh, 0.6 * bw, 0.03 * H));
            if (rng.U(0, 1) > 0.6) {
                const double mast = std::max(w / 1600, 1.0);
                s.setFill(body);
                s.fillRect(QRectF(x + 0.5 * bw, bh, mast, 0.06 * H));
                glow(s, QPointF(x + 0.5 * bw + mast / 2, bh + 0.06 * H), 0.004 * w, rgb(1.0, 0.15, 0.15, 0.9));
            }
            if (u > 0) {
                for (double y = bh - 2 * u; y > u; y -= 1.15 * u) {
                    const bool busy = rng.U(0, 1) < 0.35;
                    for (double col = x + 0.8 * u; col < x + bw - u; col += 1.3 * u) {
                        const double k = rng.U(0, 1);
                        if (!(busy ? k < 0.55 : k < 0.12)) continue;
                        const QColor color = rng.U(0, 1) < 0.85 ? warm : P[rng.N(4)];
                        const double alpha = (1 - 0.5 * z) * (rng.U(0, 1) * 0.45 + 0.35);
                        s.setFill(withAlpha(color, alpha));
                        s.fillRect(QRectF(col, y, 0.7 * u, 0.45 * u));
                    }
                }
            }
            if (rng.U(0, 1) > 0.55) {
                const QColor color = P[rng.N(4)];
                s.save();
                s.setShadow(QPointF(0, 0), w / 90, color);
                s.setFill(withAlpha(color, 0.9 - 0.6 * z));
                if (rng.U(0, 1) > 0.5) {
                    const double a = rng.U(0.1, 0.7);
                    const double b = rng.U(0.35, 0.75);
                    const double e = rng.U(0.06, 0.16);
                    const QRectF bar(x + bw * a, bh * b, std::max(0.005 * w, 2.0), H * e);
                    s.fillRect(bar);
                    s.clearShadow();
                    s.setFill(rgb(0.02, 0.02, 0.03, 0.85));
                    for (double y = bar.top() + 0.12 * bar.height(); y < bar.bottom() - 0.1 * bar.height();
                         y += bar.height() * rng.U(0.1, 0.2))
                        s.fillRect(QRectF(bar.left(), y, bar.width(), std::max(0.03 * bar.height(), 1.0)));
                } else {
                    const double sw = std::max(w / 1400, 1.5);
                    s.fillRect(rng.coin() ? QRectF(x, 0.2 * bh, sw, 0.75 * bh) : QRectF(x + bw - sw, 0.2 * bh, sw, 0.75 * bh));
                }
                s.restore();
            }
            if (L >= 1 && rng.U(0, 1) > 0.82) {
                const double b = rng.U(0.45, 0.75);
                const QColor c1 = P[rng.N(4)];
                const QColor c2 = P[rng.N(4)];
                // y grows upward here: top() is the board's lower edge, bottom() its upper edge.
                const QRectF R(x + 0.08 * bw, bh * b, 0.84 * bw, 0.5 * bw);
                s.save();
                s.setShadow(QPointF(0, 0), w / 60, withAlpha(c1, 0.8));
                s.setFill(withAlpha(c1, 0.75));
                s.fillRect(R);
                s.restore();
                s.save();
                s.clipRect(R);
                gradient(s, {withAlpha(c1, 0.9), withAlpha(c2, 0.9)}, {0, 1}, QPointF(R.left(), R.bottom()), QPointF(R.right(), R.top()));
                s.setFill(rgb(0, 0, 0, 0.25));
                if (R.height() > 0)
                    for (double y = R.top(); y < R.bottom(); y += R.height() / 20)
                        s.fillRect(QRectF(R.left(), y, R.width(), std::max(R.height() / 40, 1.0)));
                s.setFill(gray(1, 0.55));
                const double midY = R.center().y();
                s.fillRect(QRectF(R.left() + 0.1 * R.width(), midY, 0.5 * R.width(), 0.12 * R.height()));
                s.fillRect(QRectF(R.left() + 0.1 * R.width(), midY - 0.22 * R.height(), 0.32 * R.width(), 0.08 * R.height()));
                s.restore();
            }
            x += bw + rng.U(0, 0.008) * w;
        }
        if (z > 0) gradient(s, {rgb(0.3, 0.1, 0.18, 0.5 * z), rgb(0.3, 0.1, 0.18, 0)}, {0, 1}, QPointF(0, 0), QPointF(0, 0.45 * H));
    }
}

}  // namespace

// A city skyline at night over a dusky red sky, mirrored in a dark water strip, with fine rain.
void overdriveDetailed(Canvas& c, QSizeF size, SeededRandom& rng) {
    const double w = size.width(), h = size.height();
    const double water = 0.14 * h, H = h - 0.14 * h;
    const int64_t iw = saturatingCast<int64_t>(w), ih = saturatingCast<int64_t>(h);
    if (iw < 1 || ih < 1 || iw * ih > (int64_t{1} << 28)) return;
    QImage scene = filledBitmap(QSize(static_cast<int>(iw), static_cast<int>(ih)), 0);
    if (scene.isNull()) return;
    {
        QPainter painter(&scene);
        Canvas s(painter, size, Canvas::flipFor(static_cast<double>(ih)), &scene);
        s.translate(0, water);
        gradient(s, {rgb(0.55, 0.14, 0.24), rgb(0.26, 0.07, 0.18), rgb(0.08, 0.04, 0.1), rgb(0.02, 0.015, 0.04)}, {0, 0.22, 0.6, 1},
                 QPointF(0, 0), QPointF(0, H));
        const Perlin n1 = perlin(rng);
        raster(s, QSizeF(w, H), std::nullopt, 3.0, [&](double x, double y) { return overdriveFirstDetail(n1, x, y); });
        glow(s, QPointF(0.7 * w, 0.15 * H), 0.45 * w, rgb(1.0, 0.75, 0.15, 0.12));
        skyline(s, w, H, rng);
    }

    c.drawImage(scene, QRectF(0, 0, w, h), true);
    c.save();
    c.clipRect(QRectF(0, 0, w, water));
    c.setFill(rgb(0.02, 0.015, 0.03));
    c.fillRect(QRectF(0, 0, w, water));
    for (int i = 0; i < 7; ++i) {
        c.save();
        c.translate(0, 0.28 * h - 0.004 * h * i);
        c.scale(1, -1);
        c.setAlpha(0.13);
        c.drawImage(scene, QRectF(0, 0, w, h), true);
        c.restore();
    }
    gradient(c, {rgb(0.01, 0.01, 0.02, 0.85), rgb(0.01, 0.01, 0.02, 0.15)}, {0, 1}, QPointF(0, 0), QPointF(0, water));
    c.restore();

    const QColor rainColor = rgb(0.8, 0.85, 1.0, 0.08);
    const double rainWidth = std::max(w / 2200, 1.0);
    c.setStroke(rainColor);
    c.setLineWidth(rainWidth);
    std::vector<QLineF> rain;
    const int64_t streaks = saturatingCast<int64_t>(w * h / 3000);
    rain.reserve(static_cast<size_t>(std::clamp<int64_t>(streaks, 0, 1 << 22)));
    for (int64_t i = 0; i < streaks; ++i) {
        const double x = rng.U(-0.1, 1.1) * w;
        const double y = rng.U(0, 1.05) * h;
        const double l = rng.U(0.012, 0.035) * h;
        rain.emplace_back(x, y, x - 0.22 * l, y - l);
    }
    // Thousands of streaks in one stroke: each band strokes, as one path, the streaks that reach
    // it, which covers its pixels exactly as the whole path would.
    const QPen rainPen = Canvas::pen(rainColor, rainWidth);
    const double pad = rainWidth * 5 + 1;
    c.paintBanded([&](QPainter& p, const QRectF& band) {
        QPainterPath path;
        for (const QLineF& streak : rain) {
            if (std::max(streak.y1(), streak.y2()) + pad < band.top() || std::min(streak.y1(), streak.y2()) - pad > band.bottom()) continue;
            path.moveTo(streak.p1());
            path.lineTo(streak.p2());
        }
        if (!path.isEmpty()) p.strokePath(path, rainPen);
    });
    const Perlin n2 = perlin(rng);
    raster(c, size, std::nullopt, 3.0, [&](double x, double y) { return overdriveSecondDetail(n2, x, y); });
    vignette(c, size, 0.6);
}

}  // namespace kb::Wallpaper
