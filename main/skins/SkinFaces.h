#pragma once
// The one place that hands out a skin's face for a widget kind: widget windows, main-window tiles
// and render tools call it. Skins without faces yet answer false to `hasFace` and an empty view.
#include "main/core/FaceEnvironment.h"
#include "main/core/Skin.h"
#include "main/core/WidgetKinds.h"
#include "platform/view/View.h"

namespace kb::SkinFaces {

bool hasFace(Skin skin, WidgetKind kind);
// The face (without the tile chrome), drawn in the skin's current look (accent override applied).
view::View face(Skin skin, WidgetKind kind, const FaceEnvironment& env);

}  // namespace kb::SkinFaces
