#pragma once
// The quest skin's definition: its own faces (clock to now playing), and what every face of the
// skin goes into: white as default foreground and a hard black shadow under everything it draws.
#include "main/faces/FaceEnvironment.h"
#include "main/core/WidgetKinds.h"
#include "main/skins/SkinRegistry.h"
#include "platform/view/View.h"

namespace kb::QuestSkin {

// The skin's own face of `kind`, or an empty view for the kinds it leaves to the shared faces.
// Services come from `env`, or are the shared instances.
view::View face(WidgetKind kind, const FaceEnvironment& env);
// Whether the skin's face of `kind` lays its hard shadow itself: the party and the music menu,
// whose hand moves on its own over a still shadow.
bool shadowsItself(WidgetKind kind);
// Any face of the skin with ink as its default foreground, over its hard shadow (the photo and the
// shared faces alike).
view::View dress(WidgetKind kind, const view::View& face);

// The photo face's inset in the quest skin.
inline constexpr double photoInset = 12;

// The skin's name as its logotype at size `s` (QuestWordmark.cpp).
view::View wordmark(double s);

// The skin's definition.
SkinDefinition definition();

}  // namespace kb::QuestSkin
