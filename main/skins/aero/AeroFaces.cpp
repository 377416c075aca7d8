/*
 * Turns readings of the clock, the system, the weather, the events and the player into view trees
 * for the aero tiles. Typically a face's body() takes the current readings from its service, a
 * static function reduces them to plain text and numbers, and content() or the Meter's own body()
 * lays those out. The reducing functions touch no service, so the same arguments give the same
 * result. Faces that change with time hand this path to a timeline, which runs it again at its
 * steps. Closures given to timelines capture copies of the face or its readings, not `this`.
 */
#include "main/skins/aero/AeroFaces.h"

#include "main/core/DateText.h"
#include "main/core/base/Numeric.h"
#include "main/faces/kit/Charts.h"
#include "main/faces/kit/MonthGrid.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/aero/AeroPalette.h"

#include <algorithm>
#include <cmath>

namespace kb::AeroSkin {

using namespace view;

namespace {

// A NaN or infinite fraction prints as zero, so the number agrees with the gel, which the meters
// set to 0 in the same case.
QString percentOf(double fraction) { return Units::percent(std::isfinite(fraction) ? fraction : 0.0); }

// Only maximums are set, so a view wrapped in this may grow to fill its tile in both directions.
// Both branches of Weather::content() use it, so a status and a full forecast take the same room.
const FlexFrame whole{.maxWidth = infinity, .maxHeight = infinity};

}  // namespace

// MARK: Clock

Clock::Model Clock::model(const QDateTime& shown, const QLocale& locale) {
    // Weekday, month and day number all come from this one date, so they turn over together at
    // local midnight. For an instant held in UTC, 23:30 on the 6th is already the 7th on a machine
    // two hours ahead.
    const QDate d = shown.toLocalTime().date();
    return {DateText::format(d, QStringLiteral("EEEE"), locale), Units::time(shown, locale),
            DateText::format(d, QStringLiteral("MMMMy"), locale), QString::number(d.day()),
            DateText::format(d, QStringLiteral("EEE"), locale).toUpper()};
}

// The spacer takes the leftover width and so keeps the orb at the trailing edge. When room runs
// short the time may shrink to 0.6 of its size, while the two texts inside the orb are fixed and
// keep theirs.
View Clock::content(const Model& m) {
    return hstack(VAlign::center, 18, {
               lift(vstack(HAlign::leading, 0, {
                   text(m.weekday).font(lucida(15, true)).foreground(soft).lineLimit(1).id(QStringLiteral("aero.clock.weekday")),
                   text(m.time).font(number(62)).monospacedDigit().lineLimit(1).minimumScaleFactor(0.6)
                       .id(QStringLiteral("aero.clock.time")),
                   text(m.month).font(lucida(13)).foreground(soft).lineLimit(1).id(QStringLiteral("aero.clock.month")),
               })),
               spacer(0),
               Orb{aqua, lift(vstack(HAlign::center, -4, {
                             text(m.day).font(number(36)).lineLimit(1).fixedSize().id(QStringLiteral("aero.clock.day")),
                             text(m.shortDay).font(lucida(11, true)).lineLimit(1).fixedSize().id(QStringLiteral("aero.clock.shortDay")),
                         }))}
                   .body()
                   .frame(orb, orb)
                   .id(QStringLiteral("aero.clock.orb")),
           })
        .padding(Edge::horizontal, inset + 6);
}

// The widget's config goes to the timeline, and model() sees just the instant that comes back in
// the tick. The lambda captures nothing, because content() and model() are static.
View Clock::body() const {
    // Nothing shown changes within a minute.
    return SecondsTimeline::byMinute(config, [](const SecondsTick& tick, Views) { return content(model(tick.shown)); }, {});
}

// MARK: Calendar

View CalendarView::content(const MonthModel& m) const {
    // The month's name and the day numbers share this locale. The cell closure takes its own copy,
    // so it does not depend on this call's stack.
    const QLocale locale;
    return vstack(HAlign::center, 3, {
               text(DateText::format(m.date.toLocalTime().date(), QStringLiteral("MMMMy"), locale))
                   .font(lucida(13, true))
                   .lineLimit(1)
                   .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                   .id(QStringLiteral("aero.calendar.month")),
               MonthGrid{.month = m,
                         .rowSpacing = 1,
                         .header = [](const QString& w) {
                             // One character fits the narrow column: a name such as "Thu" shows as
                             // "T". An empty name gives an empty text.
                             return text(w.left(1)).font(lucida(10.5, true)).foreground(soft).id(QStringLiteral("aero.calendar.weekday"));
                         },
                         .cell = [locale](const MonthModel::Day& d) {
                             // A day outside the month becomes an empty text that still has the
                             // full cell size. Leaving the cell out instead would shift the days
                             // after it.
                             const View number = text(d.inMonth ? locale.toString(d.number) : QString())
                                                     .font(lucida(10.5, d.isToday))
                                                     .lineLimit(1)
                                                     .frame(cell.width(), cell.height());
                             if (!d.isToday) return number.id(QStringLiteral("aero.calendar.day"));
                             // The orb is 21 points across and the cell 19 × 15, so centred it
                             // reaches 1 point past each side and 3 past the top and bottom. It is
                             // a background so that today's cell keeps the size of its neighbours.
                             return number.background(Orb{grass}.body().frame(todayOrb, todayOrb)).id(QStringLiteral("aero.calendar.today"));
                         }}
                   .view()
                   .id(QStringLiteral("aero.calendar.grid")),
           })
        .padding(Edge::horizontal, inset - 2)
        .padding(Edge::vertical, insetV - 2);
}

View CalendarView::body() const {
    // content() is not static, so the closure needs a face to call it on. It holds this copy
    // because `this` may be gone by the time the timeline calls it.
    const CalendarView face = *this;
    return MonthTimeline{.content = [face](const MonthModel& m) { return face.content(m); }}.view();
}

// MARK: Meters

Meter CPU::meter(double busy, const std::array<double, 3>& loadAverage) {
    // Just the first of the three averages is shown, with two decimals: 1.5 reads "Load average
    // 1.50". A value that is not finite counts as zero.
    const double load = std::isfinite(loadAverage[0]) ? loadAverage[0] : 0.0;
    const double v = std::isfinite(busy) ? busy : 0.0;
    // Meter is filled by position here and in the meters below: title, symbol, number, unit, gel
    // fraction, colour, caption. Several neighbours are strings, so swapping two of them would
    // still compile.
    return {QStringLiteral("Processor"), QStringLiteral("cpu"), percentOf(v), QStringLiteral("%"), v, aqua,
            QStringLiteral("Load average ") + formatFixed(load, 2)};
}

View CPU::body() const { return meter(monitor->cpu(), monitor->loadAverage()).body(); }

Meter Memory::meter(const MemoryInfo& memory) {
    // The raw fraction is used twice and guarded twice: percentOf() covers the printed number, and
    // the test further on covers the gel.
    const double f = memory.fraction();
    return {QStringLiteral("Memory"), QStringLiteral("memorychip"), percentOf(f), QStringLiteral("%"), std::isfinite(f) ? f : 0.0, grass,
            Units::gib(memory.used, 1) + QStringLiteral(" GB of ") + Units::gib(memory.total, 0) + QStringLiteral(" GB")};
}

View Memory::body() const { return meter(monitor->memory()).body(); }

Meter Disk::meter(const std::optional<DiskInfo>& disk) {
    // Without a disk reading a default DiskInfo stands in, so the tile keeps its layout. The
    // number tells what is free and the gel what is used, so one falls as the other rises.
    const DiskInfo d = disk.value_or(DiskInfo{});
    return {QStringLiteral("Storage"), QStringLiteral("internaldrive"), Units::gb(d.free, 0), QStringLiteral("GB"), d.usedFraction(), sun,
            QStringLiteral("free of ") + Units::gb(d.total, 0) + QStringLiteral(" GB")};
}

View Disk::body() const { return meter(monitor->mainDisk()).body(); }

Meter Battery::meter(const std::optional<BatteryInfo>& battery) {
    // A machine without a battery gets "AC" with an empty unit and a full gel, so the dereferences
    // below run only when there is a reading.
    if (!battery)
        return {QStringLiteral("Battery"), QStringLiteral("battery.75percent"), QStringLiteral("AC"), QString(), 1.0, grass,
                QStringLiteral("Power adapter")};
    // Despite its name, `percent` is a fraction: 0.8 means 80%, and a value of 80 would be cut to
    // 1. The text and the gel both use the clamped level, so they cannot disagree.
    const double level = clampFinite(battery->percent, 0.0, 1.0, 0.0);
    return {QStringLiteral("Battery"), battery->isCharging ? QStringLiteral("bolt.fill") : QStringLiteral("battery.75percent"),
            Units::percent(level), QStringLiteral("%"), level, grass,
            battery->isCharging ? QStringLiteral("Charging") : QStringLiteral("On battery")};
}

View Battery::body() const { return meter(monitor->battery()).body(); }

// MARK: Network

double Network::ceiling(const std::vector<double>& down, const std::vector<double>& up) {
    // Starting from the floor means empty or idle histories still give a scale above zero, and
    // light traffic stays low: 5,000 reaches a tenth of the height. Values that are not finite are
    // passed over, since one infinity would flatten both lines.
    double top = floorRate;
    for (const std::vector<double>* h : {&down, &up})
        for (const double v : *h)
            if (std::isfinite(v) && v > top) top = v;
    return top;
}

std::vector<double> Network::recent(const std::vector<double>& history) {
    // The sizes are compared before subtracting because size_t would wrap round below zero. With
    // 40 samples `from` is 4 and the last 36 are kept; with 10 it is 0 and the whole history is
    // returned.
    const size_t from = history.size() > samples ? history.size() - samples : 0;
    return {history.begin() + std::ptrdiff_t(from), history.end()};
}

// `id` also serves as a prefix: "aero.network.down" names its texts "aero.network.down.value" and
// "aero.network.down.unit". The unlimited width lets the two columns divide the row between them
// instead of hugging their digits.
View Network::column(const QString& symbolName, const Units::Pair& rate, const QColor& color, const QString& id) {
    return hstack(VAlign::center, 10, {
               Orb{color, lift(symbol(symbolName).font(Fonts::sf(14, FontWeight::heavy)))}.body().frame(34, 34),
               lift(vstack(HAlign::leading, -2, {
                   text(rate.value).font(number(26)).monospacedDigit().lineLimit(1).minimumScaleFactor(0.7).id(id + QStringLiteral(".value")),
                   text(rate.unit).font(lucida(10.5, true)).foreground(soft).lineLimit(1).id(id + QStringLiteral(".unit")),
               })),
           })
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .id(id);
}

View Network::content(double down, double up, const std::vector<double>& downHistory, const std::vector<double>& upHistory) {
    // One ceiling serves both charts, so their heights compare: with peaks of 200,000 down and
    // 40,000 up, the upper line reaches a fifth of the height. It is taken from the whole
    // histories, not just the samples drawn. The received chart comes first in the stack, so its
    // fill lies under the sent line.
    const double top = ceiling(downHistory, upHistory);
    return vstack(HAlign::leading, 6, {
               hstack(VAlign::center, 18, {
                   column(QStringLiteral("arrow.down"), Units::rate(down), aqua, QStringLiteral("aero.network.down")),
                   column(QStringLiteral("arrow.up"), Units::rate(up), grass, QStringLiteral("aero.network.up")),
               }),
               lift(zstack({
                   LineChart{.values = recent(downHistory), .maxValue = top, .color = Qt::white, .lineWidth = 1.6, .smooth = true,
                             .fill = std::vector<QColor>{grey(1, 0.45), grey(1, 0.02)}}
                       .view()
                       .id(QStringLiteral("aero.network.downChart")),
                   LineChart{.values = recent(upHistory), .maxValue = top, .color = grass, .lineWidth = 1.6, .smooth = true}
                       .view()
                       .id(QStringLiteral("aero.network.upChart")),
               }))
                   .frame({.maxWidth = infinity, .minHeight = 48, .maxHeight = 48}),
           })
        .padding(Edge::horizontal, inset + 2)
        .padding(Edge::vertical, insetV);
}

View Network::body() const { return content(monitor->downRate(), monitor->upRate(), monitor->downHistory(), monitor->upHistory()); }

// MARK: Downloads

Downloads::Model Downloads::model(std::uint64_t down, std::uint64_t up) {
    // The received total stays split into value and unit because content() sets them in different
    // sizes. The sent total is a single line of text, so it is joined here.
    return {Units::size(down), QStringLiteral("Sent ") + Units::size(up).joined()};
}

// The bars get the history uncut and without a maximum, unlike the network face's charts. The
// spacer above them takes the spare height and holds the bars and the sent line at the bottom.
View Downloads::content(const Model& m, const std::vector<double>& history) {
    return vstack(HAlign::leading, 4, {
               lift(header(QStringLiteral("arrow.down"), QStringLiteral("Downloaded"), aqua, FontWeight::heavy)),
               lift(hstack(VAlign::firstTextBaseline, 3, {
                   text(m.total.value).font(number(40)).monospacedDigit().lineLimit(1).minimumScaleFactor(0.7)
                       .id(QStringLiteral("aero.downloads.total")),
                   text(m.total.unit).font(lucida(14, true)).foreground(soft).lineLimit(1).fixedSize()
                       .id(QStringLiteral("aero.downloads.unit")),
               })),
               spacer(0),
               lift(BarChart{.values = history, .color = grey(1, 0.9), .barWidth = 3, .spacing = 2, .minHeight = 2, .centered = false, .rounded = true}
                        .view())
                   .frame({.maxWidth = infinity, .minHeight = 30, .maxHeight = 30})
                   .id(QStringLiteral("aero.downloads.bars")),
               lift(text(m.sent).font(lucida(10.5)).foreground(soft).lineLimit(1).id(QStringLiteral("aero.downloads.sent"))),
           })
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV);
}

View Downloads::body() const { return content(model(monitor->sessionDown(), monitor->sessionUp()), monitor->downHistory()); }

// MARK: Processes

double Processes::peak(const std::vector<ProcessRow>& processes) {
    // Only the first row is looked at, so the list must come sorted with the busiest process
    // first. The lower bound of 1 keeps the divisor in model() above zero and stops an idle
    // machine from showing full gels: a top load of 0.3 fills 0.3.
    if (processes.empty() || !std::isfinite(processes.front().cpu)) return 1;
    return std::max(processes.front().cpu, 1.0);
}

std::vector<Processes::Row> Processes::model(const std::vector<ProcessRow>& processes) {
    const double top = peak(processes);
    std::vector<Row> out;
    // Takes the first four rows in the order given, or fewer when the list is shorter. Nothing is
    // sorted here.
    for (size_t i = 0; i < processes.size() && i < rows; ++i) {
        const ProcessRow& p = processes[i];
        const double cpu = std::isfinite(p.cpu) ? std::max(p.cpu, 0.0) : 0.0;
        // With a top load of 80, a process at 60 reads "60%" and fills 0.75. The clamp matters
        // when a later row exceeds the scale: if the first load is NaN the scale is 1, and a
        // second row at 50 would otherwise ask for a fill of 50.
        out.push_back({p.id, p.name, formatFixed(cpu, 0) + QLatin1Char('%'), clampFinite(cpu / top, 0.0, 1.0, 0.0)});
    }
    return out;
}

View Processes::content(const std::vector<Row>& rows) {
    // `rows` is the parameter here and hides the constant of the same name. The limit of four was
    // already applied in model(), and this draws whatever it is given.
    Views lines{lift(text(QStringLiteral("Top Apps")).font(lucida(13, true)).lineLimit(1).id(QStringLiteral("aero.processes.title")))};
    for (const Row& r : rows)
        lines.push_back(vstack(HAlign::leading, 2, {
                            lift(hstack(VAlign::center, std::nullopt, {
                                text(r.name).font(lucida(11, true)).lineLimit(1).id(QStringLiteral("aero.processes.name")),
                                spacer(),
                                text(r.load).font(lucida(10.5)).foreground(soft).lineLimit(1).fixedSize()
                                    .id(QStringLiteral("aero.processes.load")),
                            })),
                            Gel{r.fill, aqua, 8}.body(true),
                        })
                            .id(QStringLiteral("aero.processes.row")));
    // The frame fills the tile and aligns to the top leading corner, so a list of one or two
    // processes stays under the title instead of floating to the middle.
    return vstack(HAlign::leading, 5, std::move(lines))
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV)
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
}

View Processes::body() const { return content(model(monitor->processes())); }

// MARK: Weather

Weather::Model Weather::model(const std::optional<WeatherSnapshot>& snapshot, const QString& status, const QLocale& locale) {
    Model m;
    if (!snapshot) {
        // The status is used only without a snapshot, and is set even if its text is empty.
        // content() branches on whether it is set, so the other fields may stay blank.
        m.status = status;
        return m;
    }
    const WeatherSnapshot& s = *snapshot;
    m.symbol = WeatherCode::symbol(s.code, s.isDay);
    m.place = s.place;
    m.temperature = Units::degrees(s.temperature, locale);
    m.condition = WeatherCode::description(s.code);
    // Index 0 is today, which the large symbol and temperature already cover, so the pills start
    // at 1. Seven days give entries 1 to 4; a list with one day or none gives no pills.
    for (size_t i = 1; i < s.days.size() && m.days.size() < pills; ++i) {
        const WeatherDay& d = s.days[i];
        // The pills ask for the daytime symbol, since they stand for whole days; the current
        // condition above follows `isDay`.
        m.days.push_back({DateText::format(d.date.date(), QStringLiteral("EEE"), locale), WeatherCode::symbol(d.code, true),
                          Units::degrees(d.high, locale)});
    }
    return m;
}

namespace {

// A condition symbol in its own colours.
View conditionSymbol(const QString& name, double size) {
    return symbol(name).symbolRenderingMode(SymbolRenderingMode::multicolor).font(Fonts::sf(size));
}

}  // namespace

View Weather::content(const Model& m) {
    // Must come first: when a status is set, model() has left the symbol, the texts and the days
    // empty.
    if (m.status)
        return text(*m.status).font(lucida(12)).id(QStringLiteral("aero.weather.status")).padding(inset).frame(whole);
    Views pillViews;
    // The fixed widths line up weekdays, symbols and temperatures from pill to pill whatever their
    // text. Each pill is 28 + 16 + 24 wide, plus two gaps of 5 and two paddings of 7, which makes
    // 92 points.
    for (const Day& d : m.days)
        pillViews.push_back(hstack(VAlign::center, 5, {
                                text(d.weekday).font(lucida(10.5, true)).lineLimit(1).frame({.width = 28, .alignment = Alignment::leading}),
                                conditionSymbol(d.symbol, 11).frame({.width = 16}),
                                text(d.high).font(lucida(10.5, true)).lineLimit(1).frame({.width = 24, .alignment = Alignment::trailing}),
                            })
                                .padding(Edge::horizontal, 7)
                                .padding(Edge::vertical, 2)
                                .background(capsule().fill(grey(1, 0.18)).overlay(capsule().strokeBorder(grey(1, 0.4), 1)))
                                .id(QStringLiteral("aero.weather.pill")));
    // The pill column and the temperature are fixed in size, so in a narrow tile the place and the
    // condition are what gets cut.
    return hstack(VAlign::center, 14, {
               conditionSymbol(m.symbol, 58).shadow(withOpacity(deep, 0.4), 6, 0, 3).frame({.width = 76})
                   .id(QStringLiteral("aero.weather.symbol")),
               vstack(HAlign::leading, -2, {
                   text(m.place).font(lucida(13, true)).lineLimit(1).id(QStringLiteral("aero.weather.place")),
                   text(m.temperature).font(number(54)).lineLimit(1).fixedSize().id(QStringLiteral("aero.weather.temperature")),
                   text(m.condition).font(lucida(12)).foreground(soft).lineLimit(1).id(QStringLiteral("aero.weather.condition")),
               }),
               spacer(0),
               vstack(HAlign::center, 4, std::move(pillViews)).fixedSize(),
           })
        .padding(Edge::horizontal, inset)
        .frame(whole);
}

View Weather::body() const { return content(model(weather->snapshot(), weather->status())); }

// MARK: Events

std::vector<Events::Row> Events::model(const std::vector<EventRow>& events, const QDateTime& now, const QLocale& locale) {
    // Keeps the service's order and takes its first four events. `now` serves only to word the
    // subtitles; no event is dropped for being over.
    std::vector<Row> out;
    for (size_t i = 0; i < events.size() && i < rows; ++i)
        out.push_back({events[i].title, events[i].subtitle(now, locale), events[i].color});
    return out;
}

View Events::content(const std::optional<QString>& status, const std::vector<Row>& rows) {
    Views lines{text(QStringLiteral("Upcoming")).font(lucida(13, true)).lineLimit(1).id(QStringLiteral("aero.events.title"))};
    // A status replaces the rows even if some were passed. With neither a status nor events, the
    // title stands alone.
    if (status) {
        lines.push_back(text(*status).font(lucida(11)).foreground(soft).id(QStringLiteral("aero.events.status")));
    } else {
        for (const Row& r : rows)
            lines.push_back(hstack(VAlign::top, 7, {
                                Orb{r.color}.body().frame(11, 11).padding(Edge::top, 2).id(QStringLiteral("aero.events.dot")),
                                vstack(HAlign::leading, 0, {
                                    // A title a little too long narrows before it is cut.
                                    text(r.title).font(lucida(11, true)).lineLimit(1).minimumScaleFactor(0.9)
                                        .id(QStringLiteral("aero.events.name")),
                                    text(r.when).font(lucida(10.5)).foreground(soft).lineLimit(1).id(QStringLiteral("aero.events.when")),
                                }),
                            })
                                .id(QStringLiteral("aero.events.row")));
    }
    // Takes up the spare height below the last line, so the lines stay together at the top.
    lines.push_back(spacer(0));
    return vstack(HAlign::leading, 6, std::move(lines))
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV)
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
}

View Events::body() const {
    // Both are read once, when the tree is built, and copied into the closure. The minute steps
    // only reword these same events; new ones appear with the next body().
    const std::optional<QString> status = service->status();
    const std::vector<EventRow> events = service->events();
    // "Now · until …" and "Today" turn with the minute.
    return timeline(Schedule::everyMinute(), [status, events](const QDateTime& now) { return content(status, model(events, now)); });
}

// MARK: Now playing

Player::Model Player::model(const std::optional<NowPlaying>& track, const QDateTime& instant) {
    // Without a track the face keeps its shape: placeholder texts, a clock at zero, the play
    // symbol and an empty gel.
    if (!track) return {QStringLiteral("Nothing Playing"), QStringLiteral("Open a media player"), Units::clock(0), QStringLiteral("play.fill"), 0};
    const NowPlaying& t = *track;
    // Position and progress are worked out for `instant`, not for when the track was sampled, so
    // the face moves on between samples. The symbol shows what a tap will do: pause while playing,
    // play otherwise.
    return {t.title, t.artist, Units::clock(t.positionAt(instant)), t.isPlaying ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
            clampFinite(t.progressAt(instant), 0.0, 1.0, 0.0)};
}

Gel::Growth Player::growth(const std::optional<NowPlaying>& track) {
    // `!(duration > 0)` catches NaN as well as zero and negative lengths, which `duration <= 0`
    // would not. Infinity passes that test and needs its own. Past this line, dividing by the
    // duration is well defined.
    if (!track || !(track->duration > 0) || !std::isfinite(track->duration)) return {};
    const NowPlaying& t = *track;
    // This is the position as sampled, not as of now: the growth carries the sampling time and a
    // rate, and adding the elapsed time here would count it twice. Sampled at 60 of 240 seconds,
    // it starts at 0.25 and gains 1/240 a second, so 30 seconds later it stands at 0.375.
    const double at = clampFinite(t.position / t.duration, 0.0, 1.0, 0.0);
    if (!t.advances()) return {at};
    return {at, Schedule::secondsSinceReference(t.sampledAt), 1 / t.duration};
}

namespace {

// The player's row: the play orb's room, and a column of `lines`, `gel` and `foot`.
View playerRow(View orb, Views lines, View gel, View foot) {
    // content() and gelRoom() both build their row here, which is what makes the sheen land on the
    // gel. The spacer pushes the gel and the foot to the bottom, so their place does not depend on
    // how many lines stand above.
    Views column = std::move(lines);
    column.push_back(spacer(0));
    column.push_back(std::move(gel));
    column.push_back(std::move(foot));
    return hstack(VAlign::center, 16, {
               std::move(orb),
               vstack(HAlign::leading, 3, std::move(column)).padding(Edge::vertical, 6),
           })
        .padding(Edge::horizontal, inset + 2)
        .padding(Edge::vertical, insetV);
}

}  // namespace

View Player::content(const Model& m) const {
    // The tap closures hold this pointer rather than the face, which may be a short-lived copy
    // inside the timeline's closure. The service itself must outlive the views.
    NowPlayingService* service = player;
    // Builds one round button: `side` is the orb's diameter and `size` the glyph's font size. The
    // circular content shape keeps taps in the corners of the square frame from counting. The id
    // ends in the symbol's name, so the play button's id changes between "play.fill" and
    // "pause.fill".
    auto key = [service](const QString& name, PlayerCommand command, const QColor& colour, double side, double size) {
        return Orb{colour, lift(symbol(name).font(Fonts::sf(size, FontWeight::bold)))}
            .body()
            .frame(side, side)
            .contentShape(Shape::circle())
            .onTap([service, command] {
                // A face can be laid out without a service; its buttons then do nothing.
                if (service) service->send(command);
            })
            .id(QStringLiteral("aero.player.") + name);
    };
    return playerRow(key(m.playSymbol, PlayerCommand::playPause, grass, playOrb, 30),
                     {
                         lift(text(m.title).font(lucida(17, true)).lineLimit(1).id(QStringLiteral("aero.player.title"))),
                         lift(text(m.artist).font(lucida(12)).foreground(soft).lineLimit(1).id(QStringLiteral("aero.player.artist"))),
                     },
                     lift(Gel{m.progress, aqua}.still()).frame({.maxWidth = infinity, .minHeight = 14, .maxHeight = 14})
                         .id(QStringLiteral("aero.player.gel")),
                     hstack(VAlign::center, 10, {
                         lift(text(m.elapsed).font(lucida(10.5)).foreground(soft).lineLimit(1).fixedSize()
                                  .id(QStringLiteral("aero.player.elapsed"))),
                         spacer(),
                         key(QStringLiteral("backward.fill"), PlayerCommand::previous, aqua, skipOrb, 10),
                         key(QStringLiteral("forward.fill"), PlayerCommand::next, aqua, skipOrb, 10),
                     }));
}

View Player::gelRoom(View gel) {
    // Transparent squares stand in for the play orb and the foot, whose height comes from the skip
    // orbs. These sizes and the gel's height of 14 must match content(), or the sheen drifts off
    // the gel.
    return playerRow(color(QColor(Qt::transparent)).frame(playOrb, playOrb), {},
                     std::move(gel).frame({.maxWidth = infinity, .minHeight = 14, .maxHeight = 14}).id(QStringLiteral("aero.player.sheen")),
                     color(QColor(Qt::transparent)).frame(skipOrb, skipOrb));
}

View Player::body() const {
    // The closure reads the track again at each step through this copy, whereas growth() is worked
    // out once for each body(), from the sample held at that moment.
    const Player face = *this;
    // The face steps each second; the gel's sheen lies over it, outside those steps, so the window
    // composes it at its own rate: it follows the fill as the track plays on.
    return zstack({
        SecondsTimeline::player(player, [face](const QDateTime& instant) { return face.content(model(face.player->track(), instant)); }),
        gelRoom(Gel::sheen(growth(player->track()))),
    });
}

}  // namespace kb::AeroSkin
