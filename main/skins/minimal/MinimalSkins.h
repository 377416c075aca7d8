#pragma once
// The minimal family's definition (polar, mono, slate, lumen, field, fieldDark): its own faces
// (clock to now playing) for a minimal look, and what every face of the family goes into.
#include "main/faces/FaceEnvironment.h"
#include "main/core/WidgetKinds.h"
#include "main/skins/minimal/MinimalLook.h"
#include "main/skins/SkinRegistry.h"
#include "platform/view/View.h"

namespace kb::MinimalSkin {

// The family's own face of `kind`, or an empty view for the kinds it leaves to the shared faces.
// Services come from `env`, or are the shared instances.
view::View face(WidgetKind kind, const MinimalLook& look, const FaceEnvironment& env);
// Any face of the family in its default foreground, the look's ink.
view::View dress(const MinimalLook& look, const view::View& face);

// The inset the photo face is given: 12 when no panel stands behind the face, else 0.
double photoInset(const MinimalLook& look);

// The wordmark of a skin of the family (MinimalWordmarks.cpp).
WordmarkMaker wordmark(Skin skin);

// The definition of a skin of the family.
SkinDefinition definition(Skin skin);

}  // namespace kb::MinimalSkin
