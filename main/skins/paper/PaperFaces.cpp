/*
 * Sets the paper skin's faces like newspaper columns, in serif type under kickers and thin rules.
 * The single-figure faces turn their readings into a Story of title, figure, caption and sometimes
 * history, which Figure lays out. Other faces mostly split the work: body() fetches data from a
 * service or subscribes to a timeline, and content() lays out what it is handed. Timeline closures
 * carry a copy of the face, while the services are reached through pointers.
 */
#include "main/skins/paper/PaperFaces.h"

#include "main/core/DateText.h"
#include "main/core/base/Numeric.h"
#include "main/faces/kit/Arcs.h"
#include "main/faces/kit/Charts.h"
#include "main/faces/kit/MonthGrid.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"

#include <cmath>

namespace kb::PaperSkin {

using namespace view;

namespace {

// Adds the sign in one place, so the stories hand over bare readings.
QString percentSign(double fraction) { return Units::percent(fraction) + QLatin1Char('%'); }

// A face's own column of items, padded as every paper face that pads itself is.
View padded(View v) { return v.padding(Edge::horizontal, inset).padding(Edge::vertical, insetV); }

}  // namespace

// MARK: Clock

QString Clock::edition(const QDateTime& shown) {
    // Hours 0 to 11 are morning: 11:59 gives the morning edition and 12:00 the evening one. The
    // hour is taken after conversion to local time, so an instant held in UTC is judged by the
    // reader's clock.
    return shown.toLocalTime().time().hour() < 12 ? QStringLiteral("Morning edition") : QStringLiteral("Evening edition");
}

View Clock::content(const QDateTime& shown) const {
    // Weekday and date both come from this one local value. Near midnight the UTC date can differ
    // from the local one, and mixing them would print a weekday that does not match its date.
    const QDateTime local = shown.toLocalTime();
    const QLocale locale;
    // The dateline keeps a fixed width, so it is the time that gives way in a narrow face,
    // shrinking to no less than 0.7 of 70, or 49 points. Monospaced digits keep it from shifting
    // as the minutes change.
    return hstack(VAlign::center, 16, {
               text(Units::time(shown)).font(serif(70, FontWeight::bold)).monospacedDigit().lineLimit(1)
                   .minimumScaleFactor(0.7)
                   .id(QStringLiteral("paper.clock.time")),
               vstack(HAlign::leading, 5, {
                   Kicker{locale.dayName(local.date().dayOfWeek(), QLocale::LongFormat)}.body()
                       .id(QStringLiteral("paper.clock.weekday")),
                   text(DateText::format(local.date(), QStringLiteral("yMMMMd"), locale)).font(serif(14))
                       .id(QStringLiteral("paper.clock.date")),
                   Rule{}.body(),
                   text(edition(shown)).font(serifItalic(12)).foreground(soft).id(QStringLiteral("paper.clock.edition")),
               })
                   .frame(datelineWidth, std::nullopt, Alignment::leading)
                   .id(QStringLiteral("paper.clock.dateline")),
           })
        .padding(Edge::horizontal, inset)
        .frame({.maxHeight = infinity});
}

View Clock::body() const {
    // Copied because the timeline calls the closure after body() has returned, when this object
    // may be gone.
    const Clock face = *this;
    // No seconds are shown: of the seconds timeline's entries, only the first of each minute can
    // change the face.
    return SecondsTimeline::byMinute(config, [face](const SecondsTick& tick, Views) { return face.content(tick.shown); }, {});
}

// MARK: Calendar

View CalendarView::content(const MonthModel& m) const {
    const QLocale locale;
    // The heading takes its month and year from the model's date in local time, the same model
    // that fills the grid below.
    const QDate date = m.date.toLocalTime().date();
    return padded(vstack(HAlign::center, 5, {
        hstack(VAlign::firstTextBaseline, 6, {
            text(locale.standaloneMonthName(date.month(), QLocale::LongFormat)).font(serif(15, FontWeight::bold))
                .id(QStringLiteral("paper.calendar.month")),
            text(QString::number(date.year())).font(serif(15)).foreground(red()).id(QStringLiteral("paper.calendar.year")),
            spacer(),
        }),
        Rule{}.body(),
        MonthGrid{.month = m,
                  .rowSpacing = 1,
                  .header = [](const QString& w) {
                      // QString::toUpper does not follow the locale's own casing rules, unlike the
                      // month name and the day numbers, which go through QLocale.
                      return text(w.toUpper()).font(sans(10.5, FontWeight::semibold)).foreground(soft)
                          .id(QStringLiteral("paper.calendar.weekday"));
                  },
                  .cell = [locale](const MonthModel::Day& d) {
                      // Days outside the month leave a clear cell of the same 19 × 15 as a
                      // numbered one, so the first of the month falls under its weekday.
                      if (!d.inMonth) return color(Qt::transparent).frame(19, 15).id(QStringLiteral("paper.calendar.blank"));
                      if (!d.isToday)
                          return text(locale.toString(d.number)).font(serif(10.5)).frame(19, 15)
                              .id(QStringLiteral("paper.calendar.day"));
                      // The disc overhangs the cell by two points above and below, unclipped.
                      return text(locale.toString(d.number)).font(serif(10.5, FontWeight::bold))
                          .foreground(QColor(Qt::white))
                          .frame(19, 15)
                          .background(circle().fill(red()).frame(19, 19).id(QStringLiteral("paper.calendar.disc")))
                          .id(QStringLiteral("paper.calendar.today"));
                  }}
            .view()
            .id(QStringLiteral("paper.calendar.grid")),
    }));
}

View CalendarView::body() const {
    // A copy for the timeline to keep, as in Clock::body().
    const CalendarView face = *this;
    return MonthTimeline{.content = [face](const MonthModel& m) { return face.content(m); }}.view();
}

// MARK: Stories

Story CPU::story(double busy, const std::array<double, 3>& loadAverage, const std::vector<double>& history) {
    // Prints the first of the three load averages with two decimals, so 1.5 reads "Load average
    // 1.50". The busy share becomes the large figure and the history goes along for the chart.
    return {QStringLiteral("Processor"), percentSign(busy),
            QStringLiteral("Load average ") + formatFixed(loadAverage[0], 2), history};
}

View CPU::body() const {
    // The monitor is read here and not in story(), which works purely from its arguments.
    return Figure{story(monitor->cpu(), monitor->loadAverage(), monitor->cpuHistory())}.body();
}

Story Memory::story(const MemoryInfo& memory, const std::vector<double>& history) {
    // Used memory carries one decimal and the total none, with the unit written once at the end:
    // "9.4 of 16 GB in use".
    return {QStringLiteral("Memory"), percentSign(memory.fraction()),
            Units::gib(memory.used, 1) + QStringLiteral(" of ") + Units::gib(memory.total, 0) + QStringLiteral(" GB in use"),
            history};
}

View Memory::body() const { return Figure{story(monitor->memory(), monitor->memoryHistory())}.body(); }

Story Disk::story(const std::optional<DiskInfo>& disk) {
    // With no disk to report, the figure is 0% and the caption a dash. Both returns leave the
    // history out, so it stays at its default.
    if (!disk) return {QStringLiteral("Storage"), percentSign(0), QStringLiteral("\u2014")};
    return {QStringLiteral("Storage"), percentSign(disk->usedFraction()),
            Units::gb(disk->free, 0) + QStringLiteral(" GB free on ") + disk->name};
}

View Disk::body() const { return Figure{story(monitor->mainDisk())}.body(); }

Story Battery::story(const std::optional<BatteryInfo>& battery) {
    // No battery at all is an ordinary case, a desktop machine for instance: the figure becomes
    // the word "AC" in place of a percentage.
    if (!battery) return {QStringLiteral("Battery"), QStringLiteral("AC"), QStringLiteral("On the power adapter")};
    QString caption;
    // Charged is tested before charging, so a battery reporting both reads "Fully charged" and
    // shows no time.
    if (battery->isCharged) {
        caption = QStringLiteral("Fully charged");
    } else {
        caption = battery->isCharging ? QStringLiteral("Charging") : QStringLiteral("On battery");
        // The time follows either word, after a middle dot, and is left off when there is no
        // estimate. The check must come first, as the value is dereferenced.
        if (battery->minutesRemaining) caption += QStringLiteral(" \u00b7 ") + Units::hoursMinutes(*battery->minutesRemaining);
    }
    return {QStringLiteral("Battery"), percentSign(battery->percent), caption};
}

View Battery::body() const { return Figure{story(monitor->battery())}.body(); }

// MARK: Network

Network::Column Network::received(double bytesPerSecond) {
    // The rate comes as a number and a unit. The number goes with the arrow into the large line
    // and the unit into the caption, so a change of unit does not widen the large figure.
    const Units::Pair r = Units::rate(bytesPerSecond);
    return {QStringLiteral("\u2193 ") + r.value, r.unit + QStringLiteral(" received")};
}

Network::Column Network::sent(double bytesPerSecond) {
    // Mirrors received(), with an upward arrow.
    const Units::Pair r = Units::rate(bytesPerSecond);
    return {QStringLiteral("\u2191 ") + r.value, r.unit + QStringLiteral(" sent")};
}

View Network::body() const {
    const SystemMonitor& m = *monitor;
    // One scale over all sixty samples of both lines, though each draws only its last thirty.
    const double scale = networkCeiling(m.downHistory(), m.upHistory());
    // Lays out one direction. The shared scale is captured by value, so a quiet upload lies low
    // beside a busy download instead of filling its own chart, and the two lines can be compared
    // by height.
    auto column = [scale](const Column& c, const std::vector<double>& history) {
        return vstack(HAlign::leading, 3, {
                   text(c.value).font(serif(26, FontWeight::bold)).monospacedDigit().lineLimit(1)
                       .id(QStringLiteral("paper.network.value")),
                   text(c.caption).font(serifItalic(12)).foreground(soft).lineLimit(1)
                       .id(QStringLiteral("paper.network.caption")),
                   LineChart{.values = lastValues(history, chartLength), .maxValue = scale, .minValue = 0, .color = ink,
                             .lineWidth = 1, .smooth = true}
                       .view()
                       .frame(std::nullopt, 26)
                       .id(QStringLiteral("paper.network.chart")),
               })
            .frame({.maxWidth = infinity, .alignment = Alignment::leading});
    };
    // With 300 points between the margins each half is 150 wide and its text and chart get 135.5.
    // The divider is 1 point wide in the middle of the 29-point gap, which leaves 14 clear on
    // either side.
    return padded(vstack(HAlign::leading, 6, {
        Kicker{QStringLiteral("Network")}.body(),
        // Each column keeps half of the 29 points the divider takes, so both are equally wide and
        // the divider, laid over the row's middle, is exactly as tall as they are.
        hstack(VAlign::top, 0, {
            column(received(m.downRate()), m.downHistory()).padding(Edge::trailing, 14.5),
            column(sent(m.upRate()), m.upHistory()).padding(Edge::leading, 14.5),
        })
            .overlay(rectangle().fill(faint).frame(1, std::nullopt).id(QStringLiteral("paper.network.divider"))),
    }));
}

// MARK: Downloads

QString Downloads::headline(std::uint64_t bytes) { return Units::size(bytes).joined() + QStringLiteral(" downloaded"); }

View Downloads::body() const {
    // The headline is a running total and the bars are recent samples, so a large figure can stand
    // over a flat chart once a download has ended.
    return padded(vstack(HAlign::leading, 6, {
        Kicker{QStringLiteral("Data")}.body(),
        text(headline(monitor->sessionDown())).font(serif(24, FontWeight::bold)).lineLimit(1)
            .id(QStringLiteral("paper.downloads.headline")),
        text(QStringLiteral("since the counter was last reset")).font(serifItalic(12)).foreground(soft),
        BarChart{.values = monitor->downHistory(), .color = ink, .barWidth = 2, .spacing = 4, .minHeight = 2,
                 .centered = false, .rounded = false}
            .view()
            .frame(std::nullopt, 34)
            .id(QStringLiteral("paper.downloads.chart")),
    }));
}

// MARK: Processes

QString Processes::share(double cpuPercent) {
    // The value is already in percent and is not multiplied: 12 gives "12%". Infinite or
    // not-a-number readings print as 0%.
    return formatFixed(std::isfinite(cpuPercent) ? cpuPercent : 0.0, 0) + QLatin1Char('%');
}

View Processes::body() const {
    // A reference to the monitor's own list, used during this call only; the rows take the name
    // and share they need from it.
    const auto& all = monitor->processes();
    Views items{Kicker{QStringLiteral("Top applications")}.body(), Rule{}.body()};
    // Bounded by both the list and `rows`, so a short list gives fewer rows and an empty one
    // leaves just the kicker and rule. The monitor's order is kept; nothing is sorted here.
    for (size_t i = 0; i < all.size() && i < rows; ++i) {
        // Name and share have the higher layout priority, so they get their width first and the
        // dotted leader fills what is left between them. The leader is lifted 3 points so that its
        // dots sit just above the baseline.
        items.push_back(hstack(VAlign::lastTextBaseline, 2, {
                            text(all[i].name).font(serif(11)).lineLimit(1).layoutPriority(1)
                                .id(QStringLiteral("paper.processes.name")),
                            DottedLine{.color = faint, .dash = {1, 3}, .lineWidth = 1}.view().offset(0, -3)
                                .id(QStringLiteral("paper.processes.leader")),
                            text(share(all[i].cpu)).font(serif(11, FontWeight::bold)).lineLimit(1).layoutPriority(1)
                                .id(QStringLiteral("paper.processes.share")),
                        })
                            .id(QStringLiteral("paper.processes.row")));
    }
    // Takes the height left over, so a short list stays at the top.
    items.push_back(spacer(0));
    return padded(vstack(HAlign::leading, 5, std::move(items)));
}

// MARK: Weather

QString Weather::forecastSymbol(int code) { return WeatherCode::symbol(code, true).remove(QStringLiteral(".fill")); }

// The snapshot and the status are read together and passed on; content() decides which of them to
// show.
View Weather::body() const { return content(weather->snapshot(), weather->status()); }

View Weather::content(const std::optional<WeatherSnapshot>& snapshot, const QString& status) {
    // Shared by both returns, so the face fills its space from the top left whether or not there
    // is weather to show.
    const FlexFrame whole{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading};
    // Without a snapshot the status is the whole face. Past this point the optional is known to
    // hold a value; once it does, the status is no longer shown, even if it has changed.
    if (!snapshot)
        return text(status).font(serifItalic(12)).foreground(soft).id(QStringLiteral("paper.weather.status"))
            .padding(inset)
            .frame(whole);
    const WeatherSnapshot& s = *snapshot;
    const QLocale locale;
    Views days;
    // Starts at 1, leaving out the snapshot's first day, and runs up to and including
    // forecastDays, which still makes forecastDays rows: with 4 it would take indexes 1 to 4. A
    // snapshot with one day or none gives an empty column.
    for (size_t i = 1; i < s.days.size() && i <= forecastDays; ++i) {
        const WeatherDay& day = s.days[i];
        // The spacer pushes symbol and temperature to the right, and the fixed 28-point trailing
        // frame lines up the temperatures and symbols from row to row. forecastSymbol() removes
        // ".fill" from the name, so a filled symbol is asked for in its outline form.
        days.push_back(hstack(VAlign::center, std::nullopt, {
                           text(locale.dayName(day.date.date().dayOfWeek(), QLocale::ShortFormat))
                               .font(serif(11, FontWeight::semibold)).lineLimit(1).fixedSize()
                               .id(QStringLiteral("paper.weather.weekday")),
                           spacer(0),
                           symbol(forecastSymbol(day.code)).font(sans(11)).id(QStringLiteral("paper.weather.symbol")),
                           text(Units::degrees(day.high, locale)).font(serif(11)).frame(28, std::nullopt, Alignment::trailing)
                               .id(QStringLiteral("paper.weather.high")),
                       })
                           .id(QStringLiteral("paper.weather.day")));
    }
    // The forecast column has a fixed width, so it does not widen or narrow with its contents; the
    // current conditions are held to one line each beside it.
    return padded(hstack(VAlign::top, 18, {
               vstack(HAlign::leading, 2, {
                   Kicker{QStringLiteral("Weather")}.body(),
                   text(Units::degrees(s.temperature, locale)).font(serif(58, FontWeight::bold)).lineLimit(1)
                       .id(QStringLiteral("paper.weather.temperature")),
                   text(WeatherCode::description(s.code) + QStringLiteral(" in ") + s.place).font(serifItalic(12))
                       .foreground(soft).lineLimit(1)
                       .id(QStringLiteral("paper.weather.conditions")),
               }),
               rectangle().fill(faint).frame(1, std::nullopt).id(QStringLiteral("paper.weather.divider")),
               vstack(HAlign::leading, 5, std::move(days))
                   .frame(forecastWidth, std::nullopt, Alignment::topLeading)
                   .id(QStringLiteral("paper.weather.forecast")),
           }))
        .frame(whole);
}

// MARK: Events

QString Events::when(const EventRow& event, const QLocale& locale) {
    // For an all-day event the start is not looked at, so no misleading midnight is printed.
    return event.allDay ? QStringLiteral("All day") : DateText::shortTime(event.start, locale);
}

View Events::body() const { return content(service->status(), service->events()); }

View Events::content(const std::optional<QString>& status, const std::vector<EventRow>& events) {
    Views items{Kicker{QStringLiteral("Agenda")}.body(), Rule{}.body()};
    // A status takes the place of the list: while one is set, no events are shown even if some
    // were passed in. With neither a status nor events, the face is just its kicker and rule.
    if (status) {
        items.push_back(text(*status).font(serifItalic(11)).foreground(soft).id(QStringLiteral("paper.events.status")));
    } else {
        // The first `rows` events are shown in the order given. The time column is 52 points wide
        // for both "All day" and a clock time, so the titles start at the same place.
        for (size_t i = 0; i < events.size() && i < rows; ++i) {
            items.push_back(hstack(VAlign::firstTextBaseline, 6, {
                                text(when(events[i])).font(serif(10.5, FontWeight::bold)).foreground(red()).lineLimit(1)
                                    .frame(52, std::nullopt, Alignment::leading)
                                    .id(QStringLiteral("paper.events.time")),
                                text(events[i].title).font(serif(11)).lineLimit(1).id(QStringLiteral("paper.events.title")),
                            })
                                .id(QStringLiteral("paper.events.row")));
        }
    }
    // Keeps the status or a short list at the top, as in Processes.
    items.push_back(spacer(0));
    return padded(vstack(HAlign::leading, 6, std::move(items)));
}

// MARK: Now playing

View Player::content(const QDateTime& d) const {
    const std::optional<NowPlaying>& track = player->track();
    // The taps happen after this call has returned, so the closures capture the service pointer
    // itself and not this face. The service has to outlive the view.
    NowPlayingService* service = player;
    // The content shape makes the whole 20 × 20 square take the tap, not just the glyph's strokes,
    // and is set before onTap. The id ends in the symbol's name, so the middle button's id changes
    // between "paper.player.play.fill" and "paper.player.pause.fill" with the state.
    auto control = [service](const QString& name, PlayerCommand command) {
        return symbol(name)
            .font(sans(12))
            .frame(20, 20)
            .contentShape(Shape::rect())
            .onTap([service, command] { service->send(command); })
            .id(QStringLiteral("paper.player.") + name);
    };
    // Kept within 0 to 1, with 0 for no track or a value that is not finite, so the bar below
    // never gets a negative or overlong width.
    const double progress = track ? clampFinite(track->progressAt(d), 0.0, 1.0, 0.0) : 0.0;
    // The filled part is a fraction of a width known only at layout, hence the geometry reader: at
    // 0.25 of a 200-point bar it is 50 points long. It is 2 points thick over a 1-point track, in
    // a frame 12 high.
    const View bar = geometryReader([progress](QSizeF size) {
                         return zstack(Alignment::leading, {
                             rectangle().fill(faint).frame(std::nullopt, 1),
                             rectangle().fill(ink).frame(size.width() * progress, 2).id(QStringLiteral("paper.player.progress")),
                         });
                     })
                         .frame(std::nullopt, 12)
                         .id(QStringLiteral("paper.player.bar"));
    // With no track the same layout stays, with placeholder words, 0 elapsed and a play symbol.
    // The buttons remain and still send their commands.
    return padded(vstack(HAlign::leading, 5, {
        Kicker{QStringLiteral("Now playing")}.body(),
        text(track ? track->title : QStringLiteral("Nothing playing")).font(serifItalic(22)).lineLimit(1)
            .id(QStringLiteral("paper.player.title")),
        text(track ? QStringLiteral("by ") + track->artist : QStringLiteral("Start something in a media player"))
            .font(serif(12)).foreground(soft).lineLimit(1)
            .id(QStringLiteral("paper.player.byline")),
        spacer(0),
        hstack(VAlign::center, 14, {
            text(Units::clock(track ? track->positionAt(d) : 0.0)).font(serif(11)).monospacedDigit()
                .id(QStringLiteral("paper.player.elapsed")),
            bar,
            control(QStringLiteral("backward.end.fill"), PlayerCommand::previous),
            control(track && track->isPlaying ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
                    PlayerCommand::playPause),
            control(QStringLiteral("forward.end.fill"), PlayerCommand::next),
        }),
    }));
}

View Player::body() const {
    // A copy for the timeline to keep. The instant it passes in gives both the elapsed time and
    // the bar's length, so the two agree in each drawing.
    const Player face = *this;
    return SecondsTimeline::player(player, [face](const QDateTime& instant) { return face.content(instant); });
}

}  // namespace kb::PaperSkin
