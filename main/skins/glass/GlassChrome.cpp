#include "main/skins/glass/GlassChrome.h"

#include "main/core/base/Color.h"
#include "platform/view/Effects.h"
#include "platform/view/Squircle.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>

namespace kb::GlassSkin {

using namespace view;

// MARK: Pane

QColor Pane::pictureFill() { return srgb(0.16, 0.16, 0.22, 0.62); }
QColor Pane::frostTint() { return srgb(0.16, 0.16, 0.22, 0.38); }

namespace {

Shape paneShape() { return Shape::roundedRect(corner, true); }

// The backdrop under the painted rectangle, blurred, clipped to the pane. The device transform
// tells where the pane lands on the surface; the backdrop's origin places the surface on the
// picture. Crops are kept by what they show, so a still widget blurs once.
View frostedCrop(const DesktopBackdrop& backdrop) {
    return canvas([backdrop](QPainter& p, QSizeF size) {
        const QImage& picture = backdrop.picture;
        if (picture.isNull() || size.isEmpty()) return;
        const QRectF local(QPointF(0, 0), size);
        const QRectF device = p.deviceTransform().mapRect(local);
        const double deviceRatio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        const double pictureRatio = picture.devicePixelRatio();
        const QRectF points(device.topLeft() / deviceRatio + backdrop.origin, device.size() / deviceRatio);
        const QRectF source(points.topLeft() * pictureRatio, points.size() * pictureRatio);
        const QSize out(std::max(1, int(std::ceil(device.width()))), std::max(1, int(std::ceil(device.height()))));
        const double sigma = Pane::frostBlur * pictureRatio;
        size_t key = std::hash<qint64>{}(picture.cacheKey());
        for (double v : {source.x(), source.y(), source.width(), source.height(), sigma})
            key = key * 1000003u ^ std::hash<double>{}(v);
        QImage crop;
        if (const auto found = Effects::cachedImage(key, out)) {
            crop = *found;
        } else {
            crop = Effects::blurredCrop(picture, source, out, sigma);
            if (crop.isNull()) return;
            // Cut to the pane's shape once, here, rather than clipping every frame. The shape goes
            // on as a whole picture: a composition mode acts only where a fill draws, so filling
            // the path itself would leave the crop's square corners standing.
            QImage shape(crop.size(), QImage::Format_ARGB32_Premultiplied);
            shape.fill(Qt::transparent);
            {
                QPainter fill(&shape);
                fill.setRenderHint(QPainter::Antialiasing);
                fill.scale(out.width() / size.width(), out.height() / size.height());
                fill.fillPath(squirclePath(local, corner), Qt::black);
            }
            QPainter mask(&crop);
            mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            mask.drawImage(QPoint(0, 0), shape);
            mask.end();
            Effects::storeImage(key, crop);
        }
        if (p.deviceTransform().type() <= QTransform::TxScale) {
            // Pixel for pixel in device space: a plain blit (a scaled draw would take Qt's
            // threaded smooth-scaling path every frame).
            p.save();
            p.setWorldTransform(QTransform::fromScale(1 / deviceRatio, 1 / deviceRatio));
            p.drawImage(QPoint(qRound(device.x()), qRound(device.y())), crop);
            p.restore();
        } else {
            p.drawImage(local, crop);
        }
    });
}

}  // namespace

View Pane::body() const {
    const Shape s = paneShape();
    const View gloss = shape(s).fill(LinearGradient{.stops = {{0, grey(1, 0.16)}, {1, grey(1, 0.06)}},
                                                     .start = UnitPoint::top,
                                                     .end = UnitPoint::bottom});
    const View shade = shape(s).fill(grey(0, 0.14));
    const View rim = shape(s).strokeBorder(
        LinearGradient{.stops = {{0, grey(1, 0.6)}, {0.35, grey(1, 0.1)}, {0.65, grey(1, 0.05)}, {1, grey(1, 0.28)}},
                       .start = UnitPoint::topLeading,
                       .end = UnitPoint::bottomTrailing},
        1.2);
    View pane;
    if (isPicture || !backdrop) {
        pane = zstack({shape(s).fill(pictureFill()).id(QStringLiteral("glass.pane.body")), gloss, shade, rim})
                   .shadow(grey(0, 0.22), 14, 0, 6);
    } else {
        // The crop is opaque: the shadow is cast by a solid shape under it, and the crop itself is
        // painted outside any offscreen layer, so it finds its true place on the surface.
        pane = zstack({shape(s).fill(grey(0, 1)).shadow(grey(0, 0.22), 14, 0, 6),
                       frostedCrop(*backdrop).id(QStringLiteral("glass.pane.frost")),
                       shape(s).fill(frostTint()).id(QStringLiteral("glass.pane.body")), gloss, shade, rim});
    }
    return pane.id(QStringLiteral("glass.pane")).padding(margin);
}

}  // namespace kb::GlassSkin
