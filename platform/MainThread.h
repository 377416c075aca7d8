#pragma once
// Handing a worker thread's result back to the main thread.
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

namespace kb {

// Runs `deliver(*object)` on the main thread if `object` still lives by then. Callable from any
// thread: the post goes to the application object, and the pointer is checked and followed only
// on the main thread (checking it on the worker and posting to the object could race its
// deletion).
template <typename T, typename F> void deliverOnMainThread(QPointer<T> object, F deliver) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;  // shutting down: nobody to deliver to
    QMetaObject::invokeMethod(
        app,
        [object, deliver = std::move(deliver)]() mutable {
            if (object) deliver(*object);
        },
        Qt::QueuedConnection);
}

// A completion callback for a worker: called with a value on any thread, it hands
// `deliver(*object, value)` to the main thread as deliverOnMainThread does.
template <typename V, typename T, typename F> auto handBack(QPointer<T> object, F deliver) {
    return [object, deliver = std::move(deliver)](V value) {
        deliverOnMainThread(object, [deliver, value = std::move(value)](T& alive) mutable { deliver(alive, std::move(value)); });
    };
}

}  // namespace kb
