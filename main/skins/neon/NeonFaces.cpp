/*
 * Lays out the neon skin's faces from the readings their services hold. The system faces read the
 * monitor directly when `body` runs. Clock, calendar, events and player work in two steps: `body`
 * hands a copy of the face to a timeline, which calls `content` with the moment to draw. Captions,
 * bar widths and similar small results come from functions that take their input as arguments,
 * apart from the view building. Process and event lists choose their row count at layout, inside
 * geometry readers, so those closures hold copies of the data they draw.
 */
#include "main/skins/neon/NeonFaces.h"

#include "main/core/base/Color.h"
#include "main/core/base/Numeric.h"
#include "main/core/DateText.h"
#include "main/core/Units.h"
#include "main/faces/CityTag.h"
#include "main/faces/kit/Arcs.h"
#include "main/faces/kit/Charts.h"
#include "main/faces/kit/MonthGrid.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/neon/NeonPieces.h"
#include "main/skins/SkinRegistry.h"
#include "platform/view/TextService.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace kb::NeonSkin {

using namespace view;

namespace {

QString dated(const QDate& date, const char* skeleton) { return DateText::format(date, QString::fromLatin1(skeleton)); }

// A reading that formatting can use: NaN and infinities as 0.
double finite(double v) { return std::isfinite(v) ? v : 0.0; }

// Upper-cases here, so callers can pass a status in ordinary spelling.
View captionText(const QString& s) {
    return text(s.toUpper()).font(caps(10.5)).tracking(1).foreground(soft).lineLimit(1);
}

}  // namespace

// MARK: Clock

QString Clock::timeText(const QTime& time) {
    // Hours 0 and 12 both leave remainder 0 and must read 12: 00:05 gives "12:05", 13:07 gives
    // "1:07". The hour is not padded, the minute is.
    const int h12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QString::asprintf("%d:%02d", h12, time.minute());
}

QString Clock::halfOfDay(const QTime& time) { return time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"); }

QString Clock::secondsText(const QTime& time) { return QString::asprintf("%02ds", time.second()); }

namespace {
// `content` pads with this and `tagBand` subtracts it, so both must use the same value or the gap
// above a city's tag changes.
constexpr double clockMargin = 10;  // above and below the clock's lettering
}

// Extra bottom padding for a face with a city, 0 without one. The ordinary margin already covers
// part of the tag's reach, so only the rest is added: a reach of 20 gives 20 + 4 - 10 = 14, which
// makes 24 points in all. A reach of 6 or less adds nothing.
double Clock::tagBand() const {
    constexpr double gap = 4;
    if (!config || !config->city) return 0;
    return std::max(0.0, CityTag::reach(kb::style(Skin::neon)) + gap - clockMargin);
}

// Time, half of day, date and weekday are all taken from one converted moment, so they cannot
// disagree around midnight.
View Clock::content(const QDateTime& shown) const {
    const QDateTime local = shown.toLocalTime();
    const QTime time = local.time();
    const QDate day = local.date();
    auto bar = [] { return rectangle().fill(cyan).frame(18, 1.5); };
    const View tubeLine = hstack(VAlign::center, 10, {
                              text(halfOfDay(time)).id(QStringLiteral("neon.clock.half")),
                              bar(),
                              text(dated(day, "MMMd").toUpper()).id(QStringLiteral("neon.clock.date")),
                              bar(),
                              text(secondsText(time)).monospacedDigit().id(QStringLiteral("neon.clock.seconds")),
                          })
                              .font(caps(12))
                              .tracking(2)
                              .foreground(cyan)
                              .shadow(cyan, 5)
                              .padding(Edge::trailing, 6);
    // The 34 points on top let the weekday sign show above the digits. The two still overlap, and
    // the sign comes second in the stack below so that it lies over the time.
    const View timeBlock = vstack(HAlign::trailing, 0, {ChromeNumber{timeText(time), 86}.body(), tubeLine})
                               .frame({.maxWidth = infinity, .alignment = Alignment::trailing})
                               .padding(Edge::top, 34);
    const View weekday = Sign{dated(day, "EEEE"), 46, pink(), signTilt}.body()
                             .offset(4, 4)
                             .id(QStringLiteral("neon.clock.weekday"));
    // A city's tag takes a band at the bottom: the lettering keeps above it, the time shrinking
    // to the height left.
    return zstack(Alignment::topLeading, {timeBlock, weekday})
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, clockMargin)
        .padding(Edge::bottom, tagBand())
        .frame({.maxHeight = infinity, .alignment = Alignment::top});
}

View Clock::body() const {
    // The closure outlives this call, so it captures a copy of the face rather than `this`, which
    // may be gone by the next tick.
    const Clock face = *this;
    return SecondsTimeline{.content = [face](const SecondsTick& tick) { return face.content(tick.shown); },
                           .config = config}
        .view();
}

// MARK: Calendar

View CalendarView::content(const MonthModel& m) const {
    // Day numbers use the default locale's digits; the cell closure keeps its own copy of the
    // locale.
    const QLocale locale;
    const QColor tubeColor = tube(WidgetKind::calendar);
    return vstack(HAlign::center, 2, {
               Sign{dated(m.date.toLocalTime().date(), "MMMM"), 26, tubeColor}.body()
                   .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
               MonthGrid{.month = m,
                         .rowSpacing = 0,
                         .header = [](const QString& w) {
                             // One letter per weekday fits the narrow columns, even though
                             // different days can then share a letter.
                             return text(w.left(1).toUpper()).font(caps(10.5)).foreground(pink());
                         },
                         .cell = [locale](const MonthModel::Day& d) {
                             // Days outside the month get an empty text but keep the 19 by 15
                             // frame, so the weeks stay aligned.
                             const QString number = d.inMonth ? locale.toString(d.number) : QString();
                             View cell = text(number)
                                             .font(Fonts::sf(10.5, d.isToday ? FontWeight::heavy : FontWeight::medium))
                                             .foreground(d.isToday ? cyan : soft)
                                             .frame(19, 15);
                             // At 21 points the ring is larger than the cell, so it goes in the
                             // background instead of widening the frame that today shares with the
                             // other days.
                             if (d.isToday)
                                 cell = cell.background(circle().strokeBorder(cyan, 1.5).frame(21, 21).shadow(cyan, 4)
                                                            .id(QStringLiteral("neon.calendar.ring")));
                             return cell.id(QStringLiteral("neon.calendar.cell"));
                         }}
                   .view(),
           })
        .padding(Edge::horizontal, 14)
        .padding(Edge::vertical, 12);
}

View CalendarView::body() const {
    const CalendarView face = *this;
    return MonthTimeline{.content = [face](const MonthModel& m) { return face.content(m); }}.view();
}

// MARK: CPU and memory

QString CPU::caption(double loadAverage) { return QStringLiteral("load ") + formatFixed(finite(loadAverage), 2); }

// The history is drawn against a fixed ceiling of 1.0, not its own peak, so a quiet stretch stays
// low instead of being stretched to full height.
View CPU::body() const {
    return Gauge{.label = QStringLiteral("cpu"),
                 .figure = Units::percent(monitor->cpu()),
                 .caption = caption(monitor->loadAverage()[0]),
                 .values = monitor->cpuHistory(),
                 .maxValue = 1.0,
                 .color = tube(WidgetKind::cpu)}
        .body();
}

// The unit is written once, after the total. Used memory asks for one decimal and the total for
// none, as in "6.2 of 16 GB".
QString Memory::caption(std::uint64_t used, std::uint64_t total) {
    return Units::gib(used, 1) + QStringLiteral(" of ") + Units::gib(total, 0) + QStringLiteral(" GB");
}

View Memory::body() const {
    const MemoryInfo& m = monitor->memory();
    return Gauge{.label = QStringLiteral("memory"),
                 .figure = Units::percent(m.fraction()),
                 .caption = caption(m.used, m.total),
                 .values = monitor->memoryHistory(),
                 .maxValue = 1.0,
                 .color = tube(WidgetKind::memory)}
        .body();
}

// MARK: Disk

View Disk::body() const {
    const QColor colour = tube(WidgetKind::disk);
    // Without a main disk the face keeps its layout: the arc gets 0 and the free figure is made
    // from 0 bytes.
    const std::optional<DiskInfo> disk = monitor->mainDisk();
    // The dial has a fixed size of 104 by 96; the second frame only spans the card's width around
    // it. The flexible spacer in the column below pushes it away from the sign.
    const View dial = zstack({
                          ArcGauge{.value = disk ? disk->usedFraction() : 0.0,
                                   .start = start,
                                   .sweep = sweep,
                                   .lineWidth = 6,
                                   .track = faint,
                                   .fill = colour,
                                   .cap = Qt::RoundCap}
                              .view()
                              .shadow(colour, 5)
                              .id(QStringLiteral("neon.disk.arc")),
                          vstack(HAlign::center, 0, {
                              ChromeNumber{Units::gb(disk ? disk->free : 0, 0), 30}.body(),
                              text(QStringLiteral("GB FREE")).font(caps(10.5)).tracking(1).foreground(soft),
                          }),
                      })
                          .frame(104, 96)
                          .frame({.maxWidth = infinity});
    return vstack(HAlign::leading, 0, {Sign{QStringLiteral("storage"), 30, colour}.body(), spacer(0), dial})
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV - 4);
}

// MARK: Battery

double Battery::level(const std::optional<BatteryInfo>& battery) { return battery ? battery->percent : 1.0; }

// Counts each cell whose lower edge lies below the level, which rounds a started cell up. If there
// were ten cells, 0.41 would give 4.1 and light cells 0 to 4, five in all. Zero or a negative
// level lights none, a level above 1 stops at `cells`, and NaN or infinity counts as 0.
int Battery::litCells(double level) {
    int n = 0;
    const double lit = finite(level) * cells;
    for (int i = 0; i < cells; ++i)
        if (lit > i) ++n;
    return n;
}

QString Battery::figure(const std::optional<BatteryInfo>& battery) {
    return battery ? Units::percent(battery->percent) : QStringLiteral("AC");
}

QString Battery::status(const std::optional<BatteryInfo>& battery) {
    if (!battery) return QStringLiteral("On power");
    return battery->isCharging ? QStringLiteral("Charging") : QStringLiteral("On battery");
}

View Battery::body() const {
    const QColor colour = tube(WidgetKind::battery);
    const std::optional<BatteryInfo>& battery = monitor->battery();
    const int lit = litCells(level(battery));
    Views cellViews;
    // The cells get no width of their own and share what the glyph's row offers, so changing
    // `cells` changes their width, not the glyph's.
    for (int i = 0; i < cells; ++i)
        cellViews.push_back(roundedRectangle(1.5).fill(i < lit ? colour : faint).id(QStringLiteral("neon.battery.cell")));
    const View body = hstack(VAlign::center, 3, std::move(cellViews))
                          .padding(4)
                          .overlay(roundedRectangle(5).strokeBorder(colour, 1.5));
    // The small block after the body is the battery's terminal. The glow is applied to the joined
    // row, so shell, cells and terminal shine as one shape.
    const View glyph = hstack(VAlign::center, 3, {body, roundedRectangle(1).fill(colour).frame(3, 10)})
                           .frame(std::nullopt, 24)
                           .shadow(colour, 5)
                           .id(QStringLiteral("neon.battery.glyph"));
    Views figureRow{ChromeNumber{figure(battery), 44}.body()};
    // The sign is a separate, smaller text on the figure's baseline, and is left off when the
    // figure reads "AC".
    if (battery) figureRow.push_back(text(QStringLiteral("%")).font(caps(14)).foreground(colour));
    return vstack(HAlign::leading, 4, {
               Sign{QStringLiteral("power"), 30, colour}.body(),
               hstack(VAlign::firstTextBaseline, 3, std::move(figureRow)),
               spacer(0),
               glyph,
               captionText(status(battery)).id(QStringLiteral("neon.battery.status")),
           })
        .padding(Edge::horizontal, 20)
        .padding(Edge::vertical, 12);
}

// MARK: Network

View Network::body() const {
    const SystemMonitor& m = *monitor;
    // Both traces are scaled to this one ceiling, taken from the two histories together, so equal
    // heights in the two columns mean equal rates.
    const double peak = networkCeiling(m.downHistory(), m.upHistory());
    auto column = [peak](const QString& label, const Units::Pair& pair, const std::vector<double>& history,
                         const QColor& colour) {
        // The spacer takes up the slack between figure and trace, so both traces stand at the
        // bottom in the same 34-point band. The full-width frame lets the two columns divide the
        // row.
        return vstack(HAlign::leading, 0, {
                   Sign{label, 28, colour}.body(),
                   hstack(VAlign::firstTextBaseline, 4, {
                       ChromeNumber{pair.value, 34}.body(),
                       text(pair.unit).font(caps(11)).foreground(colour).fixedSize(),
                   }),
                   spacer(4),
                   Trace{history, peak, colour}.body().frame(std::nullopt, 34),
               })
            .frame({.maxWidth = infinity, .alignment = Alignment::leading});
    };
    return hstack(VAlign::center, 22, {
               column(QStringLiteral("download"), Units::rate(m.downRate()), m.downHistory(), pink())
                   .id(QStringLiteral("neon.network.download")),
               column(QStringLiteral("upload"), Units::rate(m.upRate()), m.upHistory(), cyan)
                   .id(QStringLiteral("neon.network.upload")),
           })
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV - 4);
}

// MARK: Downloads

QString Downloads::sentLine(std::uint64_t sessionUp) {
    // The escape is an upward arrow, standing for sent data; it goes before the amount and its
    // unit.
    return QStringLiteral("\u2191 ") + Units::size(sessionUp).joined() + QStringLiteral(" SENT");
}

View Downloads::body() const {
    const SystemMonitor& m = *monitor;
    const QColor colour = tube(WidgetKind::downloads);
    const Units::Pair total = Units::size(m.sessionDown());
    // The figures cover the session, while the bars show the download history. No ceiling is
    // passed for the bars, unlike the network traces, which leaves their scale to the chart.
    return hstack(VAlign::center, 18, {
               vstack(HAlign::leading, 0, {
                   Sign{QStringLiteral("total haul"), 30, colour}.body(),
                   hstack(VAlign::firstTextBaseline, 4, {
                       ChromeNumber{total.value, 50}.body(),
                       text(total.unit).font(caps(14)).foreground(cyan).fixedSize(),
                   }),
                   text(sentLine(m.sessionUp())).font(caps(10.5)).tracking(1).foreground(soft).lineLimit(1)
                       .id(QStringLiteral("neon.downloads.sent")),
               }),
               BarChart{.values = m.downHistory(),
                        .maxValue = std::nullopt,
                        .color = cyan,
                        .barWidth = 3,
                        .spacing = 3,
                        .minHeight = 2,
                        .centered = false,
                        .rounded = true}
                   .view()
                   .shadow(cyan, 4)
                   .frame(std::nullopt, 70)
                   .id(QStringLiteral("neon.downloads.bars")),
           })
        .padding(Edge::horizontal, 20);
}

// MARK: Processes

double Processes::peak(double busiest) { return std::max(1.0, finite(busiest)); }

// The bar's length for one process. With a width of 200 and a peak of 50, a share of 25 gives 100,
// and a share above the peak stops at 200. An idle process still shows 3 points. The minimum with
// `w` is taken last, so that stub never exceeds a narrower column: a width of 2 gives 2.
double Processes::barWidth(double width, double cpu, double peak) {
    const double w = std::max(0.0, finite(width));
    const double share = peak > 0 ? std::clamp(finite(cpu) / peak, 0.0, 1.0) : 0.0;
    return std::min(w, std::max(3.0, w * share));
}

View Processes::body() const {
    const QColor colour = tube(WidgetKind::processes);
    const std::vector<ProcessRow> all = monitor->processes();
    // The scale comes from the first row, so it relies on the monitor listing the busiest process
    // first; nothing here sorts. A later row with a higher share would be held to the full width.
    const double top = peak(all.empty() ? 0.0 : all.front().cpu);
    const Font nameFont = Fonts::sf(11, FontWeight::semibold), shareFont = caps(11);
    // The caps face sets its lines wider apart than the name's; the share keeps to the name's line.
    const double line = TextService::shared().metrics(nameFont).lineHeight;
    auto entry = [colour, top, nameFont, shareFont, line](const ProcessRow& row) {
        const double cpu = finite(row.cpu);
        // The bar's length depends on the row's width, known only at layout. The outer frame holds
        // the reader to the bar's 2 points, and `rowsThatFit` below counts on that height.
        const View bar = geometryReader([cpu, top, colour](QSizeF size) {
                             return capsule().fill(colour).frame(barWidth(size.width(), cpu, top), 2)
                                 .shadow(colour, 3)
                                 .id(QStringLiteral("neon.processes.bar"))
                                 .frame({.maxWidth = infinity, .alignment = Alignment::leading});
                         })
                             .frame(std::nullopt, 2);
        // The share has a fixed size and the higher layout priority, so a long name gives way and
        // the percentage stays whole.
        return vstack(HAlign::leading, 2, {
                   hstack(VAlign::center, std::nullopt, {
                       text(row.name).font(nameFont).lineLimit(1).id(QStringLiteral("neon.processes.name")),
                       spacer(),
                       text(formatFixed(cpu, 0) + QLatin1Char('%')).font(shareFont).foreground(colour)
                           .fixedSize()
                           .id(QStringLiteral("neon.processes.share"))
                           .frame(std::nullopt, line)
                           .layoutPriority(1),
                   }),
                   bar,
               })
            .id(QStringLiteral("neon.processes.row"));
    };
    // Stays an empty view when there are no processes; a spacer then takes its place below and
    // keeps the sign at the top.
    View list;
    if (!all.empty()) {
        list = geometryReader([all, entry, line](QSizeF size) {
            // A row is the name's line plus 4: 2 points of spacing and the 2-point bar. With a
            // line of 14, three rows need 3 × 18 + 2 × 4 = 62 points. Change the row's layout and
            // this sum must follow, or rows are cut off or left out.
            const size_t n = std::min(all.size(), rowsThatFit(size.height(), line + 4, 4, rows));
            Views entries;
            for (size_t i = 0; i < n; ++i) entries.push_back(entry(all[i]));
            return vstack(HAlign::leading, 4, std::move(entries))
                .frame({.maxHeight = infinity, .alignment = Alignment::top});
        });
    }
    // The list takes the height under the sign and keeps its rows at the top.
    return vstack(HAlign::leading, 4, {Sign{QStringLiteral("top apps"), 28, colour}.body(), list.isEmpty() ? spacer(0) : list})
        .padding(Edge::horizontal, inset - 4)
        .padding(Edge::vertical, insetV - 6);
}

// MARK: Weather

bool Weather::showsSun(int code, bool isDay) { return isDay && (code == 0 || code == 1); }

// Skips the first entry and takes up to four after it: seven days give entries 1 to 4. An empty
// list or a single day gives none.
std::vector<WeatherDay> Weather::forecast(const std::vector<WeatherDay>& days) {
    std::vector<WeatherDay> out;
    for (size_t i = 1; i < days.size() && out.size() < 4; ++i) out.push_back(days[i]);
    return out;
}

namespace {
// A long condition is read whole: its words wrap to a second line ("partly / cloudy"), and a word
// wider than the column ("thunderstorms") narrows rather than being broken or cut.
View conditionSign(const QString& condition) {
    // Counts words to choose the number of lines: "clear" gets one, "partly cloudy" two, and
    // longer conditions stay at two. The lower bound of 1 covers an empty condition, which has no
    // words.
    const int words = int(condition.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
    return Sign{.text = condition, .size = 24, .color = pink(), .lines = std::clamp(words, 1, 2), .minimumScale = 0.75}.body();
}
}  // namespace

View Weather::body() const {
    const auto& snapshot = weather->snapshot();
    // Until a snapshot exists, the service's status takes the whole face, so the code after this
    // can rely on having one.
    if (!snapshot) {
        // The status is read whole: it wraps over the face's height rather than being cut.
        return Sign{.text = weather->status(), .size = 24, .color = pink(), .lines = 4}.body()
            .id(QStringLiteral("neon.weather.status"))
            .padding(inset)
            .frame({.maxWidth = infinity, .maxHeight = infinity});
    }
    const WeatherSnapshot& s = *snapshot;
    const View sky = showsSun(s.code, s.isDay)
                         ? RetroSun{}.body().frame(78, 78)
                         : symbol(WeatherCode::symbol(s.code, s.isDay)).symbolRenderingMode(SymbolRenderingMode::palette)
                               .font(Fonts::sf(54)).foreground(cyan, pink())
                               .shadow(kb::withOpacity(cyan, 0.8), 8)
                               .id(QStringLiteral("neon.weather.symbol"));
    Views days;
    // The forecast passes true for daylight, so these rows show day symbols even at night. The
    // fixed widths for day name and symbol line the columns up from row to row.
    for (const WeatherDay& d : forecast(s.days))
        days.push_back(hstack(VAlign::center, 6, {
                           text(dated(d.date.date(), "EEE").toUpper()).font(caps(10.5)).lineLimit(1)
                               .frame({.width = 30, .alignment = Alignment::leading}),
                           symbol(WeatherCode::symbol(d.code, true)).font(Fonts::sf(11)).foreground(cyan)
                               .frame({.width = 16}),
                           text(Units::degrees(d.high)).font(Fonts::sf(11, FontWeight::bold)).fixedSize(),
                       })
                           .id(QStringLiteral("neon.weather.day")));
    return hstack(VAlign::center, 16, {
               zstack({sky}).frame({.width = 80}).id(QStringLiteral("neon.weather.sky")),
               vstack(HAlign::leading, 0, {
                   ChromeNumber{Units::degrees(s.temperature), 54}.body(),
                   conditionSign(WeatherCode::description(s.code).toLower()),
                   text(s.place.toUpper()).font(caps(10.5)).tracking(1.2).foreground(soft).lineLimit(1)
                       .id(QStringLiteral("neon.weather.place")),
               }),
               spacer(0),
               vstack(HAlign::leading, 6, std::move(days)).fixedSize(),
           })
        .padding(Edge::horizontal, 20)
        .frame({.maxWidth = infinity, .maxHeight = infinity});
}

// MARK: Events

View Events::content(const QDateTime& now) const {
    const QColor colour = tube(WidgetKind::events);
    View list;
    // A status replaces the list altogether, so events are read only when there is none. No status
    // and no events leaves just the sign.
    if (const auto& status = service->status()) {
        list = text(*status).font(Fonts::sf(11)).foreground(soft).id(QStringLiteral("neon.events.status"));
    } else {
        const std::vector<EventRow> events = service->events();
        const Font titleFont = Fonts::sf(11.5, FontWeight::semibold), whenFont = caps(10.5);
        list = geometryReader([events, now, colour, titleFont, whenFont](QSizeF size) {
                   TextService& texts = TextService::shared();
                   // The two lines of a row stand without spacing, so its height is the sum of
                   // their line heights. With 14 and 13, three rows and two gaps of 5 need 91
                   // points. The fonts measured here must be the ones the rows are drawn with.
                   const double rowHeight = texts.metrics(titleFont).lineHeight + texts.metrics(whenFont).lineHeight;
                   const size_t n = std::min(events.size(), rowsThatFit(size.height(), rowHeight, 5, rows));
                   Views entries;
                   for (size_t i = 0; i < n; ++i)
                       entries.push_back(vstack(HAlign::leading, 0, {
                                             text(events[i].title).font(titleFont).lineLimit(1),
                                             text(events[i].subtitle(now).toUpper()).font(whenFont).foreground(colour)
                                                 .lineLimit(1),
                                         })
                                             .id(QStringLiteral("neon.events.row")));
                   return vstack(HAlign::leading, 5, std::move(entries))
                       .frame({.maxHeight = infinity, .alignment = Alignment::top});
               });
    }
    // The status sits at the top above a spacer; the entries take the height under the sign themselves.
    const bool status = service->status().has_value();
    return vstack(HAlign::leading, 5, {Sign{QStringLiteral("tonight"), 28, colour}.body(), list, status ? spacer(0) : View()})
        .padding(Edge::horizontal, inset - 4)
        .padding(Edge::vertical, insetV - 6);
}

// Subtitles are worded relative to `now`, so the face is rebuilt each minute even when the events
// stay the same.
View Events::body() const {
    const Events face = *this;
    return timeline(Schedule::everyMinute(), [face](const QDateTime& now) { return face.content(now); });
}

// MARK: Player

double Player::reelAngle(double position) { return 40 * finite(position); }

// Without a track the layout stays the same: progress and position are 0, placeholders stand in
// for title and artist, and the middle button offers play.
View Player::content(const QDateTime& instant) const {
    const std::optional<NowPlaying>& track = player->track();
    // Held within 0 to 1 because the bar multiplies it by its width; beyond that range the knob
    // would leave the line.
    const double progress = track ? std::clamp(finite(track->progressAt(instant)), 0.0, 1.0) : 0.0;
    const double position = track ? track->positionAt(instant) : 0.0;
    // Taps arrive long after this call, so the handlers capture the service pointer and not the
    // face. The service must therefore outlive the view.
    NowPlayingService* service = player;
    // Builds one transport button. The content shape follows the frame, so the whole 20-point
    // square takes the tap and not just the glyph. The identifier contains the symbol's name, so
    // the middle button's changes between "neon.player.play.fill" and "neon.player.pause.fill".
    auto control = [service](const QString& name, PlayerCommand command) {
        return symbol(name)
            .font(Fonts::sf(13))
            .foreground(pink())
            .shadow(pink(), 4)
            .frame(20, 20)
            .contentShape(Shape::rect())
            .onTap([service, command] { service->send(command); })
            .id(QStringLiteral("neon.player.") + name);
    };
    const View line = geometryReader([progress](QSizeF size) {
                          // The knob is 7 points wide and is moved back by half of that, to centre
                          // it on the end of the played part. On a line of 200 at 0.25, the part
                          // is 50 long and the knob starts at 46.5; at 0 it starts at -3.5.
                          const double w = size.width() * progress;
                          return zstack(Alignment::leading, {
                              capsule().fill(faint).frame(size.width(), 2),
                              capsule().fill(cyan).frame(w, 2).shadow(cyan, 4).id(QStringLiteral("neon.player.played")),
                              circle().fill(Qt::white).frame(7, 7).shadow(cyan, 5).offset(w - 3.5, 0)
                                  .id(QStringLiteral("neon.player.knob")),
                          })
                              .frame(size.width(), size.height(), Alignment::leading);
                      })
                          .frame(std::nullopt, 10);
    // Reels, progress line and elapsed time all come from the same instant, so they move together
    // on each tick.
    return hstack(VAlign::center, 16, {
               Cassette{reelAngle(position), progress}.body(),
               vstack(HAlign::leading, 2, {
                   Sign{track ? track->title : QStringLiteral("nothing playing"), 28, pink()}.body()
                       .id(QStringLiteral("neon.player.title")),
                   text((track ? track->artist : QStringLiteral("Start a media player")).toUpper()).font(caps(11))
                       .tracking(1)
                       .foreground(soft)
                       .lineLimit(1)
                       .id(QStringLiteral("neon.player.artist")),
                   spacer(0),
                   line,
                   hstack(VAlign::center, 16, {
                       text(Units::clock(position)).font(caps(10.5)).foreground(soft).monospacedDigit().fixedSize()
                           .id(QStringLiteral("neon.player.elapsed")),
                       spacer(),
                       control(QStringLiteral("backward.fill"), PlayerCommand::previous),
                       control(track && track->isPlaying ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
                               PlayerCommand::playPause),
                       control(QStringLiteral("forward.fill"), PlayerCommand::next),
                   }),
               })
                   .padding(Edge::vertical, 6),
           })
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV - 2);
}

// The timeline is given the service as well as the closure, and passes each instant to `content`,
// which reads the track afresh instead of keeping one from an earlier tick.
View Player::body() const {
    const Player face = *this;
    return SecondsTimeline::player(player, [face](const QDateTime& instant) { return face.content(instant); }, config);
}

}  // namespace kb::NeonSkin
