#include "main/faces/DesktopBackdrop.h"

#include "main/core/base/Numeric.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <cmath>
#include <utility>
#include <vector>

namespace kb {

std::optional<DesktopBackdrop> DesktopBackdrop::desktop(const QString& path, QSizeF screenSize, double pixelRatio,
                                                        QPointF windowOrigin) {
    const double ratio = std::isfinite(pixelRatio) && pixelRatio > 0 ? pixelRatio : 1.0;
    const QSize pixels(saturatingRound<int>(screenSize.width() * ratio), saturatingRound<int>(screenSize.height() * ratio));
    if (pixels.isEmpty() || pixels.width() > 16384 || pixels.height() > 16384) return std::nullopt;
    const QFileInfo info(path);
    const QString key = path + QLatin1Char('|') + QString::number(info.lastModified().toMSecsSinceEpoch()) +
                        QLatin1Char('|') + QString::number(pixels.width()) + QLatin1Char('x') + QString::number(pixels.height()) +
                        QLatin1Char('@') + QString::number(ratio);
    // A handful of screen-sized pictures: one per screen is the usual need.
    static std::vector<std::pair<QString, QImage>> recent;
    QImage screen;
    for (const auto& [k, image] : recent)
        if (k == key) screen = image;
    if (screen.isNull()) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage source = reader.read();
        if (source.isNull()) return std::nullopt;
        screen = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        screen.fill(Qt::black);
        {
            // Cover the screen, centred, cropping the overflow equally on both sides.
            const double scale = std::max(double(pixels.width()) / source.width(), double(pixels.height()) / source.height());
            const QSizeF drawn(source.width() * scale, source.height() * scale);
            QPainter p(&screen);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRectF(QPointF((pixels.width() - drawn.width()) / 2, (pixels.height() - drawn.height()) / 2), drawn), source);
        }
        // Set before it is shared: setting it on a copy would detach a whole screen's picture at
        // every call, and give the crops below a new cache key each time.
        screen.setDevicePixelRatio(ratio);
        recent.emplace_back(key, screen);
        if (recent.size() > 4) recent.erase(recent.begin());
    }
    return DesktopBackdrop{screen, windowOrigin};
}

}  // namespace kb
