#pragma once
// One month laid out as seven weekday headers and whole weeks of day cells, the layout every
// skin's calendar face shares; `MonthGrid` places a skin's header and cell views on it and
// `MonthTimeline` rebuilds it every minute.
#include <QCalendar>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <cstdint>
#include <vector>

namespace kb {

// What the model asks of a calendar: its system, the locale of its weekday names, its first
// weekday and its time zone.
struct MonthCalendar {
    QCalendar calendar{};                // Gregorian unless another system is chosen
    QLocale locale{};
    int firstWeekday = 1;                // 1 = Sunday … 7 = Saturday
    QTimeZone timeZone = QTimeZone::systemTimeZone();

    // The user's calendar: the default locale, its first day of the week, the computer's zone.
    static MonthCalendar current();
    // A Gregorian calendar in `locale` with a given first weekday (tests, renders).
    static MonthCalendar gregorian(const QLocale& locale, int firstWeekday,
                                   const QTimeZone& zone = QTimeZone::systemTimeZone());
};

struct MonthModel {
    struct Day {
        std::int64_t id = 0;      // leading cells −100 upward, month days their number, trailing 101 upward
        std::int64_t number = 0;  // the day of the month printed in the cell
        bool inMonth = false;
        bool isToday = false;
        bool operator==(const Day&) const = default;
    };

    QDateTime date{};      // the instant the model was built for
    QStringList weekdays{};  // seven column headers, first column first, two characters each
    std::vector<Day> days{}; // reading order; a multiple of 7, or empty when the calendar cannot answer

    MonthModel() = default;
    explicit MonthModel(const QDateTime& date, const MonthCalendar& calendar = MonthCalendar::current());

    std::int64_t weeks() const { return static_cast<std::int64_t>(days.size() / 7); }
};

}  // namespace kb
