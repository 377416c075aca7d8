/*
 * Turns readings of the time, the system, the weather, events and media into the view trees of the
 * bauhaus tiles. A face's body() typically fetches from its service, static functions reduce the
 * readings to strings, fractions and colours, and the views are built from those results alone.
 * The one-number faces pass theirs to Figure, while the others lay out their own stacks, several
 * through padded(). Clock, month and player hand a closure to a timeline that rebuilds the content
 * later, so each closure holds a copy of its face.
 */
#include "main/skins/bauhaus/BauhausFaces.h"

#include "main/core/DateText.h"
#include "main/core/base/Numeric.h"
#include "main/faces/kit/Arcs.h"
#include "main/faces/kit/Charts.h"
#include "main/faces/kit/Guards.h"
#include "main/faces/kit/MonthGrid.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "platform/view/TextService.h"

#include <cmath>

namespace kb::BauhausSkin {

using namespace view;

namespace {

// A face's own column at the leading edge of the whole tile, padded as every bauhaus face that pads
// itself is (a column of narrow texts would otherwise stand in the middle).
View padded(View v) {
    // The frame is wrapped by the padding, so the column stretches inside the margins and not
    // across them.
    return v.frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV);
}

// Turns NaN and both infinities into 0, so a bad reading prints as a number and can't upset the
// comparisons and the division in Processes::rows().
double finiteOr0(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

// MARK: Clock

Clock::Texts Clock::texts(const QDateTime& shown, const QLocale& locale) {
    // The conversion to local time comes before the date is taken, and the weekday and the date
    // both use that one result, so they agree around midnight. An instant held as Friday 23:30 UTC
    // is already Saturday two hours further east.
    const QDate date = shown.toLocalTime().date();
    return {
        .weekday = locale.dayName(date.dayOfWeek(), QLocale::LongFormat).toUpper(),
        .time = Units::time(shown, locale),
        .date = DateText::format(date, QStringLiteral("dMMMM"), locale).toUpper(),
    };
}

// The hands come in ready-made because body() renews them more often than the rest. Everything
// else here depends on the minute or the day.
View Clock::face(const QDateTime& shown, View hands) const {
    const Texts t = texts(shown);
    return hstack(VAlign::center, 18, {
               zstack({Face::dial(), std::move(hands)}).id(QStringLiteral("bauhaus.clock.dial")),
               vstack(HAlign::leading, 4, {
                   text(t.weekday).font(heavy(13)).tracking(2).foreground(red()).id(QStringLiteral("bauhaus.clock.weekday")),
                   text(t.time).font(display(54)).monospacedDigit().lineLimit(1).minimumScaleFactor(0.6)
                       .id(QStringLiteral("bauhaus.clock.time")),
                   hstack(VAlign::center, 6, {
                       rectangle().fill(blue).frame(12, 12).id(QStringLiteral("bauhaus.clock.square")),
                       text(t.date).font(heavy(12)).tracking(1).id(QStringLiteral("bauhaus.clock.date")),
                   }),
               }),
               spacer(),
           })
        .padding(Edge::horizontal, inset + 2)
        .frame({.maxHeight = infinity});
}

// Builds texts and hands for one instant in a single step, without a timeline.
View Clock::content(const QDateTime& shown) const { return face(shown, Face::handsAt(shown.toLocalTime().time())); }

View Clock::body() const {
    // The closures below can run after this call has returned, so they get a copy of the face and
    // not a pointer to it.
    const Clock clock = *this;
    // The texts change once a minute; the hands every second.
    return SecondsTimeline::byMinute(
        config, [clock](const SecondsTick& tick, Views pieces) { return clock.face(tick.shown, std::move(pieces[0])); },
        {[](const SecondsTick& tick) { return Face::handsAt(tick.shown.toLocalTime().time()); }});
}

// MARK: Calendar

View CalendarView::content(const MonthModel& m) const {
    const QLocale locale;
    const QDate date = m.date.toLocalTime().date();
    // Five weeks of seven days make 35 cells, so more than 35 means a sixth row. A month with 42
    // cells therefore gets a row spacing of 0 instead of 1.
    return vstack(HAlign::center, 4, {
               hstack(VAlign::firstTextBaseline, std::nullopt, {
                   text(DateText::format(date, QStringLiteral("MMM"), locale).toUpper()).font(display(24))
                       .id(QStringLiteral("bauhaus.calendar.month")),
                   spacer(),
                   text(DateText::format(date, QStringLiteral("y"), locale)).font(heavy(11)).foreground(red())
                       .id(QStringLiteral("bauhaus.calendar.year")),
               }),
               // A month of six weeks closes its rows up to stay on the card.
               MonthGrid{.month = m,
                         .rowSpacing = m.days.size() > 35 ? 0.0 : 1.0,
                         .header = [](const QString& w) {
                             return text(w.left(1).toUpper()).font(heavy(10.5)).foreground(blue)
                                 .id(QStringLiteral("bauhaus.calendar.weekday"));
                         },
                         .cell = [locale](const MonthModel::Day& d) {
                             // A day outside the month prints an empty text but keeps its 19 × 15
                             // frame, so the cell still holds its place in the grid. Today's
                             // number turns cream to stand out from the red block behind it.
                             View number = text(d.inMonth ? locale.toString(d.number) : QString())
                                               .font(medium(10.5))
                                               .foreground(d.isToday ? cream : ink)
                                               .frame(19, 15);
                             if (!d.isToday) return number.id(QStringLiteral("bauhaus.calendar.day"));
                             // The block overhangs the cell by half a point at the sides, 1.5 at top and bottom.
                             return number.background(rectangle().fill(red()).frame(20, 18).id(QStringLiteral("bauhaus.calendar.block")))
                                 .id(QStringLiteral("bauhaus.calendar.today"));
                         }}
                   .view()
                   .id(QStringLiteral("bauhaus.calendar.grid")),
           })
        .padding(Edge::horizontal, inset - 2)
        .padding(Edge::vertical, insetV - 2);
}

// The timeline supplies the month model, so this face has no service of its own to read.
View CalendarView::body() const {
    const CalendarView face = *this;
    return MonthTimeline{.content = [face](const MonthModel& m) { return face.content(m); }}.view();
}

// MARK: Processor, memory, storage, battery

Reading CPU::reading(double busy, const std::array<double, 3>& loadAverage) {
    // Only the first of the three load averages is printed, with two decimals. A load of 1.5 reads
    // "Load 1.50", and one that is not finite reads "Load 0.00".
    return {Units::percent(busy), QStringLiteral("%"), QStringLiteral("Load ") + formatFixed(finiteOr0(loadAverage[0]), 2)};
}

View CPU::glyph(double busy) {
    return zstack({
        circle().stroke(ink, 2).id(QStringLiteral("bauhaus.cpu.ring")),
        Sector{busy}.view().fill(red()).id(QStringLiteral("bauhaus.cpu.sector")),
    });
}

View CPU::body() const {
    const Reading r = reading(monitor->cpu(), monitor->loadAverage());
    // The leading number runs on through the faces: 1 to 4 in the Figure values, then 5 to 10 in
    // the Label values further down.
    return Figure{1, QStringLiteral("CPU"), r.figure, r.unit, r.caption, glyph(monitor->cpu())};
}

Reading Memory::reading(const MemoryInfo& m) {
    return {Units::percent(m.fraction()), QStringLiteral("%"),
            Units::gib(m.used, 1) + QStringLiteral(" / ") + Units::gib(m.total, 0) + QStringLiteral(" GB")};
}

int Memory::blocks(double fraction) {
    // Clamping before the multiplication keeps the result within the blocks there are. A fraction
    // of 0.6 gives 3.6 and lights 4, while 0.08 gives 0.48 and lights none.
    return saturatingRound<int>(clampFinite(fraction, 0.0, 1.0, 0.0) * blockCount);
}

View Memory::glyph(int lit) {
    // With 4 lit, i runs from 5 down to 0: two faint blocks are pushed first and stand at the top,
    // then four blue ones follow.
    Views column;
    // Top to bottom: the lit blocks are the lowest.
    for (int i = blockCount - 1; i >= 0; --i)
        column.push_back(rectangle().fill(i < lit ? blue : faint)
                             .id(i < lit ? QStringLiteral("bauhaus.memory.lit") : QStringLiteral("bauhaus.memory.unlit")));
    return vstack(HAlign::center, 3, std::move(column));
}

View Memory::body() const {
    // One reading feeds the figure, the caption and the blocks, so they all describe the same
    // moment.
    const MemoryInfo m = monitor->memory();
    const Reading r = reading(m);
    return Figure{2, QStringLiteral("Memory"), r.figure, r.unit, r.caption, glyph(blocks(m.fraction()))};
}

Reading Disk::reading(const std::optional<DiskInfo>& disk) {
    // Without a disk both amounts are given as 0, so the face keeps its layout and shows zero free
    // of zero.
    const DiskInfo d = disk.value_or(DiskInfo{});
    return {Units::gb(disk ? d.free : 0, 0), QStringLiteral("GB"),
            QStringLiteral("Free of ") + Units::gb(disk ? d.total : 0, 0) + QStringLiteral(" GB")};
}

double Disk::used(const std::optional<DiskInfo>& disk) { return disk ? clampFinite(disk->usedFraction(), 0.0, 1.0, 0.0) : 0.0; }

View Disk::glyph(double used) {
    // Clamped here as well as in used(), because the glyph can be called with any number and the
    // share sets a frame height. Scaling only the height over an unchanged base makes the yellow
    // area follow the share: 0.25 gives a quarter of the height and a quarter of the area.
    const double share = clampFinite(used, 0.0, 1.0, 0.0);
    // A smaller triangle on the same base: the full one's outline cuts its sides.
    const View fill = Triangle{}.view()
                          .fill(yellow)
                          .frame(std::nullopt, Figure::glyphSize * share)
                          .id(QStringLiteral("bauhaus.disk.fill"))
                          .frame(Figure::glyphSize, Figure::glyphSize, Alignment::bottom)
                          .clip()
                          .mask(Triangle{}.view().fill(ink));
    return zstack(Alignment::bottom, {
        Triangle{}.view().stroke(ink, 2).id(QStringLiteral("bauhaus.disk.outline")),
        fill,
    });
}

View Disk::body() const {
    // The same reading goes to the texts and to the triangle. An empty one is handled by reading()
    // and used(), so no check is needed here.
    const std::optional<DiskInfo> disk = monitor->mainDisk();
    const Reading r = reading(disk);
    return Figure{3, QStringLiteral("Storage"), r.figure, r.unit, r.caption, glyph(used(disk))};
}

Reading Battery::reading(const std::optional<BatteryInfo>& b) {
    // No battery is a normal case and not an error: the figure becomes "AC" with an empty unit.
    if (!b) return {QStringLiteral("AC"), QString(), QStringLiteral("Power adapter")};
    return {Units::percent(b->percent), QStringLiteral("%"), b->isCharging ? QStringLiteral("Charging") : QStringLiteral("On battery")};
}

Battery::Column Battery::column(const std::optional<BatteryInfo>& b) {
    if (!b) return {1, false};
    // Despite its name, percent is a fraction of one here: 0.8 becomes a level of 0.8, and
    // anything outside 0 to 1 is clamped so that the fill can't outgrow the outline.
    return {clampFinite(b->percent, 0.0, 1.0, 0.0), b->isCharging};
}

View Battery::glyph(const Column& c) {
    // The level scales the height of the fill, and the bottom alignment makes it grow upwards: a
    // level of 0.5 covers the lower half.
    const double height = Figure::glyphSize;
    return zstack(Alignment::bottom, {
               rectangle().stroke(ink, 2).id(QStringLiteral("bauhaus.battery.outline")),
               rectangle().fill(c.charging ? yellow : red()).frame(std::nullopt, height * c.level)
                   .id(QStringLiteral("bauhaus.battery.level")),
           })
        .frame(columnWidth, height, Alignment::bottom);
}

View Battery::body() const {
    const std::optional<BatteryInfo> b = monitor->battery();
    const Reading r = reading(b);
    return Figure{4, QStringLiteral("Battery"), r.figure, r.unit, r.caption, glyph(column(b))};
}

// MARK: Network

Network::Column Network::column(double bytesPerSecond, const QString& title) {
    // The unit goes into the caption in front of the title, which leaves the large text to the
    // number alone.
    const Units::Pair r = Units::rate(bytesPerSecond);
    return {r.value, (r.unit + QLatin1Char(' ') + title).toUpper()};
}

View Network::body() const {
    const SystemMonitor& m = *monitor;
    auto side = [](const Column& c, const QColor& colour, bool up) {
        return hstack(VAlign::center, 10, {
                   Triangle{up}.view().fill(colour).frame(22, 20).id(QStringLiteral("bauhaus.network.triangle")),
                   vstack(HAlign::leading, -2, {
                       text(c.value).font(display(30)).monospacedDigit().lineLimit(1).minimumScaleFactor(0.5)
                           .id(QStringLiteral("bauhaus.network.value")),
                       text(c.caption).font(heavy(10.5)).foreground(soft).lineLimit(1)
                           .id(QStringLiteral("bauhaus.network.caption")),
                   }),
               })
            .frame({.maxWidth = infinity, .alignment = Alignment::leading});
    };
    // Both lines on one scale over the whole of both histories, so they compare.
    const double top = networkCeiling(m.downHistory(), m.upHistory());
    // Only the last 40 samples are drawn, but the scale covers the full histories. A peak that has
    // already left the chart can therefore still hold the visible lines low.
    auto chart = [top](const std::vector<double>& history, const QColor& colour, const char* id) {
        return LineChart{.values = lastValues(history, chartLength), .maxValue = top, .minValue = 0, .color = colour,
                         .lineWidth = 2.5, .smooth = false}
            .view()
            .id(QString::fromLatin1(id));
    };
    // The upload line comes after the download line in the stack, so red covers blue where they
    // cross. The baseline is an overlay and lies over both.
    return padded(vstack(HAlign::leading, 8, {
        Label{5, QStringLiteral("Network")},
        hstack(VAlign::center, 18, {
            side(column(m.downRate(), QStringLiteral("Down")), blue, false).id(QStringLiteral("bauhaus.network.down")),
            side(column(m.upRate(), QStringLiteral("Up")), red(), true).id(QStringLiteral("bauhaus.network.up")),
        }),
        zstack({
            chart(m.downHistory(), blue, "bauhaus.network.downChart"),
            chart(m.upHistory(), red(), "bauhaus.network.upChart"),
        })
            .frame(std::nullopt, 34)
            .overlay(rectangle().fill(ink).frame(std::nullopt, 2).id(QStringLiteral("bauhaus.network.baseline")), Alignment::bottom)
            .id(QStringLiteral("bauhaus.network.chart")),
    }));
}

// MARK: Downloads

QString Downloads::sent(std::uint64_t bytes) { return (QStringLiteral("Sent ") + Units::size(bytes).joined()).toUpper(); }

View Downloads::body() const {
    const Units::Pair down = Units::size(monitor->sessionDown());
    // The two spacers share the spare height and hold the total midway between the heading and the
    // sent line. The disc comes first in its stack so that the digits are drawn over it.
    return padded(vstack(HAlign::leading, 2, {
        Label{6, QStringLiteral("Data")},
        spacer(),
        zstack(Alignment::leading, {
            circle().fill(yellow).frame(74, 74).offset(46, 0).id(QStringLiteral("bauhaus.downloads.disc")),
            vstack(HAlign::leading, -4, {
                // A total in the thousands of gigabytes shrinks rather than lose a digit.
                text(down.value).font(display(44)).monospacedDigit().lineLimit(1).minimumScaleFactor(0.5)
                    .id(QStringLiteral("bauhaus.downloads.value")),
                text(down.unit).font(heavy(16)).id(QStringLiteral("bauhaus.downloads.unit")),
            }),
        }),
        spacer(),
        text(sent(monitor->sessionUp())).font(medium(10.5)).tracking(0.8).foreground(soft).lineLimit(1)
            .id(QStringLiteral("bauhaus.downloads.sent")),
    }));
}

// MARK: Processes

std::vector<Processes::Row> Processes::rows(const std::vector<ProcessRow>& processes) {
    const QColor colours[] = {red(), blue, yellow};
    const double first = processes.empty() ? 0.0 : finiteOr0(processes.front().cpu);
    // The list is expected with the busiest process first. The floor of 1 avoids dividing by zero
    // and keeps an idle machine from showing full bars: a busiest share of 0.4 gives a length of
    // 0.4, while 50 followed by 20 gives 1 and 0.4.
    const double top = first > 1 ? first : 1;
    std::vector<Row> out;
    for (size_t i = 0; i < processes.size() && i < rowCount; ++i) {
        // Negative and non-finite shares count as 0. The cap in the next step keeps a bar within
        // its track even if a later entry is larger than the first.
        const double cpu = std::max(finiteOr0(processes[i].cpu), 0.0);
        out.push_back({processes[i].name.toUpper(), formatFixed(cpu, 0), std::min(cpu / top, 1.0), colours[i % 3]});
    }
    return out;
}

View Processes::body() const {
    Views items{Label{7, QStringLiteral("Apps")}};
    for (const Row& r : rows(monitor->processes())) {
        // Copied out of the row because the geometry closure can run after the loop, when the rows
        // are gone.
        const double length = r.length;
        const QColor colour = r.color;
        items.push_back(hstack(VAlign::center, 6, {
                            text(r.name).font(heavy(10.5)).lineLimit(1).frame(64, std::nullopt, Alignment::leading)
                                .id(QStringLiteral("bauhaus.processes.name")),
                            geometryReader([length, colour](QSizeF size) {
                                // On a track of 100 points a length of 0.4 gives 40, and 0.01
                                // gives the minimum of 3 so that the bar stays visible. The outer
                                // frame takes the full width again, which keeps the bar at the
                                // leading edge.
                                return rectangle().fill(colour).frame(std::max(3.0, size.width() * length), 9)
                                    .id(QStringLiteral("bauhaus.processes.bar"))
                                    .frame(size.width(), size.height(), Alignment::leading);
                            })
                                .frame(std::nullopt, 9)
                                .id(QStringLiteral("bauhaus.processes.track")),
                            // A share wider than its 18 points takes room from the track, never a digit.
                            text(r.share).font(heavy(10.5)).lineLimit(1).fixedSize()
                                .frame({.minWidth = 18, .alignment = Alignment::trailing})
                                .id(QStringLiteral("bauhaus.processes.share")),
                        })
                            .id(QStringLiteral("bauhaus.processes.row")));
    }
    // Takes up the height left over when there are fewer than five rows, so the list stays at the
    // top.
    items.push_back(spacer());
    return padded(vstack(HAlign::leading, 5, std::move(items)));
}

// MARK: Weather

Weather::Emblem Weather::emblem(int code, bool isDay) {
    // Day or night matters only for codes up to 1. Codes 2 to 50 put a faint disc in front and
    // codes from 51 an ink one. The empty colour of the single disc is never drawn, because
    // content() skips the front disc then.
    if (code <= 1) return {true, isDay ? yellow : blue, QColor()};
    return {false, blue, code >= 51 ? ink : faint};
}

QColor Weather::dot(int code) {
    // Uses the same two limits as emblem() but other colours: from code 51 the dot is blue, where
    // the emblem's front disc is ink. A changed limit has to be changed in both.
    if (code <= 1) return yellow;
    return code >= 51 ? blue : faint;
}

View Weather::body() const { return content(weather->snapshot(), weather->status()); }

View Weather::content(const std::optional<WeatherSnapshot>& snapshot, const QString& status) {
    const FlexFrame whole{.maxWidth = infinity, .maxHeight = infinity};
    // The status shows only while there is no snapshot. Once there is one, the forecast is drawn
    // whatever the status says.
    if (!snapshot)
        return text(status).font(medium(12)).id(QStringLiteral("bauhaus.weather.status")).padding(inset).frame(whole);
    const WeatherSnapshot& s = *snapshot;
    const QLocale locale;
    const Emblem e = emblem(s.code, s.isDay);
    // Both emblems take up the same 76 × 76 frame, so the texts beside them don't move when the
    // sky changes.
    const View mark = e.single ? circle().fill(e.back).id(QStringLiteral("bauhaus.weather.sun")).frame(76, 76)
                               : zstack({
                                     circle().fill(e.back).frame(60, 60).offset(-12, 8).id(QStringLiteral("bauhaus.weather.back")),
                                     circle().fill(e.front).frame(44, 44).offset(16, -8).id(QStringLiteral("bauhaus.weather.front")),
                                 })
                                     .frame(76, 76);
    Views days;
    // Starts at index 1, so the first day of the forecast is left out. Seven days give rows for
    // indices 1 to 4, and an empty or one-day list gives none.
    for (size_t i = 1; i < s.days.size() && i <= forecastDays; ++i) {
        const WeatherDay& day = s.days[i];
        days.push_back(hstack(VAlign::center, 6, {
                           text(locale.dayName(day.date.date().dayOfWeek(), QLocale::ShortFormat).toUpper())
                               .font(heavy(10.5)).lineLimit(1).frame(30, std::nullopt, Alignment::leading)
                               .id(QStringLiteral("bauhaus.weather.weekday")),
                           circle().fill(dot(day.code)).frame(9, 9).id(QStringLiteral("bauhaus.weather.dot")),
                           text(Units::degrees(day.high, locale)).font(medium(11)).lineLimit(1).fixedSize()
                               .id(QStringLiteral("bauhaus.weather.high")),
                       })
                           .id(QStringLiteral("bauhaus.weather.day")));
    }
    // The forecast column keeps its natural size, so when the width is short it is the temperature
    // that shrinks, down to 0.6 of its size.
    return hstack(VAlign::center, 16, {
               mark.id(QStringLiteral("bauhaus.weather.emblem")),
               vstack(HAlign::leading, 0, {
                   Label{8, s.place},
                   text(Units::degrees(s.temperature, locale)).font(display(62)).lineLimit(1).minimumScaleFactor(0.6)
                       .id(QStringLiteral("bauhaus.weather.temperature")),
                   text(WeatherCode::description(s.code).toUpper()).font(heavy(11)).tracking(1).foreground(red()).lineLimit(1)
                       .id(QStringLiteral("bauhaus.weather.description")),
               })
                   .id(QStringLiteral("bauhaus.weather.reading")),
               spacer(0),
               vstack(HAlign::leading, 5, std::move(days)).fixedSize().id(QStringLiteral("bauhaus.weather.forecast")),
           })
        .padding(Edge::horizontal, inset)
        .frame(whole);
}

// MARK: Events

QString Events::when(const EventRow& event, const QLocale& locale) {
    return event.allDay ? QStringLiteral("ALL DAY") : DateText::shortTime(event.start, locale);
}

View Events::bullet(size_t index) {
    // The shapes carry no size of their own, and content() frames them at 9 × 9. The fourth row,
    // index 3, starts again with a circle.
    switch (index % 3) {
    case 0: return circle().fill(red()).id(QStringLiteral("bauhaus.events.circle"));
    case 1: return rectangle().fill(blue).id(QStringLiteral("bauhaus.events.square"));
    default: return Triangle{}.view().fill(yellow).id(QStringLiteral("bauhaus.events.triangle"));
    }
}

size_t Events::rowsShown(size_t count, double height) {
    TextService& type = TextService::shared();
    const double heading = type.metrics(heavy(11)).lineHeight;
    // An entry: the stack's spacing above it, the title line and the time line.
    const double entry = 6 + type.metrics(heavy(11)).lineHeight + type.metrics(medium(10.5)).lineHeight;
    // What is left for entries is the height without both margins and the heading line. If that
    // were 130 points and an entry took 36, three would fit, since four need 144. The fonts and
    // the spacing of 6 measured here must match those in content(), or a row would be cut off or
    // dropped too early.
    return kit::entriesThatFit(std::min(count, rows), entry, height - 2 * insetV - heading);
}

View Events::body() const {
    const std::optional<QString> status = service->status();
    const std::vector<EventRow> events = service->events();
    // The number of rows depends on the tile's height, which is known only at layout, so the
    // closure carries its own copies of the status and the events.
    return geometryReader([status, events](QSizeF size) { return content(status, events, size.height()); });
}

View Events::content(const std::optional<QString>& status, const std::vector<EventRow>& events, double height) {
    Views items{Label{9, QStringLiteral("Agenda")}};
    // A status replaces the list even if there are events. With neither, only the heading remains.
    if (status) {
        items.push_back(text(*status).font(medium(11)).foreground(soft).id(QStringLiteral("bauhaus.events.status")));
    } else {
        // The count is worked out once and is never more than the number of events, so the index
        // stays in range.
        for (size_t i = 0, shown = rowsShown(events.size(), height); i < shown; ++i)
            items.push_back(hstack(VAlign::top, 8, {
                                bullet(i).frame(9, 9).padding(Edge::top, 3).id(QStringLiteral("bauhaus.events.bullet")),
                                vstack(HAlign::leading, 0, {
                                    text(events[i].title).font(heavy(11)).lineLimit(1).id(QStringLiteral("bauhaus.events.title")),
                                    text(when(events[i])).font(medium(10.5)).foreground(soft).lineLimit(1)
                                        .id(QStringLiteral("bauhaus.events.time")),
                                }),
                            })
                                .id(QStringLiteral("bauhaus.events.row")));
    }
    items.push_back(spacer(0));
    return padded(vstack(HAlign::leading, 6, std::move(items)));
}

// MARK: Now playing

Player::Model Player::model(const std::optional<NowPlaying>& track, const QDateTime& d) {
    // Without a track the progress and the angle are 0, so the record rests at its start position
    // and the play glyph shows.
    if (!track) return {QStringLiteral("NOTHING PLAYING"), QStringLiteral("ANY MEDIA PLAYER"), 0, 0, false};
    // Keeps a negative or non-finite position from reaching the angle. The angle follows the
    // position and not the redraws, so a seek turns the label to match: 60 seconds give 1980
    // degrees, which record() draws as 180.
    const double position = clampFinite(track->positionAt(d), 0.0, 1e9, 0.0);
    return {track->title.toUpper(), track->artist.toUpper(), clampFinite(track->progressAt(d), 0.0, 1.0, 0.0), position * 33,
            track->isPlaying};
}

double Player::squareOffset(double progress, double width) {
    // The square is 10 points wide, so its travel is the width less 10. On a line of 200 it starts
    // at 0, stands at 95 halfway and ends at 190, with its right edge on the line's end. A line
    // narrower than 10 leaves it at 0.
    return clampFinite(progress, 0.0, 1.0, 0.0) * std::max(width - 10, 0.0);
}

View Player::record(double turn, const QImage& cover) {
    // Whole turns change nothing on screen; only the rest is drawn.
    const double angle = std::fmod(turn, 360.0);
    const bool hasCover = !cover.isNull();
    const double label = hasCover ? 60 : 40;
    Views layers{
        circle().fill(ink).id(QStringLiteral("bauhaus.player.disc")),
        circle().stroke(grey(1, 0.12), 1).padding(10),
        circle().stroke(grey(1, 0.12), 1).padding(20),
        Artwork{.placeholder = circle().fill(red()), .cover = cover}
            .view()
            .frame(label, label)
            .clipShape(Shape::circle())
            .rotation(angle)
            .id(QStringLiteral("bauhaus.player.label")),
    };
    // The plain red placeholder looks the same at every angle, so the bar is what shows the
    // turning. It is moved before it is rotated, which swings it around the centre of the record.
    // Being 20 long and moved by 10, it reaches from the centre to the rim of the 40-point label.
    if (!hasCover)
        layers.push_back(rectangle().fill(yellow).frame(20, 4).offset(10, 0).rotation(angle).id(QStringLiteral("bauhaus.player.bar")));
    // Added last so that it covers the centre of the label and the inner end of the bar.
    layers.push_back(circle().fill(cream).frame(6, 6).id(QStringLiteral("bauhaus.player.spindle")));
    return zstack(std::move(layers)).frame(112, 112).id(QStringLiteral("bauhaus.player.record"));
}

View Player::content(const QDateTime& d) const {
    // The tap handlers outlive this call, so they capture the service pointer and not the face.
    // The service must live as long as the view does.
    NowPlayingService* service = player;
    const Model m = model(player->track(), d);
    auto control = [service](View glyph, PlayerCommand command, const QString& id) {
        // The rectangular content shape makes the whole 22-point square respond to a tap,
        // including the gaps around and inside the glyph.
        return glyph.frame(22, 22).contentShape(Shape::rect()).onTap([service, command] { service->send(command); }).id(id);
    };
    // The triangle's apex at the bottom, turned a quarter: clockwise points it left.
    auto arrow = [](double degrees, double side, const QColor& c) {
        return Triangle{false}.view().fill(c).frame(side, side).rotation(degrees);
    };
    // A turn of -90 degrees goes the other way and points the triangle right, for play. The pause
    // bars share 12 points less a gap of 3, which makes each 4.5 wide.
    const View playPause = m.playing ? hstack(VAlign::center, 3, {rectangle().fill(blue), rectangle().fill(blue)}).frame(12, 14)
                                     : arrow(-90, 14, blue);
    const double progress = m.progress;
    // The offset of the square needs the line's real width, so it is worked out inside the reader
    // from a copy of the progress.
    const View line = geometryReader([progress](QSizeF size) {
                          return zstack(Alignment::leading, {
                              rectangle().fill(ink).frame(std::nullopt, 2),
                              rectangle().fill(red()).frame(10, 10).offset(squareOffset(progress, size.width()), 0)
                                  .id(QStringLiteral("bauhaus.player.square")),
                          })
                              .frame(size.width(), size.height());
                      })
                          .frame(std::nullopt, 12)
                          .id(QStringLiteral("bauhaus.player.progress"));
    // The empty spacer takes the spare height, which keeps the line and the buttons at the bottom
    // whether the title has one line or two.
    return padded(hstack(VAlign::center, 18, {
        record(m.turn, player->artwork()),
        vstack(HAlign::leading, 4, {
            Label{10, QStringLiteral("Now playing")},
            text(m.title).font(display(26)).lineLimit(2).minimumScaleFactor(0.7).id(QStringLiteral("bauhaus.player.title")),
            text(m.artist).font(medium(11)).tracking(0.8).foreground(soft).lineLimit(1)
                .id(QStringLiteral("bauhaus.player.artist")),
            spacer(0),
            line,
            hstack(VAlign::center, 18, {
                control(arrow(90, 12, ink), PlayerCommand::previous, QStringLiteral("bauhaus.player.previous")),
                control(playPause, PlayerCommand::playPause,
                        m.playing ? QStringLiteral("bauhaus.player.pause") : QStringLiteral("bauhaus.player.play")),
                control(arrow(-90, 12, ink), PlayerCommand::next, QStringLiteral("bauhaus.player.next")),
            }),
        }),
    }));
}

View Player::body() const {
    const Player face = *this;
    // content() asks the service for the track and the artwork again at each instant, so a change
    // of track appears at the next redraw.
    return SecondsTimeline::player(player, [face](const QDateTime& instant) { return face.content(instant); });
}

}  // namespace kb::BauhausSkin
