#pragma once
// The groove skin's tile: a dark brown card with continuous corners of 30 points, 4 points inside
// the tile, three quarter bands (orange, mustard, rust) hugging its top-right corner, and a faint
// cream border. The same for every kind. Sizes in points.
#include "platform/view/View.h"

#include <QPainterPath>

namespace kb::GrooveSkin {

// Layout ids "groove.tile" (the card), "groove.tile.stripes", "groove.tile.border".
struct Tile {
    static constexpr double margin = 4;
    static constexpr double corner = 30;
    static constexpr double stripesSide = 60;
    static constexpr double stripeWidth = 6;
    // Stripe i's radius about the card's top-right corner: 30 + 7 i.
    static double stripeRadius(int i) { return corner + 7.0 * i; }
    // The bands' clip in the 60 × 60 corner: a square whose top-right corner alone is rounded.
    static QPainterPath stripesClip();
    view::View body() const;
    operator view::View() const { return body(); }
};

}  // namespace kb::GrooveSkin
