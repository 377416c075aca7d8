#pragma once
// The night family's dispatch (obsidian, midnight, pulse, prism, carbon, velvet): which kinds the
// night stat face serves, and the paddings the family puts around every face. The night faces
// themselves plug in here as they are built; until then the family serves no kind.
#include "main/core/FaceEnvironment.h"
#include "main/core/WidgetKinds.h"
#include "main/skins/NightLook.h"
#include "platform/view/View.h"

#include <set>

namespace kb::NightSkin {

// The kinds of the night stat face: rings in obsidian, pulse and velvet, bars in the others.
const std::set<WidgetKind>& circular();

bool serves(WidgetKind kind);

// The face with the family's paddings and default foreground: pulse insets every face but its
// round gauges by 6 points left and right and 4 top and bottom; midnight lifts every face but the
// photo 4 points above its slot's top and stops it 6 points above the bottom.
view::View dress(WidgetKind kind, const NightLook& look, const view::View& face);

// The photo face's inset in the night family.
inline constexpr double photoInset = 10;

// The face of `kind`; an empty view for a kind the family does not serve yet.
view::View view(WidgetKind kind, const NightLook& look, const FaceEnvironment& env);

}  // namespace kb::NightSkin
