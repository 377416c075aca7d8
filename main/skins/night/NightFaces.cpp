/*
 * Draws the contents of the night tiles. A face is a small value that holds a look and, where it
 * needs one, a service pointer that must be set before body runs; the look supplies fonts,
 * colours, insets and the choice of layout, so one face serves several skins. Clock, CalendarView
 * and Player hand a callback to a timeline, which calls it with the moment or month to show, while
 * the other faces read their service directly when body is called. Clock further splits off the
 * parts that follow the seconds, so that the rest can be kept for a whole minute.
 */
#include "main/skins/night/NightFaces.h"

#include "main/core/base/Color.h"
#include "main/core/base/Numeric.h"
#include "main/core/Units.h"
#include "main/core/DateText.h"
#include "main/faces/kit/Charts.h"
#include "main/faces/kit/MonthGrid.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/night/NightPieces.h"
#include "platform/Clock.h"

#include <QLocale>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <memory>
#include <unicode/calendar.h>
#include <unicode/datefmt.h>

namespace kb::NightSkin {

using namespace view;

namespace {

// Applies the look's capitals to text that does not go through Label, such as dates and the
// weather description.
QString caps(const NightLook& look, const QString& s) { return look.uppercaseLabels ? s.toUpper() : s; }

// A QDate carries no time zone, so the clock and the calendar convert to local time before they
// take the date; otherwise the weekday could be a day off around midnight.
QString dated(const QDate& date, const char* skeleton) {
    return DateText::format(date, QString::fromLatin1(skeleton));
}

}  // namespace

// MARK: Clock

int Clock::shiftLights(int second) {
    // Light i comes on once a quarter of the seconds is strictly greater than i, so second 0
    // lights none, seconds 1 to 4 light one, second 5 lights two, and all fifteen are lit from
    // second 57.
    int n = 0;
    for (int i = 0; i < 15; ++i)
        if (second * 0.25 > i) ++n;
    return n;
}

// Week numbers depend on the region, which is why ICU is asked with the locale. When 1 January is
// a Friday, for example, it lies in week 1 by United States rules but in week 53 of the previous
// year by ISO rules.
int Clock::weekOfYear(const QDate& date, const QLocale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::Locale(locale.name().toLatin1().constData()), status));
    // QDate counts ISO weeks, so the fallback still gives a usable number but ignores the locale's
    // first weekday.
    if (U_FAILURE(status) || !calendar) return date.weekNumber();
    // A new calendar holds the current time; clearing it keeps leftover fields from mixing with
    // the date set next. ICU counts months from 0, hence the - 1, and noon stays clear of days on
    // which a clock change skips midnight.
    calendar->clear();
    calendar->set(date.year(), date.month() - 1, date.day(), 12, 0, 0);
    const int week = calendar->get(UCAL_WEEK_OF_YEAR, status);
    // Computing the week can fail too, so the status is checked a second time before the number is
    // used.
    return U_FAILURE(status) ? date.weekNumber() : week;
}

// This count has to agree with the indices that secondsPiece answers and that face places: the
// lights layout has the seconds badge as piece 0 and the row of lamps as piece 1, and the other
// layouts have a single piece.
int Clock::secondsPieces() const { return look.clock == NightLook::ClockLayout::lights ? 2 : 1; }

// Builds one of the parts that follow the seconds. Only the lights layout looks at `piece`; the
// others return their single part for whatever index they get.
View Clock::secondsPiece(const QDateTime& d, int piece) const {
    const QDateTime local = d.toLocalTime();
    const int s = local.time().second();
    switch (look.clock) {
    case NightLook::ClockLayout::rings:
        // The second ring is padded by 28, twice the minute ring's 14, so it nests inside it: in
        // the 118-point frame the three rings are 118, 90 and 62 across. At second 45 the ring is
        // at 0.75.
        return Ring{look, s / 60.0, look.accent3}.body().padding(28).id(QStringLiteral("night.clock.second"));
    case NightLook::ClockLayout::lights: {
        if (piece == 0)
            return text(QString::asprintf("%02d", s)).font(look.number(15)).monospacedDigit().foreground(Qt::white)
                .id(QStringLiteral("night.clock.seconds"))
                .padding(Edge::horizontal, 7)
                .padding(Edge::vertical, 1)
                .background(rectangle().fill(look.accent));
        Views lights;
        // Colours go by position and not by the count: lamps 0 to 5 are green, 6 to 10 take
        // accent3 and 11 to 14 the accent. At second 30 eight lamps are lit, six green and two in
        // accent3; the first accent lamp comes on at second 45.
        const int lit = shiftLights(s);
        for (int i = 0; i < 15; ++i) {
            const QColor on = i <= 5 ? srgb(0.35, 0.95, 0.4) : i <= 10 ? look.accent3 : look.accent;
            const bool isLit = i < lit;
            lights.push_back(circle().fill(isLit ? on : grey(1, 0.08)).frame(9, 9)
                                 .shadow(isLit ? on : QColor(Qt::transparent), 3)
                                 .id(QStringLiteral("night.clock.light")));
        }
        lights.push_back(spacer(6));
        // The date shares the lamps' row, so it is part of this piece and is rebuilt together with
        // the lamps.
        lights.push_back(text(caps(look, dated(local.date(), "MMMd"))).font(look.label(11)).foreground(look.soft)
                             .id(QStringLiteral("night.clock.date")));
        return hstack(VAlign::center, 4, std::move(lights));
    }
    case NightLook::ClockLayout::dateTile: return Bar{look, s / 60.0}.body();
    case NightLook::ClockLayout::large:
        return Bar{look, s / 60.0}.body().frame(std::nullopt, look.secondsBar).opacity(look.secondsBarOpacity)
            .id(QStringLiteral("night.clock.bar"));
    }
    return {};
}

// The whole clock for one given moment, with no timeline: it builds the pieces in index order and
// hands them straight to face.
View Clock::content(const QDateTime& d) const {
    Views pieces;
    for (int i = 0; i < secondsPieces(); ++i) pieces.push_back(secondsPiece(d, i));
    return face(d, std::move(pieces));
}

// Builds everything that holds still within a minute and sets the ready-made second pieces into
// their places. It takes the pieces by value because it moves them out into the layout.
View Clock::face(const QDateTime& d, Views pieces) const {
    const QDateTime local = d.toLocalTime();
    const QDate day = local.date();
    const int h = local.time().hour(), m = local.time().minute();
    // Moves a piece out, so each index may be asked for only once. An index past the end gives an
    // empty view, which lets the face be laid out with fewer pieces than it has places.
    const auto piece = [&pieces](size_t i) { return i < pieces.size() ? std::move(pieces[i]) : View(); };
    const QString weekday = dated(day, "EEEE");
    const QString time = Units::time(d);
    // The time stays on one line and may shrink to 0.6 of its size before it is cut, so 68 points
    // can go down to 40.8 for a long time text.
    auto bigTime = [&](double size) {
        return text(time).font(look.number(size)).monospacedDigit().lineLimit(1).minimumScaleFactor(0.6)
            .id(QStringLiteral("night.clock.time"));
    };
    View layout;
    switch (look.clock) {
    case NightLook::ClockLayout::rings:
        // The hour ring moves in whole hours on a 12-hour dial: 15:00 and 15:59 both give 3 / 12 =
        // 0.25, and noon and midnight give an empty ring. The minute ring starts afresh each hour
        // in the same way.
        layout = hstack(VAlign::center, 18, {
            zstack({
                Ring{look, (h % 12) / 12.0, look.accent}.body().id(QStringLiteral("night.clock.hour")),
                Ring{look, m / 60.0, look.accent2}.body().padding(14).id(QStringLiteral("night.clock.minute")),
                piece(0),
            })
                .frame(118, 118)
                .id(QStringLiteral("night.clock.rings")),
            vstack(HAlign::leading, 2, {
                Label{look, weekday, look.accent}.body(),
                bigTime(58),
                text(caps(look, dated(day, "MMMd"))).font(look.label(13)).foreground(look.soft)
                    .id(QStringLiteral("night.clock.date")),
            }),
            spacer(),
        });
        break;
    case NightLook::ClockLayout::lights:
        layout = vstack(HAlign::leading, 4, {
            hstack(VAlign::center, std::nullopt, {
                Label{look, weekday}.body(),
                spacer(),
                piece(0),
            }),
            bigTime(68),
            piece(1),
        });
        break;
    case NightLook::ClockLayout::dateTile: {
        const LinearGradient dayFill{.stops = evenStops(look.gradient()), .start = UnitPoint::top,
                                     .end = UnitPoint::bottom};
        const Shape tileShape = Shape::roundedRect(12, true);
        // The spacer above the seconds bar takes up the spare height, so the bar sits at the foot
        // of the column beside the date tile.
        layout = hstack(VAlign::bottom, 18, {
            vstack(HAlign::leading, 2, {
                Label{look, weekday}.body(),
                bigTime(64),
                spacer(),
                piece(0),
            }),
            vstack(HAlign::center, 0, {
                text(caps(look, dated(day, "MMM"))).font(look.label(11)).foreground(look.soft),
                text(QString::number(day.day())).font(look.number(40)).foreground(dayFill)
                    .id(QStringLiteral("night.clock.day")),
                text(QStringLiteral("Week %1").arg(weekOfYear(day, QLocale()))).font(look.body(10.5))
                    .foreground(look.soft)
                    .id(QStringLiteral("night.clock.week")),
            })
                .frame(84, 96)
                .background(shape(tileShape).fill(grey(1, 0.04)).overlay(shape(tileShape).strokeBorder(grey(1, 0.08), 1)))
                .id(QStringLiteral("night.clock.tile")),
        });
        break;
    }
    case NightLook::ClockLayout::large: {
        View big = bigTime(look.clockSize);
        // Without the sheen the time sets no colour of its own here and takes the foreground it
        // inherits.
        if (look.clockSheen)
            big = big.foreground(LinearGradient{.stops = evenStops({QColor(Qt::white), srgb(0.85, 0.8, 1), srgb(1, 0.8, 0.75)}),
                                                .start = UnitPoint::topLeading,
                                                .end = UnitPoint::bottomTrailing});
        View date;
        // The serif form asks for the year as well and is printed as formatted, while the plain
        // form has no year and follows the look's capitals and half of its tracking.
        if (look.serifDate) {
            Font serif = Fonts::sf(13, FontWeight::regular, FontDesign::serif);
            serif.italic = true;
            date = text(dated(day, "yMMMMd")).font(serif).foreground(look.accent);
        } else {
            date = text(caps(look, dated(day, "MMMMd"))).font(look.body(12)).tracking(look.tracking * 0.5)
                       .foreground(look.soft);
        }
        // A zone's abbreviation needs a moment, because daylight saving can change it, for
        // instance from CET to CEST. The shared clock supplies that moment.
        const QString zone = QTimeZone::systemTimeZone().abbreviation(kb::Clock::shared().now());
        layout = vstack(HAlign::leading, 2, {
            Label{look, weekday}.body(),
            big,
            spacer(),
            hstack(VAlign::center, std::nullopt, {
                date.id(QStringLiteral("night.clock.date")),
                spacer(),
                text(zone).font(look.body(11)).foreground(look.soft).id(QStringLiteral("night.clock.zone")),
            }),
            piece(0),
        });
        break;
    }
    }
    return layout.padding(Edge::horizontal, look.inset + 4).padding(Edge::vertical, look.inset - 2);
}

View Clock::body() const {
    // The callbacks run after body has returned, so they hold a copy of the clock; capturing
    // `this` could leave them with a dangling pointer.
    const Clock clock = *this;
    // Only the seconds' pieces change within a minute: the rest is built once a minute.
    std::vector<SecondsTimeline::Piece> pieces;
    // Each callback keeps its own copy of i. Capturing the loop variable by reference would leave
    // all of them with a dead index.
    for (int i = 0; i < secondsPieces(); ++i)
        pieces.push_back([clock, i](const SecondsTick& tick) { return clock.secondsPiece(tick.shown, i); });
    // The pieces come back through `shown` in the order they were pushed, which is the order face
    // expects.
    return SecondsTimeline::byMinute(
        config, [clock](const SecondsTick& tick, Views shown) { return clock.face(tick.shown, std::move(shown)); },
        std::move(pieces));
}

// MARK: Calendar

View CalendarView::content(const MonthModel& m) const {
    // The cell and header callbacks are handed on to the grid, so they capture this copy of the
    // look and not the face itself.
    const NightLook l = look;
    const bool compact = l.compactCalendar;
    // Builds the mark behind today's number. The glowing ring is returned after the switch, so the
    // lambda has a result even for a value without a case.
    auto today = [l]() -> View {
        switch (l.today) {
        case NightLook::TodayMark::gradientRing:
            return circle().strokeBorder(AngularGradient{.stops = closedStops(l.gradient()), .startAngle = 0, .endAngle = 360}, 1.5)
                .frame(21, 21);
        case NightLook::TodayMark::gradientPill:
            return capsule().fill(LinearGradient{.stops = evenStops(l.gradient()), .start = UnitPoint::leading,
                                                 .end = UnitPoint::trailing})
                .frame(24, 15);
        case NightLook::TodayMark::disc: return circle().fill(l.accent).frame(20, 20);
        case NightLook::TodayMark::block: return rectangle().fill(l.accent).frame(21, 17);
        case NightLook::TodayMark::glowRing: break;
        }
        return circle().strokeBorder(l.accent, 1).frame(21, 21).shadow(l.accent, 4);
    };
    // On a filled mark the number turns black, since the look's usual ink is chosen for the dark
    // panel.
    const bool darkOnToday = l.filledToday();
    return vstack(HAlign::center, 4, {
               Label{l, dated(m.date.toLocalTime().date(), "MMMM")}.body()
                   .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
               MonthGrid{.month = m,
                         .rowSpacing = compact ? 0.0 : 1.0,
                         .header = [l](const QString& w) {
                             // Only the first character of a weekday name is shown; left(1) of an
                             // empty name is simply empty.
                             return text(w.left(1)).font(l.label(10.5)).foreground(l.soft);
                         },
                         .cell = [l, compact, darkOnToday, today](const MonthModel::Day& d) {
                             // Days of the neighbouring months get an empty text but keep a cell
                             // of full size, so the columns stay lined up and the 1st still falls
                             // under its weekday.
                             const QString number = d.inMonth ? QString::number(d.number) : QString();
                             const QColor ink = d.isToday && darkOnToday ? QColor(Qt::black) : l.ink;
                             View cell = text(number).font(l.body(10.5)).foreground(ink).frame(19, compact ? 14 : 15);
                             // The mark goes behind the number as a background and has its own
                             // fixed size, which may exceed the cell: the rings are 21 across, the
                             // cell only 19 wide.
                             if (d.isToday) cell = cell.background(today().id(QStringLiteral("night.calendar.today")));
                             return cell.id(QStringLiteral("night.calendar.cell"));
                         }}
                   .view()
                   .id(QStringLiteral("night.calendar.grid")),
           })
        .padding(Edge::horizontal, l.inset - 4)
        .padding(Edge::vertical, l.inset - 2)
        .frame({.maxHeight = infinity, .alignment = compact ? Alignment::top : Alignment::center});
}

View CalendarView::body() const {
    // The timeline keeps the callback beyond this call, so it gets a copy of the face.
    const CalendarView face = *this;
    return MonthTimeline{.content = [face](const MonthModel& m) { return face.content(m); }}.view();
}

// MARK: Stat

Stat::Reading Stat::reading(WidgetKind kind, const SystemMonitor& m, const NightLook& look) {
    // Turns a kind into what both stat layouts show: caption, value, unit, detail line, gauge
    // share and colour, in that order. The share is a fraction in which 1 means a full gauge.
    // Kinds without a case are read as downloads.
    switch (kind) {
    case WidgetKind::cpu:
        return {QStringLiteral("CPU"), Units::percent(m.cpu()), QStringLiteral("%"),
                QStringLiteral("Load ") + formatFixed(m.loadAverage()[0], 2), m.cpu(), look.accent};
    // The same fraction feeds the number and the gauge, so the two agree; the detail line adds the
    // absolute amounts.
    case WidgetKind::memory: {
        const MemoryInfo& mem = m.memory();
        return {QStringLiteral("Memory"), Units::percent(mem.fraction()), QStringLiteral("%"),
                Units::gib(mem.used, 1) + QStringLiteral(" of ") + Units::gib(mem.total, 0) + QStringLiteral(" GB"),
                mem.fraction(), look.accent2};
    }
    case WidgetKind::disk: {
        // Without a main disk the tile still draws, with 0 free and an empty gauge.
        const std::optional<DiskInfo> disk = m.mainDisk();
        // The number is the free space, the gauge the used share.
        return {QStringLiteral("Storage"), Units::gb(disk ? disk->free : 0, 0), QStringLiteral("GB"),
                QStringLiteral("free"), disk ? disk->usedFraction() : 0.0, look.accent3};
    }
    case WidgetKind::battery:
        // The charge goes both to Units::percent and unscaled to the gauge, as the CPU share does,
        // so b->percent is a fraction and not a number up to 100. A machine without a battery
        // falls through to the reading below: "AC", no unit and a full gauge.
        if (const auto& b = m.battery())
            return {QStringLiteral("Battery"), Units::percent(b->percent), QStringLiteral("%"),
                    b->isCharging ? QStringLiteral("Charging") : QStringLiteral("On battery"), b->percent, look.accent2};
        return {QStringLiteral("Battery"), QStringLiteral("AC"), QString(), QStringLiteral("Power adapter"), 1.0,
                look.accent2};
    default: {
        // A session total has no natural maximum, so the gauge counts 5e10 as full: 1.25e10 fills
        // a quarter, and anything above 5e10 is held at 1.
        const Units::Pair down = Units::size(m.sessionDown());
        const double full = static_cast<double>(m.sessionDown()) / 5e10;
        return {QStringLiteral("Downloaded"), down.value, down.unit,
                Units::size(m.sessionUp()).joined() + QStringLiteral(" sent"), std::min(full, 1.0), look.accent3};
    }
    }
}

// Takes one reading and lays it out in one of two ways: looks with rings put the figure inside a
// gauge, and the others stack the figure over a chart or a bar.
View Stat::body() const {
    const Reading r = reading(kind, *monitor, look);
    View layout;
    if (look.usesRings()) {
        // With tinted captions a spacer on both sides centres the caption in the reading's colour;
        // otherwise only the trailing spacer takes up room and the caption stays at the leading
        // edge in the label's default colour.
        const bool tinted = look.tintedCaptions;
        layout = vstack(HAlign::center, 6, {
            hstack(VAlign::center, std::nullopt, {
                tinted ? spacer() : View(),
                Label{look, r.caption, tinted ? std::optional<QColor>(r.color) : std::nullopt}.body(),
                spacer(),
            }),
            zstack({
                Ring{look, r.fraction, r.color}.body(),
                vstack(HAlign::center, 0, {
                    Figure{look, r.value, r.unit, look.ringFigure}.body(),
                    // Shrinks further than the other lines so that a terabyte of memory still reads whole.
                    text(r.detail).font(look.body(10.5)).foreground(look.soft).lineLimit(1).minimumScaleFactor(0.7)
                        .id(QStringLiteral("night.stat.detail")),
                })
                    .padding(Edge::horizontal, 14),
            })
                .frame(104, 104)
                .id(QStringLiteral("night.stat.gauge")),
        });
    } else {
        View bottom;
        // CPU and downloads have a history to plot, and the other kinds get a plain bar of the
        // gauge share. CPU is plotted against a fixed maximum of 1, so a quiet machine gives a low
        // line, while the download history has no fixed maximum and leaves the scale to the chart.
        if (kind == WidgetKind::cpu || kind == WidgetKind::downloads) {
            const bool cpu = kind == WidgetKind::cpu;
            bottom = LineChart{.values = lastValues(cpu ? monitor->cpuHistory() : monitor->downHistory(), 30),
                               .maxValue = cpu ? std::optional<double>(1.0) : std::nullopt,
                               .minValue = 0,
                               .color = look.accent,
                               .lineWidth = 1.6,
                               .smooth = true,
                               .glow = look.statChartGlow,
                               .startDot = 0,
                               .endDot = 4,
                               .fill = std::vector<QColor>{kb::withOpacity(look.accent, 0.25), kb::withOpacity(look.accent, 0)}}
                         .view()
                         .frame(std::nullopt, 22)
                         .id(QStringLiteral("night.stat.chart"));
        } else {
            bottom = Bar{look, r.fraction}.body();
        }
        // The zero-length spacer stretches to push the figure, the detail line and the chart or
        // bar towards the bottom, leaving the caption at the top.
        layout = vstack(HAlign::leading, 2, {
            Label{look, r.caption}.body(),
            spacer(0),
            Figure{look, r.value, r.unit, 42}.body(),
            text(r.detail).font(look.body(11)).foreground(look.soft).lineLimit(1).id(QStringLiteral("night.stat.detail"))
                .padding(Edge::bottom, 8),
            bottom,
        });
    }
    return zstack({layout}).padding(Edge::horizontal, look.inset).padding(Edge::vertical, look.inset - 2);
}

// MARK: Network

View Network::body() const {
    const SystemMonitor& m = *monitor;
    // Both charts share this ceiling, so equal heights mean equal rates in the two columns. It is
    // worked out from the full histories, although each chart plots just the last 30 values.
    const double top = networkCeiling(m.downHistory(), m.upHistory());
    const NightLook l = look;
    // The return type is spelled out because the branches return different chart types, which a
    // lambda could not deduce as one type; each is converted to a View.
    auto chart = [l, top](const std::vector<double>& history, const QColor& c) -> View {
        const std::vector<double> shown = lastValues(history, 30);
        const std::vector<QColor> fill{kb::withOpacity(c, 0.28), kb::withOpacity(c, 0)};
        // Bars and sharp lines have no gradient under them. The smooth trace is built after the
        // switch, which also gives the lambda a result for a value without a case.
        switch (l.trace) {
        case NightLook::Trace::bars:
            return BarChart{.values = shown, .maxValue = top, .color = c, .barWidth = 3, .spacing = 2, .minHeight = 2,
                            .centered = false, .rounded = false};
        case NightLook::Trace::sharp:
            return LineChart{.values = shown, .maxValue = top, .minValue = 0, .color = c, .lineWidth = 2,
                             .smooth = false, .glow = 3, .startDot = 0, .endDot = 5, .fill = std::nullopt};
        case NightLook::Trace::smooth: break;
        }
        return LineChart{.values = shown, .maxValue = top, .minValue = 0, .color = c, .lineWidth = 1.6,
                         .smooth = true, .glow = l.traceGlow, .startDot = 0, .endDot = 5, .fill = fill};
    };
    // Both columns stretch to the same unlimited width, so they share the row evenly however long
    // their figures are. The colour passed in draws the trace, and also the title if the look
    // tints its captions.
    auto column = [l, chart](const QString& title, const Units::Pair& rate, const std::vector<double>& history,
                             const QColor& c) {
        return vstack(HAlign::leading, 2, {
                   Label{l, title, l.tintedCaptions ? std::optional<QColor>(c) : std::nullopt}.body(),
                   Figure{l, rate.value, rate.unit, 30}.body(),
                   spacer(4),
                   chart(history, c).frame(std::nullopt, 46).id(QStringLiteral("night.network.chart")),
               })
            .frame({.maxWidth = infinity, .alignment = Alignment::leading});
    };
    // The two columns differ only in their data and colour; upload has a colour of its own in the
    // look, so the traces can be told apart.
    return hstack(VAlign::center, 22, {
               column(QStringLiteral("Download"), Units::rate(m.downRate()), m.downHistory(), look.accent)
                   .id(QStringLiteral("night.network.download")),
               column(QStringLiteral("Upload"), Units::rate(m.upRate()), m.upHistory(), look.upload)
                   .id(QStringLiteral("night.network.upload")),
           })
        .padding(Edge::horizontal, look.inset + 2)
        .padding(Edge::vertical, look.inset - 2);
}

// MARK: Processes

View Processes::body() const {
    // Rows keep the order the monitor delivers, as nothing is sorted here. The count is limited by
    // both the list and the look, so a short list is never read past its end.
    const auto& all = monitor->processes();
    const size_t n = std::min(all.size(), look.processRows);
    // Bars are relative to the busiest row shown: values of 50 and 25 give bars of 1 and 0.5.
    // Starting the peak at 1 avoids a division by zero and keeps an idle machine from showing a
    // full bar, since a top value of 0.4 then gives 0.4. Values that are not finite are skipped,
    // as an infinite one would flatten all the other bars.
    double peak = 1;
    for (size_t i = 0; i < n; ++i)
        if (std::isfinite(all[i].cpu)) peak = std::max(peak, all[i].cpu);
    Views rows;
    rows.push_back(Label{look, QStringLiteral("Top apps")}.body());
    for (size_t i = 0; i < n; ++i) {
        // A value that is not finite is shown as 0, so neither the text nor the bar receives it.
        const double cpu = std::isfinite(all[i].cpu) ? all[i].cpu : 0.0;
        // The percentage has the higher layout priority, so when a name is too long for the row it
        // is the name that gives way.
        rows.push_back(vstack(HAlign::leading, 3, {
                           hstack(VAlign::center, std::nullopt, {
                               text(all[i].name).font(look.body(11.5)).lineLimit(1),
                               spacer(),
                               text(formatFixed(cpu, 0) + QLatin1Char('%')).font(look.body(11)).foreground(look.soft)
                                   .monospacedDigit()
                                   .layoutPriority(1),
                           }),
                           Bar{look, cpu / peak}.body().frame(std::nullopt, look.processBar),
                       })
                           .id(QStringLiteral("night.processes.row")));
    }
    return vstack(HAlign::leading, 7, std::move(rows))
        .padding(Edge::horizontal, look.inset)
        .padding(Edge::vertical, look.inset - 2);
}

// MARK: Weather

View Weather::body() const {
    const auto& snapshot = weather->snapshot();
    // Until there is a snapshot the tile shows only the service's status text. This return has to
    // come before the dereference below.
    if (!snapshot) {
        return text(weather->status()).font(look.body(12)).foreground(look.soft).id(QStringLiteral("night.weather.status"))
            .padding(look.inset)
            .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
    }
    const WeatherSnapshot& s = *snapshot;
    Views days;
    // Starts at the second entry and takes at most five: a forecast of seven days shows entries 1
    // to 5, and one of three days shows two columns. With an empty or single-entry list the row
    // has no columns.
    for (size_t i = 1; i < s.days.size() && i <= 5; ++i) {
        const WeatherDay& day = s.days[i];
        // Each column stretches, and the row that holds them has no spacing, so the days get equal
        // shares of the width whatever their number.
        days.push_back(vstack(HAlign::leading, 2, {
                           text(caps(look, dated(day.date.date(), "EEE"))).font(look.label(10.5)).foreground(look.soft),
                           text(Units::degrees(day.high)).font(look.body(13)),
                       })
                           .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                           .id(QStringLiteral("night.weather.day")));
    }
    // The current conditions stay at the top, and the stretching spacer drops the row of days to
    // the bottom of the tile.
    return vstack(HAlign::leading, 2, {
               Label{look, s.place}.body(),
               hstack(VAlign::center, 14, {
                   text(Units::degrees(s.temperature)).font(look.number(60)).id(QStringLiteral("night.weather.temperature")),
                   vstack(HAlign::leading, 3, {
                       symbol(WeatherCode::symbol(s.code, s.isDay)).symbolRenderingMode(SymbolRenderingMode::hierarchical)
                           .font(Fonts::sf(22, FontWeight::light))
                           .foreground(look.accent)
                           .shadow(kb::withOpacity(look.accent, 0.6), 6)
                           .id(QStringLiteral("night.weather.symbol")),
                       text(caps(look, WeatherCode::description(s.code))).font(look.body(11.5))
                           .tracking(0.3 * look.tracking)
                           .foreground(look.soft)
                           .id(QStringLiteral("night.weather.word")),
                   }),
               }),
               spacer(0),
               hstack(VAlign::center, 0, std::move(days)),
           })
        .padding(Edge::horizontal, look.inset + 2)
        .padding(Edge::vertical, look.inset - 2)
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
}

// MARK: Events

View Events::body() const {
    Views rows;
    rows.push_back(Label{look, QStringLiteral("Up next")}.body());
    // A status from the service takes the place of the list, so events are not read while there is
    // one. With neither a status nor events, only the heading remains.
    if (const auto& status = service->status()) {
        rows.push_back(text(*status).font(look.body(11)).foreground(look.soft).id(QStringLiteral("night.events.status")));
    } else {
        const auto& events = service->events();
        // At most three events are shown, in the service's order. The first is set off by the
        // accent on its mark and its time, replacing the event's own colour; the later ones keep
        // theirs.
        for (size_t i = 0; i < events.size() && i < 3; ++i) {
            const EventRow& e = events[i];
            const QColor mark = i == 0 ? look.accent : e.color;
            rows.push_back(hstack(VAlign::top, 8, {
                               capsule().fill(mark).frame(3, 26),
                               vstack(HAlign::leading, 0, {
                                   text(e.title).font(look.body(12)).lineLimit(1),
                                   text(e.allDay ? QStringLiteral("All day") : DateText::shortTime(e.start)).font(look.body(10.5))
                                       .foreground(i == 0 ? look.accent : look.soft),
                               }),
                           })
                               .id(QStringLiteral("night.events.row")));
        }
    }
    // Takes up the remaining height, so a short list stays under the heading instead of being
    // centred.
    rows.push_back(spacer(0));
    return vstack(HAlign::leading, look.eventSpacing, std::move(rows))
        .padding(Edge::horizontal, look.inset)
        .padding(Edge::vertical, look.inset - 2);
}

// MARK: Player

double Player::coverCorner() const { return std::max(look.corner - 8, 3.0); }

// Draws the player as it stands at `instant`. The progress bar and the elapsed time are both
// worked out for that one moment, so they cannot disagree within a frame.
View Player::content(const QDateTime& instant) const {
    const std::optional<NowPlaying>& track = player->track();
    // The tap handlers outlive this call, so they capture the service pointer and not the face.
    // The service must therefore live as long as the views do.
    NowPlayingService* service = player;
    // The content shape makes the whole 20 by 20 frame take the tap, not just the strokes of the
    // symbol. The id is built from the symbol's name, so the middle button is
    // "night.player.play.fill" or "night.player.pause.fill" depending on the state.
    auto control = [service](const QString& name, PlayerCommand command) {
        return symbol(name)
            .font(Fonts::sf(12, FontWeight::regular))
            .frame(20, 20)
            .contentShape(Shape::rect())
            .onTap([service, command] { service->send(command); })
            .id(QStringLiteral("night.player.") + name);
    };
    const View placeholder = zstack({
        rectangle().fill(look.faint),
        symbol(QStringLiteral("music.note")).font(Fonts::sf(26, FontWeight::light)).foreground(look.soft),
    });
    // The cover's corner is 8 less than the look's but at least 3: a corner of 28 gives 20, and
    // one of 10 gives 3. The clip comes before the shadow, so the glow follows the rounded outline
    // and is not cut away with the corners.
    const View cover = Artwork{.grayscale = false, .placeholder = placeholder, .cover = player->artwork()}
                           .view()
                           .frame(look.coverSide, look.coverSide)
                           .clipShape(Shape::roundedRect(coverCorner(), true))
                           .shadow(kb::withOpacity(look.accent, look.coverGlow), 12)
                           .id(QStringLiteral("night.player.cover"));
    // Without a track the layout stays the same: fixed texts stand in for title and artist, the
    // bar and the elapsed time are at 0, and the buttons still send their commands.
    return hstack(look.coverAtBottom ? VAlign::bottom : VAlign::center, 16, {
               cover,
               vstack(HAlign::leading, 2, {
                   Label{look, QStringLiteral("Now playing")}.body(),
                   text(track ? track->title : QStringLiteral("Nothing playing")).font(look.body(15)).lineLimit(1)
                       .id(QStringLiteral("night.player.title"))
                       .padding(Edge::top, 2),
                   text(track ? track->artist : QStringLiteral("Any media player")).font(look.body(12))
                       .foreground(look.soft)
                       .lineLimit(1)
                       .id(QStringLiteral("night.player.artist")),
                   spacer(0),
                   Bar{look, track ? track->progressAt(instant) : 0.0}.body()
                       .frame(std::nullopt, look.progressBar),
                   hstack(VAlign::center, 18, {
                       text(Units::clock(track ? track->positionAt(instant) : 0.0)).font(look.body(10.5))
                           .foreground(look.soft)
                           .monospacedDigit()
                           .fixedSize()
                           .id(QStringLiteral("night.player.elapsed")),
                       spacer(4),
                       control(QStringLiteral("backward.fill"), PlayerCommand::previous),
                       control(track && track->isPlaying ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
                               PlayerCommand::playPause),
                       control(QStringLiteral("forward.fill"), PlayerCommand::next),
                   })
                       .padding(Edge::top, 6),
               }),
           })
        .padding(Edge::horizontal, look.inset)
        .padding(Edge::vertical, look.inset - 2);
}

View Player::body() const {
    // The timeline calls back after body has returned, so the callback holds a copy of the face,
    // and content reads the service's track afresh on each call.
    const Player face = *this;
    return SecondsTimeline::player(player, [face](const QDateTime& instant) { return face.content(instant); }, config);
}

}  // namespace kb::NightSkin
