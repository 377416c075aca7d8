/*
 * Reads the system monitor, weather, events and now-playing services and lays their values out as
 * text, ensō rings, charts and seals. Small static functions turn readings into the strings and
 * numbers to show, and body() fetches the readings and places the results, in several faces
 * through a content() that takes them as arguments. Faces that move with time hand a timeline a
 * closure holding a copy of themselves, since it can run after body() has returned. The others
 * take their readings inside body(), so fresh values need a new call. The services are reached
 * through raw pointers, which must stay valid for as long as the tree and its closures are used.
 */
#include "main/skins/kyoto/KyotoFaces.h"

#include "main/core/DateText.h"
#include "main/core/base/Numeric.h"
#include "main/faces/kit/Charts.h"
#include "main/faces/kit/Guards.h"
#include "main/faces/kit/MonthGrid.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "platform/view/TextService.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace kb::KyotoSkin {

using namespace view;

namespace {

// Takes a fraction, not a percentage: 0.29 becomes "29%". Units::percent supplies the digits
// without the sign, which lets the ensō faces print the bare number inside the ring.
QString percentSign(double fraction) { return Units::percent(fraction) + QLatin1Char('%'); }

constexpr QChar middleDot(0x00B7);

// Figures from outside the face's control (rates and totals) shrink before they would be cut.
constexpr double figureScale = 0.5;

}  // namespace

// MARK: Clock

QString Clock::dateKanji(const QDate& date) {
    // Neither number is padded, so 5 March reads "3月5日".
    return QString::number(date.month()) + QStringLiteral("月") + QString::number(date.day()) + QStringLiteral("日");
}

QString Clock::weekdayLine(const QDate& date) { return weekdayKanji(date) + QStringLiteral("曜日"); }

// The divisor is a double, as an integer division would give 0 for the whole minute. Second 0
// gives an empty ring, 30 gives 0.5 and 59 about 0.983, so the ring never quite closes before it
// starts again.
double Clock::ringValue(int second) { return second / 60.0; }

// Static, so that the timeline's ring closure can call it without holding a Clock.
View Clock::ringAt(const QDateTime& shown) {
    return Enso{ringValue(shown.toLocalTime().time().second()), ink}.body().id(QStringLiteral("kyoto.clock.ring"));
}

// The ring comes in as a finished view because body() renews it at a different pace from the
// texts. The fixed 112-point frame around ring and time keeps the column beside it from shifting
// when either changes.
View Clock::face(const QDateTime& shown, View ring) const {
    const QDate date = shown.toLocalTime().date();
    // Fetched once for the seal; weekdayLine() derives its text from the same date, so the seal
    // and the line beside it agree.
    const QString kanji = weekdayKanji(date);
    return hstack(VAlign::center, 18, {
               zstack({
                   std::move(ring),
                   text(Units::time(shown)).font(mincho(30, true)).monospacedDigit().lineLimit(1)
                       .id(QStringLiteral("kyoto.clock.time")),
               })
                   .frame(112, 112),
               vstack(HAlign::leading, 6, {
                   text(dateKanji(date)).font(mincho(26, true)).lineLimit(1).id(QStringLiteral("kyoto.clock.date")),
                   hstack(VAlign::center, 8, {
                       text(weekdayLine(date)).font(mincho(18)).id(QStringLiteral("kyoto.clock.weekday")),
                       Seal{kanji, 26}.body(),
                   }),
                   text(DateText::format(date, QStringLiteral("EEEEMMMMd"))).font(mincho(11)).foreground(soft).lineLimit(1)
                       .id(QStringLiteral("kyoto.clock.words")),
               }),
           })
        .padding(Edge::horizontal, inset + 8);
}

// The whole face for one instant in one piece, with no timeline behind it.
View Clock::content(const QDateTime& shown) const { return face(shown, ringAt(shown)); }

View Clock::body() const {
    // The copy frees the closure from this object's lifetime. In the call below, pieces[0] is the
    // ring, the single entry in the list of piece builders; adding another piece means keeping the
    // list order and the index in step.
    const Clock clock = *this;
    // Only the ring moves with the seconds; the texts and the seal change with the minute.
    return SecondsTimeline::byMinute(
        config, [clock](const SecondsTick& tick, Views pieces) { return clock.face(tick.shown, std::move(pieces[0])); },
        {[](const SecondsTick& tick) { return ringAt(tick.shown); }});
}

// MARK: Calendar

std::array<QString, 7> CalendarView::heads(int firstWeekday) {
    // A value outside 1 to 7 counts as Sunday. Without this, 0 would make the first index below
    // -1, which turns into a huge number once cast to size_t.
    const int f = firstWeekday >= 1 && firstWeekday <= 7 ? firstWeekday : 1;
    std::array<QString, 7> out;
    // The table starts on Sunday and the remainder wraps it round. With firstWeekday 2, column 0
    // takes entry 1 (Monday) and column 6 takes (1 + 6) % 7 = 0, so Sunday closes the week.
    for (int i = 0; i < 7; ++i) out[size_t(i)] = weekdays[size_t((f - 1 + i) % 7)];
    return out;
}

View CalendarView::content(const MonthModel& m, int firstWeekday) const {
    // The heads are the model's columns in kanji: counted by column, not looked up by the locale's
    // symbol, so two weekdays whose short names agree still get their own kanji.
    MonthModel month = m;
    const std::array<QString, 7> kanji = heads(firstWeekday);
    // Only the heads of the local copy are replaced; the days stay in the model's columns. The
    // firstWeekday passed in must therefore be that of the calendar the model was built with, or
    // heads and days drift apart.
    month.weekdays = QStringList(kanji.begin(), kanji.end());
    const QDate date = m.date.toLocalTime().date();
    const QColor accent = vermilion();
    return vstack(HAlign::center, 3, {
               hstack(VAlign::center, std::nullopt, {
                   text(QString::number(date.month()) + QStringLiteral("月")).font(mincho(18, true))
                       .id(QStringLiteral("kyoto.calendar.month")),
                   spacer(),
                   text(DateText::format(date, QStringLiteral("y"))).font(mincho(11)).foreground(soft)
                       .id(QStringLiteral("kyoto.calendar.year")),
               }),
               MonthGrid{.month = month,
                         .rowSpacing = 0,
                         .header = [accent](const QString& head) {
                             // Sunday is found by its kanji and not by its column, since it stands
                             // first or last depending on where the week starts.
                             return text(head).font(mincho(10.5)).foreground(head == weekdays[0] ? accent : soft)
                                 .id(QStringLiteral("kyoto.calendar.head"));
                         },
                         .cell = [accent](const MonthModel::Day& d) {
                             // A day outside the month gets an empty text but still takes its 18
                             // by 14 cell, so the days of the month stay under their heads.
                             const View number = text(d.inMonth ? QString::number(d.number) : QString())
                                                     .font(mincho(10.5, d.isToday))
                                                     .foreground(d.isToday ? washi : ink)
                                                     .frame(18, 14);
                             // Plain days leave here; the rest of the closure adds today's block.
                             if (!d.isToday) return number.id(QStringLiteral("kyoto.calendar.day"));
                             // The block reaches 1.5 points above and below the cell, unclipped.
                             return number
                                 .background(roundedRectangle(2).fill(accent).frame(18, 17).id(QStringLiteral("kyoto.calendar.block")))
                                 .id(QStringLiteral("kyoto.calendar.today"));
                         }}
                   .view()
                   .id(QStringLiteral("kyoto.calendar.grid")),
           })
        .padding(Edge::horizontal, 22)
        .padding(Edge::vertical, 16);
}

View CalendarView::body() const {
    const CalendarView face = *this;
    return MonthTimeline{.content = [face](const MonthModel& m) {
                             // The first weekday comes from the same optional calendar that the
                             // timeline receives, which keeps heads and model in step. Without
                             // one, the current calendar is asked again at each rebuild, so a
                             // changed week start is picked up there.
                             return face.content(m, (face.calendar ? *face.calendar : MonthCalendar::current()).firstWeekday);
                         },
                         .calendar = calendar}
        .view();
}

// MARK: Ensō readings

EnsoReading::Reading EnsoReading::cpu(double busy) {
    // A NaN load is shown as 0, before it can reach the ring, the percentage or the comparison
    // below. The limit is strict: 0.8 exactly keeps the ink colour, 0.81 turns the ring to the
    // accent.
    const double v = std::isnan(busy) ? 0 : busy;
    return {QStringLiteral("演算"), QStringLiteral("CPU"), v, percentSign(v), v > 0.8};
}

EnsoReading::Reading EnsoReading::memory(const MemoryInfo& memory) {
    // The ring shows the used share while the detail gives the used amount to one decimal. The
    // last field is false, so memory never takes the accent however full it is.
    return {QStringLiteral("記憶"), QStringLiteral("MEMORY"), memory.fraction(), Units::gib(memory.used, 1) + QStringLiteral(" GB"),
            false};
}

// The ring shows what is used and the detail what is free, so one grows as the other shrinks. With
// no disk the ring is empty and the free space is given as zero.
EnsoReading::Reading EnsoReading::disk(const std::optional<DiskInfo>& disk) {
    return {QStringLiteral("蔵"), QStringLiteral("STORAGE"), disk ? disk->usedFraction() : 0.0,
            Units::gb(disk ? disk->free : 0, 0) + QStringLiteral(" GB free"), false};
}

// Any kind other than cpu and memory lands on the disk reading, so a further kind needs its own
// case here.
EnsoReading::Reading EnsoReading::reading() const {
    switch (kind) {
    case WidgetKind::cpu: return cpu(monitor->cpu());
    case WidgetKind::memory: return memory(monitor->memory());
    default: return disk(monitor->mainDisk());
    }
}

View EnsoReading::body() const {
    // Taken once, so the ring, the percentage inside it and the detail below all describe the same
    // sample.
    const Reading r = reading();
    return vstack(HAlign::center, 6, {
               zstack({
                   Enso{r.value, r.hot ? vermilion() : ink}.body(),
                   vstack(HAlign::center, 0, {
                       text(r.kanji).font(mincho(18, true)).id(QStringLiteral("kyoto.reading.kanji")),
                       text(Units::percent(r.value)).font(mincho(15)).id(QStringLiteral("kyoto.reading.percent")),
                   }),
               })
                   .frame(88, 88)
                   .id(QStringLiteral("kyoto.reading.ring")),
               hstack(VAlign::center, 6, {
                   text(r.label).font(gothic(10.5)).tracking(1.5).foreground(soft).lineLimit(1)
                       .id(QStringLiteral("kyoto.reading.label")),
                   text(r.detail).font(mincho(11)).lineLimit(1).minimumScaleFactor(0.8)
                       .id(QStringLiteral("kyoto.reading.detail")),
               }),
           })
        .frame({.maxWidth = infinity, .maxHeight = infinity});
}

// MARK: Bamboo

int Bamboo::lit(const std::optional<BatteryInfo>& battery) {
    // With no battery the stalk is drawn full, to go with the "AC" that charge() returns.
    if (!battery) return segments;
    // Despite its name, percent is a fraction. A charge of 0.73 gives 3.65 and lights 4 segments;
    // 0.5 gives 2.5 and lights 3; 0.09 gives 0.45 and lights none. The clamp holds the count
    // within the stalk if the reading leaves the range 0 to 1.
    return std::clamp(saturatingRound(battery->percent * segments), 0, segments);
}

QString Bamboo::charge(const std::optional<BatteryInfo>& battery) {
    return battery ? percentSign(battery->percent) : QStringLiteral("AC");
}

QString Bamboo::state(const std::optional<BatteryInfo>& battery) {
    return battery && battery->isCharging ? QStringLiteral("充電中") : QStringLiteral("放電");
}

View Bamboo::body() const {
    // One reading serves the stalk, the charge and the state, so the three cannot disagree within
    // a redraw.
    const std::optional<BatteryInfo> battery = monitor->battery();
    const int n = lit(battery);
    Views stalk;
    // The stack lays its children out from the top, so the highest segment goes in first and
    // segment 0 ends up at the bottom. With n = 4 the first capsule pushed is faint and the four
    // below it are green. The thin bar at the foot of each capsule draws the joint.
    for (int i = segments - 1; i >= 0; --i)
        stalk.push_back(capsule()
                            .fill(i < n ? green : faint)
                            .frame(16, 19)
                            .overlay(rectangle().fill(kb::withOpacity(ink, 0.5)).frame(16, 1.5), Alignment::bottom)
                            .id(i < n ? QStringLiteral("kyoto.bamboo.lit") : QStringLiteral("kyoto.bamboo.unlit")));
    return hstack(VAlign::center, 18, {
               vstack(HAlign::center, 2, std::move(stalk)).id(QStringLiteral("kyoto.bamboo.stalk")),
               vstack(HAlign::leading, 4, {
                   text(QStringLiteral("電池")).font(mincho(18, true)),
                   text(charge(battery)).font(mincho(28)).lineLimit(1).id(QStringLiteral("kyoto.bamboo.charge")),
                   text(state(battery)).font(mincho(12)).foreground(vermilion()).id(QStringLiteral("kyoto.bamboo.state")),
               }),
           })
        .frame({.maxWidth = infinity, .maxHeight = infinity});
}

// MARK: Network

View Network::body() const {
    const SystemMonitor& m = *monitor;
    // One scale over all sixty samples of both lines, though each draws only its last thirty.
    const double scale = networkCeiling(m.downHistory(), m.upHistory());
    // Builds one caption with its rate. The number may shrink to half size when space is short,
    // while the unit is fixed and stays readable. The caption takes the colour of its line in the
    // chart, which makes it the chart's legend.
    auto reading = [](const QString& caption, const Units::Pair& rate, const QColor& colour) {
        return vstack(HAlign::leading, 0, {
            text(caption).font(mincho(13, true)).foreground(colour),
            hstack(VAlign::firstTextBaseline, 3, {
                text(rate.value).font(mincho(24, true)).lineLimit(1).minimumScaleFactor(figureScale)
                    .id(QStringLiteral("kyoto.network.value")),
                text(rate.unit).font(gothic(10.5)).foreground(soft).lineLimit(1).fixedSize()
                    .id(QStringLiteral("kyoto.network.unit")),
            }),
        });
    };
    const QColor accent = vermilion();
    // Both charts share the same bounds, 0 to scale, so their heights can be compared directly.
    // The sent line comes later in the stack and lies over the received one, which alone has a
    // fill; a second fill would cover the line beneath.
    return vstack(HAlign::leading, 6, {
               hstack(VAlign::center, 20, {
                   reading(QStringLiteral("受信"), Units::rate(m.downRate()), indigo),
                   reading(QStringLiteral("送信"), Units::rate(m.upRate()), accent),
                   spacer(),
                   Seal{QStringLiteral("網"), 26}.body(),
               }),
               zstack({
                   LineChart{.values = lastValues(m.downHistory(), chartLength), .maxValue = scale, .minValue = 0,
                             .color = indigo, .lineWidth = 2.5, .smooth = true,
                             .fill = std::vector<QColor>{kb::withOpacity(indigo, 0.18), kb::withOpacity(indigo, 0)}}
                       .view()
                       .id(QStringLiteral("kyoto.network.down")),
                   LineChart{.values = lastValues(m.upHistory(), chartLength), .maxValue = scale, .minValue = 0,
                             .color = accent, .lineWidth = 2, .smooth = true}
                       .view()
                       .id(QStringLiteral("kyoto.network.up")),
               })
                   .frame(std::nullopt, 44),
           })
        .padding(Edge::horizontal, 26)
        .padding(Edge::vertical, 18);
}

// MARK: Downloads

View Downloads::body() const {
    // Value and unit come apart so that only the number shrinks when space is short; the unit
    // keeps its size.
    const Units::Pair total = Units::size(monitor->sessionDown());
    return vstack(HAlign::center, 4, {
               text(QStringLiteral("収穫")).font(mincho(18, true)),
               hstack(VAlign::firstTextBaseline, 3, {
                   text(total.value).font(mincho(32)).lineLimit(1).minimumScaleFactor(figureScale)
                       .id(QStringLiteral("kyoto.downloads.value")),
                   text(total.unit).font(gothic(11)).foreground(soft).fixedSize().id(QStringLiteral("kyoto.downloads.unit")),
               }),
               text(QStringLiteral("DOWNLOADED")).font(gothic(10.5)).tracking(1.5).foreground(soft),
               Seal{QStringLiteral("済"), 22}.body(),
           })
        .padding(Edge::horizontal, 22)
        .frame({.maxWidth = infinity, .maxHeight = infinity});
}

// MARK: Processes

QString Processes::rank(size_t position) {
    // The array's length is tied to rows: raising rows without adding numerals would leave the
    // extra ranks blank, and lowering it below the number of literals would not compile.
    static const QString numerals[rows] = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                                           QStringLiteral("四"), QStringLiteral("五")};
    // Positions count from zero, so 0 gives "一" and 4 gives "五"; from 5 on the result is empty.
    return position < rows ? numerals[position] : QString();
}

// The input is already a percentage, unlike the fractions elsewhere in these faces, and may pass
// 100. An infinite or NaN share is written as 0.
QString Processes::share(double cpuPercent) { return formatFixed(std::isfinite(cpuPercent) ? cpuPercent : 0.0, 0); }

View Processes::body() const {
    // Nothing is sorted here: an entry's rank is simply its place in the monitor's list, so the
    // ranking relies on that list's order.
    const auto& all = monitor->processes();
    Views items{hstack(VAlign::center, std::nullopt, {
        text(QStringLiteral("番付")).font(mincho(16, true)),
        spacer(),
        text(QStringLiteral("TOP APPS")).font(gothic(10.5)).tracking(1.2).foreground(soft),
    })};
    const QColor accent = vermilion();
    // Both bounds are needed, as the list may be shorter or longer than the rows shown. An empty
    // list leaves just the heading. The fixed 14-point column for the numeral makes all names
    // start at the same place.
    for (size_t i = 0; i < all.size() && i < rows; ++i)
        items.push_back(hstack(VAlign::center, 6, {
                            text(rank(i)).font(mincho(11, true)).foreground(accent).frame(14, std::nullopt)
                                .id(QStringLiteral("kyoto.processes.rank")),
                            text(all[i].name).font(mincho(11)).lineLimit(1).id(QStringLiteral("kyoto.processes.name")),
                            spacer(),
                            // The share keeps its whole figure; a long name gives way.
                            text(share(all[i].cpu)).font(mincho(11, true)).lineLimit(1).fixedSize().layoutPriority(1)
                                .id(QStringLiteral("kyoto.processes.share")),
                        })
                            .id(QStringLiteral("kyoto.processes.row")));
    return vstack(HAlign::leading, 4, std::move(items))
        .id(QStringLiteral("kyoto.processes"))
        .padding(Edge::horizontal, 22)
        .padding(Edge::vertical, 16);
}

// MARK: Weather

bool Weather::accented(int code) { return code <= 1; }

QString Weather::detail(int code, const QString& place) {
    return WeatherCode::description(code) + QStringLiteral(" ") + middleDot + QStringLiteral(" ") + place;
}

std::vector<WeatherDay> Weather::forecast(const std::vector<WeatherDay>& days) {
    // Entry 0 is today, so a list of one day has nothing to forecast. Leaving here also keeps
    // begin() + 1 from running past the end of an empty list.
    if (days.size() <= 1) return {};
    // The end is exclusive and counting starts at 1, hence forecastDays + 1. Seven days give
    // entries 1 to 4; three days give entries 1 and 2.
    return {days.begin() + 1, days.begin() + std::ptrdiff_t(std::min(days.size(), forecastDays + 1))};
}

// The status matters only while there is no snapshot: once one exists, content() shows it and
// ignores the status text.
View Weather::body() const { return content(weather->snapshot(), weather->status()); }

View Weather::content(const std::optional<WeatherSnapshot>& snapshot, const QString& status) {
    const FlexFrame whole{.maxWidth = infinity, .maxHeight = infinity};
    // The status gets the same full-size frame as the complete face, so it is centred in the tile.
    if (!snapshot) return text(status).font(mincho(12)).id(QStringLiteral("kyoto.weather.status")).padding(inset).frame(whole);
    const WeatherSnapshot& s = *snapshot;
    // One locale for all temperatures, so the large figure and the forecast are formatted alike.
    const QLocale locale;
    Views rows;
    for (const WeatherDay& day : forecast(s.days))
        rows.push_back(hstack(VAlign::center, 6, {
                           text(weekdayKanji(day.date.toLocalTime().date())).font(mincho(12, true))
                               .id(QStringLiteral("kyoto.weather.weekday")),
                           text(weatherKanji(day.code)).font(mincho(12)).foreground(indigo).id(QStringLiteral("kyoto.weather.sky")),
                           text(Units::degrees(day.high, locale)).font(mincho(12)).lineLimit(1).fixedSize()
                               .id(QStringLiteral("kyoto.weather.high")),
                       })
                           .id(QStringLiteral("kyoto.weather.day")));
    // Only the large glyph can take the accent; the forecast's skies stay indigo. The spacer
    // pushes the forecast to the far edge. With no further days that column is empty and the rest
    // stays where it was.
    return hstack(VAlign::center, 18, {
               text(weatherKanji(s.code)).font(mincho(64, true)).foreground(accented(s.code) ? vermilion() : indigo)
                   .id(QStringLiteral("kyoto.weather.glyph")),
               vstack(HAlign::leading, 2, {
                   text(Units::degrees(s.temperature, locale)).font(mincho(40, true)).lineLimit(1).minimumScaleFactor(figureScale)
                       .id(QStringLiteral("kyoto.weather.temperature")),
                   text(detail(s.code, s.place)).font(mincho(11)).foreground(soft).lineLimit(1)
                       .id(QStringLiteral("kyoto.weather.detail")),
               }),
               spacer(0),
               vstack(HAlign::leading, 4, std::move(rows)).id(QStringLiteral("kyoto.weather.forecast")),
           })
        .padding(Edge::horizontal, 28)
        .frame(whole);
}

// MARK: Events

QString Events::when(const EventRow& event, const QLocale& locale) {
    // For an all-day event the start time is not looked at.
    return event.allDay ? QStringLiteral("終日") : DateText::shortTime(event.start, locale);
}

size_t Events::rowsShown(size_t count, double height) {
    // The heights are measured from the fonts because they depend on the typeface in use. The
    // three fonts below must match those in content(), as must the spacing of 4; a change made on
    // one side only would make the count wrong.
    TextService& type = TextService::shared();
    const double heading = type.metrics(mincho(16, true)).lineHeight;
    // An entry: the stack's spacing above it, the title line and the time line (the dot is shorter).
    const double entry = 4 + type.metrics(mincho(11.5, true)).lineHeight + type.metrics(mincho(10.5)).lineHeight;
    return kit::entriesThatFit(std::min(count, rows), entry, height - 2 * padV - heading);
}

View Events::body() const {
    // Status and events are read before the geometry reader and captured by value, so its closure
    // does not touch the service. The row count has to wait for the closure, because the height is
    // known only at layout.
    const std::optional<QString> status = service->status();
    const std::vector<EventRow> events = service->events();
    return geometryReader([status, events](QSizeF size) { return content(status, events, size.height()); });
}

View Events::content(const std::optional<QString>& status, const std::vector<EventRow>& events, double height) {
    Views items{text(QStringLiteral("予定")).font(mincho(16, true)).id(QStringLiteral("kyoto.events.heading"))};
    // A status takes the place of the list, even when events are passed along with it. With
    // neither status nor events, the heading stands alone.
    if (status) {
        items.push_back(text(*status).font(mincho(11)).foreground(soft).id(QStringLiteral("kyoto.events.status")));
    } else {
        const QColor accent = vermilion();
        // rowsShown() starts from the size of the list, which keeps the index below within it.
        const size_t shown = rowsShown(events.size(), height);
        for (size_t i = 0; i < shown; ++i)
            items.push_back(hstack(VAlign::top, 6, {
                                circle().fill(accent).frame(6, 6).padding(Edge::top, 5).id(QStringLiteral("kyoto.events.dot")),
                                vstack(HAlign::leading, 0, {
                                    text(events[i].title).font(mincho(11.5, true)).lineLimit(1)
                                        .id(QStringLiteral("kyoto.events.title")),
                                    text(when(events[i])).font(mincho(10.5)).foreground(soft).lineLimit(1)
                                        .id(QStringLiteral("kyoto.events.time")),
                                }),
                            })
                                .id(QStringLiteral("kyoto.events.row")));
    }
    // The flexible space at the end takes up the remaining height and holds heading and rows at
    // the top.
    items.push_back(spacer(0));
    return vstack(HAlign::leading, 4, std::move(items)).padding(Edge::horizontal, padH).padding(Edge::vertical, padV);
}

// MARK: Now playing

Player::Model Player::model(const std::optional<NowPlaying>& track, const QDateTime& d) {
    // The idle state fills every field, so content() lays out the same parts with or without a
    // track.
    if (!track) return {QStringLiteral("静寂"), QStringLiteral("Any media player"), Units::clock(0),
                        QStringLiteral("play"), 0};
    // Elapsed time and progress are both taken at d, so the text and the ring agree. Progress is
    // held to 0 … 1: a position past the end, say 1.02, shows a full ring, and a value that is not
    // finite shows an empty one.
    return {track->title, track->artist, Units::clock(track->positionAt(d)),
            track->isPlaying ? QStringLiteral("pause") : QStringLiteral("play"), clampFinite(track->progressAt(d), 0.0, 1.0, 0.0)};
}

View Player::content(const QDateTime& d) const {
    // The tap closures keep this pointer instead of the face, so the service has to outlive the
    // views.
    NowPlayingService* service = player;
    auto control = [service](const QString& name, PlayerCommand command) {
        // The frame and the rectangular content shape come before the tap handler, so the whole
        // 20-point square responds and not just the drawn strokes. The name also ends the id, so
        // the middle button's id switches between "play" and "pause" with the state.
        return symbol(name)
            .font(Fonts::sf(13, FontWeight::medium))
            .frame(20, 20)
            .contentShape(Shape::rect())
            .onTap([service, command] { service->send(command); })
            .id(QStringLiteral("kyoto.player.") + name);
    };
    // The track is asked for again on each call, so a song change appears at the timeline's next
    // instant.
    const Model m = model(player->track(), d);
    // The cover is framed to 78 points before it is clipped, so the circle is cut from the framed
    // size. The ensō's 104-point frame leaves (104 - 78) / 2 = 13 points on each side for the
    // brush stroke, and 108 adds a small margin.
    const View ring = zstack({
                          Artwork{.grayscale = false,
                                  .placeholder = text(QStringLiteral("音")).font(mincho(40, true)).foreground(indigo)
                                                     .id(QStringLiteral("kyoto.player.placeholder")),
                                  .cover = player->artwork()}
                              .view()
                              .frame(78, 78)
                              .clipShape(Shape::circle()),
                          Enso{m.progress, vermilion()}.body().frame(104, 104).id(QStringLiteral("kyoto.player.progress")),
                      })
                          .frame(108, 108);
    // The inner spacer(0) pushes the elapsed time and the buttons to the bottom of the column,
    // away from the title. The time has a fixed size, so it is not cut when the row is tight.
    return hstack(VAlign::center, 16, {
               ring,
               vstack(HAlign::leading, 3, {
                   text(QStringLiteral("演奏中")).font(mincho(12, true)).foreground(vermilion())
                       .id(QStringLiteral("kyoto.player.heading")),
                   text(m.title).font(mincho(18, true)).lineLimit(1).id(QStringLiteral("kyoto.player.title")),
                   text(m.artist).font(mincho(12)).foreground(soft).lineLimit(1).id(QStringLiteral("kyoto.player.artist")),
                   spacer(0),
                   hstack(VAlign::center, 16, {
                       text(m.elapsed).font(mincho(11)).foreground(soft).lineLimit(1).fixedSize()
                           .id(QStringLiteral("kyoto.player.elapsed")),
                       spacer(),
                       control(QStringLiteral("backward.end"), PlayerCommand::previous),
                       control(m.playSymbol, PlayerCommand::playPause),
                       control(QStringLiteral("forward.end"), PlayerCommand::next),
                   }),
               })
                   .padding(Edge::vertical, 6),
           })
        .padding(Edge::horizontal, 24)
        .padding(Edge::vertical, 16);
}

View Player::body() const {
    // A copy for the closure, which the timeline calls with each new instant; content() then
    // rebuilds the whole face, buttons included.
    const Player face = *this;
    return SecondsTimeline::player(player, [face](const QDateTime& instant) { return face.content(instant); });
}

}  // namespace kb::KyotoSkin
