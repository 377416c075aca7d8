#include "main/faces/kit/MonthModel.h"

#include <QTextBoundaryFinder>

namespace kb {

namespace {

// The first `count` user-perceived characters of `s`.
QString leadingCharacters(const QString& s, int count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    int end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) break;
        end = static_cast<int>(next);
    }
    return s.left(end);
}

// Qt counts Monday = 1 … Sunday = 7; the model counts Sunday = 1 … Saturday = 7.
int sundayFirst(int qtDay) { return qtDay % 7 + 1; }
int qtDay(int sundayFirstDay) { return (sundayFirstDay + 5) % 7 + 1; }

}  // namespace

MonthCalendar MonthCalendar::current() {
    const QLocale locale;
    return gregorian(locale, sundayFirst(static_cast<int>(locale.firstDayOfWeek())));
}

MonthCalendar MonthCalendar::gregorian(const QLocale& locale, int firstWeekday, const QTimeZone& zone) {
    MonthCalendar c;
    c.calendar = QCalendar(QCalendar::System::Gregorian);
    c.locale = locale;
    c.firstWeekday = firstWeekday;
    c.timeZone = zone.isValid() ? zone : QTimeZone::systemTimeZone();
    return c;
}

MonthModel::MonthModel(const QDateTime& d, const MonthCalendar& cal) : date(d) {
    const int f = cal.firstWeekday >= 1 && cal.firstWeekday <= 7 ? cal.firstWeekday : 1;
    for (int i = 0; i < 7; ++i) {
        const int symbol = (f - 1 + i) % 7 + 1;  // 1 = Sunday
        weekdays << leadingCharacters(cal.locale.standaloneDayName(qtDay(symbol), QLocale::ShortFormat), 2);
    }

    const QCalendar& c = cal.calendar;
    if (!d.isValid() || !c.isValid()) return;
    const QDate local = d.toTimeZone(cal.timeZone).date();
    const QCalendar::YearMonthDay parts = c.partsFromDate(local);
    if (!parts.isValid()) return;
    const QDate first = c.dateFromParts(parts.year, parts.month, 1);
    const int monthDays = c.daysInMonth(parts.month, parts.year);
    if (!first.isValid() || monthDays <= 0) return;
    const QDate previous = c.dateFromParts(parts.year, parts.month, 1).addDays(-1);
    const QCalendar::YearMonthDay prevParts = previous.isValid() ? c.partsFromDate(previous) : QCalendar::YearMonthDay();
    if (!prevParts.isValid()) return;
    const int previousCount = c.daysInMonth(prevParts.month, prevParts.year);
    if (previousCount <= 0) return;

    const int lead = (sundayFirst(c.dayOfWeek(first)) - f + 7) % 7;
    const int today = parts.day;
    days.reserve(42);
    for (int i = 0; i < lead; ++i) days.push_back({i - 100, previousCount - lead + i + 1, false, false});
    for (int n = 1; n <= monthDays; ++n) days.push_back({n, n, true, n == today});
    for (int k = 1; days.size() % 7 != 0; ++k) days.push_back({100 + k, k, false, false});
}

}  // namespace kb
