#pragma once
// The moon's phase at an instant from a fixed mean lunation, counted from the new moon of
// 2000-01-06 18:14 UTC. A pure function of the instant: no time zone, calendar or place.
#include <QDateTime>
#include <QString>

namespace kb::MoonPhase {

inline constexpr double synodicMonth = 29.530588853;   // days
inline constexpr double halfMonth = 14.7652944265;     // days, written out rather than computed
inline constexpr qint64 referenceUnixSeconds = 947182440;  // 2000-01-06 18:14:00 UTC

QDateTime reference();

// Days since the last new moon, in [0, synodicMonth). An invalid instant counts as the reference.
double age(const QDateTime& at);
double ageFromSeconds(double unixSeconds);
// The share of the lunation passed, in [0, 1).
double fraction(const QDateTime& at);
// The lit share of the disc, 0 at new moon, 1 at full moon.
double illumination(const QDateTime& at);
// "New Moon", "Waxing Crescent" … by the age.
QString name(const QDateTime& at);
QString nameForAge(double age);
// "Full tonight", "New tomorrow", "Full in 12 days".
QString next(const QDateTime& at);
QString nextForAge(double age);

}  // namespace kb::MoonPhase
