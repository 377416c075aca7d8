#include "main/wallpapers/painters/Painters.h"

#include "main/core/base/Fonts.h"

namespace kb::Wallpaper {

namespace {

void mono(Canvas& c, QSizeF size, SeededRandom& rng) {
    const double w = size.width(), h = size.height();
    gradient(c, {rgb(0.055, 0.055, 0.058), rgb(0.02, 0.02, 0.022)}, {0, 1}, QPointF(0, h), QPointF(0, 0));
    const double s = w * 0.0625, a = w / 600;
    QPainterPath crosses;
    if (s > 0) {
        for (int i = 1; i * s < w; ++i) {
            const double x = i * s;
            for (int j = 1; j * s < h; ++j) {
                const double y = j * s;
                crosses.moveTo(x - a, y);
                crosses.lineTo(x + a, y);
                crosses.moveTo(x, y - a);
                crosses.lineTo(x, y + a);
            }
        }
    }
    c.setStroke(gray(1, 0.07));
    c.setLineWidth(std::max(w / 2400, 1.0));
    c.strokePath(crosses);
    grain(c, size, 0.02, rng);
}

void slateOrLumen(bool lumen, Canvas& c, QSizeF size, SeededRandom& rng) {
    const double w = size.width(), h = size.height();
    if (lumen) gradient(c, {rgb(0.97, 0.97, 0.985), rgb(0.93, 0.93, 0.955)}, {0, 1}, QPointF(0, h), QPointF(0, 0));
    else gradient(c, {rgb(0.075, 0.075, 0.095), rgb(0.045, 0.045, 0.06)}, {0, 1}, QPointF(0, h), QPointF(0, 0));
    struct Glow { double x, y, r; QColor lumen, slate; };
    const Glow glows[] = {
        {0.12, 0.85, 0.45, rgb(0.72, 0.72, 1.0, 0.45), rgb(0.3, 0.3, 0.78, 0.32)},
        {0.88, 0.75, 0.4, rgb(1.0, 0.78, 0.72, 0.45), rgb(0.72, 0.32, 0.3, 0.24)},
        {0.55, 0.1, 0.5, rgb(0.7, 0.93, 0.88, 0.4), rgb(0.16, 0.48, 0.44, 0.22)},
        {0.4, 0.55, 0.3, rgb(1.0, 0.92, 0.75, 0.3), rgb(0.55, 0.42, 0.22, 0.12)},
    };
    for (const Glow& g : glows) glow(c, QPointF(g.x * w, g.y * h), g.r * w, lumen ? g.lumen : g.slate);
    grain(c, size, 0.012, rng);
}

void field(bool dark, Canvas& c, QSizeF size, SeededRandom& rng) {
    const double w = size.width(), h = size.height();
    c.setFill(dark ? rgb(0.085, 0.085, 0.082) : rgb(0.865, 0.858, 0.835));
    c.fillRect(QRectF(0, 0, w, h));
    if (dark) glow(c, QPointF(0.5 * w, 0.6 * h), 0.6 * w, gray(1, 0.035));

    const double s = w * 0.015625, d = std::max(w / 1400, 1.0);
    c.setFill(dark ? gray(1, 0.11) : gray(0, 0.16));
    if (s > 0) {
        for (int i = 0; s / 2 + i * s < w; ++i)
            for (int j = 0; s / 2 + j * s < h; ++j)
                c.fillEllipse(QRectF(s / 2 + i * s - d / 2, s / 2 + j * s - d / 2, d, d));
    }

    const double m = 0.04 * h, L = 0.025 * h;
    QPainterPath brackets;
    auto bracket = [&](QPointF a, QPointF b, QPointF e) {
        brackets.moveTo(a);
        brackets.lineTo(b);
        brackets.lineTo(e);
    };
    bracket({m + L, m}, {m, m}, {m, m + L});
    bracket({w - m - L, m}, {w - m, m}, {w - m, m + L});
    bracket({m + L, h - m}, {m, h - m}, {m, h - m - L});
    bracket({w - m - L, h - m}, {w - m, h - m}, {w - m, h - m - L});
    c.setStroke(dark ? rgb(1.0, 0.42, 0.12) : rgb(1.0, 0.36, 0.08));
    c.setLineWidth(std::max(w / 1200, 1.5));
    c.strokePath(brackets);

    const Font font = Fonts::system(h / 80, FontWeight::medium, FontDesign::monospaced);
    text(c, dark ? QStringLiteral("FIELD DARK · KESTRELBOARD · REV 01") : QStringLiteral("FIELD · KESTRELBOARD · REV 01"),
         QPointF(m + 1.4 * L, m - 0.006 * h), font, dark ? gray(1.0, 0.45) : gray(0.1, 0.55));
    grain(c, size, 0.02, rng);
}

}  // namespace

void minimal(Skin skin, Canvas& c, QSizeF size, SeededRandom& rng) {
    switch (skin) {
    case Skin::mono: mono(c, size, rng); break;
    case Skin::slate: slateOrLumen(false, c, size, rng); break;
    case Skin::lumen: slateOrLumen(true, c, size, rng); break;
    case Skin::field: field(false, c, size, rng); break;
    case Skin::fieldDark: field(true, c, size, rng); break;
    default: break;
    }
}

}  // namespace kb::Wallpaper
