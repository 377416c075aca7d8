#pragma once
// A skin's name drawn as a small logotype in the skin's own type, colours and emblems, at scale
// `size` (every length of the composition is a factor of it). The view takes the natural size of
// its composition; callers frame it themselves.
#include "main/core/Skin.h"
#include "platform/view/View.h"

namespace kb {

view::View skinWordmark(Skin skin, double size = 30);

}  // namespace kb
