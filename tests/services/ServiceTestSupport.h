#pragma once
// Helpers for the service tests: waiting for queued work, and fixed clocks.
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <functional>

namespace kb::test {

// Runs the event loop until `done` holds or `timeoutMs` passed; returns `done()`.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Runs the event loop for `ms` milliseconds (to show that something does not happen).
inline void spin(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Installs a fixed clock for the scope.
class ScopedClock {
public:
    explicit ScopedClock(QDateTime at) : clock_(std::move(at)) { Clock::setShared(&clock_); }
    ~ScopedClock() { Clock::setShared(nullptr); }
    FixedClock& clock() { return clock_; }

private:
    FixedClock clock_;
};

}  // namespace kb::test

#include <QByteArray>
#include <cstdlib>
#include <ctime>

namespace kb::test {

// Sets the process time zone (TZ) for the scope; local QDateTime conversions follow it.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", tz);
        tzset();
    }
    ~ScopedTimeZone() {
        if (had_) {
            qputenv("TZ", old_);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

private:
    QByteArray old_;
    bool had_;
};

}  // namespace kb::test
