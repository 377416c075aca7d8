/*
 * Turns pointer signals and a periodic timer into one day's activity figures. Clicks are counted
 * as they arrive, while pointer movement gathers in position units until the next sample converts
 * it to metres. That sample also detects a new day, credits the current hour when the user was
 * recently active, then saves the record and announces the change. The input source is made
 * lazily, and everything that needs it goes through input().
 */
#include "main/services/ActivityTracker.h"

#include "main/core/base/Numeric.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/view/Timeline.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>
#include <numeric>

namespace kb {

ActivityTracker::ActivityTracker(std::unique_ptr<InputActivity> input, UserDefaults* defaults, const Clock* clock,
                                 QObject* parent)
    : ActivityTracker(
          // std::function needs a copyable maker; the holder hands its source over on the one call.
          [held = std::make_shared<std::unique_ptr<InputActivity>>(std::move(input))] { return std::move(*held); },
          defaults, clock, parent) {}

ActivityTracker::ActivityTracker(InputMaker makeInput, UserDefaults* defaults, const Clock* clock, QObject* parent)
    : QObject(parent), makeInput_(std::move(makeInput)), defaults_(defaults), clock_(clock), hours_(24, 0.0) {
    // The day must be set before restore(), which accepts only a record stored under this same
    // key.
    day_ = dayKey(this->clock().now().date());
    restore();
}

ActivityTracker::~ActivityTracker() = default;

ActivityTracker& ActivityTracker::shared() {
    // Never deleted, so the destructor does not run during process exit, when other statics may
    // already be gone.
    static ActivityTracker* tracker = new ActivityTracker(InputMaker([] { return InputActivity::create(); }));
    return *tracker;
}

InputActivity& ActivityTracker::input() {
    if (!input_) {
        if (makeInput_) input_ = makeInput_();
        // Dropping the maker frees whatever it captured. From here on input_ is non-null, so the
        // signals are connected exactly once.
        makeInput_ = nullptr;
        if (!input_) input_ = std::make_unique<NullInputActivity>();
        connect(input_.get(), &InputActivity::clicked, this, &ActivityTracker::onClicked);
        connect(input_.get(), &InputActivity::moved, this, &ActivityTracker::onMoved);
    }
    return *input_;
}

const Clock& ActivityTracker::clock() const { return clock_ ? *clock_ : Clock::shared(); }
UserDefaults& ActivityTracker::defaults() const { return defaults_ ? *defaults_ : UserDefaults::shared(); }

QString ActivityTracker::dayKey(const QDate& date) {
    if (!date.isValid()) return QStringLiteral("0-0-0");
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

double ActivityTracker::activeSeconds() const { return std::accumulate(hours_.begin(), hours_.end(), 0.0); }

double ActivityTracker::metresPerPoint() {
    if (!metresPerPoint_) {
        // A display 600 mm wide with 3000 units gives 0.2 mm per unit, stored as 0.0002 m. The
        // result is cached, so a later change of display size has no effect.
        const auto w = input().displayWidth();
        metresPerPoint_ = (w && w->millimetres > 0 && w->units > 0 && std::isfinite(w->millimetres / w->units))
                              ? w->millimetres / w->units / 1000.0
                              : fallbackMetresPerPoint;
    }
    return *metresPerPoint_;
}

void ActivityTracker::restore() {
    const QJsonValue stored = defaults().value(defaultsKey);
    if (!stored.isObject()) return;
    const QJsonObject o = stored.toObject();
    if (!o.value(QStringLiteral("day")).isString() || o.value(QStringLiteral("day")).toString() != day_) return;

    const QJsonValue hours = o.value(QStringLiteral("hours"));
    if (hours.isArray() && hours.toArray().size() == 24) {
        std::vector<double> h;
        for (const QJsonValue& v : hours.toArray()) {
            // One bad entry ends the loop with fewer than 24 values; the size check below then
            // rejects the whole list and the zeroed hours stay.
            if (!v.isDouble() || !std::isfinite(v.toDouble()) || v.toDouble() < 0) break;
            h.push_back(v.toDouble());
        }
        if (h.size() == 24) hours_ = std::move(h);
    }
    const QJsonValue metres = o.value(QStringLiteral("metres"));
    if (metres.isDouble() && std::isfinite(metres.toDouble()) && metres.toDouble() >= 0) metres_ = metres.toDouble();
    const QJsonValue clicks = o.value(QStringLiteral("clicks"));
    if (clicks.isDouble()) {
        const double c = clicks.toDouble();
        // Takes whole numbers only: 12.5 leaves the count at 0. The limit lies just under 2^53, up
        // to which a double holds every integer exactly.
        if (c >= 0 && c == std::floor(c) && c < 9.0e15) clicks_ = saturatingCast<std::int64_t>(c);
    }
}

void ActivityTracker::save() {
    QJsonArray hours;
    for (double h : hours_) hours.append(h);
    defaults().set(defaultsKey, QJsonObject{{QStringLiteral("day"), day_},
                                            {QStringLiteral("hours"), hours},
                                            {QStringLiteral("metres"), metres_},
                                            {QStringLiteral("clicks"), static_cast<qint64>(clicks_)}});
}

void ActivityTracker::start() {
    if (started_) return;
    started_ = true;
    timer_.start(sampleInterval, [this] { sample(); });
    input().start();
}

void ActivityTracker::stop() {
    if (!started_) return;
    started_ = false;
    timer_.stop();
    input().stop();
    // Keeps the clicks that arrived since the last sample.
    save();
}

void ActivityTracker::sample() {
    const QDateTime now = clock().now();
    const QString today = dayKey(now.date());
    // Any difference counts, so a clock set back to an earlier date also starts from zero. Clicks
    // and movement since the previous sample go too, whichever side of midnight they fell on.
    if (today != day_) {
        day_ = today;
        hours_.assign(24, 0.0);
        metres_ = 0;
        clicks_ = 0;
        pendingPoints_ = 0;
    }
    // Unknown idle time (no X server) counts as idle: nothing is credited for nobody.
    const auto idle = input().idleSeconds();
    // With 45 s of idle time the sample still counts in full; at exactly 60 s it does not. The
    // whole 10 s go to the hour of the sample, even when it falls just after the hour began.
    if (idle && *idle < idleLimit) {
        const int h = std::clamp(now.time().hour(), 0, 23);
        hours_[static_cast<std::size_t>(h)] += sampleInterval;
    }
    // The display size is not asked for until the pointer has moved.
    if (pendingPoints_ > 0) {
        metres_ += pendingPoints_ * metresPerPoint();
        pendingPoints_ = 0;
    }
    save();
    emit changed();
}

void ActivityTracker::onClicked() {
    ++clicks_;
    emit changed();
}

void ActivityTracker::onMoved(QPointF position) {
    // The first position only sets the starting point. A move from (0, 0) to (3, 4) then adds 5
    // units; a non-finite distance is skipped because it would spoil the running sum.
    if (lastPoint_) {
        const double d = std::hypot(position.x() - lastPoint_->x(), position.y() - lastPoint_->y());
        if (std::isfinite(d)) pendingPoints_ += d;
    }
    lastPoint_ = position;
}

void ActivityTracker::loadPreviewData() {
    hours_.assign(24, 0.0);
    const double day[] = {900, 2900, 3300, 3500, 2600, 1300, 3100, 3400, 2200, 1800};
    // Fills hours 7 to 16 and leaves the rest at zero, so activeSeconds() gives 25000.
    for (int i = 0; i < 10; ++i) hours_[static_cast<std::size_t>(7 + i)] = day[i];
    metres_ = 214;
    clicks_ = 1386;
    emit changed();
}

}  // namespace kb
