#pragma once
// The minimal family's dispatch: the face of a widget kind for a minimal look. The skins' own
// kinds (clock to now playing) get the family's faces; the photo face and the seven shared kinds
// come from the skin-neutral faces. The group's default foreground is the look's ink.
#include "main/core/FaceEnvironment.h"

#include <QMetaObject>
#include <functional>
#include <vector>

class QObject;
#include "main/core/WidgetKinds.h"
#include "main/skins/MinimalLook.h"
#include "platform/view/View.h"

namespace kb::MinimalSkin {

// Whether the family draws `kind` (today: its own kinds; the photo face and the shared kinds as
// soon as the skin-neutral faces serve them).
bool serves(WidgetKind kind);

// The face. Services come from `env`, or are the shared instances. A kind the family does not
// serve gives an empty view.
view::View view(WidgetKind kind, const MinimalLook& look, const FaceEnvironment& env);

// The face came on screen: starts the service it reads (each starts only once).
void appeared(WidgetKind kind, const FaceEnvironment& env);
// Connects `redraw` to the published changes of the face's service, for as long as `context`
// lives.
std::vector<QMetaObject::Connection> observe(WidgetKind kind, const FaceEnvironment& env, QObject* context,
                                             std::function<void()> redraw);

// The inset the photo face is given: 12 when no panel stands behind the face, else 0.
double photoInset(const MinimalLook& look);

}  // namespace kb::MinimalSkin
