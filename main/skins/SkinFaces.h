#pragma once
// The one place that hands out a skin's face for a widget kind: widget windows, main-window tiles
// and render tools call it. It asks the skin's definition for the skin's own faces and gives the
// photo face and the shared kinds in the skin's style. Skins without faces yet answer false to
// `hasFace`; `face` draws them in the stand-in look (`drawnSkin`) with their own accent override.
#include "main/faces/FaceEnvironment.h"
#include "main/core/Skin.h"
#include "main/core/WidgetKinds.h"
#include "main/faces/FaceServices.h"
#include "main/faces/PhotoFace.h"
#include "main/faces/SharedWidgets.h"
#include "platform/view/View.h"

#include <QMetaObject>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace kb::SkinFaces {

// What a live widget keeps between redraws of its face: the quote face's click offset and the
// photo face's slideshow. Renders of still pictures pass none.
struct State {
    SharedWidgets::State shared;
    std::shared_ptr<PhotoFace> photo = std::make_shared<PhotoFace>();
};

bool hasFace(Skin skin, WidgetKind kind);
// The skin a kind is drawn in: the skin itself, or for a skin whose faces are not built yet the
// minimal skin of the same brightness (lumen or slate).
Skin drawnSkin(Skin skin, WidgetKind kind);
// The face (without the tile chrome), drawn in the skin's current look (accent override applied);
// for a skin not built yet, in the stand-in look with the skin's accent override.
view::View face(Skin skin, WidgetKind kind, const FaceEnvironment& env, State* state = nullptr);

// The face came on screen: starts the services it reads (each starts only once).
void appeared(Skin skin, WidgetKind kind, const FaceEnvironment& env);
// Connects `redraw` to the published changes of the services the face reads, for as long as
// `context` lives. Faces own no timers of their own beyond their view timelines.
std::vector<QMetaObject::Connection> observe(Skin skin, WidgetKind kind, const FaceEnvironment& env, QObject* context,
                                             FaceServices::Redraw redraw, State* state = nullptr);

}  // namespace kb::SkinFaces
