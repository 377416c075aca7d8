#pragma once
// A skin's name drawn as a small logotype in the skin's own type, colours and emblems, at scale
// `size` (every length of the composition is a factor of it). The view takes the natural size of
// its composition; callers frame it themselves. A skin whose wordmark is not built yet shows its
// title in the system font.
#include "main/core/Skin.h"
#include "platform/view/View.h"

namespace kb {

view::View skinWordmark(Skin skin, double size = 30);

// Whether the skin draws its own wordmark (rather than its plain title).
bool hasOwnWordmark(Skin skin);

}  // namespace kb
