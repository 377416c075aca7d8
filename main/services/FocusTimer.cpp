#include "main/services/FocusTimer.h"

#include "main/core/AppSettings.h"

#include "main/core/base/Numeric.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/view/Timeline.h"

#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace kb {

QString FocusTimer::rawValue(Phase phase) {
    switch (phase) {
    case Phase::focus: return QStringLiteral("focus");
    case Phase::shortBreak: return QStringLiteral("shortBreak");
    case Phase::longBreak: return QStringLiteral("longBreak");
    }
    return {};
}

QString FocusTimer::title(Phase phase) {
    switch (phase) {
    case Phase::focus: return QStringLiteral("Focus");
    case Phase::shortBreak: return QStringLiteral("Break");
    case Phase::longBreak: return QStringLiteral("Long break");
    }
    return {};
}

FocusTimer::FocusTimer(SettingsReader settings, std::shared_ptr<Notifier> notifier, std::shared_ptr<SoundPlayer> sound,
                       UserDefaults* defaults, QObject* parent)
    : QObject(parent),
      settings_(settings ? std::move(settings) : [] { return Settings{}; }),
      notifier_(notifier ? std::move(notifier) : std::make_shared<NullNotifier>()),
      sound_(std::move(sound)),
      defaults_(defaults) {
    timer_.setInterval(1000);
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, view::PauseGate::deferWhilePaused(this, [this] { tick(); }));
    remaining_ = duration(Phase::focus);
    completedToday_ = storedCount(Clock::shared().now().date());
}

FocusTimer::~FocusTimer() = default;

FocusTimer& FocusTimer::shared() {
    static FocusTimer* timer =
        new FocusTimer(
            [] {
                const AppSettings& a = AppSettings::shared();
                return Settings{a.focusMinutes(), a.breakMinutes(), a.longBreakMinutes(), a.focusSound()};
            },
            DBusNotifier::create(), std::make_shared<ProcessSoundPlayer>());
    return *timer;
}

UserDefaults& FocusTimer::defaults() const { return defaults_ ? *defaults_ : UserDefaults::shared(); }

double FocusTimer::duration(Phase phase) const {
    const Settings s = settings_();
    const int minutes = phase == Phase::focus ? s.focusMinutes
                        : phase == Phase::shortBreak ? s.breakMinutes
                                                     : s.longBreakMinutes;
    // A negative or absurd stored value must not make a phase end at once or overflow.
    return static_cast<double>(std::clamp(minutes, 0, kMaxMinutes) * 60);
}

FocusTimer::Reading FocusTimer::reading() const { return {phase_, endDate_, remaining_, duration(phase_)}; }

double FocusTimer::Reading::remainingAt(const QDateTime& at) const {
    if (!endDate) return remaining;
    return std::max(0.0, static_cast<double>(at.msecsTo(*endDate)) / 1000.0);
}

double FocusTimer::Reading::progressAt(const QDateTime& at) const {
    if (!(duration > 0)) return 0;
    return clampFinite(1.0 - remainingAt(at) / duration, 0.0, 1.0, 0.0);
}

double FocusTimer::remaining(const QDateTime& at) const {
    return Reading{phase_, endDate_, remaining_, 0}.remainingAt(at);
}

double FocusTimer::progress(const QDateTime& at) const { return reading().progressAt(at); }

void FocusTimer::start() {
    if (isRunning()) return;
    if (remaining_ <= 0) remaining_ = duration(phase_);
    endDate_ = Clock::shared().now().addMSecs(saturatingRound<qint64>(remaining_ * 1000.0));
    // Desktop notifications need no permission; there is nothing to ask for here.
    timer_.start();
    emit changed();
}

void FocusTimer::pause() {
    if (!isRunning()) return;
    remaining_ = remaining(Clock::shared().now());
    endDate_.reset();
    stopTicking();
    emit changed();
}

void FocusTimer::toggle() {
    if (isRunning())
        pause();
    else
        start();
}

void FocusTimer::reset() {
    stopTicking();
    endDate_.reset();
    phase_ = Phase::focus;
    remaining_ = duration(Phase::focus);
    emit changed();
}

void FocusTimer::skip() {
    stopTicking();
    endDate_.reset();
    advance(false);
}

void FocusTimer::durationsChanged() {
    if (isRunning()) return;
    remaining_ = duration(phase_);
    emit changed();
}

void FocusTimer::tick() {
    if (!endDate_ || Clock::shared().now() < *endDate_) return;
    stopTicking();
    endDate_.reset();
    const Phase ended = phase_;
    advance(true);
    announce(ended);
    if (phase_ != Phase::focus) start();
}

void FocusTimer::stopTicking() { timer_.stop(); }

void FocusTimer::advance(bool finished) {
    Phase next = Phase::focus;
    if (phase_ == Phase::focus) {
        if (finished) {
            recordCompletion();
            next = completedToday_ % 4 == 0 ? Phase::longBreak : Phase::shortBreak;
        } else {
            next = Phase::shortBreak;
        }
    }
    phase_ = next;
    remaining_ = duration(next);
    emit changed();
}

void FocusTimer::announce(Phase ended) {
    if (settings_().focusSound && sound_) sound_->play(ended == Phase::focus ? QStringLiteral("Glass") : QStringLiteral("Hero"));
    if (ended == Phase::focus) {
        const auto minutes = saturatingCast<qint64>(duration(phase_) / 60.0);
        notifier_->post(QStringLiteral("Focus session done"),
                        QStringLiteral("Nice work. Take ") + QString::number(minutes) + QStringLiteral(" minutes."));
    } else {
        notifier_->post(QStringLiteral("Break's over"),
                        QStringLiteral("Ready for the next session? Click the Focus widget to start."));
    }
}

QString FocusTimer::dayKey(const QDate& date) {
    return QString::number(date.year()) + '-' + QString::number(date.month()) + '-' + QString::number(date.day());
}

int FocusTimer::storedCount(const QDate& day) const {
    const QJsonValue record = defaults().value(QString::fromLatin1(kCompletedKey));
    if (!record.isObject()) return 0;
    const QJsonValue entry = record.toObject().value(dayKey(day));
    if (!entry.isDouble()) return 0;
    const double count = entry.toDouble();
    if (std::floor(count) != count) return 0;
    return saturatingCast<int>(count);
}

void FocusTimer::recordCompletion() {
    const QString key = dayKey(Clock::shared().now().date());
    const int stored = storedCount(Clock::shared().now().date());
    completedToday_ = stored == std::numeric_limits<int>::max() ? stored : stored + 1;
    defaults().set(QString::fromLatin1(kCompletedKey), QJsonObject{{key, completedToday_}});
}

void FocusTimer::loadPreviewData() {
    phase_ = Phase::focus;
    endDate_.reset();
    remaining_ = 1122;
    completedToday_ = 2;
    emit changed();
}

}  // namespace kb
