#pragma once
// Every skin's designed desktop: a composition of ten to fourteen widgets. slate and lumen share one
// arrangement, as do field and fieldDark; each still places widgets of its own skin.
#include "main/core/Skin.h"
#include "main/themes/Composition.h"

namespace kb {

// A fresh composition on every call; nothing is cached.
Composition preset(Skin skin);

}  // namespace kb
