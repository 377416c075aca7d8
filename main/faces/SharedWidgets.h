#pragma once
// The single place where a skin hands a skin-neutral kind (focus, reminders, countdown, sky,
// activity, quote, devices) over to its shared face, with the skin's style and the shared
// services. Every other kind gives an empty view.
//
// Faces are rebuilt on every redraw. The host keeps one `State` per widget (the quote face's
// click offset, the reminder rows' ticks), calls `appeared` when the widget comes on screen and
// `observe` once, so that a published change of the face's service redraws it.
#include "main/faces/FaceEnvironment.h"
#include "main/faces/QuoteFace.h"
#include "main/faces/RemindersFace.h"
#include "main/faces/SharedControls.h"

#include <QMetaObject>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace kb::SharedWidgets {

// Whether the kind is one of the seven skin-neutral kinds.
bool isShared(WidgetKind kind);

struct State {
    std::shared_ptr<QuoteFace::State> quote = std::make_shared<QuoteFace::State>();
    RemindersFace::State reminders;
};

// The face of `kind` in `skin`; `state` may be null (a still picture: no clicks that keep state).
view::View view(WidgetKind kind, const SkinStyle& style, DialFlavor dial, const FaceEnvironment& environment,
                State* state = nullptr);

// Starts the services the face reads (each starts only once).
void appeared(WidgetKind kind);

// Connects `redraw` to the published changes of the face's services, for as long as `context`
// lives.
std::vector<QMetaObject::Connection> observe(WidgetKind kind, QObject* context, std::function<void()> redraw);

}  // namespace kb::SharedWidgets
