#pragma once
// The cockpit skin's panel: a dark bezel plate with a bevelled rim and a screw in each corner.
// Sizes in points.
#include "platform/view/View.h"

namespace kb::CockpitSkin {

// Behind every cockpit face: the plate (radius 12, graded from grey 0.16 through the panel colour
// to grey 0.07), its 1.5-point rim inside its edge, and a 7-point screw 9 points in from each corner;
// the whole casts a shadow 4 points down and lies 3 points inside the tile. Layout ids
// "cockpit.bezel" (the plate) and "cockpit.bezel.screws".
struct Bezel {
    static constexpr double margin = 3;
    static constexpr double corner = 12;
    static constexpr double screwInset = 9;
    static constexpr double screwSize = 7;

    view::View body() const;
    operator view::View() const { return body(); }
};

}  // namespace kb::CockpitSkin
