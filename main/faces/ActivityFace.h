#pragma once
// The activity face: active time today, a bar for each hour, pointer travel and clicks, as the
// activity tracker publishes them.
#include "main/faces/SharedControls.h"

#include <QLocale>
#include <vector>

namespace kb {

class ActivityTracker;

namespace ActivityFace {

inline constexpr double barAreaHeight = 26;

// Whole active minutes split into hours and minutes within the hour (negative or non-finite
// seconds read as 0).
struct ActiveTime {
    qint64 hours = 0;
    int minutes = 0;
    bool operator==(const ActiveTime&) const = default;
};
ActiveTime activeTime(double activeSeconds);
// The texts of the time row in order: "4", "h", "07", "m".
QStringList timeTexts(const ActiveTime& t);

// A bar's height for the active seconds of its hour: min(s / 3600, 1) × 26, at least 2.
double barHeight(double seconds);
enum class BarTone { earlier, current, later };
BarTone barTone(int hour, int currentHour);
// The 24 hours' seconds, missing or unusable entries as 0.
std::vector<double> hourSeconds(const std::vector<double>& hours);

// "999 m" below a kilometre (metres truncated), "12.3 km" from 1000 m on.
QString distanceText(double metres);
// The click count with the locale's digit grouping ("1,386").
QString clicksText(qint64 clicks, const QLocale& locale = QLocale());

// The face from the tracker's figures; `now` gives the current hour.
view::View view(const SkinStyle& style, const std::vector<double>& hours, double metres, qint64 clicks,
                const QDateTime& now);
view::View view(const SkinStyle& style, const ActivityTracker& tracker, const QDateTime& now);

}  // namespace ActivityFace
}  // namespace kb
