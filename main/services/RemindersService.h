#pragma once
// The user's open reminders (to-dos of the calendar store), for the reminders face, and ticking
// one off from there.
//
// The to-dos are read and sorted on a worker thread (dated ones first by due date, then undated
// ones by title) and the first twelve are published. Completing a row shows it ticked for 0.7 s,
// then writes the to-do's file (atomically, only that to-do changed) and removes the row; a write
// that fails leaves the row in the list. A repeating reminder stays, due at its next occurrence.
#include <QColor>
#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace kb {

class CalendarStore;

struct ReminderRow {
    QString id;
    QString title;  // plain text; "Untitled" when the reminder has none
    std::optional<QDateTime> due;
    bool hasTime = false;
    QColor color;

    bool operator==(const ReminderRow&) const = default;

    // Due before now (with a time) or before the start of today (date only).
    bool isOverdue(const QDateTime& now) const;
    // "Today", "Tomorrow", "Yesterday", an abbreviated weekday within six days either way, else
    // day and abbreviated month in the locale's order; with a time, one blank and the short time.
    std::optional<QString> dueText(const QDateTime& now, const QLocale& locale = QLocale()) const;
};

// Dated rows first by due date, then undated rows by title; ties keep their order.
void sortReminders(std::vector<ReminderRow>& rows);

class RemindersService : public QObject {
    Q_OBJECT
public:
    static inline const QString kRequestingText = QStringLiteral("Reading your task files…");
    static inline const QString kDeniedText = QStringLiteral(
        "Reminders access is off. Kestrelboard needs to read the task files in ~/.local/share/evolution "
        "and ~/.local/share/kestrelboard/calendars.");
    static constexpr int kMaxRows = 12;
    static constexpr int kCompleteDelayMs = 700;

    static RemindersService& shared();
    explicit RemindersService(CalendarStore* store, QObject* parent = nullptr);

    // The pause between a click and the tick (tests shorten it).
    int completeDelayMs = kCompleteDelayMs;

    const std::vector<ReminderRow>& reminders() const { return reminders_; }
    const std::optional<QString>& status() const { return status_; }
    const QSet<QString>& completing() const { return completing_; }

    // Asks for access once; does nothing once started or after loadPreviewData().
    void start();
    // Reads the open reminders on a worker; the result is published later on this thread.
    void reload();
    // Ticks the reminder off after a short delay.
    void complete(const ReminderRow& row);
    // Four sample rows; the service then never touches the store.
    void loadPreviewData();

signals:
    void remindersChanged();
    void statusChanged();
    void completingChanged();

private:
    void accessResolved(bool granted);

    CalendarStore* store_;
    std::vector<ReminderRow> reminders_;
    std::optional<QString> status_ = kRequestingText;
    QSet<QString> completing_;
    bool started_ = false;
    bool preview_ = false;
};

}  // namespace kb
