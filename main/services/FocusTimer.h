#pragma once
// Focus sessions and breaks: a focus session, then a short break, and after every fourth session
// finished today a long break. Breaks start by themselves; a new focus session waits for the user.
// Today's finished sessions are kept under "focus.completed" in the user defaults.
#include "platform/notify/Notifier.h"
#include "platform/sound/SoundPlayer.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace kb {

class UserDefaults;

class FocusTimer : public QObject {
    Q_OBJECT
public:
    enum class Phase { focus, shortBreak, longBreak };
    static QString rawValue(Phase phase);  // "focus", "shortBreak", "longBreak"
    static QString title(Phase phase);     // "Focus", "Break", "Long break"

    // The settings this timer reads, afresh each time it needs them (minutes; the sound switch).
    struct Settings {
        int focusMinutes = 25;
        int breakMinutes = 5;
        int longBreakMinutes = 15;
        bool focusSound = true;
    };
    using SettingsReader = std::function<Settings()>;

    // A minutes setting is clamped to 0…one week before it becomes seconds.
    static constexpr int kMaxMinutes = 7 * 24 * 60;
    static constexpr const char* kCompletedKey = "focus.completed";

    // `defaults` null means UserDefaults::shared(), looked up at each use.
    FocusTimer(SettingsReader settings, std::shared_ptr<Notifier> notifier, std::shared_ptr<SoundPlayer> sound,
               UserDefaults* defaults = nullptr, QObject* parent = nullptr);
    ~FocusTimer() override;

    // The process-wide timer, notifying over the session bus and playing the shipped sounds.
    static FocusTimer& shared();

    void setSettingsReader(SettingsReader settings) { settings_ = std::move(settings); }

    Phase phase() const { return phase_; }
    // Present exactly while a phase runs.
    const std::optional<QDateTime>& endDate() const { return endDate_; }
    // Seconds left while not running; while running, the value it had at the start.
    double remaining() const { return remaining_; }
    int completedToday() const { return completedToday_; }
    bool isRunning() const { return endDate_.has_value(); }
    bool tickActive() const { return timer_.isActive(); }

    // Seconds of a phase: its minutes setting (clamped) × 60.
    double duration(Phase phase) const;

    // The published state as a value, for readers that must not touch the timer later (a
    // picture laid out on a worker thread).
    struct Reading {
        Phase phase = Phase::focus;
        std::optional<QDateTime> endDate;
        double remaining = 0;
        double duration = 0;  // of `phase`
        double remainingAt(const QDateTime& at) const;
        double progressAt(const QDateTime& at) const;
    };
    Reading reading() const;
    // Seconds left at a moment (never below 0), and the part of the phase done (0…1).
    double remaining(const QDateTime& at) const;
    double progress(const QDateTime& at) const;

    void start();
    void pause();
    void toggle();
    void reset();
    void skip();
    void durationsChanged();
    // Sample state for offline renders: focus waiting at 18:42, two sessions done.
    void loadPreviewData();

    // Runs every second while a phase runs: ends the phase once its end has passed.
    void tick();

    // "2025-3-7": year, month and day without leading zeros.
    static QString dayKey(const QDate& date);

signals:
    // Emitted whenever a published value (phase, end, remaining, count) is assigned.
    void changed();

private:
    void stopTicking();
    void advance(bool finished);
    void announce(Phase ended);
    void recordCompletion();
    int storedCount(const QDate& day) const;
    UserDefaults& defaults() const;

    SettingsReader settings_;
    std::shared_ptr<Notifier> notifier_;
    std::shared_ptr<SoundPlayer> sound_;
    UserDefaults* defaults_;

    Phase phase_ = Phase::focus;
    std::optional<QDateTime> endDate_;
    double remaining_ = 0;
    int completedToday_ = 0;
    QTimer timer_;
};

}  // namespace kb
