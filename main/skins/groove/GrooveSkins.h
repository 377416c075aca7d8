#pragma once
// The groove skin's definition: its own faces (clock to now playing), what every face of the skin
// goes into, and the brown striped card behind every face.
#include "main/core/WidgetKinds.h"
#include "main/faces/FaceEnvironment.h"
#include "main/skins/SkinRegistry.h"
#include "platform/view/View.h"

namespace kb::GrooveSkin {

// The skin's own face of `kind`, or an empty view for the kinds it leaves to the shared faces.
// Services come from `env`, or are the shared instances.
view::View face(WidgetKind kind, const FaceEnvironment& env);
// Any face of the skin with ink as its default foreground.
view::View dress(const view::View& face);

// The photo face's inset in the groove skin.
inline constexpr double photoInset = 12;

// The skin's name as its logotype at size `s` (GrooveWordmark.cpp).
view::View wordmark(double s);

// The skin's definition.
SkinDefinition definition();

}  // namespace kb::GrooveSkin
