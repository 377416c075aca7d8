#pragma once
// The one timer every widget's host shares. A client asks to be woken at the instant its content
// next changes (the shared clock's time); the ticker keeps a single timer for the earliest
// request (or a little later, for those due just after it) and, when it fires, wakes every client
// due by then, so widgets whose timelines step on the same second, minute or motion frame cost one
// wake-up between them and nothing wakes in between. Requests wait while the pause gate is held
// and are served when it opens. Main thread.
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
    // A client that is destroyed is forgotten.
    void request(const QObject* client, const QDateTime& when, std::function<void()> wake);
    void cancel(const QObject* client);
    bool pending(const QObject* client) const;
    int pendingCount() const;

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
        std::function<void()> wake;
        QMetaObject::Connection gone;
    };
    std::map<const QObject*, Request> requests_;
    QTimer timer_;
    bool firing_ = false;  // the clients woken ask again: the timer is set once, after them
};

}  // namespace kb::view
