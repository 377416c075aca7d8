#include "platform/view/SerialFills.h"

#include <QThread>
#include <QThreadPool>
#include <dlfcn.h>

namespace kb::view {

namespace {
thread_local int guards = 0;
}

SerialFills::SerialFills() { ++guards; }
SerialFills::~SerialFills() { --guards; }
bool SerialFills::active() { return guards > 0; }

}  // namespace kb::view

// Takes the place of Qt's own (the program's definition comes first in the dynamic linker's
// search order); Qt's is found next in that order and answers every question but the guard's.
bool QThreadPool::contains(const QThread* thread) const {
    if (thread == QThread::currentThread() && kb::view::SerialFills::active()) return true;
    using Contains = bool (*)(const QThreadPool*, const QThread*);
    static const auto qtContains = reinterpret_cast<Contains>(dlsym(RTLD_NEXT, "_ZNK11QThreadPool8containsEPK7QThread"));
    return qtContains ? qtContains(this, thread) : false;
}
