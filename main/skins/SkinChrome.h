#pragma once
// The tile chrome: puts the skin's panel behind the face (offered exactly the face's size), turns
// cork tiles by their tilt and draws the chalk frame over the chalk tiles of boxed kinds. It adds
// no padding, frame or clipping to the face itself: callers frame the face to its tile first, so
// the panel fills the tile. The choice and the panel are the skin definition's.
#include "main/core/Skin.h"
#include "main/faces/TileChrome.h"
#include "main/skins/glass/GlassBackdrop.h"
#include "platform/view/View.h"

#include <optional>

namespace kb::TileChrome {

// What the chrome of a tile is, decided from the skin and the optional kind.
Choice choose(Skin skin, std::optional<WidgetKind> kind);

// The panel alone (what goes behind the face). `isPicture` is the host's showsSampleContent:
// panels that blur what lies behind them draw a form suited to still pictures instead.
// `backdrop` is what lies under a live window (the desktop picture of its screen), for the panels
// that frost it; pictures pass none.
view::View chrome(Skin skin, std::optional<WidgetKind> kind, bool isPicture = false,
                  const std::optional<GlassSkin::Backdrop>& backdrop = std::nullopt);
// The face dressed in its skin's chrome.
view::View skinTile(const view::View& face, Skin skin, std::optional<WidgetKind> kind = std::nullopt,
                    bool isPicture = false, const std::optional<GlassSkin::Backdrop>& backdrop = std::nullopt);

}  // namespace kb::TileChrome
