#include "main/faces/CountdownFace.h"

#include "main/core/base/Numeric.h"
#include "main/core/DateText.h"
#include "platform/view/TextService.h"

#include <cmath>

namespace kb::CountdownFace {

using namespace view;

QDateTime defaultDate(const QDateTime& now) {
    const QDateTime local = now.toLocalTime();
    const QDate day(local.date().year() + 1, 1, 1);
    const QDateTime result(day, QTime(0, 0), Qt::LocalTime);
    return result.isValid() ? result : now;
}

QDateTime target(const std::optional<WidgetConfig>& config, const QDateTime& now) {
    if (config && config->countdownDate && config->countdownDate->isValid()) return *config->countdownDate;
    return defaultDate(now);
}

QString title(const std::optional<WidgetConfig>& config) {
    if (config && config->countdownTitle) return *config->countdownTitle;
    if (config && config->countdownDate) return QStringLiteral("Countdown");
    return QStringLiteral("New Year");
}

qint64 calendarDays(const QDateTime& target, const QDateTime& now) {
    const QDate a = now.toLocalTime().date(), b = target.toLocalTime().date();
    if (!a.isValid() || !b.isValid()) return 0;
    return a.daysTo(b);
}

Figure figure(const QDateTime& target, const QDateTime& now) {
    Figure f;
    const qint64 days = calendarDays(target, now);
    const double interval = double(now.msecsTo(target)) / 1000.0;
    if (days >= -1 && days <= 1) {
        if (interval <= 0) {
            f.kind = Figure::Kind::word;
            f.word = days == 0 ? QStringLiteral("Today") : QStringLiteral("Yesterday");
        } else {
            const qint64 m = saturatingCast<qint64>(interval / 60.0);
            f.kind = Figure::Kind::hoursMinutes;
            f.hours = m / 60;
            f.minutes = int(m - 60 * f.hours);
        }
        return f;
    }
    f.kind = Figure::Kind::days;
    f.days = days < 0 ? -days : days;
    f.ahead = days > 0;
    return f;
}

QStringList figureTexts(const Figure& f, const SkinStyle& style) {
    switch (f.kind) {
    case Figure::Kind::word: return {style.caps(f.word)};
    case Figure::Kind::hoursMinutes:
        return {QString::number(f.hours), QStringLiteral("h"), QStringLiteral("%1").arg(f.minutes, 2, 10, QLatin1Char('0')),
                QStringLiteral("m")};
    case Figure::Kind::days:
        return {QString::number(f.days), style.caps(f.ahead ? QStringLiteral("days to go") : QStringLiteral("days ago"))};
    }
    return {};
}

double level(const std::optional<WidgetConfig>& config, const QDateTime& target, const QDateTime& now) {
    QDateTime start;
    if (config && config->countdownStart && config->countdownStart->isValid()) start = *config->countdownStart;
    else start = target.addYears(-1);
    if (!start.isValid()) start = now;
    const double total = double(start.msecsTo(target));
    if (!(total > 0)) return 1;
    return clampFinite(double(start.msecsTo(now)) / total, 0, 1, 0);
}

namespace {

constexpr double figureMinimumScale = 0.6;

View figureView(const Figure& f, const SkinStyle& style) {
    const QStringList t = figureTexts(f, style);
    Views parts;
    switch (f.kind) {
    case Figure::Kind::word:
        parts.push_back(text(t[0]).font(style.number(38)).foreground(style.accent));
        break;
    case Figure::Kind::hoursMinutes:
        parts.push_back(text(t[0]).font(style.number(44)).foreground(style.ink).monospacedDigit());
        parts.push_back(text(t[1]).font(style.title(13)).foreground(style.soft));
        parts.push_back(text(t[2]).font(style.number(44)).foreground(style.ink).monospacedDigit());
        parts.push_back(text(t[3]).font(style.title(13)).foreground(style.soft));
        break;
    case Figure::Kind::days: {
        // The count is laid out first and the words shrink with it rather than cut it: three digits
        // at 50 points fill a narrow face. The words are never narrower than at the smallest scale.
        const Font words = style.title(12);
        // A point of slack: the smallest size the text service tries is rounded up to its pixel grid.
        const double wordsMin = std::ceil(TextService::shared().advance(t[1], words.withSize(words.size * figureMinimumScale))) + 1;
        parts.push_back(text(t[0]).font(style.number(50)).foreground(style.ink).monospacedDigit().layoutPriority(1));
        parts.push_back(text(t[1]).font(words).foreground(style.soft).frame({.minWidth = wordsMin, .alignment = Alignment::leading}));
        break;
    }
    }
    return hstack(VAlign::firstTextBaseline, 6, std::move(parts)).lineLimit(1).minimumScaleFactor(figureMinimumScale).id("figure");
}

}  // namespace

View view(const SkinStyle& style, const std::optional<WidgetConfig>& config, const QDateTime& now) {
    const QDateTime goal = target(config, now);
    const QString heading = title(config);
    return SharedControls::sharedPadding(timeline(Schedule::everyMinute(), [=](const QDateTime& date) {
        return vstack(HAlign::leading, 0, {
            SharedControls::header(style, heading, QStringLiteral("hourglass")),
            spacer(2),
            figureView(figure(goal, date), style),
            text(DateText::format(goal.toLocalTime().date(), QStringLiteral("EEEdMMMMy")))
                .font(style.body(11)).foreground(style.soft).lineLimit(1).padding(Edge::top, 2).id("date"),
            spacer(6),
            SharedControls::levelBar(level(config, goal, date), style.accent, style.faint).frame(std::nullopt, 3).id("bar"),
        });
    }), style);
}

}  // namespace kb::CountdownFace
