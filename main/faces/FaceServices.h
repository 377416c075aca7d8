#pragma once
// Which services a widget kind reads, the same in every skin: the face's coming on screen starts
// them, and their published changes redraw it.
#include "main/faces/FaceEnvironment.h"
#include "main/core/WidgetKinds.h"

#include <QMetaObject>
#include <functional>
#include <vector>

class QObject;

namespace kb {
class PhotoFace;
class ReadSource;
}

namespace kb::FaceServices {

// What a service's change calls: with the service, when it numbers its readings (the system
// monitor), so a face that read nothing of it that changed is left as it is; with null when
// anything the face shows may have changed.
using Redraw = std::function<void(const ReadSource* source)>;

// The service a face shows: the environment's, or the shared one.
template <typename Service>
Service* resolve(Service* given) {
    return given ? given : &Service::shared();
}

// The face came on screen: starts the services it reads (each starts only once). The system
// monitor runs at the application's sampling interval; the application starts it.
void appeared(WidgetKind kind, const FaceEnvironment& env);
// Connects `redraw` to the published changes of the face's services (and of `photo`'s slideshow),
// for as long as `context` lives.
std::vector<QMetaObject::Connection> observe(WidgetKind kind, const FaceEnvironment& env, QObject* context,
                                             Redraw redraw, PhotoFace* photo = nullptr);

}  // namespace kb::FaceServices
