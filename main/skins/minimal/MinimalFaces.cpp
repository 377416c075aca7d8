/*
 * Lays out the faces of the minimal skins: clock, calendar, single readings, network, processes,
 * weather, events and player. Text, labels, hairlines and charts are arranged by the fonts,
 * colours and inset of the look. Clock, calendar and player hand their content to a timeline that
 * calls it with the time to show; the others build one view from their service's present state.
 * The service pointers must be set before body runs.
 */
#include "main/skins/minimal/MinimalFaces.h"

#include "main/core/base/Color.h"
#include "main/core/base/Numeric.h"
#include "main/core/Units.h"
#include "main/faces/kit/Charts.h"
#include "main/faces/kit/MonthGrid.h"
#include "main/faces/kit/Motion.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/minimal/MinimalPieces.h"
#include "platform/Clock.h"

#include <QLocale>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "main/core/DateText.h"

namespace kb::MinimalSkin {

using namespace view;

namespace {

// A history chart of `height` points spanning the offered width: a smoothed 1.4-point line over
// a gradient area from `fillOpacity` to clear.
View historyChart(const std::vector<double>& history, std::optional<double> ceiling, const QColor& tint,
                  double fillOpacity, double height) {
    // The floor is pinned to 0, so a point's height stands for its whole value, not its place in a
    // range. Without a `ceiling` the top of the scale is left to LineChart.
    return LineChart{.values = history,
                     .maxValue = ceiling,
                     .minValue = 0,
                     .color = tint,
                     .lineWidth = 1.4,
                     .smooth = true,
                     .glow = 0,
                     .startDot = 0,
                     .endDot = 0,
                     .fill = std::vector<QColor>{kb::withOpacity(tint, fillOpacity), kb::withOpacity(tint, 0)}}
        .view()
        .frame(std::nullopt, height)
        .id(QStringLiteral("minimal.chart"));
}

QString percentText(double fraction) { return Units::percent(fraction); }

}  // namespace

// MARK: Clock

double Clock::dotOpacity(double t) { return 0.35 + 0.65 * (0.5 + 0.5 * std::sin(2 * t)); }

// Builds the whole face for one instant, taking the two quick pieces from the same `d` so that
// they agree with the time shown.
View Clock::content(const QDateTime& d) const { return face(d, secondsText(d), progress(d)); }

// `seconds` and `progress` come in ready made, so the timeline can renew them every second while
// the rest, which changes by the minute, is left standing.
View Clock::face(const QDateTime& d, View seconds, View progress) const {
    const QDateTime local = d.toLocalTime();
    const QLocale locale;
    QString date = DateText::format(local.date(), QStringLiteral("yMMMMd"), locale);
    if (look.uppercaseLabels) date = date.toUpper();
    // The zone's abbreviation depends on the moment because of summer time; it is asked for the
    // present, even if `d` is another instant.
    const QDateTime present = kb::Clock::shared().now();
    const QString zone = QTimeZone::systemTimeZone().abbreviation(present);
    return vstack(HAlign::leading, 4, {
        Label{look, locale.dayName(local.date().dayOfWeek(), QLocale::LongFormat), 1}.body(),
        hstack(VAlign::firstTextBaseline, 8, {
            text(Units::time(d))
                .font(look.number(look.skin == Skin::mono ? 84 : 72))
                .monospacedDigit()
                .lineLimit(1)
                .minimumScaleFactor(0.6)
                .id(QStringLiteral("minimal.clock.time")),
            std::move(seconds),
        }),
        spacer(),
        hstack(VAlign::center, std::nullopt, {
            text(date).font(look.body(12)).tracking(look.tracking * 0.5).foreground(look.soft)
                .id(QStringLiteral("minimal.clock.date")),
            spacer(),
            Motion{.fps = 6,
                   .content = [accent = look.accent](double t) {
                       // dotOpacity swings between 0.35 and 1 once every π seconds, which is about
                       // 19 frames at 6 a second.
                       return circle().fill(kb::withOpacity(accent, dotOpacity(t))).frame(5, 5);
                   }}
                .view()
                .id(QStringLiteral("minimal.clock.dot")),
            text(zone).font(look.body(11)).foreground(look.soft).id(QStringLiteral("minimal.clock.zone")),
        }),
        std::move(progress),
    })
        .padding(Edge::horizontal, look.inset + 4)
        .padding(Edge::vertical, look.inset);
}

View Clock::secondsText(const QDateTime& d) const {
    return text(QString::asprintf("%02d", d.toLocalTime().time().second()))
        .font(look.number(22))
        .foreground(look.accent)
        .monospacedDigit()
        .id(QStringLiteral("minimal.clock.seconds"));
}

// Empty at second 0, 0.75 at second 45 and at most 59/60, so the bar is never quite full before it
// starts again.
View Clock::progress(const QDateTime& d) const { return Hairline{look, d.toLocalTime().time().second() / 60.0}.body(); }

View Clock::body() const {
    // The closures may run after this call has returned, so they hold a copy of the face, not
    // `this`.
    const Clock clock = *this;
    // The pieces arrive in the order of the builder list below: [0] the seconds, [1] the bar.
    // Changing one order means changing the other. Each piece is moved out, as it is used once.
    return SecondsTimeline::byMinute(
        config, [clock](const SecondsTick& tick, Views pieces) { return clock.face(tick.shown, std::move(pieces[0]), std::move(pieces[1])); },
        {[clock](const SecondsTick& tick) { return clock.secondsText(tick.shown); },
         [clock](const SecondsTick& tick) { return clock.progress(tick.shown); }});
}

// MARK: Calendar

View CalendarView::content(const MonthModel& m) const {
    const QLocale locale;
    const MinimalLook l = look;
    // Today's number reads white on the accent disc in mono and the field skins, black elsewhere.
    const bool whiteOnDisc = l.skin == Skin::mono || l.skin == Skin::field || l.skin == Skin::fieldDark;
    return vstack(HAlign::center, 4, {
               Label{l, locale.monthName(m.date.toLocalTime().date().month(), QLocale::LongFormat), 2}.body()
                   .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
               MonthGrid{.month = m,
                         .rowSpacing = 1,
                         .header = [l](const QString& w) {
                             return text(w.left(1)).font(l.label(10.5)).foreground(l.soft);
                         },
                         .cell = [l, whiteOnDisc](const MonthModel::Day& d) {
                             // Days of the neighbouring months keep their cell with empty text, so
                             // the grid's columns stay aligned.
                             const QString number = d.inMonth ? QString::number(d.number) : QString();
                             const QColor ink = d.isToday ? (whiteOnDisc ? QColor(Qt::white) : QColor(Qt::black)) : l.ink;
                             View cell = text(number).font(l.body(10.5)).foreground(ink).frame(19, 15);
                             // The disc is larger than the 19 × 15 cell: centred behind it, it
                             // shows 0.5 points past each side and 2.5 above and below.
                             if (d.isToday)
                                 cell = cell.background(circle().fill(l.accent).frame(20, 20).id(QStringLiteral("minimal.calendar.today")));
                             return cell.id(QStringLiteral("minimal.calendar.cell"));
                         }}
                   .view()
                   .id(QStringLiteral("minimal.calendar.grid")),
           })
        .padding(Edge::horizontal, look.inset - 4)
        .padding(Edge::vertical, look.inset - 2);
}

View CalendarView::body() const {
    const CalendarView face = *this;
    return MonthTimeline{.content = [face](const MonthModel& m) { return face.content(m); }}.view();
}

// MARK: Stat

QColor Stat::alertColor() { return srgb(1.0, 0.38, 0.35); }

// Turns the monitor's state into plain values for one kind, apart from any view. A kind fills
// either `history`, drawn as a chart, or `level`, drawn as a bar; body ignores the level when
// there is a history. The alert tests are strict, so a battery at exactly 0.2 is not yet an alert.
Stat::Reading Stat::reading(WidgetKind kind, const SystemMonitor& m) {
    Reading r;
    switch (kind) {
    case WidgetKind::cpu:
        // The ceiling of 1.0 fixes the chart's scale at full load, so a quiet processor draws a
        // low line instead of being stretched to the full height. Only the first load average is
        // shown.
        r = {.title = QStringLiteral("CPU"), .index = 3, .figure = percentText(m.cpu()), .unit = QStringLiteral("%"),
             .detail = QStringLiteral("Load ") + formatFixed(m.loadAverage()[0], 2), .level = 0,
             .history = m.cpuHistory(), .ceiling = 1.0, .alert = false};
        break;
    case WidgetKind::memory: {
        const MemoryInfo& mem = m.memory();
        // One fraction feeds the figure, the bar and the alert, so the three cannot disagree; 0.86
        // alerts, 0.85 does not.
        const double f = mem.fraction();
        r = {.title = QStringLiteral("Memory"), .index = 4, .figure = percentText(f), .unit = QStringLiteral("%"),
             .detail = Units::gib(mem.used, 1) + QStringLiteral(" of ") + Units::gib(mem.total, 0) + QStringLiteral(" GB"),
             .level = f, .history = {}, .ceiling = {}, .alert = f > 0.85};
        break;
    }
    case WidgetKind::disk: {
        // With no main disk each number falls back to 0, which gives an empty bar and no alert.
        const std::optional<DiskInfo> disk = m.mainDisk();
        const std::int64_t free = disk ? disk->free : 0, total = disk ? disk->total : 0;
        const double used = disk ? disk->usedFraction() : 0;
        // The figure is the free space but the bar shows the used share, so one grows as the other
        // shrinks; the alert follows the bar.
        r = {.title = QStringLiteral("Storage"), .index = 5, .figure = Units::gb(free, 0), .unit = QStringLiteral("GB"),
             .detail = QStringLiteral("Free of ") + Units::gb(total, 0) + QStringLiteral(" GB"), .level = used,
             .history = {}, .ceiling = {}, .alert = used > 0.9};
        break;
    }
    case WidgetKind::battery:
        if (const auto& b = m.battery()) {
            // The alert looks at the charge alone, so a battery below 0.2 is marked even while
            // charging.
            r = {.title = QStringLiteral("Battery"), .index = 6, .figure = percentText(b->percent),
                 .unit = QStringLiteral("%"),
                 .detail = b->isCharging ? QStringLiteral("Charging") : QStringLiteral("On battery"),
                 .level = b->percent, .history = {}, .ceiling = {}, .alert = b->percent < 0.2};
        } else {
            // A machine without a battery reads as running on mains: the unit is empty and the bar
            // full.
            r = {.title = QStringLiteral("Battery"), .index = 6, .figure = QStringLiteral("AC"), .unit = QString(),
                 .detail = QStringLiteral("Power adapter"), .level = 1.0, .history = {}, .ceiling = {},
                 .alert = false};
        }
        break;
    default: {
        // Every other kind reads as downloads.
        const Units::Pair down = Units::size(m.sessionDown());
        r = {.title = QStringLiteral("Downloaded"), .index = 8, .figure = down.value, .unit = down.unit,
             .detail = Units::size(m.sessionUp()).joined() + QStringLiteral(" sent"), .level = 0,
             .history = m.downHistory(), .ceiling = std::nullopt, .alert = false};
        break;
    }
    }
    return r;
}

View Stat::body() const {
    const Reading r = reading(kind, *monitor);
    // A history that is present but empty still takes the chart branch, as the test is on the
    // optional and not on its length. The alert colour reaches only the bar; without an alert the
    // choice of colour is left to Hairline.
    View bottom = r.history
                      ? historyChart(lastValues(*r.history, 30), r.ceiling, look.accent, 0.18, 24)
                      : Hairline{look, r.level, r.alert ? std::optional<QColor>(alertColor()) : std::nullopt}.body();
    return vstack(HAlign::leading, 2, {
        Label{look, r.title, r.index}.body(),
        spacer(0),
        hstack(VAlign::firstTextBaseline, 3, {
            text(r.figure).font(look.number(44)).monospacedDigit().lineLimit(1).minimumScaleFactor(0.6)
                .id(QStringLiteral("minimal.stat.figure")),
            text(r.unit).font(look.body(13)).foreground(look.soft).id(QStringLiteral("minimal.stat.unit")),
        }),
        text(r.detail).font(look.body(11)).foreground(look.soft).lineLimit(1).id(QStringLiteral("minimal.stat.detail"))
            .padding(Edge::bottom, 8),
        bottom,
    })
        .padding(Edge::horizontal, look.inset)
        .padding(Edge::vertical, look.inset - 2);
}

// MARK: Network

View Network::body() const {
    const SystemMonitor& m = *monitor;
    // Both charts share one ceiling, so equal heights mean equal rates. It is worked out from the
    // full histories, while each chart draws only the last 30 values.
    const double top = networkCeiling(m.downHistory(), m.upHistory());
    // `this` may be captured here because the lambda is called only before body returns.
    auto column = [this, top](const QString& title, const Units::Pair& pair, const std::vector<double>& history,
                              const QColor& tint, std::optional<int> index) {
        return vstack(HAlign::leading, 2, {
                   Label{look, title, index}.body(),
                   hstack(VAlign::firstTextBaseline, 3, {
                       text(pair.value).font(look.number(30)).monospacedDigit().lineLimit(1).minimumScaleFactor(0.6),
                       text(pair.unit).font(look.body(11)).foreground(look.soft),
                   }),
                   spacer(4),
                   historyChart(lastValues(history, 30), top, tint, 0.2, 44),
               })
            .frame({.maxWidth = infinity, .alignment = Alignment::leading});
    };
    // Both columns ask for unlimited width and so split the tile evenly. Only the first carries a
    // number, 7, as the two make up one face.
    return hstack(VAlign::center, 22, {
               column(QStringLiteral("Download"), Units::rate(m.downRate()), m.downHistory(), look.accent, 7)
                   .id(QStringLiteral("minimal.network.download")),
               column(QStringLiteral("Upload"), Units::rate(m.upRate()), m.upHistory(), look.accent2, std::nullopt)
                   .id(QStringLiteral("minimal.network.upload")),
           })
        .padding(Edge::horizontal, look.inset + 2)
        .padding(Edge::vertical, look.inset - 2);
}

// MARK: Processes

QString Processes::share(double cpu) { return formatFixed(std::isfinite(cpu) ? cpu : 0.0, 0) + QLatin1Char('%'); }

View Processes::body() const {
    const auto& all = monitor->processes();
    // The monitor's order is kept as it stands; shorter lists give fewer rows.
    const size_t n = std::min<size_t>(all.size(), 5);
    Views rows;
    rows.push_back(Label{look, QStringLiteral("Top apps"), 9}.body().padding(Edge::bottom, 6));
    for (size_t i = 0; i < n; ++i) {
        // Separators stand only between rows: five rows have four.
        if (i > 0)
            rows.push_back(rectangle().fill(look.faint).frame(std::nullopt, 0.5).id(QStringLiteral("minimal.processes.separator")));
        // share prints a reading that is not finite as 0%, so a row never shows nan.
        rows.push_back(hstack(VAlign::center, std::nullopt, {
                           text(all[i].name).font(look.body(11.5)).lineLimit(1),
                           spacer(),
                           text(share(all[i].cpu)).font(look.body(11)).monospacedDigit()
                               .foreground(i == 0 ? look.accent : look.soft),
                       })
                           .frame(std::nullopt, 20)
                           .id(QStringLiteral("minimal.processes.row")));
    }
    rows.push_back(spacer(0));
    return vstack(HAlign::leading, 0, std::move(rows))
        .padding(Edge::horizontal, look.inset)
        .padding(Edge::vertical, look.inset - 2);
}

// MARK: Weather

QString Weather::symbolName(int code, bool isDay) {
    // Leaves the outline form of the symbol: cloud.rain.fill becomes cloud.rain.
    return WeatherCode::symbol(code, isDay).remove(QStringLiteral(".fill"));
}

View Weather::body() const {
    const auto& snapshot = weather->snapshot();
    if (!snapshot) {
        return text(weather->status()).font(look.body(12)).foreground(look.soft).id(QStringLiteral("minimal.weather.status"))
            .padding(look.inset)
            .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
    }
    const WeatherSnapshot& s = *snapshot;
    const QLocale locale;
    QString word = WeatherCode::description(s.code);
    if (look.uppercaseLabels) word = word.toUpper();
    Views days;
    // Entry 0 is passed over and at most five follow: seven entries show 1 to 5, three show 1 and
    // 2, and one or none leaves the row empty.
    for (size_t i = 1; i < s.days.size() && i <= 5; ++i) {
        const WeatherDay& day = s.days[i];
        // QDate and QLocale both count Monday as 1, so the number passes straight through.
        QString name = locale.dayName(day.date.date().dayOfWeek(), QLocale::ShortFormat);
        if (look.uppercaseLabels) name = name.toUpper();
        days.push_back(vstack(HAlign::leading, 2, {
                           text(name).font(look.label(10.5)).foreground(look.soft),
                           text(Units::degrees(day.high)).font(look.body(13)),
                       })
                           .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                           .id(QStringLiteral("minimal.weather.day")));
    }
    return vstack(HAlign::leading, 2, {
               Label{look, s.place, 10}.body(),
               hstack(VAlign::firstTextBaseline, 12, {
                   text(Units::degrees(s.temperature)).font(look.number(58)).id(QStringLiteral("minimal.weather.temperature")),
                   vstack(HAlign::leading, 2, {
                       symbol(symbolName(s.code, s.isDay)).font(Fonts::sf(18, FontWeight::light)).foreground(look.accent)
                           .id(QStringLiteral("minimal.weather.symbol")),
                       text(word).font(look.body(11.5)).tracking(look.tracking * 0.4).foreground(look.soft)
                           .id(QStringLiteral("minimal.weather.word")),
                   }),
                   spacer(),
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
    rows.push_back(Label{look, QStringLiteral("Up next"), 11}.body());
    // A status takes the place of the list; the events are not read while there is one.
    if (const auto& status = service->status()) {
        rows.push_back(text(*status).font(look.body(11)).foreground(look.soft).id(QStringLiteral("minimal.events.status")));
    } else {
        const QLocale locale;
        const auto& events = service->events();
        // Takes the first three in the service's order, without sorting; the first has the accent
        // on its time.
        for (size_t i = 0; i < events.size() && i < 3; ++i) {
            const EventRow& e = events[i];
            const QString when = e.allDay ? QStringLiteral("All day") : DateText::shortTime(e.start, locale);
            rows.push_back(vstack(HAlign::leading, 0, {
                               text(e.title).font(look.body(12)).lineLimit(1),
                               text(when).font(look.body(10.5)).foreground(i == 0 ? look.accent : look.soft),
                           })
                               .id(QStringLiteral("minimal.events.row")));
        }
    }
    rows.push_back(spacer(0));
    return vstack(HAlign::leading, 6, std::move(rows))
        .padding(Edge::horizontal, look.inset)
        .padding(Edge::vertical, look.inset - 2);
}

// MARK: Player

double Player::coverCorner() const { return std::max(look.corner - 6, 2.0); }

// Everything that depends on time is worked out from `d`, so the bar and the elapsed text agree.
// Without a track the face keeps its shape, with fallback texts, an empty bar and zero elapsed.
View Player::content(const QDateTime& d) const {
    const std::optional<NowPlaying>& track = player->track();
    // The service comes as a parameter and is captured by pointer, since a tap comes after this
    // call has returned; the service must outlive the view. The identifier ends in the symbol's
    // name, so the middle button's changes between play.fill and pause.fill.
    auto control = [](const QString& name, PlayerCommand command, NowPlayingService* service) {
        // The rectangular content shape makes the whole 20 × 20 frame take taps, not just the
        // drawn glyph.
        return symbol(name)
            .font(Fonts::sf(12, FontWeight::regular))
            .frame(20, 20)
            .contentShape(Shape::rect())
            .onTap([service, command] { service->send(command); })
            .id(QStringLiteral("minimal.player.") + name);
    };
    const View placeholder = zstack({
        rectangle().fill(look.faint),
        symbol(QStringLiteral("music.note")).font(Fonts::sf(26, FontWeight::light)).foreground(look.soft),
    });
    // The cover's radius follows the panel's, less 6 and at least 2: a corner of 20 gives 14, one
    // of 4 gives 2.
    const View cover = Artwork{.grayscale = false, .placeholder = placeholder, .cover = player->artwork()}
                           .view()
                           .frame(104, 104)
                           .clipShape(Shape::roundedRect(coverCorner(), true))
                           .id(QStringLiteral("minimal.player.cover"));
    return hstack(VAlign::center, 16, {
               cover,
               vstack(HAlign::leading, 2, {
                   Label{look, QStringLiteral("Now playing"), 12}.body(),
                   text(track ? track->title : QStringLiteral("Nothing playing")).font(look.body(15)).lineLimit(1)
                       .id(QStringLiteral("minimal.player.title"))
                       .padding(Edge::top, 2),
                   text(track ? track->artist : QStringLiteral("Any media player")).font(look.body(12)).foreground(look.soft)
                       .lineLimit(1)
                       .id(QStringLiteral("minimal.player.artist")),
                   spacer(0),
                   Hairline{look, track ? track->progressAt(d) : 0.0}.body(),
                   hstack(VAlign::center, 18, {
                       text(Units::clock(track ? track->positionAt(d) : 0.0)).font(look.body(10.5)).monospacedDigit()
                           .foreground(look.soft)
                           .id(QStringLiteral("minimal.player.elapsed")),
                       spacer(),
                       control(QStringLiteral("backward.fill"), PlayerCommand::previous, player),
                       control(track && track->isPlaying ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
                               PlayerCommand::playPause, player),
                       control(QStringLiteral("forward.fill"), PlayerCommand::next, player),
                   })
                       .padding(Edge::top, 6),
               }),
           })
        .padding(Edge::horizontal, look.inset)
        .padding(Edge::vertical, look.inset - 2);
}

View Player::body() const {
    // The copy holds the service pointer, not the track, so each call of content reads the track
    // of that moment.
    const Player face = *this;
    return SecondsTimeline::player(player, [face](const QDateTime& instant) { return face.content(instant); }, config);
}

}  // namespace kb::MinimalSkin
