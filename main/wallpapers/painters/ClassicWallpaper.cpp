#include "main/wallpapers/painters/Painters.h"

#include <QBrush>

namespace kb::Wallpaper {

// A two-tone check of single dots, repeated without interpolation.
void classic(Canvas& c, QSizeF size) {
    const int s = std::max(1, saturatingRound(size.width() / 1440));
    const int t = 2 * s;
    // Rows are stored bottom row first: the canvas maps the texture with y up.
    QImage tile(t, t, QImage::Format_ARGB32_Premultiplied);
    if (tile.isNull()) return;
    const QRgb light = qRgb(204, 204, 204), dark = qRgb(41, 41, 41);
    for (int row = 0; row < t; ++row) {
        QRgb* line = reinterpret_cast<QRgb*>(tile.scanLine(row));
        for (int col = 0; col < t; ++col) line[col] = ((row < s) == (col < s)) ? dark : light;
    }
    QPainter& p = c.painter();
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRectF(0, 0, size.width(), size.height()), QBrush(tile));
    p.restore();
}

}  // namespace kb::Wallpaper
