#include "main/services/EventsService.h"

#include "main/core/AppSettings.h"
#include "main/core/DateText.h"

#include "main/core/base/Numeric.h"
#include "main/core/base/SystemColors.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/calendar/CalendarStore.h"
#include "platform/view/Timeline.h"

#include <QJsonArray>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <algorithm>

namespace kb {

namespace {
QString shortTime(const QDateTime& t, const QLocale& locale) { return DateText::shortTime(t, locale); }
}  // namespace

QString EventRow::subtitle(const QDateTime& now, const QLocale& locale) const {
    if (!allDay && now >= start) return QStringLiteral("Now · until ") + shortTime(end, locale);
    const QDate day = start.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    QString word;
    if (day == today) {
        word = QStringLiteral("Today");
    } else if (day == today.addDays(1)) {
        word = QStringLiteral("Tomorrow");
    } else {
        word = locale.dayName(day.dayOfWeek(), QLocale::LongFormat);
    }
    if (allDay) return word + QStringLiteral(", all day");
    return word + QStringLiteral(", ") + shortTime(start, locale);
}

QString eventRowId(const QString& identifier, const QDateTime& start) {
    QString seconds = formatShortest(start.toMSecsSinceEpoch() / 1000.0);
    if (!seconds.contains(QLatin1Char('.')) && !seconds.contains(QLatin1Char('e')) &&
        !seconds.contains(QLatin1Char('n'))) {
        seconds += QStringLiteral(".0");
    }
    return identifier + QLatin1Char('-') + seconds;
}

QStringList EventsService::storedExcludedCalendars() { return AppSettings::shared().excludedCalendars(); }

QString EventsService::calendarFolder() const { return store_ ? store_->ownFolder() : QString(); }

EventsService& EventsService::shared() {
    static auto* service = new EventsService(&CalendarStore::shared());
    return *service;
}

EventsService::EventsService(CalendarStore* store, ExcludedProvider excluded, QObject* parent)
    : QObject(parent), store_(store), excluded_(std::move(excluded)) {}

void EventsService::setStatus(std::optional<QString> status) {
    status_ = std::move(status);
    emit statusChanged();
}

void EventsService::start() {
    if (started_) return;
    started_ = true;
    QPointer<EventsService> self(this);
    store_->requestAccess([self](bool granted) {
        if (self) self->accessResolved(granted);
    });
}

void EventsService::accessResolved(bool granted) {
    if (!granted) {
        setStatus(kDeniedText);
        return;
    }
    setStatus(std::nullopt);
    reload();
    connect(store_, &CalendarStore::changed, this, &EventsService::reload);
    timer_ = new view::GridTimer(this);  // on the whole minutes, with the clocks' steps
    timer_->start(kReloadIntervalMs / 1000.0, [this] { reload(); });
}

void EventsService::reload() {
    const QDateTime now = Clock::shared().now().toLocalTime();
    const QDateTime windowEnd = now.addDays(7);  // calendar days: the wall time is kept over DST
    if (!windowEnd.isValid()) return;

    store_->rescan();
    const std::vector<CalendarInfo> all = store_->calendars();
    std::vector<EventCalendar> cals;
    QHash<QString, QColor> colors;
    for (const CalendarInfo& c : all) {
        if (!c.hasEvents && c.hasTodos) continue;  // a task list, not an event calendar
        const QColor color = c.color.value_or(SystemColors::blue());
        cals.push_back({c.id, c.title, color});
        colors.insert(c.id, color);
    }
    calendars_ = cals;
    emit calendarsChanged();

    const QStringList excludedList = excluded_ ? excluded_() : QStringList();
    const QSet<QString> excluded(excludedList.begin(), excludedList.end());
    QSet<QString> kept;
    for (const EventCalendar& c : cals)
        if (!excluded.contains(c.id)) kept.insert(c.id);
    if (kept.isEmpty()) {
        events_.clear();
        emit eventsChanged();
        return;
    }

    const QDateTime windowStart(now.date(), QTime(0, 0));
    std::vector<StoredEvent> found = store_->events(windowStart, windowEnd, kept);
    found.erase(std::remove_if(found.begin(), found.end(), [&](const StoredEvent& e) { return !(e.event.end > now); }),
                found.end());
    std::stable_sort(found.begin(), found.end(),
                     [](const StoredEvent& a, const StoredEvent& b) { return a.event.start < b.event.start; });
    std::vector<EventRow> rows;
    for (const StoredEvent& e : found) {
        if (static_cast<int>(rows.size()) == kMaxRows) break;
        QString identifier = e.event.uid;
        if (identifier.isEmpty()) {
            // A stable stand-in, so the same event keeps its id from one reload to the next.
            identifier = QUuid::createUuidV5(QUuid(), e.file + QLatin1Char('#') + QString::number(e.event.componentIndex))
                             .toString(QUuid::WithoutBraces)
                             .toUpper();
        }
        EventRow row;
        row.id = eventRowId(identifier, e.event.start);
        row.title = e.event.title.isEmpty() ? QStringLiteral("Untitled") : e.event.title;
        row.start = e.event.start;
        row.end = e.event.end;
        row.allDay = e.event.allDay;
        row.color = colors.value(e.calendarId, SystemColors::blue());
        rows.push_back(std::move(row));
    }
    events_ = std::move(rows);
    emit eventsChanged();
}

void EventsService::loadPreviewData() {
    setStatus(std::nullopt);
    const QDateTime now = Clock::shared().now();
    const struct {
        const char* title;
        int hours;
        QColor color;
    } samples[] = {
        {"Meeting with Anna", 1, SystemColors::blue()},
        {"Breakdown: call the electrician", 3, SystemColors::pink()},
        {"Deadline for the report", 5, SystemColors::green()},
        {"Lunch with Marco", 26, SystemColors::orange()},
        {"Call the boss", 29, SystemColors::purple()},
    };
    std::vector<EventRow> rows;
    int i = 0;
    for (const auto& s : samples) {
        EventRow row;
        row.id = QString::number(i++);
        row.title = QString::fromUtf8(s.title);
        row.start = now.addSecs(s.hours * 3600);
        row.end = row.start.addSecs(3600);
        row.allDay = false;
        row.color = s.color;
        rows.push_back(std::move(row));
    }
    events_ = std::move(rows);
    emit eventsChanged();
}

}  // namespace kb
