#pragma once
// The atlas skin's tile: a cream legend card with a double ink border and a registration cross on
// each corner, lifted by a soft shadow and set 5 points inside the tile. The same for every kind.
// Sizes in points.
#include "platform/view/View.h"

#include <QLineF>
#include <QSizeF>
#include <vector>

namespace kb::AtlasSkin {

// Layout ids: "atlas.legend" (the card), "atlas.legend.inner" (the fainter border).
struct Legend {
    static constexpr double margin = 5;      // from the tile to the card
    static constexpr double innerInset = 4;  // from the card's edge to its inner border
    static constexpr double crossArm = 6;

    // The two strokes of each corner's cross on a card of `size`, in the card's coordinates:
    // horizontal then vertical for (0, 0), (w, 0), (0, h) and (w, h).
    static std::vector<QLineF> crosses(QSizeF size);
    view::View body() const;
    operator view::View() const { return body(); }
};

}  // namespace kb::AtlasSkin
