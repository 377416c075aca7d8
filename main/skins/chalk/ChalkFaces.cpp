/*
 * Builds the chalk skin's faces from the services' readings. The usual path has three steps: a
 * static function reduces a reading to ready strings and clamped fractions, content lays these
 * out, and body fetches the reading and joins the two. Network and Downloads read their monitor
 * straight in body. Clock, calendar and player hand content to a timeline, which calls it with the
 * moment or month to show. Fractions are clamped before layout because widths and tally marks are
 * multiplied straight from them.
 */
#include "main/skins/chalk/ChalkFaces.h"

#include "main/core/DateText.h"
#include "main/core/base/Numeric.h"
#include "main/faces/kit/Arcs.h"
#include "main/faces/kit/Charts.h"
#include "main/faces/kit/Guards.h"
#include "main/faces/kit/MonthGrid.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/faces/kit/WobblyCircle.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "platform/view/TextService.h"

#include <cmath>

namespace kb::ChalkSkin {

using namespace view;

namespace {

// Takes the fraction as it comes. The models clamp only the copy that drives a drawing, so the
// text and the drawing are worked out separately.
QString percentSign(double fraction) { return Units::percent(fraction) + QLatin1Char('%'); }

// A face's own column, padded as the chalk faces are.
View padded(View v) { return v.padding(Edge::horizontal, inset).padding(Edge::vertical, insetV); }

// Stretches a column over the tile and holds it at the top left, for the faces that have no spacer
// to fill their height.
const FlexFrame whole{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading};

}  // namespace

// MARK: Clock

Clock::Texts Clock::texts(const QDateTime& shown, const QLocale& locale) {
    // Weekday and date both come from the local day. Near midnight this matters for a moment kept
    // in UTC: 23:30 on Monday there is already Tuesday at UTC+1.
    const QDate date = shown.toLocalTime().date();
    return {
        .time = Units::time(shown, locale),
        .weekday = locale.dayName(date.dayOfWeek(), QLocale::LongFormat),
        .date = DateText::format(date, QStringLiteral("MMMd"), locale),
    };
}

View Clock::content(const QDateTime& shown) const {
    const Texts t = texts(shown);
    // Fetched once for each build, so the underlines and the star share one colour.
    const QColor accent = yellow();
    return vstack(HAlign::leading, 4, {
               text(t.time).font(hand(68)).monospacedDigit().lineLimit(1).minimumScaleFactor(0.7)
                   .id(QStringLiteral("chalk.clock.time")),
               // The second line stops 20 points short of the first.
               vstack(HAlign::center, 3, {
                   Underline{1}.view().stroke(accent, 2).id(QStringLiteral("chalk.clock.underline")),
                   Underline{2}.view().stroke(accent, 2).id(QStringLiteral("chalk.clock.underline")).padding(Edge::trailing, 20),
               })
                   .frame(std::nullopt, 8),
               hstack(VAlign::center, 8, {
                   text(t.weekday).foreground(pink).lineLimit(1).id(QStringLiteral("chalk.clock.weekday")),
                   text(t.date).lineLimit(1).id(QStringLiteral("chalk.clock.date")),
                   text(QStringLiteral("\u2736")).foreground(accent).id(QStringLiteral("chalk.clock.star")),
               })
                   .font(hand(17)),
           })
        .padding(Edge::horizontal, inset + 6)
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::leading});
}

View Clock::body() const {
    // The timeline calls back after this function has returned, so the callback holds a copy of
    // the face instead of a pointer to it.
    const Clock face = *this;
    // No seconds are shown: only the first entry of each minute can change the face.
    return SecondsTimeline::byMinute(config, [face](const SecondsTick& tick, Views) { return face.content(tick.shown); }, {});
}

// MARK: Calendar

View CalendarView::content(const MonthModel& m) const {
    // One locale serves the month's name and the day numbers, which may use digits other than 0 to
    // 9. The cell callback keeps its own copy.
    const QLocale locale;
    const QDate date = m.date.toLocalTime().date();
    return vstack(HAlign::center, 2, {
               Heading{DateText::format(date, QStringLiteral("MMMM"), locale)}.body()
                   .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
               MonthGrid{.month = m,
                         .rowSpacing = 0,
                         .header = [](const QString& w) {
                             // Cut to the first letter to suit the narrow columns, so different
                             // days can look alike: Tuesday and Thursday both read T. The order of
                             // the columns tells them apart.
                             return text(w.left(1)).font(hand(10.5)).foreground(blue)
                                 .id(QStringLiteral("chalk.calendar.weekday"));
                         },
                         .cell = [locale](const MonthModel::Day& d) {
                             // A day outside the month becomes an empty text in the same 19 × 15
                             // frame. Leaving the cell out instead would shift the days after it
                             // into the wrong columns.
                             View number = text(d.inMonth ? locale.toString(d.number) : QString()).font(hand(10.5)).frame(19, 15);
                             // Only today goes on to get the ring. At 26 × 22 over a 19 × 15 cell
                             // it stands out by 3.5 points on each side, and as an overlay it
                             // takes no room from the neighbouring cells.
                             if (!d.isToday) return number.id(QStringLiteral("chalk.calendar.day"));
                             // The ring reaches past the cell on every side.
                             return number
                                 .overlay(WobblyCircle{ringSeed}.view().stroke(pink, 1.8).frame(26, 22)
                                              .id(QStringLiteral("chalk.calendar.ring")))
                                 .id(QStringLiteral("chalk.calendar.today"));
                         }}
                   .view()
                   .id(QStringLiteral("chalk.calendar.grid")),
           })
        .padding(Edge::horizontal, inset - 4)
        .padding(Edge::vertical, insetV);
}

View CalendarView::body() const {
    // Copied for the callback, as in Clock::body, since the timeline may ask for the content again
    // later.
    const CalendarView face = *this;
    return MonthTimeline{.content = [face](const MonthModel& m) { return face.content(m); }}.view();
}

// MARK: Processor

CPU::Model CPU::model(double busy) {
    // Twenty marks stand for a full load, one for every 5 %: 0.37 × 20 is 7.4, which rounds to 7.
    // The clamp comes before the multiplication, so the tally stays within 0 to 20 whatever the
    // reading.
    return {percentSign(busy), saturatingRound<int>(clampFinite(busy, 0.0, 1.0, 0.0) * 20)};
}

// Works from the model alone, so the layout can be built for any reading without a monitor. The
// tally has a fixed height of 54, and the percentage may shrink to 70 % of its size in a narrow
// tile.
View CPU::content(const Model& m) {
    return padded(vstack(HAlign::leading, 4, {
                      Heading{QStringLiteral("CPU")},
                      text(m.percent).font(hand(36)).lineLimit(1).minimumScaleFactor(0.7).id(QStringLiteral("chalk.cpu.percent")),
                      Tally{m.marks}.body().frame(std::nullopt, 54).id(QStringLiteral("chalk.cpu.tally")),
                  }))
        .frame(whole);
}

View CPU::body() const { return content(model(monitor->cpu())); }

// MARK: Memory

Memory::Model Memory::model(const MemoryInfo& memory) {
    // The fraction is used twice: as it comes for the text, and held to 0 to 1 for the slice,
    // which cannot show more than a full circle.
    return {percentSign(memory.fraction()), Units::gib(memory.used, 1) + QStringLiteral(" GB"),
            clampFinite(memory.fraction(), 0.0, 1.0, 0.0)};
}

// The hatching covers the whole dial and the sector masks it, so the strokes end at the slice's
// edge; the sector's fill only marks where they show. The padding leaves the slice 66 of the 72
// points, clear of the ring, which is drawn last.
View Memory::dial(double fraction) {
    return zstack({
               Hatch{blue, 5}.body().mask(Sector{fraction}.view().fill(ink).padding(3)).id(QStringLiteral("chalk.memory.slice")),
               WobblyCircle{12}.view().stroke(ink, 2).id(QStringLiteral("chalk.memory.ring")),
           })
        .frame(72, 72)
        .id(QStringLiteral("chalk.memory.dial"));
}

View Memory::content(const Model& m) {
    // Percentage and amount have fixed sizes beside a fixed dial, so none of the three gives way
    // to the others. A longer text therefore widens the row instead of being cut.
    return padded(vstack(HAlign::leading, 6, {
                      Heading{QStringLiteral("Memory")},
                      hstack(VAlign::center, 12, {
                          dial(m.fraction),
                          vstack(HAlign::leading, 0, {
                              text(m.percent).font(hand(22)).lineLimit(1).fixedSize().id(QStringLiteral("chalk.memory.percent")),
                              text(m.used).font(hand(11)).foreground(soft).lineLimit(1).fixedSize()
                                  .id(QStringLiteral("chalk.memory.used")),
                          }),
                      }),
                  }))
        .frame(whole);
}

View Memory::body() const { return content(model(monitor->memory())); }

// MARK: Storage

Disk::Model Disk::model(const std::optional<DiskInfo>& disk) {
    // Without a disk nothing is free and nothing is used: the text reads 0 GB and the bar stays
    // empty.
    if (!disk) return {QStringLiteral("0 GB"), 0};
    // The text tells what is free and the bar what is used, so they move against each other: as
    // the disk fills, the figure falls and the hatching grows.
    return {Units::gb(disk->free, 0) + QStringLiteral(" GB"), clampFinite(disk->usedFraction(), 0.0, 1.0, 0.0)};
}

View Disk::content(const Model& m) {
    // Copied out of the model for the geometry reader, whose callback runs at layout. The model is
    // a temporary in body and would be gone by then.
    const double used = m.used;
    return padded(vstack(HAlign::leading, 6, {
        Heading{QStringLiteral("Disk")},
        text(m.free).font(hand(28)).lineLimit(1).minimumScaleFactor(0.7).id(QStringLiteral("chalk.disk.free")),
        text(QStringLiteral("left to fill")).font(hand(11)).foreground(soft).id(QStringLiteral("chalk.disk.caption")),
        spacer(0),
        geometryReader([used](QSizeF size) {
            // The hatching takes its share of the width given at layout: 0.75 of 120 points is 90.
            // The box follows it in the stack, so its outline stays visible over the filled part.
            return zstack(Alignment::leading, {
                Hatch{pink, 5}.body().frame(size.width() * used, size.height()).id(QStringLiteral("chalk.disk.fill")),
                WobblyBox{21, 4}.view().stroke(ink, 1.8).id(QStringLiteral("chalk.disk.box")),
            });
        })
            .frame(std::nullopt, 20)
            .id(QStringLiteral("chalk.disk.bar")),
    }));
}

View Disk::body() const { return content(model(monitor->mainDisk())); }

// MARK: Battery

Battery::Model Battery::model(const std::optional<BatteryInfo>& battery) {
    // Having no battery is taken as running on mains: the figure reads AC, the cell is drawn full
    // and the charging sign stays off.
    if (!battery) return {QStringLiteral("AC"), false, 1};
    // percent is treated as a fraction here, with 1 for a full battery. A value of 0.8 fills 0.8
    // of the cell, whereas 80 would be clamped to a full one.
    return {percentSign(battery->percent), battery->isCharging, clampFinite(battery->percent, 0.0, 1.0, 0.0)};
}

View Battery::content(const Model& m) {
    const double level = m.level;
    const QColor accent = yellow();
    // The cell has no size of its own: the row below gives it 38 points of height and the width
    // left by the terminal's 6 points and the gap of 2. In a row of 120 that is 112, so a level of
    // 0.5 fills 56.
    const View body = geometryReader([level, accent](QSizeF size) {
        return zstack(Alignment::leading, {
            Hatch{accent, 4}.body().frame(size.width() * level, size.height()).id(QStringLiteral("chalk.battery.fill")),
            WobblyBox{31, 4}.view().stroke(ink, 2).id(QStringLiteral("chalk.battery.box")),
        });
    });
    // The spacer under the heading pushes the cell and its figure to the bottom. When the battery
    // is not charging, an empty View takes the sign's place in the list, since both branches have
    // to yield a view.
    return padded(vstack(HAlign::leading, 6, {
        Heading{QStringLiteral("Battery")},
        spacer(),
        hstack(VAlign::center, 2, {
            body.id(QStringLiteral("chalk.battery.body")),
            WobblyBox{33, 1}.view().stroke(ink, 2).frame(6, 14).id(QStringLiteral("chalk.battery.terminal")),
        })
            .frame(std::nullopt, 38),
        hstack(VAlign::firstTextBaseline, std::nullopt, {
            text(m.figure).font(hand(24)).lineLimit(1).id(QStringLiteral("chalk.battery.figure")),
            // The high-voltage sign as text, not as a picture.
            m.charging ? text(QStringLiteral("\u26A1\uFE0E")).font(hand(16)).foreground(accent)
                             .id(QStringLiteral("chalk.battery.charging"))
                       : View(),
        }),
    }));
}

View Battery::body() const { return content(model(monitor->battery())); }

// MARK: Network

View Network::reading(const QString& label, const Units::Pair& rate, const QColor& color) {
    // The unit has a fixed size, so the value alone gives way in a tight column, from 24 points
    // down to 12 at the least. The identifiers here are the same for both directions; the caller
    // adds the one that tells them apart.
    return vstack(HAlign::leading, 0, {
        text(label).font(hand(12)).foreground(color).lineLimit(1).id(QStringLiteral("chalk.network.label")),
        hstack(VAlign::firstTextBaseline, 4, {
            // A rate in the millions shrinks rather than lose a digit.
            text(rate.value).font(hand(24)).lineLimit(1).minimumScaleFactor(0.5).id(QStringLiteral("chalk.network.value")),
            text(rate.unit).font(hand(10.5)).foreground(soft).lineLimit(1).fixedSize().id(QStringLiteral("chalk.network.unit")),
        }),
    });
}

View Network::body() const {
    const SystemMonitor& m = *monitor;
    // Both lines on one scale over the whole of both histories, so their heights compare.
    const double top = networkCeiling(m.downHistory(), m.upHistory());
    // Only the last chartLength values are plotted, while the scale comes from the full histories.
    // A peak that has left the chart therefore keeps the lines low for as long as the history
    // still holds it.
    auto chart = [top](const std::vector<double>& history, const QColor& colour, const char* id) {
        return LineChart{.values = lastValues(history, chartLength), .maxValue = top, .minValue = 0, .color = colour,
                         .lineWidth = 2, .smooth = false}
            .view()
            .id(QString::fromLatin1(id));
    };
    return vstack(HAlign::leading, 6, {
               hstack(VAlign::center, 22, {
                   reading(QStringLiteral("\u2193 down"), Units::rate(m.downRate()), blue)
                       .id(QStringLiteral("chalk.network.down")),
                   reading(QStringLiteral("\u2191 up"), Units::rate(m.upRate()), pink).id(QStringLiteral("chalk.network.up")),
               }),
               zstack(Alignment::bottomLeading, {
                   chart(m.downHistory(), blue, "chalk.network.downChart"),
                   chart(m.upHistory(), pink, "chalk.network.upChart"),
                   Underline{4}.view().stroke(ink, 1.5).frame(std::nullopt, 3).id(QStringLiteral("chalk.network.baseline")),
               })
                   .frame(std::nullopt, chartHeight)
                   .id(QStringLiteral("chalk.network.chart")),
           })
        .padding(Edge::horizontal, inset + 4)
        .padding(Edge::vertical, insetV);
}

// MARK: Downloads

QString Downloads::sent(std::uint64_t bytes) { return QStringLiteral("sent ") + Units::size(bytes).joined(); }

View Downloads::body() const {
    // Kept as a pair because value and unit are set in different sizes and colours. The line for
    // sent data has one style, so sent joins its pair into a single string.
    const Units::Pair down = Units::size(monitor->sessionDown());
    return padded(vstack(HAlign::leading, 4, {
        Heading{QStringLiteral("Downloaded")},
        spacer(0),
        text(down.value).font(hand(34)).lineLimit(1).minimumScaleFactor(0.7).id(QStringLiteral("chalk.downloads.value")),
        hstack(VAlign::center, std::nullopt, {
            text(down.unit).font(hand(16)).foreground(pink).id(QStringLiteral("chalk.downloads.unit")),
            text(QStringLiteral("wow!")).font(hand(12)).foreground(yellow()).rotation(-10)
                .id(QStringLiteral("chalk.downloads.wow")),
        }),
        text(sent(monitor->sessionUp())).font(hand(10.5)).foreground(soft).lineLimit(1).minimumScaleFactor(0.7)
            .id(QStringLiteral("chalk.downloads.sent")),
    }));
}

// MARK: Processes

std::vector<Processes::Row> Processes::rows(const std::vector<ProcessRow>& processes) {
    const QColor colours[] = {blue, yellow(), pink};
    // The first row sets the scale, which relies on the list arriving with the busiest process
    // first. An empty list gives 0 here and skips the loop.
    const double first = processes.empty() ? 0.0 : clampFinite(processes.front().cpu, 0.0, 1e9, 0.0);
    // At least 1, so the division below cannot meet a zero. It also keeps an idle machine from
    // looking busy: if the first process stands at 0.2, its bar gets a fifth of longest, or
    // shortest if that is more.
    const double top = std::max(first, 1.0);
    std::vector<Row> out;
    for (size_t i = 0; i < processes.size() && i < rowCount; ++i) {
        // Held to top, so a row busier than the first one still cannot draw a bar beyond longest.
        const double cpu = clampFinite(processes[i].cpu, 0.0, top, 0.0);
        // With the first process at 80 and this one at 20, the bar is a quarter of longest. The
        // lower limit keeps a process at 0 visible, and the three colours start over at the fourth
        // row.
        out.push_back({processes[i].name, std::max(cpu * longest / top, shortest), colours[i % 3]});
    }
    return out;
}

View Processes::content(const std::vector<Row>& rows) {
    Views items{Heading{QStringLiteral("Who's busy?"), pink}};
    for (const Row& r : rows)
        items.push_back(vstack(HAlign::leading, 1, {
                            text(r.name).font(hand(11)).lineLimit(1).id(QStringLiteral("chalk.processes.name")),
                            Hatch{r.color, 3.5}.body().frame(r.length, 6).id(QStringLiteral("chalk.processes.bar")),
                        })
                            .id(QStringLiteral("chalk.processes.row")));
    // Takes up the height that is left, so the rows stay under the heading however few there are.
    items.push_back(spacer(0));
    return padded(vstack(HAlign::leading, 5, std::move(items)));
}

View Processes::body() const { return content(rows(monitor->processes())); }

// MARK: Weather

QString Weather::symbolName(int code, bool isDay) { return WeatherCode::symbol(code, isDay).remove(QStringLiteral(".fill")); }

std::vector<Weather::Day> Weather::forecast(const WeatherSnapshot& s, const QLocale& locale) {
    std::vector<Day> out;
    // The count starts at the second entry, which is why the limit is included: with a limit of
    // three, entries 1, 2 and 3 are taken. A snapshot with one day or none gives an empty
    // forecast.
    for (size_t i = 1; i < s.days.size() && i <= forecastDays; ++i)
        out.push_back({locale.dayName(s.days[i].date.date().dayOfWeek(), QLocale::ShortFormat),
                       Units::degrees(s.days[i].high, locale)});
    return out;
}

View Weather::body() const { return content(weather->snapshot(), weather->status()); }

View Weather::content(const std::optional<WeatherSnapshot>& snapshot, const QString& status) {
    const FlexFrame centred{.maxWidth = infinity, .maxHeight = infinity};
    // The status is shown only while there is no snapshot. Once there is one, its data fills the
    // face and a later status does not replace it.
    if (!snapshot) return text(status).font(hand(12)).id(QStringLiteral("chalk.weather.status")).padding(inset).frame(centred);
    const WeatherSnapshot& s = *snapshot;
    const QLocale locale;
    Views days;
    for (const Day& d : forecast(s, locale))
        days.push_back(hstack(VAlign::center, 4, {
                           text(d.weekday).font(hand(10.5)).foreground(soft).lineLimit(1)
                               .frame(36, std::nullopt, Alignment::leading)
                               .id(QStringLiteral("chalk.weather.weekday")),
                           text(d.high).font(hand(11)).lineLimit(1).fixedSize().id(QStringLiteral("chalk.weather.high")),
                       })
                           .id(QStringLiteral("chalk.weather.day")));
    // The symbol's fixed column of 66 points keeps the reading in place whichever symbol is shown,
    // as the 36-point weekdays line up the highs. The spacer sends the forecast to the right edge;
    // its size is fixed, so a tight row shrinks the temperature instead.
    return hstack(VAlign::center, 16, {
               symbol(symbolName(s.code, s.isDay)).font(Fonts::sf(50, FontWeight::light)).foreground(yellow())
                   .frame(66, std::nullopt)
                   .id(QStringLiteral("chalk.weather.symbol")),
               vstack(HAlign::leading, 0, {
                   text(Units::degrees(s.temperature, locale)).font(hand(46)).lineLimit(1).minimumScaleFactor(0.6)
                       .id(QStringLiteral("chalk.weather.temperature")),
                   text(WeatherCode::description(s.code)).font(hand(12)).foreground(blue).lineLimit(1)
                       .id(QStringLiteral("chalk.weather.description")),
                   text(s.place).font(hand(10.5)).foreground(soft).lineLimit(1).id(QStringLiteral("chalk.weather.place")),
               })
                   .id(QStringLiteral("chalk.weather.reading")),
               spacer(0),
               vstack(HAlign::leading, 4, std::move(days)).fixedSize().id(QStringLiteral("chalk.weather.forecast")),
           })
        .padding(Edge::horizontal, inset)
        .frame(centred);
}

// MARK: Events

QString Events::when(const EventRow& event, const QLocale& locale) {
    // An all-day event carries a start as well, but its hour says nothing, so the flag is looked
    // at first.
    return event.allDay ? QStringLiteral("all day") : DateText::shortTime(event.start, locale);
}

View Events::body() const { return content(service->status(), service->events()); }

View Events::content(const std::optional<QString>& status, const std::vector<EventRow>& events) {
    Views items{Heading{QStringLiteral("Homework")}};
    // A status takes the place of the whole list: the events are not looked at while there is one.
    // With neither a status nor events, the heading stands alone.
    if (status) {
        items.push_back(text(*status).font(hand(11)).foreground(soft).id(QStringLiteral("chalk.events.status")));
    } else {
        // Stops at the shorter of the list and the row limit. Each box adds its index to the seed,
        // so neighbours are drawn differently while a given row keeps its shape from one build to
        // the next.
        for (size_t i = 0; i < events.size() && i < rows; ++i)
            items.push_back(hstack(VAlign::top, 7, {
                                WobblyBox{firstBoxSeed + std::int64_t(i), 1}.view().stroke(ink, 1.4).frame(10, 10)
                                    .id(QStringLiteral("chalk.events.box"))
                                    .padding(Edge::top, 3),
                                vstack(HAlign::leading, 1, {
                                    text(events[i].title).font(hand(11)).lineLimit(1).id(QStringLiteral("chalk.events.title")),
                                    text(when(events[i])).font(hand(10.5)).foreground(blue).lineLimit(1)
                                        .id(QStringLiteral("chalk.events.time")),
                                }),
                            })
                                .id(QStringLiteral("chalk.events.row")));
    }
    items.push_back(spacer(0));
    return padded(vstack(HAlign::leading, 5, std::move(items)));
}

// MARK: Now playing

Player::Model Player::model(const std::optional<NowPlaying>& track, const QDateTime& d) {
    // Without a track the face stays complete: two lines of placeholder text, a time of zero, the
    // star at the start of the line and a play button.
    if (!track) return {QStringLiteral("Quiet time"), QStringLiteral("Start a media player"), Units::clock(0), 0, false};
    // Position and progress are taken at the same instant, so the elapsed time and the star agree.
    return {track->title, track->artist, Units::clock(track->positionAt(d)), clampFinite(track->progressAt(d), 0.0, 1.0, 0.0),
            track->isPlaying};
}

double Player::starOffset(double progress, double width) {
    // Centres the star on the point reached, 6 being half of its 12-point size. On a line of 200 a
    // progress of 0.25 gives 50 − 6 = 44; at 0 the offset is −6, so half the star hangs over the
    // left end.
    return kit::length(width) * clampFinite(progress, 0.0, 1.0, 0.0) - 6;
}

View Player::content(const QDateTime& d) const {
    // A local pointer for the tap handlers, which run after this call. Capturing the member would
    // tie them to this face, a short-lived value; this way only the service has to outlive the
    // view.
    NowPlayingService* service = player;
    const Model m = model(player->track(), d);
    // The content shape lets the whole 22 × 22 square take a tap, including the gaps between the
    // symbol's strokes.
    auto control = [service](const QString& name, PlayerCommand command) {
        return symbol(name)
            .font(Fonts::sf(14))
            .frame(22, 22)
            .contentShape(Shape::rect())
            .onTap([service, command] { service->send(command); })
            .id(QStringLiteral("chalk.player.") + name);
    };
    // Plain copies for the geometry reader, which cannot rely on the local model once this call
    // has returned.
    const double progress = m.progress;
    const QColor accent = yellow();
    const View line = geometryReader([progress, accent](QSizeF size) {
                          const double w = kit::length(size.width());
                          // Stacked from the back: the faint track at full width, the played part
                          // over its left end, then the star. On a line of 200 at 0.25 the played
                          // part is 50 wide and the star sits centred on its end.
                          return zstack(Alignment::leading, {
                              Underline{6}.view().stroke(faint, 2).id(QStringLiteral("chalk.player.track")),
                              Underline{6}.view().stroke(blue, 2).frame(w * progress, std::nullopt)
                                  .id(QStringLiteral("chalk.player.played")),
                              text(QStringLiteral("\u2736")).font(hand(12)).foreground(accent).offset(starOffset(progress, w), 0)
                                  .id(QStringLiteral("chalk.player.star")),
                          });
                      })
                          .frame(std::nullopt, 16)
                          .id(QStringLiteral("chalk.player.line"));
    // The middle button shows what a tap will do, pause while playing and play otherwise, and
    // sends the same command in both cases. The spacer keeps the elapsed time at the left and the
    // buttons at the right.
    return vstack(HAlign::leading, 4, {
               hstack(VAlign::top, std::nullopt, {
                   Heading{QStringLiteral("Now playing"), pink},
                   spacer(),
                   text(QStringLiteral("\u266A \u266B")).font(hand(18)).foreground(accent).rotation(-8)
                       .id(QStringLiteral("chalk.player.notes")),
               }),
               text(m.title).font(hand(20)).lineLimit(1).id(QStringLiteral("chalk.player.title")),
               text(m.artist).font(hand(11)).foreground(soft).lineLimit(1).id(QStringLiteral("chalk.player.artist")),
               line,
               hstack(VAlign::center, 16, {
                   text(m.elapsed).font(hand(10.5)).foreground(soft).id(QStringLiteral("chalk.player.elapsed")),
                   spacer(),
                   control(QStringLiteral("backward.end"), PlayerCommand::previous),
                   control(m.playing ? QStringLiteral("pause") : QStringLiteral("play"), PlayerCommand::playPause),
                   control(QStringLiteral("forward.end"), PlayerCommand::next),
               }),
           })
        .padding(Edge::horizontal, inset + 2)
        .padding(Edge::vertical, insetV);
}

View Player::body() const {
    // The copy carries the service pointer, not the track, so each call of content looks up the
    // track afresh and a change of song shows at the next tick.
    const Player face = *this;
    return SecondsTimeline::player(player, [face](const QDateTime& instant) { return face.content(instant); });
}

}  // namespace kb::ChalkSkin
