#pragma once
// Handing a worker thread's result to an object that lives on the main thread.
//
// A worker must never post to the receiver itself: checking a QPointer and then posting to what
// it points at leaves a gap in which the main thread can destroy the receiver. The post goes to
// the application object instead, and the receiver is looked up when the event runs, on the main
// thread where it dies. The application object outlives the workers of the global thread pool:
// its destructor waits for them.
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <utility>

namespace kb {

// Calls `deliver(receiver)` on the main thread soon, if the receiver still exists then. May be
// called from any thread; does nothing once the application object is gone.
template <typename T, typename F> void handOff(QPointer<T> receiver, F deliver) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [receiver = std::move(receiver), deliver = std::move(deliver)]() mutable {
            if (T* alive = receiver.data()) deliver(*alive);
        },
        Qt::QueuedConnection);
}

// A completion callback for a worker: called with a value on any thread, it hands
// `deliver(receiver, value)` to the main thread as handOff does.
template <typename V, typename T, typename F> auto handBack(QPointer<T> receiver, F deliver) {
    return [receiver = std::move(receiver), deliver = std::move(deliver)](V value) {
        handOff(receiver, [deliver, value = std::move(value)](T& alive) mutable { deliver(alive, std::move(value)); });
    };
}

}  // namespace kb
