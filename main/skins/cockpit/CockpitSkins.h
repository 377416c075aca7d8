#pragma once
// The cockpit skin's definition: its own faces (clock to now playing), and what every face of the
// skin goes into.
#include "main/faces/FaceEnvironment.h"
#include "main/core/WidgetKinds.h"
#include "main/skins/SkinRegistry.h"
#include "platform/view/View.h"

namespace kb::CockpitSkin {

// The skin's own face of `kind`, or an empty view for the kinds it leaves to the shared faces.
// Services come from `env`, or are the shared instances.
view::View face(WidgetKind kind, const FaceEnvironment& env);
// Any face of the skin with the ink as its default foreground.
view::View dress(const view::View& face);

// The photo face's inset in the cockpit skin: the picture sits inside the bezel's screws.
inline constexpr double photoInset = 12;

// The skin's wordmark (CockpitWordmark.cpp).
view::View wordmark(double size);

// The skin's definition.
SkinDefinition definition();

}  // namespace kb::CockpitSkin
