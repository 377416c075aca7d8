#pragma once
// The process's one frame clock, the timer every widget's host shares. A client asks to be woken
// at the instant its content next changes (the shared clock's time), saying the rate of the
// frame grid it moves on, if any (Schedule::frames). The ticker keeps a single timer and, when it
// fires, wakes every client due by then, so widgets whose timelines step on the same second,
// minute or motion frame cost one wake-up between them and nothing wakes in between.
// While any client moves on a grid, the timer fires only on the ticks of the finest grid asked
// for: a motion of a rate that does not divide it (a 6-frame pulse beside an 8-frame rim) is shown
// on the first tick at or after its frame's instant, never a whole tick late, and costs no wake-up
// of its own. Without a grid, the earliest request waits a little for those due just after it.
// Requests wait while the pause gate is held and are served when it opens, except those asked to
// run while it is held. Main thread.
#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <optional>

namespace kb::view {

class Ticker : public QObject {
    Q_OBJECT
public:
    // Clients due this close after the earliest are woken with it (timer rounding).
    static constexpr int batchMs = 2;
    // The timer waits up to this long after the earliest request for those due meanwhile, so
    // motions of other rates or phases in other windows share wake-ups: a frame comes at most one
    // refresh of a 60 Hz screen late.
    static constexpr int slackMs = 17;

    static Ticker& shared();

    // Wakes `client` once at `when`, replacing its earlier request; `wake` runs on the main thread.
    // `fps`: the finest frame grid the client moves on (0: none). With `whilePaused` it is woken
    // while the pause gate is held too. A client that is destroyed is forgotten.
    void request(const QObject* client, const QDateTime& when, std::function<void()> wake, double fps = 0,
                 bool whilePaused = false);
    // The same at `atMs` milliseconds since 1970 UTC.
    void request(const QObject* client, qint64 atMs, std::function<void()> wake, double fps = 0, bool whilePaused = false);
    void cancel(const QObject* client);
    bool pending(const QObject* client) const;
    int pendingCount() const;
    // When the timer fires next (nullopt: it waits for nothing).
    std::optional<QDateTime> nextWake() const;
    // The instant the clients woken now are served at: the tick being fired (never before the
    // shared clock's time); otherwise the shared clock's time.
    QDateTime now() const;
    // The same in milliseconds since 1970 UTC, with no zone looked up (a frame's own work).
    qint64 nowMs() const;

    // Wakes every client due at the shared clock's time now (the timer's work; tests with a fixed
    // clock call it after moving the clock). Returns how many were woken.
    int fire();

private:
    Ticker();
    void arm();

    // A client woken stays known (without a time) until it is destroyed or cancels, so the clients
    // that ask again at every wake-up are not followed anew each time.
    struct Request {
        std::optional<qint64> atMs;
        double fps = 0;
        bool whilePaused = false;
        std::function<void()> wake;
        QMetaObject::Connection gone;
    };
    std::map<const QObject*, Request> requests_;
    QTimer timer_;
    std::optional<qint64> armedMs_;   // the instant the timer is set for
    std::optional<qint64> firingMs_;  // the tick being served
    bool firing_ = false;  // the clients woken ask again: the timer is set once, after them
};

// Work repeated every `seconds` on the process's one grid of that interval: the instants that are
// whole multiples of it after the reference date (every 2 s falls on the even seconds of the wall
// clock). It runs from the ticker's wake-ups, so samplers, polls and every widget's seconds due at
// one instant cost one wake-up between them. A late wake-up runs the work once, for the instants
// missed. Main thread.
class GridTimer : public QObject {
    Q_OBJECT
public:
    explicit GridTimer(QObject* parent = nullptr);
    ~GridTimer() override;
    // Runs `work` at each instant of the grid after now (seconds held to 0.001 … 86400), replacing
    // an earlier start.
    void start(double seconds, std::function<void()> work);
    void stop();
    bool isActive() const { return intervalMs_ > 0; }
    // The instant it runs next (nullopt: stopped).
    std::optional<QDateTime> nextRun() const;
    // Whether it runs while the pause gate is held (a sampler a menu must not stop); otherwise the
    // instants due meanwhile run the work once when the gate opens. Off by default.
    void setRunsWhilePaused(bool on);

private:
    void arm();
    qint64 intervalMs_ = 0;
    bool whilePaused_ = false;
    std::optional<qint64> nextMs_;
    std::function<void()> work_;
};

}  // namespace kb::view
