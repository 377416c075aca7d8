#include "main/services/RemindersService.h"

#include "main/core/DateText.h"

#include "main/services/StandardCompare.h"
#include "main/core/base/SystemColors.h"
#include "platform/Clock.h"
#include "platform/MainThread.h"
#include "platform/calendar/CalendarStore.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent>
#include <algorithm>
#include <memory>

namespace kb {

namespace {

// Day of month and abbreviated month in the locale's own order ("Mar 20", "20. März").
QString dayAndMonth(const QDate& date, const QLocale& locale) { return DateText::format(date, QStringLiteral("dMMM"), locale); }

}  // namespace

bool ReminderRow::isOverdue(const QDateTime& now) const {
    if (!due) return false;
    if (hasTime) return *due < now;
    return *due < QDateTime(now.toLocalTime().date(), QTime(0, 0));
}

std::optional<QString> ReminderRow::dueText(const QDateTime& now, const QLocale& locale) const {
    if (!due) return std::nullopt;
    const QDateTime local = due->toLocalTime();
    const QDate day = local.date();
    const QDate today = now.toLocalTime().date();
    QString text;
    if (day == today) {
        text = QStringLiteral("Today");
    } else if (day == today.addDays(1)) {
        text = QStringLiteral("Tomorrow");
    } else if (day == today.addDays(-1)) {
        text = QStringLiteral("Yesterday");
    } else if (std::abs(now.msecsTo(*due)) < 518'400'000LL) {
        text = locale.dayName(day.dayOfWeek(), QLocale::ShortFormat);
    } else {
        text = dayAndMonth(day, locale);
    }
    if (hasTime) text += QLatin1Char(' ') + DateText::shortTime(*due, locale);
    return text;
}

void sortReminders(std::vector<ReminderRow>& rows) {
    const StandardCompare titles;
    std::stable_sort(rows.begin(), rows.end(), [&](const ReminderRow& a, const ReminderRow& b) {
        if (a.due && b.due) return *a.due < *b.due;
        if (a.due || b.due) return a.due.has_value();
        return titles(a.title, b.title);
    });
}

RemindersService& RemindersService::shared() {
    static auto* service = new RemindersService(&CalendarStore::shared());
    return *service;
}

RemindersService::RemindersService(CalendarStore* store, QObject* parent) : QObject(parent), store_(store) {}

void RemindersService::start() {
    if (started_ || preview_) return;
    started_ = true;
    QPointer<RemindersService> self(this);
    store_->requestAccess([self](bool granted) {
        if (self) self->accessResolved(granted);
    });
}

void RemindersService::accessResolved(bool granted) {
    if (!granted) {
        status_ = kDeniedText;
        emit statusChanged();
        return;
    }
    status_.reset();
    emit statusChanged();
    reload();
    connect(store_, &CalendarStore::changed, this, &RemindersService::reload);
}

void RemindersService::reload() {
    store_->rescan();
    QHash<QString, QColor> colors;
    for (const CalendarInfo& c : store_->calendars()) {
        if (c.color) colors.insert(c.id, *c.color);
    }
    QPointer<RemindersService> self(this);
    CalendarStore* store = store_;
    (void)QtConcurrent::run([self, store, colors] {
        std::vector<ReminderRow> rows;
        for (StoredTodo& t : store->openTodos()) {
            ReminderRow row;
            row.id = t.id;
            row.title = t.todo.title.isEmpty() ? QStringLiteral("Untitled") : t.todo.title;
            row.due = t.todo.due;
            row.hasTime = t.todo.due && t.todo.hasTime;
            row.color = colors.value(t.calendarId, SystemColors::orange());
            rows.push_back(std::move(row));
        }
        sortReminders(rows);
        if (static_cast<int>(rows.size()) > kMaxRows) rows.resize(kMaxRows);
        deliverOnMainThread(self, [rows = std::move(rows)](RemindersService& me) mutable {
            me.reminders_ = std::move(rows);
            emit me.remindersChanged();
        });
    });
}

void RemindersService::complete(const ReminderRow& row) {
    const QString id = row.id;
    if (completing_.contains(id)) return;  // a second click during the delay
    completing_.insert(id);
    emit completingChanged();
    QTimer::singleShot(completeDelayMs, this, [this, id] {
        auto result = CalendarStore::CompleteResult::completed;
        if (!preview_) result = store_->complete(id, Clock::shared().now());
        if (result == CalendarStore::CompleteResult::advanced) {
            // A repeating reminder stays, due at its next occurrence.
            reload();
        } else if (result != CalendarStore::CompleteResult::failed) {
            // A to-do deleted meanwhile leaves the list too; one that could not be written stays.
            reminders_.erase(std::remove_if(reminders_.begin(), reminders_.end(),
                                            [&](const ReminderRow& r) { return r.id == id; }),
                             reminders_.end());
            emit remindersChanged();
        }
        completing_.remove(id);
        emit completingChanged();
    });
}

void RemindersService::loadPreviewData() {
    preview_ = true;
    status_.reset();
    emit statusChanged();
    const QDateTime base(Clock::shared().now().toLocalTime().date(), QTime(0, 0));
    reminders_ = {
        {QStringLiteral("1"), QStringLiteral("Send the invoice"), base.addSecs(-86'400), false, SystemColors::orange()},
        {QStringLiteral("2"), QStringLiteral("Call the dentist"), base.addSecs(54'000), true, SystemColors::blue()},
        {QStringLiteral("3"), QStringLiteral("Water the plants"), base.addSecs(86'400), false, SystemColors::green()},
        {QStringLiteral("4"), QStringLiteral("Book train tickets"), std::nullopt, false, SystemColors::purple()},
    };
    emit remindersChanged();
}

}  // namespace kb
