#pragma once
// The tile chrome: the face in its skin's tile. The skin's definition dresses it (its panel behind
// the face, offered exactly the face's size, and whatever the skin draws over it or does to the
// whole). It adds no padding, frame or clipping to the face itself: callers frame the face to its
// tile first, so the panel fills the tile.
#include "main/core/Skin.h"
#include "main/core/WidgetKinds.h"
#include "main/faces/DesktopBackdrop.h"
#include "platform/view/View.h"

#include <optional>

namespace kb::TileChrome {

// The face dressed in its skin's chrome. `isPicture` is the host's showsSampleContent; `backdrop`
// is what lies under a live window (the desktop picture of its screen), for the skins whose
// chrome frosts it; pictures pass none.
view::View skinTile(const view::View& face, Skin skin, std::optional<WidgetKind> kind = std::nullopt,
                    bool isPicture = false, const std::optional<DesktopBackdrop>& backdrop = std::nullopt);

// Whether the skin's chrome shows the desktop picture under a live window (see DesktopBackdrop).
bool frostsDesktop(Skin skin);

}  // namespace kb::TileChrome
