#include "main/wallpapers/painters/Painters.h"

#include "main/core/base/Fonts.h"

namespace kb::Wallpaper {

// A school blackboard: eraser smudges, ghostly half-erased writing, chalk dust, a wooden frame
// and a tray with chalk and an eraser.
void chalk(Canvas& c, QSizeF size, SeededRandom& rng) {
    const double w = size.width(), h = size.height();
    c.setFill(rgb(0.15, 0.21, 0.18));
    c.fillRect(QRectF(0, 0, w, h));
    c.setLineCap(Qt::RoundCap);

    for (int i = 0; i < 40; ++i) {
        const double sx = rng.U(-0.1, 1.1) * w;
        const double sy = rng.U(-0.1, 1.1) * h;
        const double a = rng.U(-0.4, 0.4);
        const double b = rng.U(-0.2, 0.2);
        const double cc = rng.U(-0.3, 0.3);
        const double d = rng.U(-0.3, 0.3);
        const double e = rng.U(-0.3, 0.3);
        const double f = rng.U(-0.3, 0.3);
        const double alpha = rng.U(0.012, 0.03);
        const double k = rng.U(0.03, 0.09);
        QPainterPath smudge;
        smudge.moveTo(sx, sy);
        smudge.cubicTo(sx + cc * w, sy + d * h, sx + e * w, sy + f * h, sx + a * w, sy + b * h);
        c.setStroke(gray(1, alpha));
        c.setLineWidth(k * w);
        c.strokePath(smudge);
    }

    static const char16_t* const texts[] = {
        u"a² + b² = c²", u"E = mc²", u"π ≈ 3.14159", u"sin²θ + cos²θ = 1", u"x = −b ± √(b² − 4ac)",
        u"∫ f(x) dx",    u"H₂O",     u"2 + 2 = 4",   u"photosynthesis",    u"1492",
    };
    for (const char16_t* t : texts) {
        const Font font = Fonts::named(QStringLiteral("Chalkduster"), 0.035 * h);
        const double alpha = rng.U(0.04, 0.08);
        c.save();
        const double tx = rng.U(0.05, 0.8) * w;
        const double ty = rng.U(0.12, 0.88) * h;
        c.translate(tx, ty);
        c.rotate(rng.U(-0.12, 0.12));
        text(c, QString::fromUtf16(t), QPointF(0, 0), font, gray(1, alpha));
        c.restore();
    }

    const int64_t specks = saturatingCast<int64_t>(w * h / 900);
    const double side = std::max(w / 2000, 1.0);
    std::vector<Dot> dust;
    dust.reserve(static_cast<size_t>(std::clamp<int64_t>(specks, 0, 1 << 22)));
    for (int64_t i = 0; i < specks; ++i) {
        const QColor color = gray(1, rng.U(0.02, 0.06));
        const double x = rng.U(0, w);
        const double y = rng.U(0, h);
        dust.push_back({QRectF(x, y, side, side), color, false});
    }
    fillDots(c, dust);
    vignette(c, size, 0.4);

    const double m = std::min(w, h) * 0.022, T = 1.6 * m;
    for (const QRectF bar : {QRectF(0, h - m, w, m), QRectF(0, 0, m, h), QRectF(w - m, 0, m, h)}) {
        c.save();
        c.clipRect(bar);
        gradient(c, {rgb(0.5, 0.32, 0.17), rgb(0.33, 0.19, 0.09)}, {0, 1}, QPointF(bar.left(), bar.bottom()), QPointF(bar.right(), bar.top()));
        c.restore();
    }
    c.save();
    c.clipRect(QRectF(0, 0, w, T));
    gradient(c, {rgb(0.3, 0.17, 0.08), rgb(0.55, 0.36, 0.2)}, {0, 1}, QPointF(0, 0), QPointF(0, T));
    c.restore();
    c.setFill(gray(0, 0.35));
    c.fillRect(QRectF(m, T, w - 2 * m, std::max(0.12 * m, 1.0)));

    const std::pair<double, QColor> sticks[] = {{0.18, rgb(0.97, 0.97, 0.94)}, {0.235, rgb(0.97, 0.66, 0.73)},
                                                {0.71, rgb(0.98, 0.91, 0.56)}, {0.75, rgb(0.97, 0.97, 0.94)}};
    for (const auto& [x, color] : sticks) {
        QPainterPath stick;
        stick.addRoundedRect(QRectF(x * w, 0.55 * T, 3.2 * m, 0.55 * m), 0.25 * m, 0.25 * m);
        c.setFill(color);
        c.fillPath(stick);
    }
    const QRectF E(0.42 * w, 0.45 * T, 6 * m, 1.3 * m);
    c.setFill(rgb(0.45, 0.45, 0.47));
    c.fillRect(E);
    c.setFill(rgb(0.62, 0.45, 0.28));
    c.fillRect(QRectF(E.left(), E.center().y(), E.width(), E.height() / 2));
}

}  // namespace kb::Wallpaper
