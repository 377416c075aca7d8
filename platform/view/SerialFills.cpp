#include "platform/view/SerialFills.h"

#include <QThread>
#include <QThreadPool>
#include <dlfcn.h>
#include <functional>

namespace kb::view {

namespace {
thread_local int wholeGuards = 0;
thread_local int splitGuards = 0;
}

SerialFills::SerialFills(Pieces pieces) : pieces_(pieces) { ++(pieces_ == Pieces::whole ? wholeGuards : splitGuards); }
SerialFills::~SerialFills() { --(pieces_ == Pieces::whole ? wholeGuards : splitGuards); }
bool SerialFills::active() { return wholeGuards > 0; }
bool SerialFills::splitActive() { return splitGuards > 0; }

}  // namespace kb::view

// These take the place of Qt's own (the program's definitions come first in the dynamic linker's
// search order); Qt's are found next in that order and do everything the guards do not.
bool QThreadPool::contains(const QThread* thread) const {
    if (thread == QThread::currentThread() && kb::view::SerialFills::active()) return true;
    using Contains = bool (*)(const QThreadPool*, const QThread*);
    static const auto qtContains = reinterpret_cast<Contains>(dlsym(RTLD_NEXT, "_ZNK11QThreadPool8containsEPK7QThread"));
    return qtContains ? qtContains(this, thread) : false;
}

void QThreadPool::start(std::function<void()> functionToRun, int priority) {
    // The engine starts every piece, then waits for them all: run at once, each has finished
    // before the wait begins.
    if (kb::view::SerialFills::splitActive()) {
        functionToRun();
        return;
    }
    using Start = void (*)(QThreadPool*, std::function<void()>, int);
    static const auto qtStart = reinterpret_cast<Start>(dlsym(RTLD_NEXT, "_ZN11QThreadPool5startESt8functionIFvvEEi"));
    if (qtStart) qtStart(this, std::move(functionToRun), priority);
    else functionToRun();
}
