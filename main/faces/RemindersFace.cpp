#include "main/faces/RemindersFace.h"

#include <algorithm>

namespace kb::RemindersFace {

using namespace view;

std::vector<ReminderRow> visibleReminders(const std::vector<ReminderRow>& reminders) {
    const size_t head = std::min<size_t>(3, reminders.size());
    const bool dated = std::any_of(reminders.begin(), reminders.begin() + std::ptrdiff_t(head),
                                   [](const ReminderRow& r) { return r.due.has_value(); });
    const size_t n = std::min<size_t>(dated ? 3 : 4, reminders.size());
    return {reminders.begin(), reminders.begin() + std::ptrdiff_t(n)};
}

std::optional<QString> shortDue(const ReminderRow& row, const QDateTime& now) {
    if (!row.due) return std::nullopt;
    const std::optional<QString> text = row.dueText(now);
    if (!row.isOverdue(now)) return text;
    if (row.due->toLocalTime().date() == now.toLocalTime().date()) return text;
    return QStringLiteral("Overdue · ") + text.value_or(QString());
}

View line(const SkinStyle& style, const ReminderRow& row, bool done, const std::optional<QString>& due,
          const QDateTime& now, std::function<void()> complete) {
    Views circleParts{circle().strokeBorder(done ? style.accent : style.soft, 1.3)};
    if (done) circleParts.push_back(circle().fill(style.accent).padding(2.5));
    View checkbox = zstack(std::move(circleParts)).frame(14, 14).padding(Edge::top, 1)
                        .contentShape(Shape::rect()).onTap(std::move(complete)).id("check");
    View title = text(row.title).font(style.body(12)).foreground(done ? style.soft : style.ink).lineLimit(1).id("title");
    if (done) title = title.strikethrough(style.soft);
    Views lines{title};
    if (due)
        lines.push_back(text(*due).font(style.body(10.5)).foreground(row.isOverdue(now) ? style.down : style.soft)
                            .lineLimit(1).id("due"));
    return hstack(VAlign::top, 8, {checkbox, vstack(HAlign::leading, 0, std::move(lines))});
}

View view(const SkinStyle& style, const std::vector<ReminderRow>& reminders, const std::optional<QString>& status,
          const QSet<QString>& completing, const QDateTime& now, std::function<void(const ReminderRow&)> complete) {
    View count = status ? View()
                        : text(QString::number(reminders.size())).font(style.title(12)).foreground(style.accent)
                              .monospacedDigit().id("count");
    Views children{SharedControls::header(style, QStringLiteral("Reminders"), count)};
    if (status) {
        children.push_back(spacer(0));
        children.push_back(text(*status).font(style.body(11)).foreground(style.soft).fixedSize(false, true).id("status"));
        children.push_back(spacer(0));
    } else if (!reminders.empty()) {
        for (const ReminderRow& r : visibleReminders(reminders)) {
            std::function<void()> action = complete ? std::function<void()>([complete, r] { complete(r); }) : std::function<void()>([] {});
            children.push_back(line(style, r, completing.contains(r.id), shortDue(r, now), now, std::move(action))
                                   .id(QStringLiteral("row:") + r.id));
        }
        children.push_back(spacer(0));
    } else {
        children.push_back(spacer(0));
        children.push_back(hstack(VAlign::center, 6, {
            symbol(QStringLiteral("checkmark.seal")).foreground(style.accent),
            text(QStringLiteral("All done")).font(style.body(13)).foreground(style.ink),
        }).frame(FlexFrame{.maxWidth = infinity}).id("allDone"));
        children.push_back(spacer(0));
    }
    return SharedControls::sharedPadding(vstack(HAlign::leading, 7, std::move(children)), style);
}

View view(const SkinStyle& style, RemindersService& service, const QDateTime& now) {
    RemindersService* s = &service;
    return view(style, service.reminders(), service.status(), service.completing(), now,
                [s](const ReminderRow& r) { s->complete(r); });
}

}  // namespace kb::RemindersFace
