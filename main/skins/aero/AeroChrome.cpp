#include "main/skins/aero/AeroChrome.h"

#include "main/skins/aero/AeroPalette.h"
#include "platform/view/ComposedMotion.h"
#include "platform/view/Layout.h"
#include "platform/view/Squircle.h"

#include <QPainter>
#include <array>
#include <cmath>

namespace kb::AeroSkin {

using namespace view;

namespace {

// The gloss of a panel of `size` at the origin, worked out once for each of the few panel sizes on
// screen: the paths' intersection costs more than the rest of the panel, and a widget window draws
// the panel again at every data tick (and beneath and over each motion it composes itself).
const QPainterPath& keptGloss(QSizeF size) {
    struct Kept {
        QSizeF size;
        QPainterPath path;
    };
    thread_local std::array<Kept, 4> kept;  // render jobs draw on several threads
    thread_local size_t oldest = 0;
    for (const Kept& k : kept)
        if (k.size.width() == size.width() && k.size.height() == size.height() && !k.path.isEmpty()) return k.path;
    Kept& k = kept[oldest];
    oldest = (oldest + 1) % kept.size();
    k = {size, Glass::glossPath(QRectF(QPointF(), size))};
    return k.path;
}

// The gloss over the panel's top and the bright rim along its edge.
View sheen() {
    return zstack({
        canvas([](QPainter& p, QSizeF size) {
            if (!(size.width() > 0) || !(size.height() > 0)) return;
            QLinearGradient g(0, 0, 0, size.height());
            g.setColorAt(0, grey(1, 0.55));
            g.setColorAt(1, grey(1, 0.06));
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.fillPath(keptGloss(size), g);
            p.restore();
        }),
        shape(Shape::roundedRect(Glass::corner, true)).strokeBorder(LinearGradient{.stops = {{0, grey(1, 0.9)}, {1, grey(1, 0.25)}}}, 1.3),
    });
}

// The sheen's pixels on a panel of `size` points at `scale` pixels a point, kept for each of the
// few panel sizes on screen: stroking the rim and filling the gloss cost ten times what laying
// their pixels on does, whatever little of the panel is drawn again (a gel's strip beneath its
// motion), and a widget window draws its panel again at every data tick.
const KeptPixels& keptSheen(QSizeF size, double scale) {
    struct Kept {
        QSizeF size;
        double scale = 0;
        KeptPixels pixels;
    };
    thread_local std::array<Kept, 4> kept;  // render jobs draw on several threads
    thread_local size_t oldest = 0;
    for (const Kept& k : kept)
        if (k.scale == scale && k.size.width() == size.width() && k.size.height() == size.height()) return k.pixels;
    QImage layer(QSize(int(std::lround(size.width() * scale)), int(std::lround(size.height() * scale))), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.scale(scale, scale);
        render(sheen(), p, size);
    }
    Kept& k = kept[oldest];
    oldest = (oldest + 1) % kept.size();
    k = {size, scale, KeptPixels(layer, layer.rect(), true)};
    return k.pixels;
}

// Whether the sheen can be laid on from its kept pixels: a picture of premultiplied pixels, an
// upright painter whose scale and origin fall on whole pixels, nothing faded or blended otherwise.
QImage* keptSheenTarget(QPainter& p, QSizeF size) {
    const QTransform t = p.deviceTransform();
    auto* image = p.device() && p.device()->devType() == QInternal::Image ? static_cast<QImage*>(p.device()) : nullptr;
    const auto whole = [](double v) { return std::isfinite(v) && v == std::round(v); };
    const double s = t.m11();
    if (!image || image->format() != QImage::Format_ARGB32_Premultiplied || t.type() > QTransform::TxScale || !(s > 0) || t.m22() != s ||
        p.opacity() != 1 || p.compositionMode() != QPainter::CompositionMode_SourceOver || !whole(t.dx()) || !whole(t.dy()) ||
        !whole(size.width() * s) || !whole(size.height() * s))
        return nullptr;
    return image;
}

}  // namespace

QRectF Glass::glossEllipse(QSizeF size) {
    const double w = glossStretch * size.width();
    return {(size.width() - w) / 2, -glossRise, w, glossHeight};
}

QPainterPath Glass::glossPath(const QRectF& panel) {
    QPainterPath ellipse;
    ellipse.addEllipse(glossEllipse(panel.size()).translated(panel.topLeft()));
    return squirclePath(panel, corner).intersected(ellipse);
}

View Glass::body() const {
    const Shape panel = Shape::roundedRect(corner, true);
    // The body carries the panel's shadow: the gloss and the rim add little to what casts it, and a
    // plain shape's shadow is found in the cache rather than blurred again.
    return zstack({
               shape(panel)
                   .fill(LinearGradient{.stops = evenStops({srgb(0.55, 0.8, 1.0, 0.42), withOpacity(aqua, 0.3), withOpacity(deep, 0.42)})})
                   .shadow(withOpacity(deep, 0.35), 12, 0, 6)
                   .id(QStringLiteral("aero.glass")),
               canvas([](QPainter& p, QSizeF size) {
                   if (!(size.width() > 0) || !(size.height() > 0)) return;
                   QImage* image = keptSheenTarget(p, size);
                   if (!image) {
                       render(sheen(), p, size);
                       return;
                   }
                   const QTransform t = p.deviceTransform();
                   const KeptPixels& kept = keptSheen(size, t.m11());
                   const QPoint at(int(std::lround(t.dx())), int(std::lround(t.dy())));
                   if (!p.hasClipping()) return kept.over(*image, at);
                   const QRegion clip = t.map(p.clipRegion());
                   kept.over(*image, at, &clip);
               }).id(QStringLiteral("aero.glass.gloss")),
           })
        .padding(margin);
}

}  // namespace kb::AeroSkin
