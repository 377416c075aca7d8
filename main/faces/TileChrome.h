#pragma once
// The tile chrome's skin-neutral part: the stand-in panel of a skin whose own panel is not built
// yet. Each skin's definition dresses its faces (main/skins/SkinChrome.h puts a face in its tile).
#include "main/core/SkinStyle.h"
#include "platform/view/View.h"

namespace kb::TileChrome {

// A plain card in the skin's light or dark tone with a hairline in its faint colour.
view::View pendingPanel(const SkinStyle& style, bool light);
// The face with that card behind it.
view::View standIn(const view::View& face, const SkinStyle& style, bool light);

}  // namespace kb::TileChrome
