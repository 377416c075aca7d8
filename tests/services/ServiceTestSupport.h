#pragma once
// Helpers for the service tests: waiting for queued work, fixed clocks, instants and calendar files.
#include "platform/Clock.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QEventLoop>
#include <functional>
#include <gtest/gtest.h>

namespace kb::test {

// The instant an ISO-8601 text names.
inline QDateTime utc(const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate); }

// Writes `bytes` to `path`, making its folders.
inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A weather answer of tests/fixtures/services/weather (empty when missing).
inline QByteArray weatherFixture(const QString& name) {
    QFile f(fixture("services/weather/" + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A calendar file of tests/fixtures/services/calendars.
inline QByteArray calendarFixture(const QString& name) {
    QFile f(fixture("services/calendars/" + name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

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
