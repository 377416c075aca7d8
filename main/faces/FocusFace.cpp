#include "main/faces/FocusFace.h"

#include "main/core/base/Numeric.h"
#include "main/core/Units.h"
#include "main/services/FocusTimer.h"

#include <cmath>

namespace kb::FocusFace {

using namespace view;

int litDots(int completed) {
    if (completed <= 0) return 0;
    return completed % 4 == 0 ? 4 : completed % 4;
}

QString caption(bool running, double left, double duration, int completed, const QDateTime& now) {
    const double l = std::isfinite(left) ? std::max(0.0, left) : 0.0;
    if (running) {
        const qint64 ms = saturatingCast<qint64>(l * 1000.0);
        return QStringLiteral("until ") + Units::time(now.addMSecs(ms));
    }
    if (duration > l) return QStringLiteral("paused");
    return QString::number(completed) + QStringLiteral(" today");
}

View view(const SkinStyle& style, DialFlavor flavor, FocusTimer& timer, bool picture) {
    const bool running = timer.isRunning();
    const int completed = timer.completedToday();
    const FocusTimer::Phase phase = timer.phase();

    Views dots;
    const int lit = litDots(completed);
    for (int i = 0; i < 4; ++i) dots.push_back(circle().fill(i < lit ? style.accent : style.faint).frame(5, 5).id(QStringLiteral("dot%1").arg(i)));

    FocusTimer* t = &timer;
    const Schedule schedule = Schedule::periodic(running ? 1 : 3600);
    const FocusTimer::Reading now = timer.reading();
    View dialView = timeline(schedule, [=](const QDateTime& date) {
        const FocusTimer::Reading r = picture ? now : t->reading();
        const double left = r.remainingAt(date);
        return zstack({
            SharedControls::styledDial(r.progressAt(date), style, flavor, 5),
            vstack(HAlign::center, 1, {
                text(Units::clock(left)).font(style.number(22)).foreground(style.ink).monospacedDigit().lineLimit(1)
                    .minimumScaleFactor(0.6).id("time"),
                text(caption(running, left, r.duration, completed, date)).font(style.body(10.5))
                    .foreground(style.soft).lineLimit(1).id("caption"),
            })
                // Inside the ring's opening (84 less the 5-point ring each side), clear of the ring.
                .padding(Edge::horizontal, 7),
        });
    }).frame(84, 84).contentShape(Shape::circle()).onTap([t] { t->toggle(); }).id("dial");

    View buttons = hstack(VAlign::center, 6, {
        SharedControls::skinButton(style, "arrow.counterclockwise", std::nullopt, false, [t] { t->reset(); }).id("reset"),
        spacer(0),
        SharedControls::skinButton(style, running ? "pause.fill" : "play.fill",
                                   running ? QStringLiteral("Pause") : QStringLiteral("Start"), true,
                                   [t] { t->toggle(); }).id("toggle"),
        spacer(0),
        SharedControls::skinButton(style, "forward.end.fill", std::nullopt, false, [t] { t->skip(); }).id("skip"),
    });

    return SharedControls::sharedPadding(vstack(HAlign::center, 0, {
        SharedControls::header(style, FocusTimer::title(phase), hstack(VAlign::center, 3, std::move(dots))),
        spacer(4),
        dialView,
        spacer(4),
        buttons,
    }), style);
}

}  // namespace kb::FocusFace
