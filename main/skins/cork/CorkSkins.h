#pragma once
// The cork skin's definition: its own faces (clock to now playing), what every face of the skin
// goes into, and the scrap of paper every face is pinned up on.
#include "main/core/WidgetKinds.h"
#include "main/faces/FaceEnvironment.h"
#include "main/skins/SkinRegistry.h"
#include "platform/view/View.h"

namespace kb::CorkSkin {

// The skin's own face of `kind`, or an empty view for the kinds it leaves to the shared faces.
// Services come from `env`, or are the shared instances.
view::View face(WidgetKind kind, const FaceEnvironment& env);
// Any face of the skin with ink as its default foreground; the photo keeps 22 points clear at
// its bottom (the polaroid's wide lower margin), the shared faces 6 at their top (under the pin).
view::View dress(WidgetKind kind, const view::View& face);

// The photo face's inset in the cork skin.
inline constexpr double photoInset = 12;

// The skin's name as its logotype at size `s` (CorkWordmark.cpp).
view::View wordmark(double s);

// The skin's definition.
SkinDefinition definition();

}  // namespace kb::CorkSkin
