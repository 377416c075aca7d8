/*
 * Builds the glass skin's tile faces as view trees, from the world clock to the media player. Each
 * face is a small value that holds pointers to shared services or a widget configuration, and its
 * body reads them and lays out texts, symbols, rings and charts. The clock, calendar, events and
 * player faces hand a copy of themselves to a timeline, which calls content again with a fresh
 * moment or month. The other faces read their service once for each call of body and hold no
 * timeline of their own. Service pointers are used without a check, so they must be set before
 * body or content runs.
 */
#include "main/skins/glass/GlassFaces.h"

#include "main/core/base/Color.h"
#include "main/core/base/Numeric.h"
#include "main/core/Units.h"
#include "main/faces/kit/Charts.h"
#include "main/faces/kit/MonthGrid.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/glass/GlassPieces.h"
#include "platform/view/TextService.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <memory>
#include <unicode/datefmt.h>

namespace kb::GlassSkin {

using namespace view;

namespace {

// A gauge's arc: `width` wide with round ends.
StrokeStyle roundStroke(double width) {
    // A round cap reaches half the line width past each end of the arc, so at width 8 a gauge's
    // arc looks 4 points longer at both ends than its trimmed length.
    StrokeStyle s;
    s.lineWidth = width;
    s.cap = Qt::RoundCap;
    return s;
}

// Sizes the symbols of these faces; their texts take sf or rounded instead.
Font systemFont(double size, FontWeight weight = FontWeight::regular) {
    return Fonts::system(size, weight, FontDesign::standard);
}

// A time without its date in the locale's short style ("9:05 AM", "09:05").
QString shortTime(const QDateTime& moment, const QLocale& locale) {
    // QLocale names have the form "en_US", which ICU reads as a locale identifier, so both
    // libraries follow the same language and region.
    const icu::Locale icuLocale(locale.name().toLatin1().constData());
    // The factory gives ownership to the caller and may return null, hence the smart pointer and
    // the fallback to Qt's own short format on the next line.
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, icuLocale));
    if (!format) return locale.toString(moment.toLocalTime().time(), QLocale::ShortFormat);
    icu::UnicodeString out;
    // ICU's UDate counts milliseconds since 1970 as a double, the same unit Qt returns, so a cast
    // is enough. The text comes out in ICU's default time zone.
    format->format(static_cast<UDate>(moment.toMSecsSinceEpoch()), out);
    // Both sides hold UTF-16, so the buffer can be read as QChars. The length is passed because
    // ICU does not promise a terminating zero, and QString copies the characters, so the result
    // outlives the local buffer.
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

// Weather symbols in their own colours (multicolour).
View weatherSymbol(const QString& name, double size) {
    return symbol(name).symbolRenderingMode(SymbolRenderingMode::multicolor).font(systemFont(size));
}

QString percentSign(double fraction) { return Units::percent(fraction) + QLatin1Char('%'); }

}  // namespace

// MARK: World clock

const std::vector<QByteArray>& Clock::zoneList() {
    // The order is a ranking: otherZones walks it from the front and stops after three matches, so
    // moving an entry changes which cities appear. The list is built once and the returned
    // reference stays valid.
    static const std::vector<QByteArray> zones{"Europe/London", "Asia/Tokyo", "Australia/Sydney", "America/New_York",
                                               "America/Los_Angeles"};
    return zones;
}

QTimeZone Clock::homeZone(const std::optional<WidgetConfig>& config) {
    // The configured identifier is checked against the zones known to this system before use. A
    // missing or unknown one falls through to the system's zone, so the caller gets a usable home
    // zone either way.
    if (config && config->timeZone) {
        const QByteArray id = config->timeZone->toUtf8();
        if (QTimeZone::isTimeZoneIdAvailable(id)) return QTimeZone(id);
    }
    return QTimeZone::systemTimeZone();
}

// Picks up to three listed zones whose offset from UTC differs from home's at this moment. With
// home in Asia/Tokyo, Tokyo is passed over and the result is London, Sydney and New York. Offsets
// are compared with home only, not among the chosen zones, and daylight saving can change the
// choice during the year.
std::vector<QTimeZone> Clock::otherZones(const QTimeZone& home, const QDateTime& now) {
    std::vector<QTimeZone> out;
    const int homeOffset = home.offsetFromUtc(now);
    for (const QByteArray& id : zoneList()) {
        // A zone this system does not know is skipped without using up a place, so the next one in
        // the list moves up.
        if (!QTimeZone::isTimeZoneIdAvailable(id)) continue;
        const QTimeZone zone(id);
        if (!zone.isValid() || zone.offsetFromUtc(now) == homeOffset) continue;
        out.push_back(zone);
        if (out.size() == 3) break;
    }
    return out;
}

// Says how a zone's day and hour relate to the main zone. At 20:00 in New York in winter it is
// 10:00 the next day in Tokyo: days is 1, hours is 14, and the result is "Tom, +14H". On the same
// day the word is dropped, leaving for example "+5H". The home column passes one zone twice, gets
// 0 hours and so reads "Today".
QString Clock::subtitle(const QDateTime& now, const QTimeZone& zone, const QTimeZone& main) {
    // Both days are read from shifted moments in the same way, so the difference in days compares
    // two wall calendars and not two instants.
    const QDate zoneDay = shifted(now, zone).toLocalTime().date();
    const QDate homeDay = shifted(now, main).toLocalTime().date();
    const qint64 days = homeDay.daysTo(zoneDay);
    const QString word = days > 0 ? QStringLiteral("Tomorrow") : days < 0 ? QStringLiteral("Yesterday") : QStringLiteral("Today");
    // Offsets are in seconds. A zone 5 hours 30 minutes ahead gives 19800 / 3600 = 5, and one less
    // than an hour away gives 0 and shows the day word alone.
    const int hours = (zone.offsetFromUtc(now) - main.offsetFromUtc(now)) / 3600;  // truncates toward zero
    if (hours == 0) return word;
    QString out = word == QStringLiteral("Today") ? QString() : word.left(3) + QStringLiteral(", ");
    // The sign is written by hand, with the typographic minus U+2212 for zones behind, which is
    // why the number itself goes through std::abs below.
    out += hours > 0 ? QStringLiteral("+") : QString(QChar(0x2212));
    return out + QString::number(std::abs(hours)) + QStringLiteral("H");
}

View Clock::content(const QDateTime& now) const {
    const QTimeZone home = homeZone(config);
    // A city set in the configuration names the home column; otherwise the name comes from the
    // zone.
    const QString homeName = config && config->city ? *config->city : cityName(home);
    // The lambda may hold now by reference because it runs only inside this call.
    auto column = [&now](const QTimeZone& zone, const QTimeZone& main, const QString& name) {
        // The dial alone moves every second: its own timelines step without the texts beside it.
        const View dial = Face::live(zone);
        return vstack(HAlign::center, 6, {
                   dial,
                   vstack(HAlign::center, 0, {
                       text(name).font(sf(11, FontWeight::semibold)).lineLimit(1).minimumScaleFactor(0.8)
                           .id(QStringLiteral("glass.clock.name")),
                       text(subtitle(now, zone, main)).font(sf(10.5)).foreground(soft).lineLimit(1).minimumScaleFactor(0.8)
                           .id(QStringLiteral("glass.clock.subtitle")),
                   }),
               })
            .frame({.maxWidth = infinity})
            .id(QStringLiteral("glass.clock.column"));
    };
    // Home comes first and is compared with itself; the other columns are compared with home. Each
    // column may grow without limit, so they share the width, four at most.
    Views columns{column(home, home, homeName)};
    for (const QTimeZone& zone : otherZones(home, now)) columns.push_back(column(zone, home, cityName(zone)));
    return hstack(VAlign::center, 0, std::move(columns)).padding(Edge::horizontal, 10);
}

View Clock::body() const {
    // The closure takes a copy of the face, so it does not depend on this object still being there
    // when the timeline calls it.
    const Clock face = *this;
    // Zones, names and offsets change only on a whole minute (time zone rules change on one).
    return timeline(Schedule::everyMinute(), [face](const QDateTime& now) { return face.content(now); });
}

// MARK: Calendar

View CalendarView::content(const MonthModel& m) const {
    const QLocale locale;
    const QString month = locale.monthName(m.date.toLocalTime().date().month(), QLocale::LongFormat).toUpper();
    return vstack(HAlign::leading, 4, {
               text(month).font(sf(11, FontWeight::semibold)).foreground(red).id(QStringLiteral("glass.calendar.month")),
               MonthGrid{.month = m,
                         .rowSpacing = 1,
                         .header = [](const QString& w) {
                             return text(w.left(1)).font(sf(10.5, FontWeight::semibold)).foreground(soft);
                         },
                         .cell = [locale](const MonthModel::Day& d) {
                             // Days of the neighbouring months keep their cell but show no number,
                             // so the columns and rows of the grid stay in place.
                             const QString number = d.inMonth ? locale.toString(d.number) : QString();
                             View cell = text(number).font(sf(10.5, d.isToday ? FontWeight::bold : FontWeight::medium))
                                             .frame(19, 15);
                             // The disc is 19 points across while the cell is 15 high. It is a
                             // background with its own frame, so today's cell keeps the same 19 by
                             // 15 frame as the others.
                             if (d.isToday)
                                 cell = cell.background(circle().fill(red).frame(19, 19).id(QStringLiteral("glass.calendar.today")));
                             return cell.id(QStringLiteral("glass.calendar.cell"));
                         }}
                   .view()
                   .id(QStringLiteral("glass.calendar.grid")),
           })
        .padding(Edge::horizontal, 12)
        .padding(Edge::vertical, 14);
}

View CalendarView::body() const {
    // Copied for the same reason as in Clock::body. The month is not stored in the face: the
    // timeline passes a model to content.
    const CalendarView face = *this;
    return MonthTimeline{.content = [face](const MonthModel& m) { return face.content(m); }}.view();
}

// MARK: Events

View Events::content(const QDateTime& now) const {
    const QLocale locale;
    const QDate today = now.toLocalTime().date();
    View list;
    // A status from the service comes before any events, and the empty-day message appears only
    // when there is no status. The three cases fill the same place at the bottom of the tile.
    if (const auto& status = service->status()) {
        list = text(*status).font(sf(11)).foreground(soft).id(QStringLiteral("glass.events.status"));
    } else if (service->events().empty()) {
        list = text(QStringLiteral("No more events today")).font(sf(11)).foreground(soft).id(QStringLiteral("glass.events.status"));
    } else {
        Views rows;
        const auto& events = service->events();
        // Shows the first two events in the order the service gives them; any further ones are
        // left out without a hint.
        for (size_t i = 0; i < events.size() && i < 2; ++i) {
            const EventRow& e = events[i];
            // An all-day event has no meaningful start time, so words stand in its place. Other
            // events show their start only.
            const QString when = e.allDay ? QStringLiteral("All-day")
                                          : shortTime(e.start, locale);
            // Both lines are limited to one, which keeps the row height steady however long the
            // title is. The leading padding of 9 below is the bar's 3 points plus the gap of 6, so
            // the two must change together. An event without a valid colour gets a blue bar.
            const View texts = vstack(HAlign::leading, 0, {
                text(e.title).font(sf(11.5, FontWeight::semibold)).lineLimit(1),
                text(when).font(sf(10.5)).foreground(soft).lineLimit(1),
            });
            // The bar, 6 points before the texts, takes the height of their two lines.
            rows.push_back(texts.padding(Edge::leading, 9)
                               .background(capsule().fill(e.color.isValid() ? e.color : blue()).frame(3, std::nullopt)
                                               .id(QStringLiteral("glass.events.bar")),
                                           Alignment::leading)
                               .id(QStringLiteral("glass.events.row")));
        }
        list = vstack(HAlign::leading, 5, std::move(rows));
    }
    // The flexible spacer takes the height left between the day number and the list, which holds
    // the list at the bottom. The number's negative top padding draws it 2 points closer to the
    // weekday.
    return vstack(HAlign::leading, 0, {
               text(locale.dayName(today.dayOfWeek(), QLocale::LongFormat).toUpper()).font(sf(11, FontWeight::semibold))
                   .foreground(red).id(QStringLiteral("glass.events.weekday")),
               text(locale.toString(today.day())).font(sf(34)).id(QStringLiteral("glass.events.day")).padding(Edge::top, -2),
               spacer(),
               list,
           })
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .padding(inset);
}

View Events::body() const {
    const Events face = *this;
    // The minute step also turns the weekday and day number over at midnight, since content takes
    // the date from the moment it is given.
    return timeline(Schedule::everyMinute(), [face](const QDateTime& now) { return face.content(now); });
}

// MARK: Weather

View Weather::body() const {
    const auto& snapshot = weather->snapshot();
    // Shared by the status text and the full face, so both fill the tile from its top left corner.
    const FlexFrame whole{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading};
    // Until there is a snapshot the face shows the service's status text alone; everything below
    // may rely on the snapshot being there.
    if (!snapshot) {
        return text(weather->status()).font(sf(12)).foreground(soft).id(QStringLiteral("glass.weather.status"))
            .padding(inset)
            .frame(whole);
    }
    const WeatherSnapshot& s = *snapshot;
    const QLocale locale;
    Views right{
        weatherSymbol(WeatherCode::symbol(s.code, s.isDay), 17).id(QStringLiteral("glass.weather.symbol")),
        text(WeatherCode::description(s.code)).font(sf(12, FontWeight::semibold)).id(QStringLiteral("glass.weather.label")),
    };
    // The range reads the first day, so it is added only when the forecast has one. Without it the
    // column simply ends after the description.
    if (!s.days.empty())
        right.push_back(text(QStringLiteral("H:") + Units::degrees(s.days[0].high, QLocale()) + QStringLiteral(" L:") + Units::degrees(s.days[0].low, QLocale()))
                            .font(sf(12, FontWeight::semibold))
                            .id(QStringLiteral("glass.weather.range")));
    Views days;
    // Counting starts at 1 because day 0 already supplies the high and low above. Seven days give
    // six columns, and a snapshot with one day or none leaves the row empty.
    for (size_t i = 1; i < s.days.size() && i <= 6; ++i) {
        // The weekday is taken from the date as stored, with no change to local time. The symbol
        // is asked for in its daytime form, unlike the current one, which follows isDay.
        const WeatherDay& day = s.days[i];
        days.push_back(vstack(HAlign::center, 4, {
                           text(locale.dayName(day.date.date().dayOfWeek(), QLocale::ShortFormat)).font(sf(11, FontWeight::medium))
                               .foreground(soft),
                           weatherSymbol(WeatherCode::symbol(day.code, true), 15).frame(std::nullopt, 18),
                           text(Units::degrees(day.high, QLocale())).font(sf(12, FontWeight::semibold)),
                       })
                           .frame({.maxWidth = infinity})
                           .id(QStringLiteral("glass.weather.day")));
    }
    return vstack(HAlign::leading, 0, {
               hstack(VAlign::top, std::nullopt, {
                   vstack(HAlign::leading, -2, {
                       hstack(VAlign::center, 3, {
                           text(s.place).font(sf(14, FontWeight::semibold)).lineLimit(1).id(QStringLiteral("glass.weather.place")),
                           symbol(QStringLiteral("location.fill")).font(systemFont(9)),
                       }),
                       text(Units::degrees(s.temperature, QLocale())).font(sf(42, FontWeight::light)).id(QStringLiteral("glass.weather.temperature")),
                   }),
                   spacer(),
                   vstack(HAlign::trailing, 2, std::move(right)),
               }),
               spacer(0),
               hstack(VAlign::center, 0, std::move(days)).id(QStringLiteral("glass.weather.forecast")),
           })
        .padding(inset)
        .frame(whole);
}

// MARK: Battery

QColor Battery::color(const std::optional<BatteryInfo>& b) {
    // The order of the tests matters. At 0.15 a battery in use is red, but a charging one fails
    // the first test and gets yellow from the second. Above 0.35 it is green, as it is when there
    // is no battery.
    if (!b) return green;
    if (b->percent <= 0.2 && !b->isCharging) return red;
    if (b->percent <= 0.35) return yellow;
    return green;
}

View Battery::body() const {
    const auto& b = monitor->battery();
    // Without a battery the ring is drawn full, to go with the green colour and the "Power
    // Adapter" text. A reading is held between 0 and 1 because it becomes the end of the trimmed
    // arc.
    const double level = b ? clampFinite(b->percent, 0.0, 1.0, 0.0) : 1.0;
    const QColor c = color(b);
    // Later entries are painted over earlier ones: the pale full track, the level, then the
    // symbol. The turn by -90 degrees moves the arc's start from the right-hand side to the top.
    Views ring{
        circle().stroke(kb::withOpacity(c, 0.22), 8),
        circle().trim(0, level).stroke(c, roundStroke(8)).rotation(-90)
            .id(QStringLiteral("glass.battery.level")),
        symbol(QStringLiteral("laptopcomputer")).font(systemFont(26)),
    };
    // The badge goes in last so that it covers the ring. Its centre lies 40 points above the
    // middle of an 84 point ring of radius 42, so it sits on the stroke at the top, where the
    // level starts.
    if (b && b->isCharging)
        ring.push_back(symbol(QStringLiteral("bolt.fill")).font(systemFont(11, FontWeight::bold)).foreground(QColor(Qt::white))
                           .padding(4)
                           .background(circle().fill(c))
                           .offset(0, -40)
                           .id(QStringLiteral("glass.battery.badge")));
    return vstack(HAlign::center, 8, {
               zstack(std::move(ring)).frame(84, 84).id(QStringLiteral("glass.battery.ring")),
               text(b ? percentSign(b->percent) : QStringLiteral("Power Adapter")).font(rounded(17, FontWeight::semibold))
                   .id(QStringLiteral("glass.battery.text")),
           })
        .frame({.maxWidth = infinity, .maxHeight = infinity});
}

// MARK: CPU

double CPU::barHeight(double value) {
    // Maps a load of 0 to 1 onto 4 to 40 points: 0.5 gives 20, while 0.05 would give 2 and is
    // raised to 4 so that an idle bar stays visible. The test for finite values comes first
    // because a NaN would pass through both the comparison and std::max and become the height.
    if (!std::isfinite(value)) return 4;
    return value > 1 ? 40 : std::max(40 * value, 4.0);
}

View CPU::body() const {
    const std::vector<double> history = lastValues(monitor->cpuHistory(), 16);
    const QColor accent = blue();
    Views bars;
    for (size_t i = 0; i < history.size(); ++i) {
        // Index 15 is the last of the 16 values asked for above, so that bar alone gets the full
        // colour. The two numbers must change together.
        const QColor fill = i == 15 ? accent : kb::withOpacity(accent, 0.65);
        // A faint capsule of full height lies behind the filled one, and both stand on the bottom
        // edge. The row is framed at 40 points below, which matches the tallest value of
        // barHeight.
        bars.push_back(zstack(Alignment::bottom, {
                           capsule().fill(faint),
                           capsule().fill(fill).frame(std::nullopt, barHeight(history[i])).id(QStringLiteral("glass.cpu.bar")),
                       })
                           .frame({.maxWidth = infinity}));
    }
    return vstack(HAlign::leading, 2, {
               Header{QStringLiteral("cpu"), QStringLiteral("CPU"), accent}.body(),
               text(percentSign(monitor->cpu())).font(rounded(30, FontWeight::semibold)).id(QStringLiteral("glass.cpu.load")),
               spacer(4),
               hstack(VAlign::bottom, 3, std::move(bars)).frame(std::nullopt, 40).id(QStringLiteral("glass.cpu.bars")),
               text(QStringLiteral("Load ") + formatFixed(monitor->loadAverage()[0], 2)).font(sf(10.5)).foreground(soft)
                   .id(QStringLiteral("glass.cpu.average"))
                   .padding(Edge::top, 4),
           })
        .padding(inset);
}

// MARK: Memory

View Memory::body() const {
    const MemoryInfo& mem = monitor->memory();
    // The held fraction feeds both the arc and the percentage inside it, so the two agree.
    const double fraction = clampFinite(mem.fraction(), 0.0, 1.0, 0.0);
    // Purple stands at both ends of the sweep, so no colour edge shows where 360 degrees meets 0.
    const AngularGradient sweep{.stops = evenStops({purple, pink, purple}), .startAngle = 0, .endAngle = 360};
    return vstack(HAlign::leading, 4, {
               Header{QStringLiteral("memorychip"), QStringLiteral("Memory"), purple}.body(),
               zstack({
                   circle().stroke(kb::withOpacity(purple, 0.22), 10),
                   // The gradient turns with the arc, so both start at the top.
                   circle().trim(0, fraction).stroke(sweep, roundStroke(10)).rotation(-90),
                   text(percentSign(fraction)).font(rounded(19, FontWeight::semibold)).id(QStringLiteral("glass.memory.percent")),
               })
                   .frame(78, 78)
                   .id(QStringLiteral("glass.memory.ring"))
                   .frame({.maxWidth = infinity}),
               text(Units::gib(mem.used, 1) + QStringLiteral(" of ") + Units::gib(mem.total, 0) + QStringLiteral(" GB"))
                   .font(sf(10.5)).foreground(soft).id(QStringLiteral("glass.memory.detail"))
                   .frame({.maxWidth = infinity}),
           })
        .padding(inset);
}

// MARK: Disk

View Disk::body() const {
    const std::optional<DiskInfo> disk = monitor->mainDisk();
    // With no main disk the face keeps its layout: the used part is empty, the sizes are 0 and the
    // title reads "Disk".
    const double used = disk ? clampFinite(disk->usedFraction(), 0.0, 1.0, 0.0) : 0.0;
    const QColor accent = blue();
    // The segments are fractions of the bar's width, which is known only at layout, hence the
    // reader.
    const View bar = geometryReader([used, accent](QSizeF size) {
                         // The used width is split in fixed parts of 0.55, 0.25 and 0.2, which add
                         // up to 1. On a bar 100 points wide at 0.5 used, u is 50 and the parts
                         // are 27.5, 12.5 and 10. The faint rest has no set width and takes what
                         // remains after the three gaps of 1.5, here 45.5.
                         const double u = size.width() * used;
                         return hstack(VAlign::center, 1.5, {
                                    rectangle().fill(accent).frame(u * 0.55, std::nullopt),
                                    rectangle().fill(orange).frame(u * 0.25, std::nullopt),
                                    rectangle().fill(purple).frame(u * 0.2, std::nullopt),
                                    rectangle().fill(faint),
                                })
                             .clipShape(Shape::capsule());
                     })
                         .frame(std::nullopt, 8)
                         .id(QStringLiteral("glass.disk.bar"));
    return vstack(HAlign::leading, 2, {
               Header{QStringLiteral("internaldrive.fill"), disk ? disk->name : QStringLiteral("Disk"), grey(0.75)}.body(),
               spacer(0),
               text(Units::gb(disk ? disk->free : 0, 0) + QStringLiteral(" GB")).font(rounded(28, FontWeight::semibold))
                   .id(QStringLiteral("glass.disk.free")),
               text(QStringLiteral("Available")).font(sf(11)).foreground(soft),
               bar.padding(Edge::top, 8),
               text(Units::gb(disk ? disk->total : 0, 0) + QStringLiteral(" GB total")).font(sf(10.5)).foreground(soft)
                   .id(QStringLiteral("glass.disk.total"))
                   .padding(Edge::top, 4),
           })
        .padding(inset);
}

// MARK: Network

View Network::body() const {
    const SystemMonitor& m = *monitor;
    // One ceiling is worked out from both histories and used for both charts, so equal heights
    // mean equal rates in the two columns.
    const double top = networkCeiling(m.downHistory(), m.upHistory());
    // The ceiling is captured by value, and the rate arrives already split into number and unit so
    // that each can have its own font.
    auto column = [top](const QString& symbolName, const QString& title, const Units::Pair& rate,
                        const std::vector<double>& history, const QColor& tint) {
        return vstack(HAlign::leading, 2, {
                   Header{symbolName, title, tint}.body(),
                   hstack(VAlign::firstTextBaseline, 3, {
                       text(rate.value).font(rounded(24, FontWeight::semibold)),
                       text(rate.unit).font(sf(11, FontWeight::medium)).foreground(soft),
                   }),
                   spacer(4),
                   LineChart{.values = lastValues(history, 30),
                             .maxValue = top,
                             .minValue = 0,
                             .color = tint,
                             .lineWidth = 1.8,
                             .fill = std::vector<QColor>{kb::withOpacity(tint, 0.35), kb::withOpacity(tint, 0)}}
                       .view()
                       .frame(std::nullopt, 50)
                       .id(QStringLiteral("glass.network.chart")),
               })
            .frame({.maxWidth = infinity, .alignment = Alignment::leading});
    };
    return hstack(VAlign::center, 18, {
               column(QStringLiteral("arrow.down.circle.fill"), QStringLiteral("Download"), Units::rate(m.downRate()),
                      m.downHistory(), green)
                   .id(QStringLiteral("glass.network.download")),
               column(QStringLiteral("arrow.up.circle.fill"), QStringLiteral("Upload"), Units::rate(m.upRate()),
                      m.upHistory(), blue())
                   .id(QStringLiteral("glass.network.upload")),
           })
        .padding(inset);
}

// MARK: Downloads

View Downloads::body() const {
    const Units::Pair total = Units::size(monitor->sessionDown());
    const QColor accent = blue();
    // The large number is the session's total, while the bars draw the same history that the
    // network face charts for downloads. They are two different measures, so the bars need not add
    // up to the number.
    return vstack(HAlign::leading, 2, {
               Header{QStringLiteral("arrow.down.circle.fill"), QStringLiteral("Downloaded"), accent}.body(),
               hstack(VAlign::firstTextBaseline, 3, {
                   text(total.value).font(rounded(30, FontWeight::semibold)).id(QStringLiteral("glass.downloads.value")),
                   text(total.unit).font(sf(13, FontWeight::semibold)).foreground(soft).id(QStringLiteral("glass.downloads.unit")),
               }),
               spacer(4),
               BarChart{.values = monitor->downHistory(),
                        .color = kb::withOpacity(accent, 0.8),
                        .barWidth = 4,
                        .spacing = 2.5,
                        .minHeight = 3,
                        .centered = false,
                        .rounded = true}
                   .view()
                   .frame(std::nullopt, 34)
                   .id(QStringLiteral("glass.downloads.chart")),
               text(Units::size(monitor->sessionUp()).joined() + QStringLiteral(" sent")).font(sf(10.5)).foreground(soft)
                   .id(QStringLiteral("glass.downloads.sent"))
                   .padding(Edge::top, 4),
           })
        .padding(inset);
}

// MARK: Processes

View Processes::body() const {
    const auto& all = monitor->processes();
    // Takes the first entries in the monitor's order, without sorting here. With no processes only
    // the title line is left, reading 0%.
    const size_t n = std::min<size_t>(all.size(), 4);
    double sum = 0;
    // The total covers the rows shown, not the whole system. A value that is not finite counts as
    // 0, as it does in its row below; otherwise one NaN would spoil the sum. These figures are
    // already percentages, so they skip percentSign, which takes a fraction.
    for (size_t i = 0; i < n; ++i) sum += std::isfinite(all[i].cpu) ? all[i].cpu : 0.0;
    // The title keeps its one line at one place whatever the total reads: a total too wide for the
    // rest of the line shrinks to fit, in a line of the full total's height whose bottom the title
    // stands on, raised so that its baseline meets the full-size total's.
    const Font titleFont = sf(13, FontWeight::semibold), totalFont = rounded(20, FontWeight::semibold);
    const TextService::Metrics titleLine = TextService::shared().metrics(titleFont);
    const TextService::Metrics totalLine = TextService::shared().metrics(totalFont);
    // Line height less ascent is the space below the baseline, and the raise is the difference
    // between the two fonts' spaces. If the total has 24 - 19 = 5 points below its baseline and
    // the title 16 - 13 = 3, the title is lifted by 2.
    const double raise = totalLine.lineHeight - totalLine.ascent - (titleLine.lineHeight - titleLine.ascent);
    Views rows{hstack(VAlign::bottom, std::nullopt, {
                   text(QStringLiteral("Top Apps")).font(titleFont).foreground(orange).fixedSize()
                       .id(QStringLiteral("glass.processes.title"))
                       .padding(Edge::bottom, raise),
                   spacer(0),
                   text(formatFixed(sum, 0) + QLatin1Char('%')).font(totalFont).foreground(orange)
                       .lineLimit(1)
                       .minimumScaleFactor(0.5)
                       .id(QStringLiteral("glass.processes.total")),
               })
                   .frame(std::nullopt, totalLine.lineHeight, Alignment::bottom)
                   .padding(Edge::bottom, 4)};
    for (size_t i = 0; i < n; ++i) {
        // Hairlines go between rows only, so four rows have three and none follows the title line.
        if (i > 0) rows.push_back(rectangle().fill(faint).frame(std::nullopt, 0.5).id(QStringLiteral("glass.processes.hairline")));
        const double cpu = std::isfinite(all[i].cpu) ? all[i].cpu : 0.0;
        rows.push_back(hstack(VAlign::center, std::nullopt, {
                           circle().strokeBorder(soft, 1.2).frame(12, 12),
                           text(all[i].name).font(sf(11.5)).lineLimit(1),
                           spacer(),
                           text(formatFixed(cpu, 0) + QLatin1Char('%')).font(sf(11)).foreground(soft),
                       })
                           .frame(std::nullopt, 23)
                           .id(QStringLiteral("glass.processes.row")));
    }
    return vstack(HAlign::leading, 0, std::move(rows)).padding(inset);
}

// MARK: Now playing

View Player::content(const QDateTime& d) const {
    const std::optional<NowPlaying>& track = player->track();
    // The tap handlers run long after this call, so they capture the service pointer and not the
    // face. The service must outlive the view.
    NowPlayingService* service = player;
    // The content shape makes the whole 22 by 22 square take the tap, not just the drawn symbol.
    // The identifier is made from the symbol's name, so the middle button's identifier changes
    // between play.fill and pause.fill with the state.
    auto control = [service](const QString& name, double size, PlayerCommand command) {
        return symbol(name)
            .font(Fonts::system(size, FontWeight::regular, FontDesign::standard))
            .frame(22, 22)
            .contentShape(Shape::rect())
            .onTap([service, command] { service->send(command); })
            .id(QStringLiteral("glass.player.") + name);
    };
    const View placeholder = zstack({
        roundedRectangle(12).fill(LinearGradient{.stops = evenStops({srgb(0.98, 0.36, 0.48), srgb(0.98, 0.2, 0.24),
                                                                      srgb(1.0, 0.55, 0.25)}),
                                                 .start = UnitPoint::topLeading,
                                                 .end = UnitPoint::bottomTrailing}),
        symbol(QStringLiteral("music.note")).font(systemFont(40, FontWeight::medium)).foreground(grey(1, 0.95)),
    });
    // The clip comes before the shadow, since a shadow added first would be cut off with the
    // corners. The clip's radius of 12 is the same as the placeholder's.
    const View cover = Artwork{.grayscale = false, .placeholder = placeholder, .cover = player->artwork()}
                           .view()
                           .frame(118, 118)
                           .clipShape(Shape::roundedRect(12, true))
                           .shadow(grey(0, 0.3), 8, 0, 4)
                           .id(QStringLiteral("glass.player.cover"));
    // Held between 0 and 1 so that the white part cannot grow past its track; no track gives an
    // empty bar.
    const double progress = track ? clampFinite(track->progressAt(d), 0.0, 1.0, 0.0) : 0.0;
    const View bar = geometryReader([progress](QSizeF size) {
                         return zstack(Alignment::leading, {
                             capsule().fill(faint),
                             capsule().fill(QColor(Qt::white)).frame(size.width() * progress, std::nullopt)
                                 .id(QStringLiteral("glass.player.progress")),
                         });
                     })
                         .frame(std::nullopt, 4)
                         .id(QStringLiteral("glass.player.bar"));
    // With no track the texts are replaced by a hint and the elapsed time reads zero, but the
    // three buttons remain and still send their commands to the service.
    return hstack(VAlign::center, 14, {
               cover,
               vstack(HAlign::leading, 2, {
                   hstack(VAlign::center, 4, {
                       symbol(QStringLiteral("music.note")).font(systemFont(10, FontWeight::bold)).foreground(pink),
                       text(track ? QStringLiteral("Now Playing") : QStringLiteral("Not Playing"))
                           .font(sf(11, FontWeight::semibold)).foreground(soft),
                   }),
                   text(track ? track->title : QStringLiteral("Music")).font(sf(15, FontWeight::semibold)).lineLimit(1)
                       .id(QStringLiteral("glass.player.title")),
                   text(track ? track->artist : QStringLiteral("Open a media player")).font(sf(13)).foreground(soft)
                       .lineLimit(1)
                       .id(QStringLiteral("glass.player.artist")),
                   spacer(0),
                   bar,
                   hstack(VAlign::center, 18, {
                       text(Units::clock(track ? track->positionAt(d) : 0.0)).font(sf(10.5)).foreground(soft)
                           .id(QStringLiteral("glass.player.elapsed")),
                       spacer(),
                       control(QStringLiteral("backward.fill"), 13, PlayerCommand::previous),
                       control(track && track->isPlaying ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), 17,
                               PlayerCommand::playPause),
                       control(QStringLiteral("forward.fill"), 13, PlayerCommand::next),
                   })
                       .padding(Edge::top, 6),
               }),
           })
        .padding(inset);
}

View Player::body() const {
    const Player face = *this;
    // Bar and elapsed time are computed from the instant passed in, so they advance with each step
    // of the timeline even when the track itself is unchanged.
    return SecondsTimeline::player(player, [face](const QDateTime& instant) { return face.content(instant); });
}

}  // namespace kb::GlassSkin
