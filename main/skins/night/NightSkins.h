#pragma once
// The night family's definition (obsidian, midnight, pulse, prism, carbon, velvet): its own faces
// (clock to now playing) for a night look, and the paddings the family puts around every face.
#include "main/core/FaceEnvironment.h"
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

// The face with the family's paddings and default foreground: pulse insets every face but its
// round gauges by 6 points left and right and 4 top and bottom; midnight lifts every face but the
// photo 4 points above its slot's top and stops it 6 points above the bottom.
view::View dress(WidgetKind kind, const NightLook& look, const view::View& face);

// The photo face's inset in the night family.
inline constexpr double photoInset = 10;

// The wordmark of a skin of the family (NightWordmarks.cpp).
WordmarkMaker wordmark(Skin skin);

// The definition of a skin of the family.
SkinDefinition definition(Skin skin);

}  // namespace kb::NightSkin
