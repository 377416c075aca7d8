#pragma once
// Short texts for readings on the faces: percentages, byte counts and rates in decimal units
// (1 KB = 1000 bytes), memory in gibibytes, clock times, durations and English ordinal suffixes.
//
// Numbers always use the decimal point and no digit grouping, whatever the locale, unless a
// function takes a locale. Only `time` and `dayPeriod` look at the user's settings (time zone, and
// the locale's 12- or 24-hour clock). Every function is pure otherwise and may run on any thread.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cstdint>

namespace kb::Units {

// Bytes in one gibibyte (2^30). (Named apart from the formatter `gib`, which C++ cannot overload
// with a constant.)
inline constexpr double gibibyte = 1073741824.0;

// A number and its unit, kept apart so a face can style them differently.
struct Pair {
    QString value;  // "1.25"
    QString unit;   // "MB/s"
    // value, one blank, unit: "1.25 MB/s".
    QString joined() const;
    bool operator==(const Pair&) const = default;
};

// The whole percentage without a sign: 0 for fractions <= 0 (and NaN), else min(fraction, 1) x 100
// rounded half away from zero ("13" for 0.125).
QString percent(double fraction);
// bytes / 2^30 with `digits` decimals (0 to 17), no unit: gib(8589934592, 1) is "8.0".
QString gib(std::uint64_t bytes, int digits);
// bytes / 10^9 with `digits` decimals (0 to 17), no unit: gb(3221225472, 2) is "3.22".
QString gb(std::int64_t bytes, int digits);
// Bytes per second: below 1,000,000 "%.2f" KB/s, else "%.2f" MB/s. NaN, infinities and negative
// rates read as 0.
Pair rate(double bytesPerSecond);
// Bytes: below 10^6 "%.0f" KB, below 10^9 "%.2f" MB, else "%.2f" GB (no larger unit).
Pair size(std::uint64_t bytes);
// The clock time of `moment` in the local time zone as hours ":" two-digit minutes, never with a
// day-period marker: "9:05", "21:05" on a 24-hour clock, "9:05" for 21:05 on a 12-hour clock.
// The hour cycle is the one the user's time locale prefers (LC_ALL, LC_TIME, LANG; or the locale
// the application set with QLocale::setDefault), looked up on every call, so a change shows at
// the next redraw (ICU's answer for each locale is kept).
QString time(const QDateTime& moment);
// As `time`, for the hour cycle of a given locale.
QString time(const QDateTime& moment, const QLocale& locale);
// Whether `locale` writes clock times on a 24-hour clock: the hour field of ICU's pattern for the
// skeleton "j" is H or k, with no day period. No pattern counts as a 12-hour clock.
bool uses24HourClock(const QLocale& locale);
// The mark that tells the half of the day beside a `time(moment, locale)` on a 12-hour clock:
// "AM" before noon, "PM" from noon. Empty on a 24-hour clock, whose hours already tell it.
QString dayPeriod(const QDateTime& moment, const QLocale& locale);
// Minutes and seconds: seconds rounded half away from zero, negative (and non-finite) as 0,
// minutes not wrapped into hours: 125 is "2:05", 3600 is "60:00".
QString clock(double seconds);
// Hours and minutes of an uptime: seconds truncated toward zero, negative (and non-finite) as 0,
// hours not wrapped into days: 90061 is "25:01".
QString uptime(double seconds);
// Hours and minutes of a count of minutes: 125 is "2:05"; a negative count gets a leading minus
// ("-2:05").
QString hoursMinutes(int minutes);
// A temperature as the weather faces show it: rounded half away from zero to a whole number,
// followed by a bare degree sign (U+00B0) and no unit letter: -0.5 is "-1°", 21.5 is "22°".
QString degrees(double temperature);
// As `degrees`, the number written in `locale`'s digits and signs.
QString degrees(double temperature, const QLocale& locale);
// The English ordinal suffix only: "st", "nd", "rd" or "th" (11, 12, 13 and negative numbers "th").
QString ordinal(int number);

}  // namespace kb::Units
