#include "main/wallpapers/painters/Painters.h"

namespace kb::Wallpaper {

namespace {
void disc(Canvas& c, QPointF centre, double radius, const QColor& color) {
    c.setFill(color);
    c.fillEllipse(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius));
}
}  // namespace

// Concentric arcs in five seventies colours.
void groove(Canvas& c, QSizeF size, SeededRandom& rng) {
    const double w = size.width(), h = size.height();
    const QColor G[5] = {rgb(0.58, 0.63, 0.24), rgb(0.74, 0.27, 0.15), rgb(0.93, 0.48, 0.17),
                         rgb(0.92, 0.72, 0.24), rgb(0.97, 0.9, 0.76)};
    const QColor B = rgb(0.2, 0.11, 0.06);
    c.setFill(B);
    c.fillRect(QRectF(0, 0, w, h));

    const QPointF low(0.5 * w, -0.12 * h);
    const double radii[5] = {1.12, 1.045, 0.97, 0.895, 0.82};
    for (int k = 0; k < 5; ++k) disc(c, low, radii[k] * h, G[k]);
    disc(c, low, 0.745 * h, rgb(0.17, 0.09, 0.05));

    c.setFill(G[3]);
    c.fillEllipse(QRectF(0.5 * w - 0.2 * h, 0.05 * h - 0.4 * 0.2 * h, 0.4 * h, 0.4 * h));

    const double corner[6] = {0.22, 0.185, 0.15, 0.115, 0.08, 0.045};
    const QColor cornerColors[6] = {G[4], G[3], G[2], G[1], G[0], B};
    for (const QPointF at : {QPointF(0, h), QPointF(w, h)})
        for (int k = 0; k < 6; ++k) disc(c, at, corner[k] * h, cornerColors[k]);

    grain(c, size, 0.04, rng);
    vignette(c, size, 0.45);
}

}  // namespace kb::Wallpaper
