#pragma once
// The corkboard skin's tiles: each pinned up turned by its kind's tilt.
#include "main/core/WidgetKinds.h"
#include "platform/view/View.h"

#include <optional>

namespace kb::CorkSkin {

// `tile` (the face on its panel) turned by the kind's tilt.
view::View turned(const view::View& tile, std::optional<WidgetKind> kind);

}  // namespace kb::CorkSkin
