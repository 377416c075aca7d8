#include "main/wallpapers/painters/Painters.h"

#include "main/skins/night/NightLook.h"

#include <cmath>

namespace kb::Wallpaper {

namespace {

struct NightColors {
    QColor bottom, top, accent, accent2;
};

// Each skin's background, with the built-in accents of its look (never the user's override, so a
// wallpaper does not change when widgets are recoloured).
NightColors colorsOf(Skin skin) {
    const NightLook look = NightLook::original(skin);
    const QColor darkBottom = rgb(0.03, 0.03, 0.04), darkTop = rgb(0.015, 0.015, 0.02);
    switch (skin) {
    case Skin::midnight: return {rgb(0.035, 0.042, 0.11), rgb(0.018, 0.022, 0.055), look.accent, look.accent2};
    case Skin::velvet: return {rgb(0.12, 0.04, 0.11), rgb(0.07, 0.025, 0.07), look.accent, look.accent2};
    default: return {darkBottom, darkTop, look.accent, look.accent2};
    }
}

// Light and dark specks on 2 x 2 cells from a generator of seed 7, blended straight into the
// pixels: a path of a million squares would take Qt a minute to fill. The generator picks every
// cell's speck in turn first; the cells, each on pixels of its own, are then blended on several
// threads.
void dither(QImage& image, double deviceHeight, QSizeF size) {
    SeededRandom rng(7);
    const double w = size.width(), h = size.height();
    const int W = image.width(), Hd = image.height();
    enum Speck : uint8_t { none, light, dark };
    std::vector<int> tops;
    std::vector<Speck> specks;
    int columns = 0;
    for (double y = 0; y < h; y += 2) {
        tops.push_back(static_cast<int>(std::floor(deviceHeight - y - 2)));
        int column = 0;
        for (double x = 0; x < w; x += 2, ++column) {
            const double r = rng.U(0, 1);
            specks.push_back(r > 0.66 ? light : (r < 0.33 ? dark : none));
        }
        columns = column;
    }
    uchar* bits = image.bits();
    const qsizetype bpl = image.bytesPerLine();
    auto blend = [&](int px, int py, double alpha, int value) {
        if (px < 0 || py < 0 || px >= W || py >= Hd) return;
        QRgb& p = reinterpret_cast<QRgb*>(bits + bpl * py)[px];
        const double keep = 1 - alpha, add = value * alpha;
        auto ch = [&](int v) { return static_cast<int>(v * keep + add + 0.5); };
        p = qRgba(ch(qRed(p)), ch(qGreen(p)), ch(qBlue(p)), static_cast<int>(qAlpha(p) * keep + 255 * alpha + 0.5));
    };
    WallpaperThreads::forRows(static_cast<int>(tops.size()), [&](int begin, int end) {
        for (int row = begin; row < end; ++row) {
            const int top = tops[static_cast<size_t>(row)];
            const Speck* rowSpecks = specks.data() + static_cast<size_t>(row) * columns;
            for (int column = 0; column < columns; ++column) {
                if (rowSpecks[column] == none) continue;
                const double alpha = rowSpecks[column] == light ? 0.012 : 0.02;
                const int value = rowSpecks[column] == light ? 255 : 0;
                // As x ran 0, 2, 4 ... in whole numbers.
                const int left = 2 * column;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) blend(left + dx, top + dy, alpha, value);
            }
        }
    });
}

}  // namespace

void night(Skin skin, Canvas& c, QSizeF size) {
    const double w = size.width(), h = size.height();
    const NightColors colors = colorsOf(skin);
    c.linearGradient({{0, colors.bottom}, {1, colors.top}}, QPointF(0, 0), QPointF(0, h), false, false);

    auto opaque = [](QColor color, double alpha) {
        color.setAlphaF(static_cast<float>(alpha));
        return color;
    };
    c.radialGradient(QPointF(0.86 * w, 0.1 * h), 0.55 * w, {{0, opaque(colors.accent, 0.34)}, {1, opaque(colors.accent, 0)}}, false);
    c.radialGradient(QPointF(0.5 * w, -0.08 * h), 0.42 * w, {{0, opaque(colors.accent2, 0.24)}, {1, opaque(colors.accent2, 0)}}, false);

    if (!(w > 0) || !(h > 0)) return;
    if (QImage* pixels = c.plainPixels()) {
        dither(*pixels, pixels->height(), size);
        return;
    }
    // Drawn elsewhere (a preview): lay the specks on a layer of whole units and draw it over.
    const int lw = static_cast<int>(std::ceil(w)), lh = static_cast<int>(std::ceil(h));
    if (static_cast<int64_t>(lw) * lh > (int64_t{1} << 28)) return;
    QImage layer = filledBitmap(QSize(lw, lh), 0);
    if (layer.isNull()) return;
    dither(layer, lh, size);
    c.drawImage(layer, QRectF(0, 0, lw, lh), false);
}

}  // namespace kb::Wallpaper
