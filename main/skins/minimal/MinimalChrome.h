#pragma once
// The tile background of the six minimal skins, one of four styles chosen by the look:
//   none      nothing at all (mono): the face sits directly over what lies behind the tile;
//   frost     two translucent tints (over the live blur in a live widget) and a rim whose
//             three-stop gradient turns once every 2π / 0.35 s (polar), inset 4;
//   elevated  a filled card with a soft shadow: light skins two soft shadows, dark skins a top
//             sheen, a faint white border and one deep shadow (slate, lumen), inset 6;
//   plate     a filled plate with an ink border and an 18 × 3 accent tab at its top trailing
//             corner, 14 points from the edge (field, fieldDark), inset 5.
// The panel takes the face's full size; the inset keeps the visible panel inside the tile's
// edges. Layout identifiers: "minimal.panel", "minimal.panel.tab".
#include "main/skins/minimal/MinimalLook.h"
#include "platform/view/View.h"

namespace kb::MinimalSkin {

struct Panel {
    MinimalLook look;
    bool isPicture = false;  // the host's showsSampleContent: flat tints instead of the live blur

    view::View body() const;

    // The frost rim, turning at 8 frames a second on the process's frame grid (at its angle for
    // t = 0 s when motion is still): a motion the widget window composes itself, its 1-point
    // border's coverage times a table of the gradient's colours.
    static view::View frostRim(const MinimalLook& look);
    // The inset of each style on all four sides.
    static double inset(MinimalLook::Panel style);
};

}  // namespace kb::MinimalSkin
