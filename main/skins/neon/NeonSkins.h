#pragma once
// The neon skin's definition: its own faces (clock to now playing), white as every face's default
// foreground, and the neon card behind every tile but the clock's.
#include "main/faces/FaceEnvironment.h"
#include "main/core/WidgetKinds.h"
#include "main/skins/SkinRegistry.h"
#include "platform/view/View.h"

namespace kb::NeonSkin {

// The skin's own face of `kind`, or an empty view for the kinds it leaves to the shared faces.
// Services come from `env`, or are the shared instances.
view::View face(WidgetKind kind, const FaceEnvironment& env);
view::View dress(const view::View& face);

inline constexpr double photoInset = 12;

// The skin's wordmark at scale `size` (NeonWordmark.cpp): the "Neon" sign over its tagline.
view::View wordmark(double size);
extern const QString tagline;

SkinDefinition definition();

}  // namespace kb::NeonSkin
