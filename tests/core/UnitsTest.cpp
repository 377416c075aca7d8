/*
 * Pins down the text that the Units functions make from numbers and times, including input that is
 * negative, huge, infinite or not a number. Number formatters run under a German default locale to
 * prove that they ignore it, while the time, day period and degree functions are given a locale on
 * purpose. Rounding differs between functions, so each table has cases on both sides of a limit.
 * The default locale belongs to the whole process, so tests that change it set it back to C.
 */
#include "main/core/Units.h"
#include "tests/support/TestSupport.h"

#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <limits>

using namespace kb;

namespace {
const double inf = std::numeric_limits<double>::infinity();
const double notANumber = std::nan("");

// Each test sets a locale whose number format would show up if a formatter used it.
struct GermanLocale {
    // German writes a decimal comma and groups thousands with a dot, so a formatter that used the
    // default locale would give "1,25" where "1.25" is expected.
    GermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Resets to the C locale, not to whatever was the default before, so guards must not be
    // nested.
    ~GermanLocale() { QLocale::setDefault(QLocale::c()); }
};

// The 41 seconds are there to show that times are cut to the minute: rounding 13:45:41 would give
// 13:46. The result is in local time.
QDateTime at(int hour, int minute) { return QDateTime(QDate(2026, 3, 9), QTime(hour, minute, 41)); }
}  // namespace

TEST(Units, Percent) {
    GermanLocale german;
    // Halves round up: 0.125 is 12.5 percent and gives 13, where rounding to even would give 12.
    // The result is held within 0 and 100, so infinity gives 100, and not-a-number gives 0.
    struct Case { double fraction; const char* text; } cases[] = {
        {0.125, "13"}, {0.375, "38"}, {1.7, "100"}, {-0.2, "0"}, {0.004, "0"}, {0.0, "0"}, {0.005, "1"},
        {0.5, "50"}, {1.0, "100"}, {notANumber, "0"}, {inf, "100"}, {-inf, "0"}, {1e300, "100"}, {-0.0, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Units::percent(c.fraction), QLatin1String(c.text)) << c.fraction;
}

TEST(Units, GibAndGb) {
    GermanLocale german;
    EXPECT_DOUBLE_EQ(Units::gibibyte, 1073741824.0);
    // Divides by 2 to the 30th: 1610612736 bytes are 1.5. Digit counts out of range are limited,
    // not refused: -3 acts as 0, and 99 is cut to the length shown.
    struct Case { std::uint64_t bytes; int digits; const char* text; } gibCases[] = {
        {8589934592ULL, 1, "8.0"}, {3221225472ULL, 0, "3"}, {0, 2, "0.00"}, {1610612736ULL, 1, "1.5"},
        {536870912ULL, 0, "0"},  // 0.5 rounds to even as printf does
        {UINT64_MAX, 0, "17179869184"}, {1073741824ULL, -3, "1"}, {1073741824ULL, 99, "1.00000000000000000"},
    };
    for (const auto& c : gibCases) EXPECT_EQ(Units::gib(c.bytes, c.digits), QLatin1String(c.text)) << c.bytes;
    // Divides by a thousand million, so 3221225472 bytes are 3.22 here but exactly 3 in the table
    // above. A tiny negative amount loses its sign: -1 byte is "0.00", not "-0.00".
    struct GbCase { std::int64_t bytes; int digits; const char* text; } gbCases[] = {
        {3221225472LL, 2, "3.22"}, {500000000000LL, 0, "500"}, {1234567890123LL, 1, "1234.6"},
        {0, 1, "0.0"}, {-2000000000LL, 1, "-2.0"}, {INT64_MAX, 0, "9223372037"}, {-1, 2, "0.00"},
    };
    for (const auto& c : gbCases) EXPECT_EQ(Units::gb(c.bytes, c.digits), QLatin1String(c.text)) << c.bytes;
}

TEST(Units, Rate) {
    GermanLocale german;
    // The unit is chosen from the raw rate, before rounding: 999999 is still below a million, so
    // it stays in KB/s and reads "1000.00". Infinite, negative and undefined rates all read as
    // zero.
    struct Case { double rate; const char* value; const char* unit; } cases[] = {
        {999999, "1000.00", "KB/s"}, {1000000, "1.00", "MB/s"}, {0, "0.00", "KB/s"}, {1250, "1.25", "KB/s"},
        {1250000, "1.25", "MB/s"}, {123456789012.0, "123456.79", "MB/s"},
        {-500, "0.00", "KB/s"}, {notANumber, "0.00", "KB/s"}, {inf, "0.00", "KB/s"},
    };
    for (const auto& c : cases) {
        const Units::Pair pair = Units::rate(c.rate);
        EXPECT_EQ(pair.value, QLatin1String(c.value)) << c.rate;
        EXPECT_EQ(pair.unit, QLatin1String(c.unit)) << c.rate;
    }
    EXPECT_EQ(Units::rate(1000000).joined(), QStringLiteral("1.00 MB/s"));
    EXPECT_EQ((Units::Pair{QStringLiteral("1.25"), QStringLiteral("MB/s")}).joined(), QStringLiteral("1.25 MB/s"));
}

TEST(Units, Size) {
    GermanLocale german;
    // KB has no decimals, MB and GB have two. As with rates, the unit is picked before rounding,
    // so 999999999 bytes read "1000.00 MB". GB is the largest unit: two million million bytes stay
    // "2000.00 GB".
    struct Case { std::uint64_t bytes; const char* value; const char* unit; } cases[] = {
        {999, "1", "KB"}, {0, "0", "KB"}, {1000000, "1.00", "MB"}, {999999999, "1000.00", "MB"},
        {1500000000, "1.50", "GB"}, {499, "0", "KB"}, {999999, "1000", "KB"}, {1234567, "1.23", "MB"},
        {2000000000000ULL, "2000.00", "GB"}, {UINT64_MAX, "18446744073.71", "GB"},
    };
    for (const auto& c : cases) {
        const Units::Pair pair = Units::size(c.bytes);
        EXPECT_EQ(pair.value, QLatin1String(c.value)) << c.bytes;
        EXPECT_EQ(pair.unit, QLatin1String(c.unit)) << c.bytes;
    }
    EXPECT_EQ(Units::size(1500000000).joined(), QStringLiteral("1.50 GB"));
}

TEST(Units, HourCycleOfLocales) {
    // English alone doesn't decide it: en_US and en_AU use 12 hours, en_GB uses 24. The C locale
    // counts as 24-hour.
    struct Case { const char* locale; bool h24; } cases[] = {
        {"en_US", false}, {"de_DE", true}, {"en_GB", true}, {"fr_FR", true}, {"ja_JP", true},
        {"en_AU", false}, {"ko_KR", false}, {"C", true},
    };
    for (const auto& c : cases) EXPECT_EQ(Units::uses24HourClock(QLocale(QLatin1String(c.locale))), c.h24) << c.locale;
}

TEST(Units, TimeFollowsTheLocalesClockWithoutDayPeriod) {
    const QLocale us(QStringLiteral("en_US")), de(QStringLiteral("de_DE")), gb(QStringLiteral("en_GB"));
    // Hours have no leading zero and minutes have two digits. On the 12-hour clock midnight and
    // noon are both 12, and 21:05 reads "9:05", the same as the morning, because the day period
    // comes from a separate function.
    struct Case { int hour, minute; const char* us; const char* de; } cases[] = {
        {0, 7, "12:07", "0:07"}, {13, 45, "1:45", "13:45"}, {9, 5, "9:05", "9:05"}, {21, 5, "9:05", "21:05"},
        {12, 30, "12:30", "12:30"}, {23, 59, "11:59", "23:59"}, {12, 0, "12:00", "12:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Units::time(at(c.hour, c.minute), us), QLatin1String(c.us)) << c.hour << ":" << c.minute;
        EXPECT_EQ(Units::time(at(c.hour, c.minute), de), QLatin1String(c.de)) << c.hour << ":" << c.minute;
        // British times are compared with the German column, since both locales use the same
        // 24-hour form.
        EXPECT_EQ(Units::time(at(c.hour, c.minute), gb), QLatin1String(c.de)) << c.hour << ":" << c.minute;
    }
    // The one-argument form reads the locale at every call: the one the application set ...
    QLocale::setDefault(us);
    EXPECT_EQ(Units::time(at(13, 45)), QStringLiteral("1:45"));
    QLocale::setDefault(de);
    EXPECT_EQ(Units::time(at(13, 45)), QStringLiteral("13:45"));
    // ... or else the time locale of the environment, which may differ from the language.
    QLocale::setDefault(QLocale::system());
    // An empty LC_ALL counts as unset, so LC_TIME can decide. LANG is set to the other clock to
    // show that LC_TIME goes before it.
    qputenv("LC_ALL", "");
    qputenv("LANG", "en_US.UTF-8");
    qputenv("LC_TIME", "en_GB.UTF-8");
    EXPECT_EQ(Units::time(at(13, 45)), QStringLiteral("13:45"));
    qputenv("LC_TIME", "en_US.UTF-8");
    EXPECT_EQ(Units::time(at(13, 45)), QStringLiteral("1:45"));
    // LC_ALL goes before LC_TIME: the 24-hour C locale wins although LC_TIME still names the
    // 12-hour en_US.
    qputenv("LC_ALL", "C.UTF-8");
    EXPECT_EQ(Units::time(at(13, 45)), QStringLiteral("13:45"));
    // This test has no guard object, so it must put the default back itself.
    QLocale::setDefault(QLocale::c());
    // A moment given in UTC is shown in the local zone.
    const QDateTime utc = at(13, 45).toUTC();
    EXPECT_EQ(Units::time(utc, de), QStringLiteral("13:45"));
    // An invalid moment reads as midnight instead of giving an empty text.
    EXPECT_EQ(Units::time(QDateTime(), de), QStringLiteral("0:00"));
}

// The half of the day goes with a 12-hour time; a 24-hour time tells it by its hour.
TEST(Units, DayPeriodOnATwelveHourClockOnly) {
    const QLocale us(QStringLiteral("en_US")), gb(QStringLiteral("en_GB")), ja(QStringLiteral("ja_JP"));
    // The period changes at exactly 12:00, so noon is PM and midnight AM. On a 24-hour locale the
    // result is an empty string for any of these hours.
    struct Case { int hour, minute; const char* period; } cases[] = {
        {0, 0, "AM"}, {0, 42, "AM"}, {11, 59, "AM"}, {12, 0, "PM"}, {13, 5, "PM"}, {23, 59, "PM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Units::dayPeriod(at(c.hour, c.minute), us), QLatin1String(c.period)) << c.hour << ":" << c.minute;
        EXPECT_EQ(Units::dayPeriod(at(c.hour, c.minute), gb), QString()) << c.hour << ":" << c.minute;
        EXPECT_EQ(Units::dayPeriod(at(c.hour, c.minute), ja), QString()) << c.hour << ":" << c.minute;
    }
    // In the local zone, as the time beside it.
    const QDateTime evening = at(21, 5);
    EXPECT_EQ(Units::dayPeriod(evening.toUTC(), us), QStringLiteral("PM"));
    // Same instant in a zone twelve hours behind UTC. On a machine set to UTC its own wall clock
    // there reads 09:05, so taking the period without converting back would give AM.
    EXPECT_EQ(Units::dayPeriod(evening.toTimeZone(QTimeZone(-12 * 3600)), us), QStringLiteral("PM"));
}

TEST(Units, ClockUptimeAndHoursMinutes) {
    GermanLocale german;
    // Rounds to the nearest second and then splits into minutes and seconds, with no hours:
    // 86399.5 becomes 86400, or 1440:00. A finite value too large is held at the greatest 64-bit
    // integer, 9223372036854775807, which leaves 7 seconds; infinity reads as zero.
    struct Case { double seconds; const char* text; } clockCases[] = {
        {59.5, "1:00"}, {-3, "0:00"}, {125, "2:05"}, {3600, "60:00"}, {0, "0:00"}, {59.49, "0:59"},
        {-0.4, "0:00"}, {notANumber, "0:00"}, {inf, "0:00"}, {-inf, "0:00"}, {86399.5, "1440:00"},
        {1e300, "153722867280912930:07"},
    };
    for (const auto& c : clockCases) EXPECT_EQ(Units::clock(c.seconds), QLatin1String(c.text)) << c.seconds;
    // Hours and minutes, with the rest cut off, not rounded: 3599.9 seconds are still 0:59. Hours
    // run on past a day, so 90061 seconds are 25:01.
    struct UptimeCase { double seconds; const char* text; } uptimeCases[] = {
        {3599.9, "0:59"}, {90061, "25:01"}, {0, "0:00"}, {3600, "1:00"}, {-90, "0:00"}, {notANumber, "0:00"},
        {inf, "0:00"}, {8640000, "2400:00"},
    };
    for (const auto& c : uptimeCases) EXPECT_EQ(Units::uptime(c.seconds), QLatin1String(c.text)) << c.seconds;
    // The minus sign appears once, in front of the hours. INT_MIN is listed because negating it
    // overflows an int; its size, 2147483648, is 35791394 hours and 8 minutes.
    struct MinutesCase { int minutes; const char* text; } minutesCases[] = {
        {125, "2:05"}, {0, "0:00"}, {60, "1:00"}, {59, "0:59"}, {1500, "25:00"}, {-125, "-2:05"},
        {INT_MAX, "35791394:07"}, {INT_MIN, "-35791394:08"},
    };
    for (const auto& c : minutesCases) EXPECT_EQ(Units::hoursMinutes(c.minutes), QLatin1String(c.text)) << c.minutes;
}

TEST(Units, DegreesRoundHalfAwayFromZero) {
    // Halves move away from zero on both sides, so -3.5 gives -4. A value that rounds to zero
    // shows no sign: -0.4 is "0°", not "-0°".
    struct Case { double t; const char* text; } cases[] = {
        {63.5, "64°"}, {-0.5, "-1°"}, {0.5, "1°"}, {71.4, "71°"}, {-0.4, "0°"}, {21.5, "22°"}, {-3.5, "-4°"},
        {12.49, "12°"}, {notANumber, "0°"},
    };
    const QLocale arabic(QLocale::Arabic, QLocale::Egypt);
    for (const auto& c : cases) {
        EXPECT_EQ(Units::degrees(c.t), QString::fromUtf8(c.text)) << c.t;
        EXPECT_EQ(Units::degrees(c.t, QLocale::c()), QString::fromUtf8(c.text)) << c.t;
    }
    // Localised: the locale's own digits, the degree sign unchanged.
    EXPECT_EQ(Units::degrees(22.2, arabic), arabic.toString(22) + QChar(0x00B0));
    // Guards against the locale being ignored: without its own digits both calls would give the
    // same text.
    EXPECT_NE(Units::degrees(22.2, arabic), Units::degrees(22.2));
}

TEST(Units, Ordinal) {
    // 11, 12 and 13 take "th", also as the last two digits, so 111 differs from 101. Negative
    // numbers take "th" whatever their last digit: -22 is not "nd".
    struct Case { int number; const char* suffix; } cases[] = {
        {1, "st"}, {2, "nd"}, {3, "rd"}, {4, "th"}, {11, "th"}, {12, "th"}, {13, "th"}, {21, "st"}, {22, "nd"},
        {23, "rd"}, {101, "st"}, {111, "th"}, {112, "th"}, {113, "th"}, {0, "th"}, {-1, "th"}, {-11, "th"},
        {-22, "th"}, {INT_MAX, "th"}, {INT_MIN, "th"}, {1000001, "st"},
    };
    for (const auto& c : cases) EXPECT_EQ(Units::ordinal(c.number), QLatin1String(c.suffix)) << c.number;
}
