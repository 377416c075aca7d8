#include "main/faces/RemindersFace.h"

#include "main/faces/kit/Motion.h"

#include <algorithm>
#include <cmath>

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

std::optional<QDateTime> State::noteDone(const QString& id, bool done, const QDateTime& now) {
    const auto found = rows.find(id);
    if (found == rows.end()) {
        rows.insert(id, Row{done, QDateTime()});
        return std::nullopt;
    }
    if (found->done != done) *found = Row{done, now};
    if (!found->changedAt.isValid()) return std::nullopt;
    return found->changedAt;
}

void State::keepOnly(const std::vector<ReminderRow>& listed) {
    QSet<QString> ids;
    for (const ReminderRow& r : listed) ids.insert(r.id);
    rows.removeIf([&](const QHash<QString, Row>::iterator it) { return !ids.contains(it.key()); });
}

View line(const SkinStyle& style, const ReminderRow& row, double done, const std::optional<QString>& due,
          const QDateTime& now, std::function<void()> complete) {
    const double d = std::clamp(std::isfinite(done) ? done : 0.0, 0.0, 1.0);
    Views circleParts{circle().strokeBorder(Ease::mix(style.soft, style.accent, d), 1.3)};
    if (d > 0) {
        View dot = circle().fill(style.accent).padding(2.5);
        circleParts.push_back(d < 1 ? dot.opacity(d) : dot);
    }
    View checkbox = zstack(std::move(circleParts)).frame(14, 14).padding(Edge::top, 1)
                        .contentShape(Shape::rect()).onTap(std::move(complete)).id("check");
    View title = text(row.title).font(style.body(12)).foreground(Ease::mix(style.ink, style.soft, d)).lineLimit(1).id("title");
    if (d > 0) title = title.strikethrough(withOpacity(style.soft, d));
    Views lines{title};
    if (due)
        lines.push_back(text(*due).font(style.body(10.5)).foreground(row.isOverdue(now) ? style.down : style.soft)
                            .lineLimit(1).id("due"));
    return hstack(VAlign::top, 8, {checkbox, vstack(HAlign::leading, 0, std::move(lines))});
}

View view(const SkinStyle& style, const std::vector<ReminderRow>& reminders, const std::optional<QString>& status,
          const QSet<QString>& completing, const QDateTime& now, std::function<void(const ReminderRow&)> complete,
          State* state) {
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
            const bool done = completing.contains(r.id);
            const std::optional<QString> due = shortDue(r, now);
            // A change of `done` eases out over 0.2 s across the whole row.
            const std::optional<QDateTime> changedAt = state ? state->noteDone(r.id, done, now) : std::nullopt;
            children.push_back(Ease{.since = changedAt, .duration = 0.2, .curve = EaseCurve::easeOut,
                                    .content = [=](double p) {
                                        return line(style, r, done ? p : 1 - p, due, now, action);
                                    }}.view().id(QStringLiteral("row:") + r.id));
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
    if (state) state->keepOnly(reminders);
    return SharedControls::sharedPadding(vstack(HAlign::leading, 7, std::move(children)), style);
}

View view(const SkinStyle& style, RemindersService& service, const QDateTime& now, State* state) {
    RemindersService* s = &service;
    return view(style, service.reminders(), service.status(), service.completing(), now,
                [s](const ReminderRow& r) { s->complete(r); }, state);
}

}  // namespace kb::RemindersFace
