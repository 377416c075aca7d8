#include "main/faces/ActivityFace.h"

#include "main/core/base/Numeric.h"
#include "main/faces/SkyFace.h"
#include "main/services/ActivityTracker.h"

#include <cmath>
#include <numeric>

namespace kb::ActivityFace {

using namespace view;

ActiveTime activeTime(double activeSeconds) {
    const double s = std::isfinite(activeSeconds) && activeSeconds > 0 ? activeSeconds : 0;
    const qint64 minutes = saturatingCast<qint64>(s / 60.0);
    return {minutes / 60, int(minutes % 60)};
}

QStringList timeTexts(const ActiveTime& t) {
    return {QString::number(t.hours), QStringLiteral("h"), QStringLiteral("%1").arg(t.minutes, 2, 10, QLatin1Char('0')),
            QStringLiteral("m")};
}

double barHeight(double seconds) {
    const double share = clampFinite(seconds / 3600.0, 0, 1, 0);
    return std::max(2.0, share * barAreaHeight);
}

BarTone barTone(int hour, int currentHour) {
    if (hour == currentHour) return BarTone::current;
    return hour > currentHour ? BarTone::later : BarTone::earlier;
}

std::vector<double> hourSeconds(const std::vector<double>& hours) {
    std::vector<double> out(24, 0.0);
    for (size_t i = 0; i < out.size() && i < hours.size(); ++i)
        out[i] = std::isfinite(hours[i]) && hours[i] > 0 ? hours[i] : 0;
    return out;
}

QString distanceText(double metres) {
    const double m = std::isfinite(metres) && metres > 0 ? metres : 0;
    if (m >= 1000) return formatFixed(m / 1000, 1) + QStringLiteral(" km");
    return QString::number(saturatingCast<qint64>(m)) + QStringLiteral(" m");
}

QString clicksText(qint64 clicks, const QLocale& locale) { return locale.toString(clicks); }

View view(const SkinStyle& style, const std::vector<double>& hours, double metres, qint64 clicks, const QDateTime& now) {
    const std::vector<double> secs = hourSeconds(hours);
    const double active = std::accumulate(secs.begin(), secs.end(), 0.0);
    const QStringList t = timeTexts(activeTime(active));
    const int currentHour = now.toLocalTime().time().hour();

    Views bars;
    const Shape barShape = style.corner > 4 ? Shape::roundedRect(1.5) : Shape::rect();
    for (int h = 0; h < 24; ++h) {
        QColor fill;
        switch (barTone(h, currentHour)) {
        case BarTone::current: fill = style.accent; break;
        case BarTone::later: fill = style.faint; break;
        case BarTone::earlier: fill = kb::withOpacity(style.ink, 0.55); break;
        }
        bars.push_back(shape(barShape).fill(fill)
                           .frame(FlexFrame{.maxWidth = infinity, .minHeight = barHeight(secs[size_t(h)]),
                                            .maxHeight = barHeight(secs[size_t(h)])})
                           .id(QStringLiteral("bar%1").arg(h)));
    }

    return SharedControls::sharedPadding(vstack(HAlign::leading, 0, {
        SharedControls::header(style, QStringLiteral("Activity"),
                               text(style.caps(QStringLiteral("Today"))).font(style.body(10.5)).foreground(style.accent)),
        hstack(VAlign::firstTextBaseline, 2, {
            text(t[0]).font(style.number(32)).foreground(style.ink),
            text(t[1]).font(style.title(12)).foreground(style.soft).padding(Edge::trailing, 4),
            text(t[2]).font(style.number(32)).foreground(style.ink),
            text(t[3]).font(style.title(12)).foreground(style.soft),
        }).monospacedDigit().padding(Edge::top, 4).id("time"),
        // Longer than the words it stands for: it narrows in the skins whose body font is wide.
        text(QStringLiteral("active at this computer")).font(style.body(10.5)).foreground(style.soft).lineLimit(1)
            .minimumScaleFactor(0.75),
        spacer(6),
        hstack(VAlign::bottom, 2, std::move(bars)).frame(FlexFrame{.maxWidth = infinity, .minHeight = barAreaHeight,
                                                                  .maxHeight = barAreaHeight, .alignment = Alignment::bottom}),
        hstack(VAlign::center, {
            SkyFace::label(style, QStringLiteral("cursorarrow.motionlines"), distanceText(metres)).id("distance"),
            spacer(),
            SkyFace::label(style, QStringLiteral("cursorarrow.click"), clicksText(clicks)).id("clicks"),
        }).padding(Edge::top, 6),
    }), style);
}

View view(const SkinStyle& style, const ActivityTracker& tracker, const QDateTime& now) {
    return view(style, tracker.hours(), tracker.metres(), tracker.clicks(), now);
}

}  // namespace kb::ActivityFace
