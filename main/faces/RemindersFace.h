#pragma once
// The reminders face: the open reminders (three or four rows), overdue ones marked, and a circle
// on each row that ticks it off.
#include "main/faces/SharedControls.h"
#include "main/services/RemindersService.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <functional>
#include <optional>
#include <vector>

namespace kb::RemindersFace {

// The rows that fit: the first 3 when any of the first three has a due date, else the first 4.
std::vector<ReminderRow> visibleReminders(const std::vector<ReminderRow>& reminders);
// The due line: nil without a due date; the row's due text, prefixed "Overdue · " when it was
// due on an earlier day.
std::optional<QString> shortDue(const ReminderRow& row, const QDateTime& now);

// What the face keeps while it lives: each row's last `done` and when it last changed (invalid:
// not since the face first showed it), so that a tick eases over 0.2 s.
struct State {
    struct Row {
        bool done = false;
        QDateTime changedAt;
    };
    QHash<QString, Row> rows;

    // Notes the rows' current `done` at `now` and forgets rows no longer listed; returns when the
    // row's `done` last changed, or nullopt when it has not changed since it was first seen.
    std::optional<QDateTime> noteDone(const QString& id, bool done, const QDateTime& now);
    void keepOnly(const std::vector<ReminderRow>& rows);
};

// `done` from 0 (open) to 1 (ticked); values between are the 0.2-s ease from one to the other.
view::View line(const SkinStyle& style, const ReminderRow& row, double done, const std::optional<QString>& due,
                const QDateTime& now, std::function<void()> complete);

// The face from the service's published fields; `complete` runs when a row's circle is clicked.
// Without a state (still pictures) every row is drawn at rest.
view::View view(const SkinStyle& style, const std::vector<ReminderRow>& reminders, const std::optional<QString>& status,
                const QSet<QString>& completing, const QDateTime& now,
                std::function<void(const ReminderRow&)> complete, State* state = nullptr);
view::View view(const SkinStyle& style, RemindersService& service, const QDateTime& now, State* state = nullptr);

}  // namespace kb::RemindersFace
