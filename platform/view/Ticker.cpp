#include "platform/view/Ticker.h"

#include "platform/Clock.h"
#include "platform/view/Timeline.h"

#include <algorithm>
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
        if (paused) timer_.stop();
        else fire();  // what fell due meanwhile runs now, once
    });
}

void Ticker::request(const QObject* client, const QDateTime& when, std::function<void()> wake) {
    if (!client) return;
    auto it = requests_.find(client);
    if (it == requests_.end()) {
        it = requests_.emplace(client, Request{}).first;
        it->second.gone = connect(client, &QObject::destroyed, this, [this, client] { cancel(client); });
    }
    it->second.atMs = when.toMSecsSinceEpoch();
    it->second.wake = std::move(wake);
    arm();
}

void Ticker::cancel(const QObject* client) {
    const auto it = requests_.find(client);
    if (it == requests_.end()) return;
    disconnect(it->second.gone);
    requests_.erase(it);
    arm();
}

void Ticker::arm() {
    if (requests_.empty() || PauseGate::shared().paused()) {
        timer_.stop();
        return;
    }
    qint64 earliest = requests_.begin()->second.atMs;
    for (const auto& [client, r] : requests_) earliest = std::min(earliest, r.atMs);
    const qint64 ms = earliest - Clock::shared().now().toMSecsSinceEpoch();
    timer_.start(int(std::clamp<qint64>(ms, 1, 24 * 3600 * 1000)));
}

int Ticker::fire() {
    if (PauseGate::shared().paused()) return 0;
    const qint64 now = Clock::shared().now().toMSecsSinceEpoch();
    std::vector<std::function<void()>> due;
    for (auto it = requests_.begin(); it != requests_.end();) {
        if (it->second.atMs <= now + batchMs) {
            disconnect(it->second.gone);
            due.push_back(std::move(it->second.wake));
            it = requests_.erase(it);
        } else {
            ++it;
        }
    }
    // A woken client may ask again (or cancel others) while it runs.
    for (auto& wake : due)
        if (wake) wake();
    arm();
    return int(due.size());
}

}  // namespace kb::view
