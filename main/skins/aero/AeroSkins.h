#pragma once
// The aero skin's definition: its own faces (clock to now playing), and what every face of the skin
// goes into.
#include "main/faces/FaceEnvironment.h"
#include "main/core/WidgetKinds.h"
#include "main/skins/SkinRegistry.h"
#include "platform/view/View.h"

namespace kb::AeroSkin {

// The skin's own face of `kind`, or an empty view for the kinds it leaves to the shared faces.
// Services come from `env`, or are the shared instances.
view::View face(WidgetKind kind, const FaceEnvironment& env);
// The faces whose gels the window composes lay the soft shadow under their parts themselves, as do
// the faces with big orbs, which cast their own shadow and would otherwise be drawn again for it.
bool liftsItself(WidgetKind kind);
// Any face of the skin in white ink over the soft deep-blue shadow.
view::View dress(WidgetKind kind, const view::View& face);

// The photo face's inset in the aero skin.
inline constexpr double photoInset = 12;

// The skin's wordmark (AeroWordmark.cpp).
view::View wordmark(double size);

// The skin's definition.
SkinDefinition definition();

}  // namespace kb::AeroSkin
