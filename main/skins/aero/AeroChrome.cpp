#include "main/skins/aero/AeroChrome.h"

#include "main/skins/aero/AeroPalette.h"
#include "platform/view/Squircle.h"

#include <array>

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
                   QLinearGradient g(0, 0, 0, size.height());
                   g.setColorAt(0, grey(1, 0.55));
                   g.setColorAt(1, grey(1, 0.06));
                   p.save();
                   p.setRenderHint(QPainter::Antialiasing);
                   p.fillPath(keptGloss(size), g);
                   p.restore();
               }).id(QStringLiteral("aero.glass.gloss")),
               shape(panel).strokeBorder(LinearGradient{.stops = {{0, grey(1, 0.9)}, {1, grey(1, 0.25)}}}, 1.3)
                   .id(QStringLiteral("aero.glass.rim")),
           })
        .padding(margin);
}

}  // namespace kb::AeroSkin
