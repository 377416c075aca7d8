/*
 * Wakes clients at the times they ask for, through a single one-shot timer and a map holding one
 * request per client pointer. A request or a cancel goes through arm(), which picks the next
 * instant from the map; the timer then calls fire(), which takes out what is due, runs the
 * callbacks and arms again. While callbacks run, firing_ holds back re-arming and firingMs_ fixes
 * the time that clients read. GridTimer is one such client: it asks for its next grid instant each
 * time it is woken, before doing its work.
 */
#include "platform/view/Ticker.h"

#include "platform/Clock.h"
#include "platform/view/Timeline.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kb::view {

Ticker& Ticker::shared() {
    static Ticker ticker;
    return ticker;
}

Ticker::Ticker() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { fire(); });
    connect(&PauseGate::shared(), &PauseGate::changed, this, [this](bool paused) {
        if (paused) arm();  // only what runs while it is held
        else fire();        // what fell due meanwhile runs now, once
    });
}

void Ticker::request(const QObject* client, const QDateTime& when, std::function<void()> wake, double fps, bool whilePaused) {
    request(client, when.toMSecsSinceEpoch(), std::move(wake), fps, whilePaused);
}

void Ticker::request(const QObject* client, qint64 atMs, std::function<void()> wake, double fps, bool whilePaused) {
    if (!client) return;
    auto it = requests_.find(client);
    if (it == requests_.end()) {
        it = requests_.emplace(client, Request{}).first;
        // Connected only when the entry is created and dropped by cancel(), so repeated requests
        // don't pile up connections.
        it->second.gone = connect(client, &QObject::destroyed, this, [this, client] { cancel(client); });
    }
    it->second.atMs = atMs;
    it->second.fps = std::isfinite(fps) && fps > 0 ? fps : 0;
    it->second.whilePaused = whilePaused;
    it->second.wake = std::move(wake);
    // During fire() the timer is left alone, because fire() arms once after the last callback.
    if (!firing_) arm();
}

bool Ticker::pending(const QObject* client) const {
    const auto it = requests_.find(client);
    return it != requests_.end() && it->second.atMs;
}

int Ticker::pendingCount() const {
    return int(std::count_if(requests_.begin(), requests_.end(), [](const auto& r) { return r.second.atMs.has_value(); }));
}

void Ticker::cancel(const QObject* client) {
    const auto it = requests_.find(client);
    if (it == requests_.end()) return;
    disconnect(it->second.gone);
    requests_.erase(it);
    if (!firing_) arm();
}

// The wait left is added to the clock's own date, so the result keeps that date's time zone.
std::optional<QDateTime> Ticker::nextWake() const {
    if (!armedMs_ || !timer_.isActive()) return std::nullopt;
    const Clock& clock = Clock::shared();
    return clock.now().addMSecs(*armedMs_ - clock.epochMs());
}

QDateTime Ticker::now() const {
    const Clock& clock = Clock::shared();
    const QDateTime now = clock.now();
    if (!firingMs_) return now;
    const qint64 ahead = *firingMs_ - clock.epochMs();
    return ahead > 0 ? now.addMSecs(ahead) : now;
}

qint64 Ticker::nowMs() const {
    const qint64 now = Clock::shared().epochMs();
    return firingMs_ ? std::max(now, *firingMs_) : now;
}

void Ticker::arm() {
    armedMs_.reset();
    const bool paused = PauseGate::shared().paused();
    std::optional<qint64> earliest;
    double grid = 0;
    for (const auto& [client, r] : requests_)
        if (r.atMs && (r.whilePaused || !paused)) {
            earliest = std::min(earliest.value_or(*r.atMs), *r.atMs);
            grid = std::max(grid, r.fps);
        }
    if (!earliest) {
        timer_.stop();
        return;
    }
    // Without a grid the window is measured from the earliest request, so it can't keep growing:
    // with requests at 1000, 1010, 1017 and 1030 ms the timer is set for 1017, and 1030 waits for
    // the next round. With an 8 fps grid, a request at 167 ms moves to the tick at 250.
    qint64 at = *earliest;
    if (grid > 0) {
        // The first tick of the finest grid at or after it.
        at = Schedule::referenceMs + Schedule::frameAtOrAfter(grid, at - Schedule::referenceMs);
    } else {
        // The earliest waits for those due a little after it (one wake-up for them all).
        for (const auto& [client, r] : requests_)
            if (r.atMs && (r.whilePaused || !paused) && *r.atMs <= *earliest + slackMs) at = std::max(at, *r.atMs);
    }
    armedMs_ = at;
    const qint64 ms = at - Clock::shared().epochMs();
    // An overdue instant still goes through the event loop after 1 ms. A wait beyond a day fires
    // early, finds nothing due and is armed again.
    timer_.start(int(std::clamp<qint64>(ms, 1, 24 * 3600 * 1000)));
}

int Ticker::fire() {
    const bool paused = PauseGate::shared().paused();
    qint64 now = Clock::shared().epochMs();
    // A timer a hair early serves its tick all the same.
    if (armedMs_ && *armedMs_ > now && *armedMs_ <= now + batchMs) now = *armedMs_;
    // Callbacks are moved out before any of them runs, since they may change the map. The time is
    // cleared here too, so a new request made by a callback survives.
    std::vector<std::pair<const QObject*, std::function<void()>>> due;
    for (auto& [client, r] : requests_)
        if (r.atMs && *r.atMs <= now + batchMs && (r.whilePaused || !paused)) {
            r.atMs.reset();
            due.emplace_back(client, std::exchange(r.wake, nullptr));
        }
    // A woken client may ask again (or cancel others, or be destroyed by one) while it runs.
    firing_ = true;
    firingMs_ = now;
    for (auto& [client, wake] : due)
        if (wake && requests_.count(client)) wake();
    firing_ = false;
    firingMs_.reset();
    arm();
    return int(due.size());
}

GridTimer::GridTimer(QObject* parent) : QObject(parent) {}

GridTimer::~GridTimer() { Ticker::shared().cancel(this); }

void GridTimer::start(double seconds, std::function<void()> work) {
    const double s = std::isfinite(seconds) ? std::clamp(seconds, 0.001, 86400.0) : 1.0;
    // Whole milliseconds, at least 1, because arm() divides by it: 0.2504 s becomes 250.
    intervalMs_ = std::max<qint64>(1, std::llround(s * 1000));
    work_ = std::move(work);
    nextMs_.reset();
    arm();
}

// A zero interval is what makes isActive() false.
void GridTimer::stop() {
    intervalMs_ = 0;
    nextMs_.reset();
    work_ = nullptr;
    Ticker::shared().cancel(this);
}

std::optional<QDateTime> GridTimer::nextRun() const {
    if (!nextMs_) return std::nullopt;
    return Schedule::atReference(*nextMs_);
}

void GridTimer::setRunsWhilePaused(bool on) {
    if (whilePaused_ == on) return;
    whilePaused_ = on;
    // The ticker holds its own copy of the flag, so a pending request has to be made again.
    if (isActive()) arm();
}

void GridTimer::arm() {
    // The first instant of the grid after the one being served (or after now), past those the
    // ticker serves with it.
    const qint64 now = Ticker::shared().nowMs() - Schedule::referenceMs + Ticker::batchMs;
    // Division rounded down, also before the reference date: with a 1000 ms interval, -1500 gives
    // k = -2 and a next instant of -1000.
    const qint64 k = now >= 0 ? now / intervalMs_ : -((-now + intervalMs_ - 1) / intervalMs_);
    nextMs_ = (k + 1) * intervalMs_;
    QPointer<GridTimer> self(this);
    Ticker::shared().request(this, Schedule::referenceMs + *nextMs_, [self] {
        if (!self || !self->isActive()) return;
        self->arm();  // first: the work may stop or start it again
        // Runs a copy, since the work may call stop() or start(), which replace work_, or delete
        // the timer.
        if (auto work = self->work_) work();
    }, 0, whilePaused_);
}

}  // namespace kb::view
