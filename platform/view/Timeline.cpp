/*
 * Works out, for a schedule and a time, the date to show and when it next changes. Except for
 * custom schedules, which ask their own function, entry() turns the time into whole milliseconds,
 * lets instantsAt() find the surrounding instants and turns these back into dates. The frame
 * helpers at the top serve both this path and frameAtOrAfter(), so the two agree on where a frame
 * begins. The rest is process-wide state: a reduced-motion flag and a counted pause gate whose
 * signal also runs postponed work.
 */
#include "platform/view/Timeline.h"

#include <QTimeZone>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace kb::view {

namespace {

// Frame k of the grid of `fps` frames a second, in milliseconds since the reference date.
// (A microsecond of tolerance: 1000 / 15 × 15 must give 1000, far from the reference date too.)
qint64 frameInstant(double fps, qint64 k) { return qint64(std::ceil(double(k) * 1000.0 / fps - 1e-3)); }

// The frame of that grid showing at `ms`: the last whose instant is not after it.
qint64 frameAt(double fps, qint64 ms) {
    // A first estimate that floating-point error can leave off by a frame. The loops settle it
    // against frameInstant() itself, so that on return frame k has begun at ms and frame k + 1 has
    // not. At 15 fps frame 1 begins at 67 ms, so 66 gives 0 and 67 gives 1.
    auto k = qint64(std::floor(double(ms) * fps / 1000.0));
    while (frameInstant(fps, k) > ms) --k;
    while (frameInstant(fps, k + 1) <= ms) ++k;
    return k;
}

}  // namespace

Schedule Schedule::everySecond() { Schedule s; s.kind_ = Kind::second; return s; }
Schedule Schedule::everyMinute() { Schedule s; s.kind_ = Kind::minute; return s; }
Schedule Schedule::periodic(double seconds, std::optional<QDateTime> from) {
    Schedule s;
    s.kind_ = Kind::periodic;
    // NaN, infinite, zero and negative intervals all become one millisecond, so the step is never
    // zero.
    s.interval_ = std::isfinite(seconds) && seconds > 0.001 ? seconds : 0.001;
    s.from_ = std::move(from);
    if (s.from_) s.fromMs_ = s.from_->toMSecsSinceEpoch();
    return s;
}
Schedule Schedule::frames(double fps) {
    Schedule s;
    s.kind_ = Kind::frames;
    // At most 1000 fps keeps frames at least a millisecond apart, the finest step these instants
    // can tell apart.
    s.grid_ = std::isfinite(fps) ? std::clamp(fps, 0.001, 1000.0) : 1.0;
    return s;
}
Schedule Schedule::custom(std::function<QDateTime(const QDateTime&)> next) {
    Schedule s;
    s.kind_ = Kind::custom;
    s.next_ = std::move(next);
    return s;
}
Schedule Schedule::once() { return Schedule(); }

QDateTime Schedule::stillDate() { return atReference(0); }
QDateTime Schedule::atReference(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(referenceMs + ms, Qt::UTC); }
// An instant already on the grid is kept: at 8 fps, 125 gives 125 and 126 gives 250.
qint64 Schedule::frameAtOrAfter(double fps, qint64 ms) {
    const qint64 k = frameAt(fps, ms);
    return frameInstant(fps, frameInstant(fps, k) == ms ? k : k + 1);
}
// An invalid date counts as the reference date itself.
qint64 Schedule::msSinceReference(const QDateTime& d) { return d.isValid() ? d.toMSecsSinceEpoch() - referenceMs : 0; }
double Schedule::secondsSinceReference(const QDateTime& d) { return double(msSinceReference(d)) / 1000.0; }

QDateTime Schedule::inZoneOf(qint64 ms, const QDateTime& like) {
    switch (like.timeSpec()) {
    case Qt::TimeZone: return QDateTime::fromMSecsSinceEpoch(ms, like.timeZone());
    case Qt::OffsetFromUTC: return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, like.offsetFromUtc());
    default: return QDateTime::fromMSecsSinceEpoch(ms, like.timeSpec());
    }
}

// Gives nullopt only for a custom schedule; an empty `next` inside the result means that nothing
// changes any more.
std::optional<Schedule::Instants> Schedule::instantsAt(qint64 ms) const {
    // The second modulo keeps the remainder positive before 1970: -1500 with a step of 1000 gives
    // -2000, not -1000.
    auto floorTo = [](qint64 v, qint64 step) { return v - ((v % step) + step) % step; };
    switch (kind_) {
    case Kind::second: {
        const qint64 start = floorTo(ms, 1000);
        return Instants{start, start + 1000};
    }
    case Kind::minute: {
        const qint64 start = floorTo(ms, 60000);
        return Instants{start, start + 60000};
    }
    case Kind::periodic: {
        const qint64 step = std::max<qint64>(1, std::llround(interval_ * 1000.0));
        // With no start date there is no fixed phase: each call counts one step from the time it
        // is given.
        if (!from_) return Instants{ms, ms + step};
        // Before the start, both the date and the next change are the start itself.
        if (ms < fromMs_) return Instants{fromMs_, fromMs_};
        // From 1000 with a step of 400, the time 1900 falls in the period from 1800 to 2200.
        const qint64 start = fromMs_ + (ms - fromMs_) / step * step;
        return Instants{start, start + step};
    }
    case Kind::frames: {
        const qint64 k = frameAt(grid_, ms - referenceMs);
        return Instants{referenceMs + frameInstant(grid_, k), referenceMs + frameInstant(grid_, k + 1)};
    }
    case Kind::custom: return std::nullopt;
    case Kind::once: break;
    }
    return Instants{ms, std::nullopt};
}

Schedule::Entry Schedule::entry(const QDateTime& now) const {
    if (kind_ == Kind::custom) {
        QDateTime next = next_ ? next_(now) : QDateTime();
        // A next date that is invalid or not later than now ends the schedule, so a caller is
        // never sent back to the same instant.
        if (!next.isValid() || next <= now) return {now, std::nullopt};
        return {now, next};
    }
    const qint64 ms = now.toMSecsSinceEpoch();
    // Always holds a value here, as the custom kind has returned above.
    const Instants at = *instantsAt(ms);
    Entry e;
    // A date before a periodic schedule's start is its start, as it was given.
    if (kind_ == Kind::periodic && from_ && ms < fromMs_) e.date = *from_;
    // Entries in the zone of `now`; a local time stays one (its zone is not looked up again).
    else e.date = at.date == ms ? now : inZoneOf(at.date, now);
    // UTC will do, as this only marks an instant, and it saves a zone conversion.
    if (at.next) e.next = QDateTime::fromMSecsSinceEpoch(*at.next, Qt::UTC);
    return e;
}

namespace {
std::atomic<bool> reduceMotionFlag{false};
}
void setReduceMotion(bool on) { reduceMotionFlag = on; }
bool reduceMotion() { return reduceMotionFlag; }

PauseGate& PauseGate::shared() {
    static PauseGate gate;
    return gate;
}
void PauseGate::hold() {
    // Holds nest: only the first one signals, and only the release that brings the count back to
    // zero signals again.
    if (holds_++ == 0) emit changed(true);
}
void PauseGate::release() {
    // A release without a hold is ignored, which keeps the count from going negative.
    if (holds_ == 0) return;
    if (--holds_ == 0) emit changed(false);
}

std::function<void()> PauseGate::deferWhilePaused(QObject* context, std::function<void()> work) {
    // Shared by all copies of the returned function, so together they have at most one late run
    // waiting.
    auto pending = std::make_shared<QMetaObject::Connection>();
    return [context, work = std::move(work), pending] {
        PauseGate& gate = shared();
        if (!gate.paused()) {
            work();
            return;
        }
        if (*pending) return;  // one late run, however many ticks were missed
        *pending = QObject::connect(&gate, &PauseGate::changed, context, [work, pending](bool paused) {
            if (paused) return;
            // Disconnecting makes the run happen once per wait. The handle is cleared before the
            // work, so a call made from within it can be postponed anew if the gate is held again.
            QObject::disconnect(*pending);
            *pending = {};
            work();
        });
    };
}

}  // namespace kb::view
