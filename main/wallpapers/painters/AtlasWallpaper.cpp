#include "main/wallpapers/painters/Painters.h"

#include "main/core/base/Fonts.h"

#include <cmath>

namespace kb::Wallpaper {

// A topographic map: shaded land and water, contour lines from the same terrain, a labelled
// graticule and flagged summits.
void atlas(Canvas& c, QSizeF size, SeededRandom& rng) {
    const double w = size.width(), h = size.height();
    const Perlin PA = perlin(rng);
    const Perlin PB = perlin(rng);
    auto T = [&](double x, double y) {
        const double warp = PB.fbm(0.9 * x, 0.9 * y, 3);
        return PA.fbm(1.3 * x + 1.4 * warp, 1.3 * y + 1.1 * warp, 6);
    };

    raster(c, size, std::nullopt, 2.0, [&](double x, double y) {
        const double e = T(x, y);
        if (e < 0.36) return RGBA{0.8, 0.88, 0.93, 1}.mixed(RGBA{0.66, 0.8, 0.9, 1}, smoothstep(0.36, 0.24, e));
        RGBA col = RGBA{0.86, 0.91, 0.8, 1}.mixed(RGBA{0.96, 0.94, 0.87, 1}, smoothstep(0.42, 0.55, e));
        col = col.mixed(RGBA{0.9, 0.83, 0.72, 1}, smoothstep(0.58, 0.7, e));
        col = col.mixed(RGBA{0.97, 0.96, 0.94, 1}, smoothstep(0.74, 0.8, e));
        const double s = (T(x - 0.004, y + 0.004) - e) * 40;
        const double shade = s <= -0.2 ? 0.8 : 1 + std::min(s, 0.15);
        return col.scaled(shade);
    });

    // Contours, traced on a grid of terrain values.
    const double cell = w / 420;
    const int64_t columns = saturatingCast<int64_t>(w / cell), rows = saturatingCast<int64_t>(h / cell);
    // The grid is 421 nodes across; only absurdly tall canvases (over 19,000 rows of nodes, a
    // height of 45 widths) would make it too large to trace, and they get no contours.
    if (cell > 0 && columns > 0 && rows > 0 && columns < 100000 && rows < 19000) {
        const int nx = static_cast<int>(columns) + 1, ny = static_cast<int>(rows) + 1;
        std::vector<double> grid(static_cast<size_t>(nx) * ny);
        WallpaperThreads::forRows(ny, [&](int begin, int end) {
            for (int j = begin; j < end; ++j)
                for (int i = 0; i < nx; ++i) grid[static_cast<size_t>(j) * nx + i] = T(cell * i / h, cell * j / h);
        });
        auto node = [&](int i, int j) { return grid[static_cast<size_t>(j) * nx + i]; };
        // Each level's lines are traced on a thread of their own, and stroked in order after.
        constexpr int firstLevel = 18, lastLevel = 45;
        std::vector<QPainterPath> levels(lastLevel - firstLevel + 1);
        WallpaperThreads::forRows(static_cast<int>(levels.size()), [&](int begin, int end) {
            for (int k = firstLevel + begin; k < firstLevel + end; ++k) {
                const double L = 0.02 * k;
                QPainterPath& path = levels[static_cast<size_t>(k - firstLevel)];
                for (int j = 0; j + 1 < ny; ++j) {
                    for (int i = 0; i + 1 < nx; ++i) {
                        const double bl = node(i, j), br = node(i + 1, j), tr = node(i + 1, j + 1), tl = node(i, j + 1);
                        const double x0 = cell * i, x1 = x0 + cell, y0 = cell * j, y1 = y0 + cell;
                        QPointF points[4];
                        int count = 0;
                        auto crosses = [&](double a, double b) { return (a < L) != (b < L); };
                        if (crosses(bl, br)) points[count++] = QPointF(x0 + cell * ((L - bl) / (br - bl)), y0);
                        if (crosses(br, tr)) points[count++] = QPointF(x1, y0 + cell * ((L - br) / (tr - br)));
                        if (crosses(tr, tl)) points[count++] = QPointF(x1 - cell * ((L - tr) / (tl - tr)), y1);
                        if (crosses(tl, bl)) points[count++] = QPointF(x0, y1 - cell * ((L - tl) / (bl - tl)));
                        if (count >= 2) {
                            path.moveTo(points[0]);
                            path.lineTo(points[1]);
                        }
                        if (count == 4) {
                            path.moveTo(points[2]);
                            path.lineTo(points[3]);
                        }
                    }
                }
            }
        }, 1);
        for (int k = firstLevel; k <= lastLevel; ++k) {
            const QPainterPath& path = levels[static_cast<size_t>(k - firstLevel)];
            if (k == 18) {
                c.setStroke(rgb(0.22, 0.48, 0.72, 0.8));
                c.setLineWidth(std::max(w / 900, 1.0));
            } else if (k % 5 == 0) {
                c.setStroke(rgb(0.62, 0.4, 0.22, 0.75));
                c.setLineWidth(std::max(w / 900, 1.0));
            } else {
                c.setStroke(rgb(0.62, 0.4, 0.22, 0.38));
                c.setLineWidth(std::max(w / 1700, 1.0));
            }
            c.strokePath(path);
        }
    }

    const Font label = Fonts::named(QStringLiteral("AvenirNextCondensed-DemiBold"), h / 70);
    c.setStroke(rgb(0.16, 0.14, 0.11, 0.22));
    c.setLineWidth(std::max(w / 2000, 1.0));
    QPainterPath graticule;
    for (int i = 1; i <= 5; ++i) {
        const double X = i * w / 6, Y = i * h / 6;
        graticule.moveTo(X, 0);
        graticule.lineTo(X, h);
        graticule.moveTo(0, Y);
        graticule.lineTo(w, Y);
        text(c, QString::number(i + 118) + QStringLiteral("°W"), QPointF(X + 0.004 * h, 0.006 * h), label, gray(0.15, 0.5));
        text(c, QString::number(i + 34) + QStringLiteral("°N"), QPointF(0.006 * h, Y + 0.004 * h), label, gray(0.15, 0.5));
    }
    c.strokePath(graticule);

    for (int attempt = 0; attempt < 7; ++attempt) {
        const double u = rng.U(0.05, 0.95);
        const double v = rng.U(0.05, 0.95);
        const QPointF p(u * w, v * h);
        const double e = T(p.x() / h, p.y() / h);
        if (!(e > 0.62)) continue;
        QPainterPath flag;
        flag.moveTo(p.x(), p.y() + 0.006 * h);
        flag.lineTo(p.x() - 0.005 * h, p.y() - 0.003 * h);
        flag.lineTo(p.x() + 0.005 * h, p.y() - 0.003 * h);
        flag.closeSubpath();
        c.setFill(rgb(0.16, 0.14, 0.11, 0.7));
        c.fillPath(flag);
        text(c, QString::number(saturatingCast<int>(e * 4200)), QPointF(p.x() + 0.007 * h, p.y() - 0.006 * h), label, gray(0.15, 0.6));
    }
    grain(c, size, 0.02, rng);
}

}  // namespace kb::Wallpaper
