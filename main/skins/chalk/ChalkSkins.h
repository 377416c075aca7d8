#pragma once
// The chalk skin's definition: its own faces (clock to now playing), what every face of the skin
// goes into, and the chalk frame drawn by hand around the boxed kinds. The skin has no panel: its
// faces are chalked straight onto whatever lies behind the widget.
#include "main/core/WidgetKinds.h"
#include "main/faces/FaceEnvironment.h"
#include "main/skins/SkinRegistry.h"
#include "platform/view/View.h"

namespace kb::ChalkSkin {

// The skin's own face of `kind`, or an empty view for the kinds it leaves to the shared faces.
// Services come from `env`, or are the shared instances.
view::View face(WidgetKind kind, const FaceEnvironment& env);
// Any face of the skin with ink as its default foreground and a faint chalk-dust glow: white at
// 0.25, radius 1, no offset.
view::View dress(const view::View& face);

// The photo face's inset in the chalk skin.
inline constexpr double photoInset = 12;

// The skin's name as its logotype at size `s` (ChalkWordmark.cpp), and the width of its
// underline: 0.0625 s, never under 1.5 points.
view::View wordmark(double s);
double underlineWidth(double s);

// The skin's definition.
SkinDefinition definition();

}  // namespace kb::ChalkSkin
