/*
 * Turns the readings of the system, weather, event and player services into the overdrive skin's
 * widget faces. The body methods read the services and pass plain values on to functions that
 * format and lay them out, so the wording and layout can be worked with apart from a live service.
 * The player's keys are the exception: they hold the service pointer to send commands. The clock,
 * the calendar and the player's moving parts are built inside timelines, which call back with a
 * fresh tick, month or instant.
 */
#include "main/skins/overdrive/OverdriveFaces.h"

#include "main/core/DateText.h"
#include "main/core/Units.h"
#include "main/core/base/Numeric.h"
#include "main/faces/kit/Charts.h"
#include "main/faces/kit/MonthGrid.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/ProcessReader.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "platform/Clock.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kb::OverdriveSkin {

using namespace view;

namespace {

// The width is a minimum: 7 becomes 07, while a longer number keeps all its digits.
QString twoDigits(int n) { return QString::asprintf("%02d", n); }

// Lets a face grow to the whole tile it is offered, with its content held at the top left. It is
// applied after the paddings, so these count as part of the tile.
const FlexFrame whole{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading};

}  // namespace

// MARK: Clock

Clock::Fields Clock::fields(const QDateTime& shown, const QLocale& locale) {
    // Converted before it is split, so date, weekday and time belong to the same local moment,
    // also around midnight.
    const QDateTime local = shown.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    // An invalid time would yield -1 for its hour and minute, so fixed zeros are shown instead, in
    // the same layout, with the weekday and date left empty.
    if (!d.isValid() || !t.isValid()) return {QStringLiteral("00:00"), QStringLiteral("00"), QString(), QString(), 0};
    int hour = t.hour();
    // On a 12-hour clock 0 and 12 both read 12, and 13 reads 1, which is then padded to 01.
    if (!Units::uses24HourClock(locale)) hour = hour % 12 == 0 ? 12 : hour % 12;
    // Only slashes are replaced by dots in the date; a locale that separates with another sign
    // keeps it. The minute is passed on as a number because the barcode is drawn from it.
    return {
        twoDigits(hour) + QStringLiteral(":") + twoDigits(t.minute()),
        twoDigits(t.second()),
        locale.dayName(d.dayOfWeek(), QLocale::ShortFormat).toUpper(),
        DateText::format(d, QStringLiteral("ddMMy"), locale).replace(QLatin1Char('/'), QLatin1Char('.')),
        t.minute(),
    };
}

// Sets no colours, so the texts take the foreground around them, which lets the same reading sit
// on any body. Monospaced digits keep the time from shifting sideways as it changes, and the
// negative top paddings pull both rows up, closer than the stack's zero spacing.
View Clock::reading(const Fields& f) {
    return vstack(HAlign::leading, 0, {
        hstack(VAlign::lastTextBaseline, 8, {
            text(f.time).font(display(92)).monospacedDigit().lineLimit(1).fixedSize().id(QStringLiteral("overdrive.clock.time")),
            vstack(HAlign::leading, 0, {
                text(f.seconds).font(display(30)).monospacedDigit().lineLimit(1).fixedSize()
                    .id(QStringLiteral("overdrive.clock.seconds")),
                text(f.weekday).font(label(15)).lineLimit(1).fixedSize().id(QStringLiteral("overdrive.clock.weekday")),
            }),
        })
            .padding(Edge::top, -6),
        hstack(VAlign::center, 8, {
            text(f.date).font(data(13)).lineLimit(1).fixedSize().id(QStringLiteral("overdrive.clock.date")),
            Barcode{f.minute}.body().frame(std::nullopt, 14),
        })
            .padding(Edge::top, -4),
    });
}

// Takes the reading as a ready view, so the header with its live square can stay in place while a
// timeline replaces the reading beneath it.
View Clock::face(View reading) {
    return vstack(HAlign::leading, 0, {
               hstack(VAlign::center, std::nullopt, {
                   text(QStringLiteral("//SYS.CLOCK")).font(code(11)).lineLimit(1),
                   spacer(),
                   hstack(VAlign::center, 4, {LiveSquare{}.body(), text(QStringLiteral("LIVE")).font(code(11)).lineLimit(1)}),
               }),
               std::move(reading),
           })
        .padding(Edge::horizontal, inset + 4)
        .padding(Edge::vertical, insetV - 2)
        .frame(whole);
}

View Clock::body() const {
    // The time and date change with the minute and the seconds every second; the blinking square
    // stands outside the timeline, so the window composes its frames itself.
    return face(SecondsTimeline{.content = [](const SecondsTick& tick) { return reading(fields(tick.shown)); }, .config = config}.view());
}

// MARK: Calendar

QString CalendarView::monthText(const QDate& date, const QLocale& locale) {
    // QDate::month() is 0 for an invalid date and names no month, so the text is empty then.
    return date.isValid() ? locale.monthName(date.month(), QLocale::ShortFormat).toUpper() : QString();
}

// Days of the neighbouring months keep their cell but lose their number, so the columns stay
// aligned under the weekdays.
QString CalendarView::dayText(const MonthModel::Day& day) { return day.inMonth ? twoDigits(int(day.number)) : QString(); }

// The month title and the year follow the model's date in local time, while the grid takes the
// model itself. The accent is read once here and copied into the cell closure, so title, index and
// today's cell agree.
View CalendarView::content(const MonthModel& m) const {
    const QDate date = m.date.toLocalTime().date();
    const QColor accent = yellow();
    return vstack(HAlign::center, 3, {
               hstack(VAlign::firstTextBaseline, std::nullopt, {
                   text(monthText(date)).font(display(24)).foreground(accent).lineLimit(1).fixedSize()
                       .id(QStringLiteral("overdrive.calendar.month")),
                   text(date.isValid() ? QString::number(date.year()) : QString()).font(code(10.5)).foreground(soft).lineLimit(1)
                       .fixedSize().id(QStringLiteral("overdrive.calendar.year")),
                   spacer(),
                   text(QStringLiteral("07")).font(code(10.5)).foreground(withOpacity(accent, 0.7)).lineLimit(1).fixedSize()
                       .id(QStringLiteral("overdrive.calendar.index")),
               }),
               MonthGrid{.month = m,
                         .rowSpacing = 0,
                         .header = [](const QString& w) {
                             // Weekday names are cut to two letters, so Mon reads MO; a shorter
                             // name stays whole.
                             return text(w.left(2).toUpper()).font(label(10.5)).foreground(soft).lineLimit(1)
                                 .id(QStringLiteral("overdrive.calendar.weekday"));
                         },
                         .cell = [accent](const MonthModel::Day& d) {
                             // The frame is set before today's background is added, so the accent
                             // fills the full 20 by 15 box and not just the area behind the
                             // digits. Today's number turns black to stand out on it.
                             const View number = text(dayText(d)).font(data(10.5)).foreground(d.isToday ? black : ink).lineLimit(1)
                                                     .id(d.isToday ? QStringLiteral("overdrive.calendar.today") : QStringLiteral("overdrive.calendar.day"))
                                                     .frame(20, 15);
                             return (d.isToday ? number.background(accent) : number).id(QStringLiteral("overdrive.calendar.cell"));
                         }}
                   .view(),
           })
        .padding(Edge::horizontal, inset - 4)
        .padding(Edge::vertical, insetV - 4)
        .frame(whole);
}

View CalendarView::body() const {
    // The timeline calls its closure after this method has returned, so it holds a copy of the
    // face and not a pointer to it.
    const CalendarView face = *this;
    return MonthTimeline{.content = [face](const MonthModel& m) { return face.content(m); }}.view();
}

// MARK: Readouts

Readout CPU::readout(double cpu, const std::array<double, 3>& load) {
    // The figure and the gauge come from the same fraction. The footer shows the first two load
    // values; the third is left out.
    return {QStringLiteral("CPU_load"), 1, Units::percent(cpu), QStringLiteral("%"), cpu,
            QStringLiteral("LA ") + formatFixed(load[0], 2) + QLatin1Char('/') + formatFixed(load[1], 2)};
}

View CPU::body() const { return readout(monitor->cpu(), monitor->loadAverage()).body(); }

Readout Memory::readout(const MemoryInfo& memory) {
    // The percentage and the gauge both use fraction(), while the footer gives the amounts behind
    // it, the used memory with one decimal and the total with none.
    return {QStringLiteral("Mem_alloc"), 2, Units::percent(memory.fraction()), QStringLiteral("%"), memory.fraction(),
            Units::gib(memory.used, 1) + QStringLiteral("G / ") + Units::gib(memory.total, 0) + QStringLiteral("G")};
}

View Memory::body() const { return readout(monitor->memory()).body(); }

Readout Disk::readout(const std::optional<DiskInfo>& disk) {
    // The figure counts free space, but the gauge and the footer count used space, so the number
    // falls while the gauge rises as the disk fills. With no disk reading all three show zero.
    const double used = disk ? disk->usedFraction() : 0;
    return {QStringLiteral("Storage"), 3, Units::gb(disk ? disk->free : 0, 0), QStringLiteral("GB"), used,
            QStringLiteral("SECTOR ") + Units::percent(used) + QStringLiteral("% USED")};
}

View Disk::body() const { return readout(monitor->mainDisk()).body(); }

// MARK: Battery

Battery::Model Battery::model(const std::optional<BatteryInfo>& battery) {
    // Without a battery the charge counts as full, so a machine on mains power shows its whole row
    // of cells lit.
    const double p = battery ? battery->percent : 1.0;
    // A cell lights as soon as the charge passes its lower edge, so a started tenth counts as a
    // whole one: 0.42 lights five cells, 0.4 four, and 0 none.
    int cells = 0;
    for (int i = 0; i < cellCount; ++i)
        if (p * 10 > i) ++cells;
    // The missing battery has to be ruled out first, since the charging flag is read through the
    // optional.
    const QString status = !battery ? QStringLiteral(">> EXT.POWER") : battery->isCharging ? QStringLiteral(">> CHARGING")
                                                                                            : QStringLiteral(">> DISCHARGING");
    // The second value tells the face whether to add a percent sign, so AC stands without one.
    return {battery ? Units::percent(p) : QStringLiteral("AC"), battery.has_value(), cells, status};
}

View Battery::content(const Model& m) {
    // Collected in a list because the percent sign is optional. The number may shrink to half its
    // size when space is short, while the sign keeps its own.
    Views figure{text(m.figure).font(display(56)).lineLimit(1).minimumScaleFactor(0.5).id(QStringLiteral("overdrive.battery.figure"))};
    if (m.percentSign) figure.push_back(text(QStringLiteral("%")).font(label(16)).lineLimit(1).fixedSize());
    Views cells;
    // Unlit cells are still drawn, faintly, so the row keeps its width and division at any charge.
    // Black is used because the battery sits on the solid accent body.
    for (int i = 0; i < cellCount; ++i) cells.push_back(rectangle().fill(i < m.cells ? black : withOpacity(black, 0.15)));
    return vstack(HAlign::leading, 2, {
               Header{QStringLiteral("Power_cell"), 4, black}.body(),
               spacer(0),
               hstack(VAlign::firstTextBaseline, 3, std::move(figure)),
               hstack(VAlign::center, 3, std::move(cells)).frame(std::nullopt, 12).id(QStringLiteral("overdrive.battery.cells"))
                   .padding(Edge::bottom, 4),
               text(m.status).font(code(10.5)).lineLimit(1).id(QStringLiteral("overdrive.battery.status")),
           })
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV)
        .frame(whole);
}

View Battery::body() const { return content(model(monitor->battery())); }

// MARK: Network

View Network::content(double downRate, double upRate, const std::vector<double>& down, const std::vector<double>& up) {
    // Both charts share one ceiling, so equal rates reach equal heights. With a ceiling each, a
    // slow upload would look as large as a fast download.
    const double scale = networkCeiling(down, up);
    const QColor accent = yellow();
    // Builds one direction's caption, figure and unit. The caption's colour is also that of the
    // matching chart line, which ties the two together.
    const auto column = [](const QString& caption, const QColor& colour, const Units::Pair& pair, const QString& id) {
        return vstack(HAlign::leading, -4, {
                   text(caption).font(code(10.5)).foreground(colour).lineLimit(1).fixedSize(),
                   hstack(VAlign::firstTextBaseline, 3, {
                       Glitch{pair.value, display(38)}.body().id(id),
                       text(pair.unit).font(label(12)).foreground(soft).lineLimit(1).fixedSize(),
                   }),
               });
    };
    // The upload line comes after the download chart and so lies over its fill. It has no fill of
    // its own, which keeps the download curve visible where they cross. The lines join their
    // points straight, without smoothing.
    return vstack(HAlign::leading, 4, {
               Header{QStringLiteral("Net.link // uplink stable"), 5, accent}.body(),
               hstack(VAlign::bottom, 16, {
                   column(QStringLiteral("RX"), accent, Units::rate(downRate), QStringLiteral("overdrive.network.down")),
                   column(QStringLiteral("TX"), red, Units::rate(upRate), QStringLiteral("overdrive.network.up")),
               }),
               zstack({
                   LineChart{.values = lastValues(down, charted), .maxValue = scale, .minValue = 0, .color = accent,
                             .lineWidth = 1.4, .smooth = false, .glow = 3, .startDot = 0, .endDot = 0,
                             .fill = std::vector<QColor>{withOpacity(accent, 0.35), withOpacity(accent, 0)}}
                       .view()
                       .id(QStringLiteral("overdrive.network.downChart")),
                   LineChart{.values = lastValues(up, charted), .maxValue = scale, .minValue = 0, .color = red, .lineWidth = 1.4,
                             .smooth = false}
                       .view()
                       .id(QStringLiteral("overdrive.network.upChart")),
               })
                   .frame(std::nullopt, 38),
           })
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV)
        .frame(whole);
}

View Network::body() const {
    return content(monitor->downRate(), monitor->upRate(), monitor->downHistory(), monitor->upHistory());
}

// MARK: Downloads

QString Downloads::footer(std::uint64_t sessionDown) {
    // The division drops the remainder before the hexadecimal conversion: 300,000,000 bytes give
    // 300, shown as 0x12C BLK, and anything under a million gives 0x0. Only the digits are put in
    // upper case, so the x stays small.
    return QStringLiteral("0x") + QString::number(sessionDown / 1'000'000, 16).toUpper() + QStringLiteral(" BLK");
}

// The figure and the footer state the session's total, but the bars draw the history passed in
// beside it, so the bars can fall while the figure stands still.
View Downloads::content(std::uint64_t sessionDown, const std::vector<double>& history) {
    const Units::Pair total = Units::size(sessionDown);
    const QColor accent = yellow();
    return vstack(HAlign::leading, 2, {
               Header{QStringLiteral("Data_haul"), 6, accent}.body(),
               spacer(0),
               hstack(VAlign::firstTextBaseline, 3, {
                   Glitch{total.value, display(46)}.body().id(QStringLiteral("overdrive.downloads.figure")),
                   text(total.unit).font(label(16)).foreground(accent).lineLimit(1).fixedSize(),
               }),
               BarChart{.values = history, .color = accent, .barWidth = 3, .spacing = 2, .minHeight = 2, .centered = false,
                        .rounded = false}
                   .view()
                   .frame(std::nullopt, 22)
                   .id(QStringLiteral("overdrive.downloads.bars")),
               text(footer(sessionDown)).font(code(10.5)).foreground(soft).lineLimit(1).id(QStringLiteral("overdrive.downloads.footer")),
           })
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV)
        .frame(whole);
}

View Downloads::body() const { return content(monitor->sessionDown(), monitor->downHistory()); }

// MARK: Processes

View Processes::content(const std::vector<ProcessRow>& processes) {
    const QColor accent = yellow();
    // The list starts with the header and the column captions; the process rows and a closing
    // spacer are appended below.
    Views lines{
        Header{QStringLiteral("Proc.table"), 7, accent}.body(),
        hstack(VAlign::center, std::nullopt, {
            text(QStringLiteral("PROC")).frame({.maxWidth = infinity, .alignment = Alignment::leading}),
            text(QStringLiteral("CPU")),
        })
            .font(code(10.5))
            .foreground(soft),
    };
    // Rows keep the order they arrive in, as nothing is sorted here, and the red share marks the
    // first row, not a computed maximum. A list shorter than the limit simply gives fewer rows.
    for (size_t i = 0; i < processes.size() && i < rows; ++i)
        lines.push_back(hstack(VAlign::center, std::nullopt, {
                            text(processes[i].name.toUpper()).font(label(11.5)).lineLimit(1),
                            spacer(),
                            text(formatFixed(processes[i].cpu, 1)).font(data(11.5)).foreground(i == 0 ? red : accent)
                                .lineLimit(1).fixedSize().id(QStringLiteral("overdrive.processes.share")),
                        })
                            .id(QStringLiteral("overdrive.processes.row")));
    // Takes up the height that is left, so a short list stays at the top.
    lines.push_back(spacer(0));
    return vstack(HAlign::leading, 3, std::move(lines))
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV - 2)
        .frame(whole);
}

View Processes::body() const { return content(monitor->processes()); }

// MARK: Weather

View Weather::content(const std::optional<WeatherSnapshot>& snapshot, const QString& status) {
    // The code below dereferences the snapshot, so a missing one must leave here. The face then
    // consists of the status text alone, without the header.
    if (!snapshot)
        return text(status.toUpper()).font(code(11)).id(QStringLiteral("overdrive.weather.status")).padding(inset).frame(whole);
    const WeatherSnapshot& s = *snapshot;
    const QColor accent = yellow();
    const QLocale locale;
    Views outlook;
    // Starts at the second entry and runs up to and including the limit: a limit of 3 shows
    // entries 1, 2 and 3. The size check comes first, so a short forecast gives fewer lines and an
    // empty one none.
    for (size_t i = 1; i < s.days.size() && i <= outlookDays; ++i) {
        // The weekday is taken from the local date, and an invalid date leaves the name empty
        // while its temperature is still shown.
        const QDate date = s.days[i].date.toLocalTime().date();
        outlook.push_back(hstack(VAlign::center, 6, {
                              text(date.isValid() ? locale.dayName(date.dayOfWeek(), QLocale::ShortFormat).toUpper() : QString())
                                  .font(label(11)).lineLimit(1).fixedSize(),
                              text(Units::degrees(s.days[i].high)).font(data(11)).foreground(accent).lineLimit(1).fixedSize()
                                  .frame(26, std::nullopt, Alignment::trailing),
                          })
                              .id(QStringLiteral("overdrive.weather.day")));
    }
    // The flexible spacer pushes the outlook to the right side, and the outlook's fixed size keeps
    // its day names and temperatures from being squeezed by a long condition text.
    return vstack(HAlign::leading, 2, {
               Header{QStringLiteral("Atmos.feed // ") + s.place, 8, accent}.body(),
               hstack(VAlign::center, 14, {
                   Glitch{Units::degrees(s.temperature), display(68), 2}.body().id(QStringLiteral("overdrive.weather.temperature")),
                   vstack(HAlign::leading, 2, {
                       symbol(WeatherCode::symbol(s.code, s.isDay)).font(Fonts::sf(22)).foreground(accent),
                       text(WeatherCode::description(s.code).toUpper()).font(label(13)).lineLimit(1)
                           .id(QStringLiteral("overdrive.weather.condition")),
                       text(QStringLiteral("FEELS ") + Units::degrees(s.apparent)).font(code(10.5)).foreground(soft).lineLimit(1)
                           .id(QStringLiteral("overdrive.weather.feels")),
                   }),
                   spacer(0),
                   vstack(HAlign::trailing, 3, std::move(outlook)).fixedSize(),
               }),
           })
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV)
        .frame(whole);
}

View Weather::body() const { return content(weather->snapshot(), weather->status()); }

// MARK: Events

QString Events::when(const EventRow& event, const QLocale& locale) {
    // An all-day event gets a fixed word, and its start time is not formatted.
    return event.allDay ? QStringLiteral("ALL.DAY") : DateText::shortTime(event.start, locale);
}

View Events::content(const std::optional<QString>& status, const std::vector<EventRow>& events) {
    const QColor accent = yellow();
    Views lines{Header{QStringLiteral("Missions"), 9, accent}.body()};
    // A status takes the place of the list: while one is set, events are not drawn even if there
    // are some.
    if (status) {
        lines.push_back(text(*status).font(code(10.5)).foreground(soft).id(QStringLiteral("overdrive.events.status")));
    } else {
        // Draws the events in the order given, up to the limit. An empty list without a status
        // leaves the header alone on the tile.
        for (size_t i = 0; i < events.size() && i < rows; ++i)
            lines.push_back(hstack(VAlign::top, 6, {
                                text(QStringLiteral("\u25b6")).font(Fonts::sf(8)).foreground(accent).padding(Edge::top, 3),
                                vstack(HAlign::leading, 0, {
                                    text(events[i].title.toUpper()).font(label(11.5)).lineLimit(1),
                                    text(when(events[i])).font(code(10.5)).foreground(red).lineLimit(1),
                                }),
                            })
                                .id(QStringLiteral("overdrive.events.row")));
    }
    // Keeps the lines at the top by taking the height below them.
    lines.push_back(spacer(0));
    return vstack(HAlign::leading, 4, std::move(lines))
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV - 2)
        .frame(whole);
}

View Events::body() const { return content(service->status(), service->events()); }

// MARK: Player

Player::Model Player::model(const std::optional<NowPlaying>& track, const QDateTime& instant) {
    // Without a track the fixed texts fill the same places, and the false flag makes the middle
    // key show its play symbol.
    if (!track) return {QStringLiteral("NO SIGNAL"), QStringLiteral("OPEN A MEDIA PLAYER"), QStringLiteral("T+0:00"), false};
    // Only the elapsed time depends on the instant; title, artist and playing state come from the
    // track as it is.
    return {track->title.toUpper(), track->artist.toUpper(), QStringLiteral("T+") + Units::clock(track->positionAt(instant)),
            track->isPlaying};
}

double Player::barHeight(int i, bool playing, double position) {
    // Neighbouring bars are 0.7 apart in phase, and while a track plays its position shifts them
    // all by three times its value. When paused the position drops out, so the bars rest in one
    // fixed pattern. A position that is not finite counts as 0, since it would otherwise turn the
    // height into NaN.
    const double phi = 0.7 * i + (playing ? 3 : 0) * (std::isfinite(position) ? position : 0);
    // The product of sine and cosine stays within -1 and 1, so a height lies between 4 and 18 and
    // fits the row of 20. Bar 0 of a paused track has phase 0 and is 4 high.
    return 4 + 14 * std::abs(std::sin(phi) * std::cos(0.37 * phi));
}

// The comparison is strict, so progress 0 lights nothing. With 46 bars, progress 0.5 lights bars 0
// to 22, as 23 / 46 is no longer below it, and progress 1 lights them all.
bool Player::barLit(int i, bool hasTrack, double progress) { return hasTrack && double(i) / barCount < progress; }

View Player::bars(const std::optional<NowPlaying>& track, const QDateTime& instant) {
    // The position is read once: each reading converts the instant.
    const bool playing = track && track->isPlaying;
    const double position = track ? track->positionAt(instant) : 0, progress = track ? track->progressAt(instant) : 0;
    // Heights and lit flags are worked out before drawing and copied into the canvas closure, so a
    // later repaint shows the same moment and does not ask the service again.
    std::array<double, barCount> heights{};
    std::array<bool, barCount> lit{};
    for (int i = 0; i < barCount; ++i) {
        heights[size_t(i)] = barHeight(i, playing, position);
        lit[size_t(i)] = barLit(i, track.has_value(), progress);
    }
    // One drawing of 46 rectangles 3 wide, 2 apart, centred on the row's middle.
    return canvas([heights, lit](QPainter& p, QSizeF size) {
               // The accent is read when the canvas paints, unlike the heights and flags, which
               // were fixed beforehand.
               const QColor accent = yellow();
               for (int i = 0; i < barCount; ++i) {
                   const double h = heights[size_t(i)];
                   // The pitch of 5 is the bar's 3 plus the gap of 2. The last of 46 bars ends at
                   // 45 × 5 + 3 = 228, the same as the frame's width of 46 × 5 - 2.
                   p.fillRect(QRectF(i * 5.0, (size.height() - h) / 2, 3, h), lit[size_t(i)] ? accent : faint);
               }
           })
        .frame(barCount * 5.0 - 2, 20)
        .id(QStringLiteral("overdrive.player.bars"));
}

View Player::content(const Model& m, View barsView, View elapsed, NowPlayingService* service) {
    const QColor accent = yellow();
    // The helper may borrow the accent because it is called only within this function. Its tap
    // handler runs later and therefore copies the service pointer and the command; the service has
    // to outlive the view.
    const auto key = [service, &accent](const QString& name, PlayerCommand command) {
        return symbol(name)
            .font(Fonts::sf(10, FontWeight::bold))
            .foreground(black)
            .frame(26, 18)
            .background(accent)
            .contentShape(Shape::rect())
            .onTap([service, command] {
                // Without a service the keys are still drawn, and a tap on them does nothing.
                if (service) service->send(command);
            })
            .id(QStringLiteral("overdrive.player.key"));
    };
    // The bars and the elapsed time arrive as ready views, so they can update by themselves. The
    // middle key sends the same toggle command in both states, and only its symbol follows the
    // model.
    return vstack(HAlign::leading, 4, {
               Header{QStringLiteral("Audio.stream"), 10, accent}.body(),
               Glitch{m.title, display(28), 1.5}.body().id(QStringLiteral("overdrive.player.title")),
               text(m.artist).font(label(12)).foreground(soft).lineLimit(1).id(QStringLiteral("overdrive.player.artist")),
               spacer(0),
               std::move(barsView),
               hstack(VAlign::center, 8, {
                   std::move(elapsed),
                   spacer(),
                   key(QStringLiteral("backward.fill"), PlayerCommand::previous),
                   key(m.playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), PlayerCommand::playPause),
                   key(QStringLiteral("forward.fill"), PlayerCommand::next),
               }),
           })
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV - 2)
        .frame(whole);
}

View Player::body() const {
    // Copied to a local so that the timeline closures hold the service pointer itself and not this
    // face, which may be gone when they run.
    NowPlayingService* service = player;
    // The title glitches outside the timelines, so the window composes its bursts; the bars and
    // the time move every second while a track plays.
    const QDateTime now = kb::Clock::shared().now();
    // The title, artist and middle key are fixed from this one reading, while the two timelines
    // ask the service for its track again each time they call back.
    return content(model(service->track(), now),
                   SecondsTimeline::player(service, [service](const QDateTime& instant) { return bars(service->track(), instant); }),
                   SecondsTimeline::player(service, [service](const QDateTime& instant) {
                       // Builds the whole model for its elapsed text, so the format and the T+0:00
                       // shown without a track stay defined in one place.
                       return text(model(service->track(), instant).elapsed).font(code(10.5)).foreground(soft).lineLimit(1).fixedSize()
                           .id(QStringLiteral("overdrive.player.elapsed"));
                   }),
                   service);
}

}  // namespace kb::OverdriveSkin
