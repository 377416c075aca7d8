#pragma once
// The moon and sun face: the moon drawn to its phase with its name, lit share and next full or
// new moon; today's sun on an arc from sunrise to sunset with the two times. Redrawn every minute.
#include "main/faces/SharedControls.h"

#include <QDateTime>
#include <QPointF>
#include <optional>

namespace kb {

struct WeatherSnapshot;

namespace SkyFace {

// The point at t of the quadratic Bézier curve p0 → (control p1) → p2.
QPointF bezier(double t, QPointF p0, QPointF p1, QPointF p2);

// Hour and minute of `time` on `now`'s day, second 0 (local time); `time` itself when that day
// has no such time.
QDateTime rebased(const QDateTime& time, const QDateTime& now);
// The sun's share of today's day: (now − rise) / (set − rise) after both are moved onto today;
// nullopt without both times, when the set is not after the rise, and outside 0 < t < 1.
std::optional<double> sunProgress(const std::optional<QDateTime>& sunrise, const std::optional<QDateTime>& sunset,
                                  const QDateTime& now);
// "13% lit": round(illumination × 100), halves away from zero.
QString litText(double illumination);
// A clock time, or the en dash without one.
QString timeText(const std::optional<QDateTime>& time);

// The moon disc lit to `fraction` of the lunation (waxing on the right, waning on the left).
view::View moonDisc(double fraction, const QColor& lit, const QColor& dark);
// The day arc with the sun at its place for `now`.
view::View sunArc(const std::optional<QDateTime>& sunrise, const std::optional<QDateTime>& sunset,
                  const QDateTime& now, const SkinStyle& style);
// A symbol and a text in the face's label look (the activity face uses it too).
view::View label(const SkinStyle& style, const QString& symbol, const QString& title);

// The face; `snapshot` null without weather data.
view::View view(const SkinStyle& style, const WeatherSnapshot* snapshot);

}  // namespace SkyFace
}  // namespace kb
