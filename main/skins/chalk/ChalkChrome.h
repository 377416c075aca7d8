#pragma once
// The chalk skin's tile: no panel (the faces are chalked straight on the board), and a frame drawn
// by hand over the tiles of the boxed kinds, 9 points inside the tile's edges, its strokes seeded
// by the length of the kind's stored name.
#include "main/core/WidgetKinds.h"
#include "platform/view/View.h"

#include <optional>

namespace kb::ChalkSkin {

// The face in its chalk tile. Layout identifier of the frame: "chalkFrame".
view::View tile(const view::View& face, std::optional<WidgetKind> kind);

}  // namespace kb::ChalkSkin
