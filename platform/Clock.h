#pragma once
// The one clock every service and face reads, so tests and renders can fix the time.
#include <QDateTime>
#include <cstdint>

namespace kb {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const;           // wall-clock time, local time zone
    virtual std::int64_t monotonicMs() const;  // CLOCK_MONOTONIC in milliseconds; for rates and delays
    // now() in milliseconds since 1970 UTC. Cheaper than now().toMSecsSinceEpoch(): turning a local
    // time into an instant has the C library look the zone up again, a file check each time.
    virtual std::int64_t epochMs() const;

    // The process-wide clock: the system clock unless one was installed.
    static const Clock& shared();
    // How often this thread asked for the shared clock, so a caller can tell whether some work
    // depended on the time.
    static std::uint64_t sharedReads();
    // Installs a clock (tests, renders); the caller keeps ownership. nullptr restores the system clock.
    static void setShared(const Clock* clock);
};

// A clock that stands still at a given time until moved; monotonic time moves with it.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime at) : at_(std::move(at)), atMs_(at_.toMSecsSinceEpoch()), startMs_(atMs_) {}
    QDateTime now() const override { return at_; }
    std::int64_t monotonicMs() const override { return atMs_ - startMs_; }
    std::int64_t epochMs() const override { return atMs_; }
    void set(QDateTime at) {
        at_ = std::move(at);
        atMs_ = at_.toMSecsSinceEpoch();
    }
    void advance(double seconds) { set(at_.addMSecs(static_cast<qint64>(seconds * 1000.0))); }

private:
    QDateTime at_;
    qint64 atMs_;
    qint64 startMs_;
};

}  // namespace kb
