#pragma once
// The minimal family's dispatch: the face of a widget kind for a minimal look. The skins' own
// kinds (clock to now playing) get the family's faces; the photo face and the seven shared kinds
// come from the skin-neutral faces. The group's default foreground is the look's ink.
#include "main/core/FaceEnvironment.h"
#include "main/core/WidgetKinds.h"
#include "main/skins/minimal/MinimalLook.h"
#include "platform/view/View.h"

#include <QMetaObject>
#include <functional>
#include <vector>

class QObject;

namespace kb {
class PhotoFace;
namespace SharedWidgets {
struct State;
}
}  // namespace kb

namespace kb::MinimalSkin {

// The face of any kind. Services come from `env`, or are the shared instances. `shared` and
// `photo` are what a live widget keeps between redraws (the quote face's offset, the photo face's
// slideshow); without them the face is a still picture (the photo face shows the sample or its
// placeholder).
view::View view(WidgetKind kind, const MinimalLook& look, const FaceEnvironment& env,
                SharedWidgets::State* shared = nullptr, PhotoFace* photo = nullptr);

// The face came on screen: starts the service it reads (each starts only once).
void appeared(WidgetKind kind, const FaceEnvironment& env);
// Connects `redraw` to the published changes of the face's service (and of `photo`'s slideshow),
// for as long as `context` lives.
std::vector<QMetaObject::Connection> observe(WidgetKind kind, const FaceEnvironment& env, QObject* context,
                                             std::function<void()> redraw, PhotoFace* photo = nullptr);

// The inset the photo face is given: 12 when no panel stands behind the face, else 0.
double photoInset(const MinimalLook& look);

}  // namespace kb::MinimalSkin
