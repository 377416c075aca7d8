#pragma once
// The classic skin's definition: its own faces (clock to now playing), and what every face of the
// skin goes into: black as default foreground, and the shared and photo faces moved below the
// window's title bar.
#include "main/faces/FaceEnvironment.h"
#include "main/core/WidgetKinds.h"
#include "main/skins/SkinRegistry.h"
#include "platform/view/View.h"

namespace kb::ClassicSkin {

// The skin's own face of `kind`, or an empty view for the kinds it leaves to the shared faces.
// Services come from `env`, or are the shared instances.
view::View face(WidgetKind kind, const FaceEnvironment& env);
// Any face of the skin of `kind` with ink as its default foreground; the photo face padded 18 at
// the top and the shared faces 16, so they start below the title bar.
view::View dress(WidgetKind kind, const view::View& face);

// The photo face's inset in the classic skin.
inline constexpr double photoInset = 12;

// The skin's name as its logotype at size `s` (ClassicWordmark.cpp).
view::View wordmark(double s);

// The skin's definition.
SkinDefinition definition();

}  // namespace kb::ClassicSkin
