#pragma once
// The chalk skin's tile: no panel (the faces are chalked straight on the board), and a frame drawn
// by hand over the tiles of the boxed kinds, its strokes seeded by the kind.
#include "main/core/WidgetKinds.h"
#include "platform/view/View.h"

#include <QPainterPath>
#include <QRectF>
#include <optional>

namespace kb::ChalkSkin {

// The face in its chalk tile. Layout identifier of the frame: "chalkFrame".
view::View tile(const view::View& face, std::optional<WidgetKind> kind);

// The four sides of the frame (each running `overshoot` past the corners) in `rect`.
QPainterPath frameSides(const QRectF& rect, int seed, double overshoot);

}  // namespace kb::ChalkSkin
