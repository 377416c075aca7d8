#pragma once
// The countdown face: days to a date the user set (or to the next New Year), hours and minutes
// on the last day, "Today" / "Yesterday" once it is reached, the date written out and a bar that
// fills as the date comes closer. Redrawn every minute.
#include "main/faces/FaceEnvironment.h"
#include "main/faces/SharedControls.h"

#include <QDateTime>
#include <optional>

namespace kb::CountdownFace {

// 00:00 local time on 1 January of the year after `now`'s; `now` when that cannot be formed.
QDateTime defaultDate(const QDateTime& now);
// The target: the configured date, else defaultDate(now).
QDateTime target(const std::optional<WidgetConfig>& config, const QDateTime& now);
// The header title: the configured one (an empty one stays empty), else "New Year" without a
// date and "Countdown" with one.
QString title(const std::optional<WidgetConfig>& config);

// The large figure.
struct Figure {
    enum class Kind { word, hoursMinutes, days } kind = Kind::days;
    QString word;        // "Today" or "Yesterday" (before the style's capitals)
    qint64 hours = 0;    // hoursMinutes
    int minutes = 0;     // hoursMinutes, 0…59
    qint64 days = 0;     // days: the absolute day count
    bool ahead = true;   // days: "days to go" rather than "days ago"
    bool operator==(const Figure&) const = default;
};
// Whole calendar days from the start of now's day to the start of target's day (local time).
qint64 calendarDays(const QDateTime& target, const QDateTime& now);
Figure figure(const QDateTime& target, const QDateTime& now);
// The figure's texts in order, as drawn (capitals applied by `caps`), e.g. {"11","h","30","m"}.
QStringList figureTexts(const Figure& f, const SkinStyle& style);

// The bar's level: (now − start) / (target − start) clamped to 0…1, start being the configured
// one or one calendar year before the target; 1 when the span is not positive.
double level(const std::optional<WidgetConfig>& config, const QDateTime& target, const QDateTime& now);

// The face; `now` fixes the default target (the body's evaluation time).
view::View view(const SkinStyle& style, const std::optional<WidgetConfig>& config, const QDateTime& now);

}  // namespace kb::CountdownFace
