#include "main/faces/MoonPhase.h"

#include "main/core/base/Numeric.h"

#include <QTimeZone>

#include <cmath>
#include <numbers>

namespace kb::MoonPhase {

QDateTime reference() {
    static const QDateTime r = QDateTime::fromSecsSinceEpoch(referenceUnixSeconds, QTimeZone::utc());
    return r;
}

double ageFromSeconds(double unixSeconds) {
    if (!std::isfinite(unixSeconds)) return 0;
    const double days = (unixSeconds - double(referenceUnixSeconds)) / 86400.0;
    double a = std::fmod(days, synodicMonth);
    if (a < 0) a += synodicMonth;
    // fmod of a tiny negative number plus the month can round up to the month itself.
    if (a >= synodicMonth) a = 0;
    return a;
}

double age(const QDateTime& at) {
    if (!at.isValid()) return 0;
    return ageFromSeconds(double(at.toMSecsSinceEpoch()) / 1000.0);
}

double fraction(const QDateTime& at) { return age(at) / synodicMonth; }

double illumination(const QDateTime& at) {
    return (1 - std::cos(2 * std::numbers::pi * fraction(at))) / 2;
}

QString nameForAge(double a) {
    if (a < 1) return QStringLiteral("New Moon");
    if (a < 6.4) return QStringLiteral("Waxing Crescent");
    if (a < 8.4) return QStringLiteral("First Quarter");
    if (a < 13.8) return QStringLiteral("Waxing Gibbous");
    if (a < 15.8) return QStringLiteral("Full Moon");
    if (a < 21.1) return QStringLiteral("Waning Gibbous");
    if (a < 23.1) return QStringLiteral("Last Quarter");
    if (a < 28.5) return QStringLiteral("Waning Crescent");
    return QStringLiteral("New Moon");
}

QString name(const QDateTime& at) { return nameForAge(age(at)); }

QString nextForAge(double a) {
    const bool full = a < halfMonth;
    const QString word = full ? QStringLiteral("Full") : QStringLiteral("New");
    const int days = saturatingRound<int>((full ? halfMonth : synodicMonth) - a);
    if (days == 0) return word + QStringLiteral(" tonight");
    if (days == 1) return word + QStringLiteral(" tomorrow");
    return word + QStringLiteral(" in ") + QString::number(days) + QStringLiteral(" days");
}

QString next(const QDateTime& at) { return nextForAge(age(at)); }

}  // namespace kb::MoonPhase
