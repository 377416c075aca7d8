#pragma once
// The next few calendar events, for the events faces of every skin.
//
// Reads the calendar store (iCalendar files, see platform/calendar/CalendarStore.h) from the start
// of today to seven calendar days ahead, drops events that have ended, skips excluded calendars,
// and publishes the eight earliest. Local files need no permission; the access request is still
// asked once so the waiting and refused texts keep their place (a refusal only comes from a store
// that refuses).
#include "platform/view/Ticker.h"

#include <QColor>
#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kb {

class CalendarStore;

struct EventRow {
    QString id;     // "<identifier>-<start seconds since 1970, always with a fraction>"
    QString title;  // plain text; "Untitled" when the event has none
    QDateTime start;
    QDateTime end;
    bool allDay = false;
    QColor color;

    bool operator==(const EventRow&) const = default;

    // One line under the title: "Now · until 10:30 AM", "Today, all day", "Tomorrow, 9:00 AM",
    // "Friday, 9:00 AM".
    QString subtitle(const QDateTime& now, const QLocale& locale = QLocale()) const;
};

struct EventCalendar {
    QString id;
    QString title;
    QColor color;

    bool operator==(const EventCalendar&) const = default;
};

// "<identifier>-<seconds>" with the seconds in shortest round-trip form and always a fraction.
QString eventRowId(const QString& identifier, const QDateTime& start);

class EventsService : public QObject {
    Q_OBJECT
public:
    static inline const QString kRequestingText = QStringLiteral("Reading your calendar files…");
    static inline const QString kDeniedText = QStringLiteral(
        "Calendar access is off. Kestrelboard needs to read the calendar files in ~/.local/share/evolution "
        "and ~/.local/share/kestrelboard/calendars.");
    static constexpr int kMaxRows = 8;
    static constexpr int kReloadIntervalMs = 60'000;

    // The identifiers of the calendars to leave out (the "excludedCalendars" setting).
    using ExcludedProvider = std::function<QStringList()>;
    static QStringList storedExcludedCalendars();

    static EventsService& shared();
    explicit EventsService(CalendarStore* store, ExcludedProvider excluded = storedExcludedCalendars,
                           QObject* parent = nullptr);

    const std::vector<EventRow>& events() const { return events_; }
    const std::vector<EventCalendar>& calendars() const { return calendars_; }
    const std::optional<QString>& status() const { return status_; }
    // The folder of the user's own calendar files, which the service reads beside Evolution's.
    QString calendarFolder() const;

    // Asks for access once; later calls do nothing.
    void start();
    // Reads calendars and events again, synchronously; works in every state.
    void reload();
    // Five sample rows from now, for offline renders.
    void loadPreviewData();

signals:
    void eventsChanged();
    void calendarsChanged();
    void statusChanged();

private:
    void accessResolved(bool granted);
    void setStatus(std::optional<QString> status);

    CalendarStore* store_;
    ExcludedProvider excluded_;
    std::vector<EventRow> events_;
    std::vector<EventCalendar> calendars_;
    std::optional<QString> status_ = kRequestingText;
    bool started_ = false;
    view::GridTimer* timer_ = nullptr;
};

}  // namespace kb
