#pragma once
// The aero skin's tile: a translucent aqua glass panel with a curved gloss over its top and a
// bright rim, 5 points inside the tile, the same for every kind. Sizes in points.
#include "platform/view/View.h"

#include <QPainterPath>
#include <QRectF>

namespace kb::AeroSkin {

// Layout ids "aero.glass" (the body) and "aero.glass.gloss" (the gloss and the rim over it).
struct Glass {
    static constexpr double margin = 5;
    static constexpr double corner = 24;
    static constexpr double glossHeight = 120;
    static constexpr double glossStretch = 1.6;
    static constexpr double glossRise = 62;
    // The ellipse the gloss shows through on a panel of `size`: as wide as the panel and 120 high
    // at its top, stretched 1.6 times about its centre and raised 62, so its lower edge lies 58
    // below the panel's top at the middle.
    static QRectF glossEllipse(QSizeF size);
    // The gloss's outline: the panel's rounded rectangle inside that ellipse.
    static QPainterPath glossPath(const QRectF& panel);
    view::View body() const;
    operator view::View() const { return body(); }
};

}  // namespace kb::AeroSkin
