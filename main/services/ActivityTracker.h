#pragma once
// How the user has been at the computer today: active seconds per hour, pointer travel in metres
// and left/right clicks. Samples every 10 s while started, keeps today's figures in the user
// defaults under "activity.today" and starts afresh at the first sample of a new day.
//
// The stored record: {"day": "2025-3-7", "hours": [24 numbers], "metres": number, "clicks": integer}.
// A record of the wrong shape (an hours list that is not 24 finite, non-negative numbers, …) is
// treated entry by entry as absent, never indexed.
#include "platform/input/InputActivity.h"
#include "platform/view/Ticker.h"

#include <QDate>
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kb {

class Clock;
class UserDefaults;

class ActivityTracker : public QObject {
    Q_OBJECT
public:
    static constexpr double sampleInterval = 10;   // seconds; also what one active sample credits
    static constexpr double idleLimit = 60;        // seconds without input after which a sample is idle
    static constexpr double fallbackMetresPerPoint = 0.0002;
    static inline const QString defaultsKey = QStringLiteral("activity.today");

    // Makes the input source on first use (start, a sample, the display size), so a tracker that
    // only shows preview data never opens the display. A null result is a do-nothing source.
    using InputMaker = std::function<std::unique_ptr<InputActivity>()>;

    // `defaults` and `clock` may be null for the shared ones; they must outlive the tracker.
    ActivityTracker(std::unique_ptr<InputActivity> input, UserDefaults* defaults = nullptr,
                    const Clock* clock = nullptr, QObject* parent = nullptr);
    ActivityTracker(InputMaker makeInput, UserDefaults* defaults = nullptr, const Clock* clock = nullptr,
                    QObject* parent = nullptr);
    ~ActivityTracker() override;

    // The process-wide tracker over the desktop's real input.
    static ActivityTracker& shared();

    void start();  // a second start does nothing
    void stop();   // saves; does nothing when stopped
    bool isStarted() const { return started_; }
    void loadPreviewData();  // sample figures; nothing saved, nothing started

    // The 10-s step; the timer calls it. Public for tests.
    void sample();

    const std::vector<double>& hours() const { return hours_; }
    double metres() const { return metres_; }
    std::int64_t clicks() const { return clicks_; }
    double activeSeconds() const;

    // "2025-3-7": year, month and day without leading zeros.
    static QString dayKey(const QDate& date);
    // Metres per position unit of the input; computed once, 0.0002 without a usable display size.
    double metresPerPoint();

signals:
    void changed();

private:
    InputActivity& input();
    void onClicked();
    void onMoved(QPointF position);
    void save();
    void restore();
    const Clock& clock() const;
    UserDefaults& defaults() const;

    InputMaker makeInput_;
    std::unique_ptr<InputActivity> input_;
    UserDefaults* defaults_;
    const Clock* clock_;
    view::GridTimer timer_;  // on the grid of the other periodic work

    std::vector<double> hours_;
    double metres_ = 0;
    std::int64_t clicks_ = 0;
    QString day_;
    std::optional<QPointF> lastPoint_;
    double pendingPoints_ = 0;
    bool started_ = false;
    std::optional<double> metresPerPoint_;
};

}  // namespace kb
