#pragma once
// The kyoto skin's tile: a hanging scroll. An indigo cloth mounting with a gold hairline, the washi
// sheet 7 points inside it, and a lacquered rod along the top and the bottom edge that overhangs
// the mounting by 6 points on either side; the whole casts a soft shadow. The same for every kind.
// Sizes in points.
#include "platform/view/View.h"

namespace kb::KyotoSkin {

// Layout ids: "kyoto.scroll" (the rods' span, 3 points inside the tile), "kyoto.mounting",
// "kyoto.sheet", "kyoto.rod".
struct Scroll {
    static constexpr double sideMargin = 9;   // from the tile's side edges to the mounting
    static constexpr double endMargin = 3;    // from its top and bottom edges
    static constexpr double border = 7;       // the mounting showing around the sheet
    static constexpr double rodHeight = 6;
    static constexpr double overhang = 6;

    view::View body() const;
    operator view::View() const { return body(); }
};

}  // namespace kb::KyotoSkin
