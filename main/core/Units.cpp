#include "main/core/Units.h"

#include "main/core/base/Numeric.h"

#include <unicode/udatpg.h>

#include <QHash>
#include <QMutex>

#include <array>
#include <cmath>
#include <memory>

namespace kb::Units {

namespace {

QString twoDigits(std::int64_t value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

double finiteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

// How ICU's pattern for the skeleton "j" writes the hour: 'h' or 'K' for a 12-hour clock, 'H' or
// 'k' for a 24-hour clock. Quoted text is literal. A day-period field ("a", "b", "B") also means
// a 12-hour clock. An empty pattern counts as 12-hour.
bool patternIs24Hour(const QString& pattern) {
    bool quoted = false;
    bool dayPeriod = false;
    QChar hour;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (c == QLatin1Char('a') || c == QLatin1Char('b') || c == QLatin1Char('B')) dayPeriod = true;
        if (hour.isNull() && (c == QLatin1Char('h') || c == QLatin1Char('H') || c == QLatin1Char('k') || c == QLatin1Char('K')))
            hour = c;
    }
    if (dayPeriod || hour.isNull()) return false;
    return hour == QLatin1Char('H') || hour == QLatin1Char('k');
}

QString hourPattern(const QLocale& locale) {
    // ICU takes "de_DE"; QLocale's BCP 47 form carries script and region where there are any.
    const QByteArray name = locale.name().toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UDateTimePatternGenerator, decltype(&udatpg_close)> generator(udatpg_open(name.constData(), &status),
                                                                                  &udatpg_close);
    if (U_FAILURE(status) || !generator) return {};
    const UChar skeleton[] = {u'j'};
    std::array<UChar, 64> pattern{};
    status = U_ZERO_ERROR;
    const int32_t length = udatpg_getBestPattern(generator.get(), skeleton, 1, pattern.data(),
                                                 static_cast<int32_t>(pattern.size()), &status);
    if (U_FAILURE(status) || length <= 0 || length > static_cast<int32_t>(pattern.size())) return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(pattern.data()), length);
}

// The locale whose clock the user reads. Qt's system locale follows LC_MESSAGES, but on Linux the
// 12- or 24-hour choice is the time locale's (LANG=en_US with LC_TIME=en_GB is the usual way to
// ask for a 24-hour clock), so that is used unless the application set a locale of its own.
QLocale clockLocale() {
    const QLocale current;
    if (current != QLocale::system()) return current;
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (value.isEmpty()) continue;
        if (value == QLatin1String("C") || value.startsWith(QLatin1String("C.")) || value == QLatin1String("POSIX"))
            return QLocale::c();
        return QLocale(value);
    }
    return current;
}

}  // namespace

QString Pair::joined() const { return value + QLatin1Char(' ') + unit; }

QString percent(double fraction) {
    if (std::isnan(fraction) || fraction <= 0) return QStringLiteral("0");
    return QString::number(saturatingRound<int>(std::min(fraction, 1.0) * 100.0));
}

QString gib(std::uint64_t bytes, int digits) { return formatFixed(static_cast<double>(bytes) / gibibyte, digits); }

QString gb(std::int64_t bytes, int digits) { return formatFixed(static_cast<double>(bytes) / 1e9, digits); }

Pair rate(double bytesPerSecond) {
    const double rate = std::max(finiteOrZero(bytesPerSecond), 0.0);
    if (rate < 1e6) return {formatFixed(rate / 1000.0, 2), QStringLiteral("KB/s")};
    return {formatFixed(rate / 1e6, 2), QStringLiteral("MB/s")};
}

Pair size(std::uint64_t bytes) {
    const double b = static_cast<double>(bytes);
    if (bytes < 1'000'000ULL) return {formatFixed(b / 1000.0, 0), QStringLiteral("KB")};
    if (bytes < 1'000'000'000ULL) return {formatFixed(b / 1e6, 2), QStringLiteral("MB")};
    return {formatFixed(b / 1e9, 2), QStringLiteral("GB")};
}

bool uses24HourClock(const QLocale& locale) {
    // ICU needs about 0.3 ms to build a pattern generator, and a locale's pattern never changes
    // while the process runs; a change of locale is a new key, so it still shows at once.
    static QMutex mutex;
    static QHash<QString, bool> known;
    const QString name = locale.name();
    {
        const QMutexLocker lock(&mutex);
        if (const auto it = known.constFind(name); it != known.constEnd()) return *it;
    }
    const bool h24 = patternIs24Hour(hourPattern(locale));
    const QMutexLocker lock(&mutex);
    known.insert(name, h24);
    return h24;
}

QString time(const QDateTime& moment, const QLocale& locale) {
    const QTime local = moment.toLocalTime().time();
    int hour = local.isValid() ? local.hour() : 0;
    const int minute = local.isValid() ? local.minute() : 0;
    if (!uses24HourClock(locale)) {
        hour %= 12;
        if (hour == 0) hour = 12;
    }
    return QString::number(hour) + QLatin1Char(':') + twoDigits(minute);
}

QString time(const QDateTime& moment) { return time(moment, clockLocale()); }

QString dayPeriod(const QDateTime& moment, const QLocale& locale) {
    if (uses24HourClock(locale)) return {};
    const QTime local = moment.toLocalTime().time();
    return local.isValid() && local.hour() >= 12 ? QStringLiteral("PM") : QStringLiteral("AM");
}

QString clock(double seconds) {
    const std::int64_t total = std::max<std::int64_t>(saturatingRound<std::int64_t>(finiteOrZero(seconds)), 0);
    return QString::number(total / 60) + QLatin1Char(':') + twoDigits(total % 60);
}

QString uptime(double seconds) {
    const std::int64_t total = std::max<std::int64_t>(saturatingCast<std::int64_t>(finiteOrZero(seconds)), 0);
    return QString::number(total / 3600) + QLatin1Char(':') + twoDigits((total / 60) % 60);
}

QString hoursMinutes(int minutes) {
    const std::int64_t m = minutes;
    const std::int64_t magnitude = m < 0 ? -m : m;
    const QString text = QString::number(magnitude / 60) + QLatin1Char(':') + twoDigits(magnitude % 60);
    return m < 0 ? QLatin1Char('-') + text : text;
}

QString degrees(double temperature) {
    return QString::number(saturatingRound<long long>(temperature)) + QChar(0x00B0);
}

QString degrees(double temperature, const QLocale& locale) {
    return locale.toString(saturatingRound<long long>(temperature)) + QChar(0x00B0);
}

QString ordinal(int number) {
    // C++ keeps the sign of the remainder, so negative numbers fall through to "th".
    const int lastTwo = number % 100;
    if (lastTwo == 11 || lastTwo == 12 || lastTwo == 13) return QStringLiteral("th");
    switch (number % 10) {
    case 1: return QStringLiteral("st");
    case 2: return QStringLiteral("nd");
    case 3: return QStringLiteral("rd");
    default: return QStringLiteral("th");
    }
}

}  // namespace kb::Units
