#pragma once
// The night family's definition (obsidian, midnight, pulse, prism, carbon, velvet): its own faces
// (clock to now playing) for a night look, and the paddings the family puts around every face.
#include "main/faces/FaceEnvironment.h"
#include "main/core/WidgetKinds.h"
#include "main/skins/night/NightLook.h"
#include "main/skins/SkinRegistry.h"
#include "platform/view/View.h"

#include <set>

namespace kb::NightSkin {

// The kinds of the night stat face: rings in obsidian, pulse and velvet, bars in the others.
const std::set<WidgetKind>& circular();

// The family's own face of `kind`, or an empty view for the kinds it leaves to the shared faces.
// Services come from `env`, or are the shared instances.
view::View face(WidgetKind kind, const NightLook& look, const FaceEnvironment& env);

// The face with the family's paddings and default foreground: the look's face margins around
// every face but the round gauges (pulse: 6 left and right, 4 top and bottom), and its top and
// bottom shift around every face but the photo (midnight: 4 above the slot's top, 6 clear of the
// bottom).
view::View dress(WidgetKind kind, const NightLook& look, const view::View& face);

// The photo face's inset in the night family.
inline constexpr double photoInset = 10;

// The wordmark of a skin of the family (NightWordmarks.cpp).
WordmarkMaker wordmark(Skin skin);

// The definition of a skin of the family.
SkinDefinition definition(Skin skin);

}  // namespace kb::NightSkin
