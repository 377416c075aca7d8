#pragma once
// The one place that hands out a skin's face for a widget kind: widget windows, main-window tiles
// and render tools call it. It asks the skin's definition for the skin's own faces and gives the
// photo face and the shared kinds in the skin's style.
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

// The face (without the tile chrome), drawn in the skin's current look (accent override applied).
view::View face(Skin skin, WidgetKind kind, const FaceEnvironment& env, State* state = nullptr);

// A face of the kind came on screen: starts the services it reads (each starts only once). Every
// skin's face of a kind reads the same services.
void appeared(WidgetKind kind, const FaceEnvironment& env);
// Connects `redraw` to the published changes of the services a face of the kind reads, for as
// long as `context` lives. Faces own no timers of their own beyond their view timelines.
std::vector<QMetaObject::Connection> observe(WidgetKind kind, const FaceEnvironment& env, QObject* context,
                                             FaceServices::Redraw redraw, State* state = nullptr);

}  // namespace kb::SkinFaces
