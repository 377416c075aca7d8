#pragma once
// The grove skin's tile: a herbarium sheet of forest green, rounded deeply at the top and barely
// at the bottom, with a parchment border and a fainter one 4 points inside it. The same for every
// kind, 4 points in from the tile's edges. Sizes in points.
#include "platform/view/View.h"
#include "platform/view/Squircle.h"

namespace kb::GroveSkin {

// Layout ids: "grove.pane" (the sheet), "grove.pane.inner".
struct Pane {
    static constexpr view::CornerRadii sheet{32, 32, 6, 6};
    static constexpr view::CornerRadii inner{28, 28, 3, 3};
    static constexpr double margin = 4;  // from the tile to the sheet, and from the sheet to the inner border

    static view::Shape shape(const view::CornerRadii& radii);
    view::View body() const;
    operator view::View() const { return body(); }
};

}  // namespace kb::GroveSkin
