#pragma once
// One iCalendar file (RFC 5545) read with libical: its events, expanded over a time window
// (RRULE, RDATE, EXDATE, overriding instances by RECURRENCE-ID, cancelled instances left out,
// all-day dates, TZID zones from the file's VTIMEZONEs or the system zone database, floating times
// in local time), and its open to-dos.
//
// Completing a to-do edits the text itself, only inside that VTODO, so every other byte of the
// file stays as it was; the result is checked by parsing it again before anyone writes it.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace kb {

// An event occurrence. Instants are absolute; all-day events start and end at local midnight.
struct CalendarEvent {
    QString uid;    // plain text; empty when the file gives none
    QString title;  // plain text; may be empty
    QDateTime start;
    QDateTime end;
    bool allDay = false;
    int componentIndex = 0;  // position of the VEVENT in its file, for a stable fallback id

    bool operator==(const CalendarEvent&) const = default;
};

// An open (not completed, not cancelled) to-do.
struct CalendarTodo {
    QString uid;
    QString title;
    std::optional<QDateTime> due;  // date-only dues give the start of that day, local time
    bool hasTime = false;          // the due carries a time of day
    std::optional<int> priority;   // 1 (highest) … 9; absent when 0 or missing

    bool operator==(const CalendarTodo&) const = default;
};

// The calendar-level names of a file: X-WR-CALNAME or NAME, and COLOR or X-APPLE-CALENDAR-COLOR.
struct CalendarHeader {
    QString name;
    QString color;
};

class ICalendarFile {
public:
    // Parses the text; an unreadable text gives an empty file (no events, no to-dos).
    explicit ICalendarFile(const QByteArray& text);
    ~ICalendarFile();
    ICalendarFile(const ICalendarFile&) = delete;
    ICalendarFile& operator=(const ICalendarFile&) = delete;

    bool isValid() const;
    // Holds a VCALENDAR (or a lone VEVENT or VTODO): not empty, not some other kind of file.
    bool isCalendar() const;
    CalendarHeader header() const;
    bool hasEvents() const;
    bool hasTodos() const;

    // Occurrences that overlap [from, to), in file order, each series in time order.
    std::vector<CalendarEvent> events(const QDateTime& from, const QDateTime& to) const;
    std::vector<CalendarTodo> openTodos() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// The text with the VTODO of `uid` (not an overriding instance) marked completed at `when`
// (STATUS, COMPLETED, PERCENT-COMPLETE and LAST-MODIFIED set in place or added); every other line
// untouched. A repeating to-do (RRULE, RDATE) with an occurrence after the current one stays open
// and moves on instead: DTSTART and DUE step to that occurrence, a COUNT in the rule drops by the
// occurrences passed, LAST-MODIFIED is set, and `advanced` says so. nullopt when no such to-do is
// in the text or the edited text would not parse as intended.
std::optional<QByteArray> markTodoCompleted(const QByteArray& text, const QString& uid,
                                            const QDateTime& when, bool* advanced = nullptr);

}  // namespace kb
