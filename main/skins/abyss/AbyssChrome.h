#pragma once
// The abyss skin's panel: a riveted brass casing around a dark porthole glass. Sizes in points.
#include "platform/view/View.h"

#include <QPointF>
#include <QRectF>
#include <vector>

namespace kb::AbyssSkin {

// Behind every abyss face: casing (radius 24), glass, rim and sheen (radius 17, 7 points in),
// rivets along the edges, a drop shadow, the whole 3 points inside the tile. Layout id
// "abyss.hull"; each rivet "abyss.hull.rivet".
struct Hull {
    static constexpr double margin = 3;
    static constexpr double rivetInset = 3.5;
    static constexpr double rivetPitch = 26;
    static constexpr double rivetSize = 4.5;

    // Rivet centres along the edges of `rect`, every 26 points and never on a corner: the top and
    // bottom pairs for increasing x, then the left and right pairs for increasing y.
    static std::vector<QPointF> rivets(const QRectF& rect);

    view::View body() const;
};

}  // namespace kb::AbyssSkin
