#pragma once
// Timeline schedules (when a view's content changes with time) and the pause gate.
//
// A timeline view asks its schedule, at layout, which entry is current and when the next one is
// due; the host keeps one timer for the earliest next entry of its whole tree and sleeps when no
// view asks for one. Time comes from kb::Clock::shared() (the layout's `now`).
#include <QDateTime>
#include <QObject>
#include <functional>
#include <algorithm>
#include <cmath>
#include <optional>

namespace kb::view {

class Schedule {
public:
    struct Entry {
        QDateTime date;                 // what the content is handed, in the zone of the time asked about
        std::optional<QDateTime> next;  // when the content changes next (nullopt: never), in UTC: only waiting compares it
    };
    // An entry as instants, milliseconds since 1970 UTC.
    struct Instants {
        qint64 date = 0;
        std::optional<qint64> next;
    };

    // Whole seconds of the clock.
    static Schedule everySecond();
    // Whole minutes; the content is handed the start of the current minute.
    static Schedule everyMinute();
    // Every `seconds` from `from`; without `from`, from the moment the view is evaluated (each
    // rebuild restarts the phase).
    static Schedule periodic(double seconds, std::optional<QDateTime> from = std::nullopt);
    // Frames of a motion, `fps` a second on one grid for the whole process: frame k falls at
    // ceil(k × 1000 / fps) milliseconds after the reference date (below), so every window showing
    // a rate shows the same frames at the same instants, and a rate that divides a second also
    // steps on every whole second. The content is handed the frame's own instant. Rates are held
    // to 0.001 … 1000.
    static Schedule frames(double fps);
    // First the evaluation time, then next(previous) for each following entry.
    static Schedule custom(std::function<QDateTime(const QDateTime&)> next);
    // Never changes: the content is handed the evaluation time.
    static Schedule once();

    // Ambient motion: when motion is not allowed (the environment's motionActive, or the desktop's
    // reduce-motion preference) the content is handed `stillDate()` and nothing is scheduled.
    Schedule ambient() const { Schedule s = *this; s.ambient_ = true; return s; }
    bool isAmbient() const { return ambient_; }

    Entry entry(const QDateTime& now) const;
    // The entry at `nowMs` (milliseconds since 1970 UTC) as instants, with no time zone looked up;
    // nullopt for a custom schedule, whose function takes dates.
    std::optional<Instants> instantsAt(qint64 nowMs) const;
    // A custom schedule: its function takes dates, and its entries are told only as dates.
    bool takesDates() const { return kind_ == Kind::custom; }
    // The instant `ms` (milliseconds since 1970 UTC) in the zone of `like`.
    static QDateTime inZoneOf(qint64 ms, const QDateTime& like);
    // The rate of the frame grid its entries fall on (frames: its own; 0: none). A schedule whose
    // entries come at a motion's rate but off the grid (bursts) names the grid it is shown on, so
    // the frame clock serves it on that grid's ticks.
    double frameRate() const { return grid_; }
    Schedule onFrameGrid(double fps) const {
        Schedule s = *this;
        s.grid_ = std::isfinite(fps) && fps > 0 ? std::min(fps, 1000.0) : 0;
        return s;
    }

    // The first instant of the grid of `fps` frames a second at or after `ms` (both milliseconds
    // since the reference date).
    static qint64 frameAtOrAfter(double fps, qint64 ms);

    // The still frame's date: t = 0 seconds after the reference date 2001-01-01 00:00:00 UTC.
    static QDateTime stillDate();
    static constexpr qint64 referenceMs = 978307200000;  // that date in milliseconds since 1970
    static double secondsSinceReference(const QDateTime& d);
    static qint64 msSinceReference(const QDateTime& d);  // 0 for an invalid date
    // The instant `ms` milliseconds after the reference date (in UTC: for a schedule's next
    // instant, which only the waiting compares, no zone need be looked up).
    static QDateTime atReference(qint64 ms);

private:
    enum class Kind { second, minute, periodic, frames, custom, once } kind_ = Kind::once;
    double interval_ = 1;  // seconds
    double grid_ = 0;      // frames a second
    std::optional<QDateTime> from_;
    qint64 fromMs_ = 0;  // from_ as an instant
    std::function<QDateTime(const QDateTime&)> next_;
    bool ambient_ = false;
};

// The desktop's reduce-motion preference, set by whoever reads it (the settings portal).
void setReduceMotion(bool on);
bool reduceMotion();

// While held, periodic redrawing pauses (menus and modal alerts are open). One shared gate; hosts
// listen to `changed`.
class PauseGate : public QObject {
    Q_OBJECT
public:
    static PauseGate& shared();
    bool paused() const { return holds_ > 0; }
    void hold();
    void release();

    // Wraps the tick of a periodic timer: runs `work` at once while the gate is open; ticks that
    // come while it is held run `work` once when it opens again, as a timer of a paused run loop
    // fires late. Nothing runs after `context` is gone.
    static std::function<void()> deferWhilePaused(QObject* context, std::function<void()> work);

    // Holds the gate for a scope.
    class Hold {
    public:
        Hold() { PauseGate::shared().hold(); }
        ~Hold() { PauseGate::shared().release(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

signals:
    void changed(bool paused);

private:
    int holds_ = 0;
};

}  // namespace kb::view
