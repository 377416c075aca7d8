#pragma once
// The one place that hands out a skin's face for a widget kind: widget windows, main-window tiles
// and render tools call it. Skins without faces yet answer false to `hasFace` and an empty view.
#include "main/core/FaceEnvironment.h"
#include "main/core/Skin.h"
#include "main/core/WidgetKinds.h"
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
// The face (without the tile chrome), drawn in the skin's current look (accent override applied).
view::View face(Skin skin, WidgetKind kind, const FaceEnvironment& env, State* state = nullptr);

// The face came on screen: starts the services it reads (each starts only once).
void appeared(Skin skin, WidgetKind kind, const FaceEnvironment& env);
// Connects `redraw` to the published changes of the services the face reads, for as long as
// `context` lives. Faces own no timers of their own beyond their view timelines.
std::vector<QMetaObject::Connection> observe(Skin skin, WidgetKind kind, const FaceEnvironment& env, QObject* context,
                                             std::function<void()> redraw, State* state = nullptr);

}  // namespace kb::SkinFaces
