#include "main/faces/SkyFace.h"

#include "main/core/base/Numeric.h"
#include "main/core/Units.h"
#include "main/faces/MoonPhase.h"
#include "main/services/WeatherService.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace kb::SkyFace {

using namespace view;

QPointF bezier(double t, QPointF p0, QPointF p1, QPointF p2) {
    const double u = 1 - t;
    return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

QDateTime rebased(const QDateTime& time, const QDateTime& now) {
    const QTime local = time.toLocalTime().time();
    const QDateTime out(now.toLocalTime().date(), QTime(local.hour(), local.minute(), 0), Qt::LocalTime);
    return out.isValid() ? out : time;
}

std::optional<double> sunProgress(const std::optional<QDateTime>& sunrise, const std::optional<QDateTime>& sunset,
                                  const QDateTime& now) {
    if (!sunrise || !sunset || !sunrise->isValid() || !sunset->isValid()) return std::nullopt;
    if (*sunset <= *sunrise) return std::nullopt;
    const QDateTime rise = rebased(*sunrise, now), set = rebased(*sunset, now);
    const double span = double(rise.msecsTo(set));
    if (!(span > 0)) return std::nullopt;  // rebasing can turn the pair round (a day with a clock change)
    const double t = double(rise.msecsTo(now)) / span;
    if (!(t > 0 && t < 1)) return std::nullopt;
    return t;
}

QString litText(double illumination) {
    return QString::number(saturatingRound<qint64>(clampFinite(illumination, 0, 1, 0) * 100)) + QStringLiteral("% lit");
}

QString timeText(const std::optional<QDateTime>& time) {
    return time && time->isValid() ? Units::time(*time) : QStringLiteral("\u2013");
}

View moonDisc(double fraction, const QColor& lit, const QColor& dark) {
    const double f = clampFinite(fraction, 0, 1, 0);
    return canvas([=](QPainter& g, QSizeF size) {
        const double r = std::min(size.width(), size.height()) / 2;
        if (!(r > 0)) return;
        const QPointF c(size.width() / 2, size.height() / 2);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(Qt::NoPen);
        g.setBrush(dark);
        g.drawEllipse(c, r, r);

        // The half through the right (waxing) or left (waning) side, closed along the diameter.
        QPainterPath half;
        const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
        half.moveTo(c.x(), c.y() - r);
        half.arcTo(box, 90, f < 0.5 ? -180 : 180);  // Qt: counter-clockwise degrees, y up
        half.closeSubpath();

        const double k = std::cos(2 * std::numbers::pi * f);
        QPainterPath terminator;
        terminator.addEllipse(c, r * std::abs(k), r);
        g.setBrush(lit);
        if ((1 - k) / 2 >= 0.5) {
            g.drawPath(half);
            g.drawPath(terminator);
        } else {
            QPainterPath outside;
            outside.addRect(QRectF(QPointF(0, 0), size).adjusted(-1, -1, 1, 1));
            g.drawPath(half.intersected(outside.subtracted(terminator)));
        }
        g.setBrush(Qt::NoBrush);
        g.setPen(QPen(kb::withOpacity(lit, 0.35), 0.8));
        g.drawEllipse(c, r, r);
    });
}

View sunArc(const std::optional<QDateTime>& sunrise, const std::optional<QDateTime>& sunset, const QDateTime& now,
            const SkinStyle& style) {
    const std::optional<double> t = sunProgress(sunrise, sunset, now);
    const QColor faint = style.faint, soft = style.soft, accent = style.accent;
    View arc = canvas([=](QPainter& g, QSizeF size) {
        const double w = size.width(), h = size.height();
        g.setRenderHint(QPainter::Antialiasing);
        g.fillRect(QRectF(0, h - 2, w, 1), faint);
        const QPointF p0(4, h - 2), p1(w / 2, 6 - h), p2(w - 4, h - 2);
        QPainterPath day;
        day.moveTo(p0);
        day.quadTo(p1, p2);
        QPen dashed(kb::withOpacity(soft, 0.6), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        dashed.setDashPattern({2, 3});  // in pen widths; the width is 1
        dashed.setMiterLimit(10);
        g.strokePath(day, dashed);
        if (!t) return;
        QPainterPath progress;
        progress.moveTo(p0);
        for (int i = 1; i <= 24; ++i) progress.lineTo(bezier(*t * i / 24.0, p0, p1, p2));
        QPen line(accent, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        line.setMiterLimit(10);
        g.strokePath(progress, line);
    });
    if (!t) return arc;
    // The sun with its glow, drawn over the canvas at the same place.
    View sun = geometryReader([=](QSizeF size) {
        const double w = size.width(), h = size.height();
        const QPointF s = bezier(*t, QPointF(4, h - 2), QPointF(w / 2, 6 - h), QPointF(w - 4, h - 2));
        EdgeInsets at;
        at.leading = s.x() - 4.5;
        at.top = s.y() - 4.5;
        return circle().fill(accent).frame(9, 9).id("sun").padding(at)
            .frame(FlexFrame{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
    }).shadow(kb::withOpacity(accent, 0.9), 5);
    return zstack({arc, sun});
}

View label(const SkinStyle& style, const QString& symbolName, const QString& title) {
    return hstack(VAlign::center, 4, {
        symbol(symbolName).font(Fonts::sf(10)).foreground(style.accent),
        // A short figure (a time, a distance, a count): shown whole, the row's spacer gives way.
        text(title).font(style.body(11)).foreground(style.soft).monospacedDigit().lineLimit(1).fixedSize(),
    });
}

View view(const SkinStyle& style, const WeatherSnapshot* snapshot) {
    std::optional<QDateTime> sunrise, sunset;
    if (snapshot) {
        sunrise = snapshot->sunrise;
        sunset = snapshot->sunset;
    }
    return SharedControls::sharedPadding(timeline(Schedule::everyMinute(), [=](const QDateTime& now) {
        const QString name = MoonPhase::name(now);
        Views lines;
        if (!(style.titleGap > 0))
            lines.push_back(text(style.caps(name)).font(style.title(13)).foreground(style.ink).lineLimit(2)
                                .fixedSize(false, true).id("phase"));
        lines.push_back(text(litText(MoonPhase::illumination(now))).font(style.body(10.5)).foreground(style.soft)
                            .lineLimit(1).id("lit"));
        lines.push_back(text(MoonPhase::next(now)).font(style.body(10.5)).foreground(style.soft).lineLimit(1)
                            .minimumScaleFactor(0.75).id("next"));
        Views rows;
        if (style.titleGap > 0)
            rows.push_back(SharedControls::header(style, name, QStringLiteral("moon.stars")).padding(Edge::bottom, 8).id("header"));
        rows.push_back(hstack(VAlign::center, 10, {
            moonDisc(MoonPhase::fraction(now), style.ink, style.faint).frame(44, 44)
                .shadow(kb::withOpacity(style.ink, 0.25), 6).id("moon"),
            vstack(HAlign::leading, 2, std::move(lines)),
        }));
        rows.push_back(spacer(6));
        rows.push_back(sunArc(sunrise, sunset, now, style).frame(std::nullopt, 34).id("arc"));
        rows.push_back(hstack(VAlign::center, {
            label(style, QStringLiteral("sunrise.fill"), timeText(sunrise)).id("sunrise"),
            spacer(),
            label(style, QStringLiteral("sunset.fill"), timeText(sunset)).id("sunset"),
        }).padding(Edge::top, 4));
        return vstack(HAlign::leading, 0, std::move(rows));
    }), style);
}

}  // namespace kb::SkyFace
