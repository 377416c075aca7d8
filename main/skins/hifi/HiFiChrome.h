#pragma once
// The hi-fi skin's tile: a dark receiver faceplate with a bevelled rim, a drop shadow and a screw
// in each corner, 3 points inside the tile, the same for every kind. Sizes in points.
#include "platform/view/View.h"

#include <QPointF>
#include <QRectF>
#include <array>

namespace kb::HiFiSkin {

// A screw head 6 points across: a shaded disc under a slot turned 35 degrees clockwise.
// Layout id "hifi.screw".
struct Screw {
    static constexpr double size = 6;
    static constexpr double slotTurn = 35;
    view::View body() const;
};

// Layout ids "hifi.faceplate" (the plate), "hifi.faceplate.rim".
struct Faceplate {
    static constexpr double margin = 3;
    static constexpr double corner = 8;
    static constexpr double screwInset = 10;
    // The screw centres for a plate: top left, top right, bottom left, bottom right, each 10
    // points in from the plate's two nearest edges.
    static std::array<QPointF, 4> screws(const QRectF& plate);
    view::View body() const;
    operator view::View() const { return body(); }
};

}  // namespace kb::HiFiSkin
