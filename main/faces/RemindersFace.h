#pragma once
// The reminders face: the open reminders (three or four rows), overdue ones marked, and a circle
// on each row that ticks it off.
#include "main/faces/SharedControls.h"
#include "main/services/RemindersService.h"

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

view::View line(const SkinStyle& style, const ReminderRow& row, bool done, const std::optional<QString>& due,
                const QDateTime& now, std::function<void()> complete);

// The face from the service's published fields; `complete` runs when a row's circle is clicked.
view::View view(const SkinStyle& style, const std::vector<ReminderRow>& reminders, const std::optional<QString>& status,
                const QSet<QString>& completing, const QDateTime& now,
                std::function<void(const ReminderRow&)> complete);
view::View view(const SkinStyle& style, RemindersService& service, const QDateTime& now);

}  // namespace kb::RemindersFace
