#include "main/skins/atlas/AtlasFaces.h"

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

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kb::AtlasSkin {

using namespace view;

namespace {

// The column of a small face, padded as most atlas faces are; at the leading edge however narrow
// (a list with no rows yet keeps its caption where the rows would start).
View padded(View v) {
    return v.frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, inset - 2);
}

// The leader between a name and its figure.
View leader() { return DottedLine{.color = faint, .dash = {1, 2}, .lineWidth = 1}.view(); }

}  // namespace

// MARK: Clock

QString Clock::zoneLine(const QDateTime& instant, const QDate& shown, const QTimeZone& zone) {
    const qint64 hours = (zone.isValid() ? zone.offsetFromUtc(instant) : 0) / 3600;  // toward zero
    // The sign follows the whole hours left after the division, and abs keeps a second minus out
    // of the number. An offset of 19800 seconds (5 h 30 min) reads GMT+5, one of -12600 reads
    // GMT−3, and one of -1800 becomes 0 and reads GMT+0.
    const QString sign = hours >= 0 ? QStringLiteral("+") : QStringLiteral("\u2212");
    // An invalid date reads DAY 1 OF 365, since Qt would give 0 for both figures. The length comes
    // from the date's own year: 31 December of a leap year reads DAY 366 OF 366.
    const int day = shown.isValid() ? shown.dayOfYear() : 1;
    const int days = shown.isValid() ? shown.daysInYear() : 365;
    return QStringLiteral("GMT") + sign + QString::number(std::abs(hours)) + QStringLiteral(" \u00b7 DAY ") +
           QString::number(day) + QStringLiteral(" OF ") + QString::number(days);
}

// Two moments come in: `shown` supplies the time and the date, `instant` only the zone's offset,
// which can change with the season. The needle is handed in by the caller and lies over the rose's
// card, so the texts and the card need not be rebuilt when it moves.
View Clock::content(const QDateTime& shown, const QDateTime& instant, View needle) const {
    const QDateTime local = shown.toLocalTime();
    return hstack(VAlign::center, 16, {
               vstack(HAlign::leading, 0, {
                   Heading{1, QStringLiteral("Local time")}.body(),
                   text(Units::time(shown)).font(figure(64)).monospacedDigit().lineLimit(1).minimumScaleFactor(0.6)
                       .id(QStringLiteral("atlas.clock.time")),
                   text(DateText::format(local.date(), QStringLiteral("EEEEdMMMM")).toUpper()).font(caps(12)).tracking(1)
                       .lineLimit(1).minimumScaleFactor(0.8)
                       .id(QStringLiteral("atlas.clock.date")),
                   text(zoneLine(instant, local.date())).font(note(11)).foreground(soft).lineLimit(1)
                       .id(QStringLiteral("atlas.clock.zone")),
               }),
               spacer(),
               zstack({CompassRose::card(), std::move(needle)}).frame(roseSize, roseSize).id(QStringLiteral("atlas.rose")),
           })
        .padding(Edge::horizontal, inset + 6);
}

View Clock::body() const {
    // The closure keeps a copy of the face, not `this`: the timeline may call it long after this
    // object, often a temporary turned into a view, is gone. CalendarView and Recording do the
    // same.
    const Clock face = *this;
    // The texts and the rose change once a minute; the needle steps every second, composed by the
    // window.
    return SecondsTimeline::byMinute(
        config, [face](const SecondsTick& tick, Views) { return face.content(tick.shown, tick.instant, CompassRose::turningNeedle()); }, {});
}

// MARK: Calendar

View CalendarView::content(const MonthModel& m) const {
    const QLocale locale;
    // The accent is read once for each content and captured by value, so every cell of one month
    // is drawn from the same colour.
    const QColor ring = route();
    return vstack(HAlign::center, 3, {
               Heading{2, DateText::format(m.date.toLocalTime().date(), QStringLiteral("MMMMy"), locale)}.body()
                   .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
               MonthGrid{.month = m,
                         .rowSpacing = 0,
                         .header = [](const QString& w) {
                             return text(w.left(1).toUpper()).font(caps(10.5)).foreground(soft)
                                 .id(QStringLiteral("atlas.calendar.weekday"));
                         },
                         .cell = [locale, ring](const MonthModel::Day& d) {
                             // A day outside the month keeps its 19 × 15 cell with an empty text,
                             // so that the days after it stay in their columns.
                             View cell = text(d.inMonth ? locale.toString(d.number) : QString()).font(note(11)).frame(19, 15);
                             if (!(d.inMonth && d.isToday)) return cell.id(QStringLiteral("atlas.calendar.day"));
                             // The ring is 21 points across on a cell of 19 × 15, so it stands out
                             // by 1 point at the sides and 3 above and below. It is an overlay, so
                             // today's cell asks for no more room than the others.
                             return cell.overlay(circle().strokeBorder(ring, 1.6).frame(21, 21).id(QStringLiteral("atlas.calendar.ring")))
                                 .id(QStringLiteral("atlas.calendar.today"));
                         }}
                   .view()
                   .id(QStringLiteral("atlas.calendar.grid")),
           })
        .padding(Edge::horizontal, inset - 2)
        .padding(Edge::vertical, 14);
}

View CalendarView::body() const {
    const CalendarView face = *this;
    return MonthTimeline{.content = [face](const MonthModel& m) { return face.content(m); }}.view();
}

// MARK: Profile

Profile::Model Profile::cpuModel(double busy) {
    // The fields are heading number, title, figure and note. The per cent sign is not part of the
    // model's work: body sets it as a smaller text of its own after the figure.
    return {3, QStringLiteral("Processor"), Units::percent(busy), QStringLiteral("ELEV.")};
}

Profile::Model Profile::memoryModel(const MemoryInfo& memory) {
    return {4, QStringLiteral("Memory"), Units::percent(memory.fraction()), Units::gib(memory.used, 1) + QStringLiteral(" GB")};
}

// The vertical range is fixed at 0 to 1, so `history` must hold fractions, and a quiet spell stays
// a low line instead of being stretched to the full height. Only the newest historyLength values
// are drawn. The dotted contours come later in the stack and so cross over the filled curve; the
// ground line is laid over both.
View Profile::chart(const std::vector<double>& history, const QColor& tint) {
    Views contours;
    for (int i = 0; i < 4; ++i) contours.push_back(DottedLine{.color = faint, .dash = {2, 3}, .lineWidth = 1}.view());
    return zstack(Alignment::bottom, {
               LineChart{.values = lastValues(history, historyLength), .maxValue = 1, .minValue = 0, .color = contour,
                         .lineWidth = 1.4, .smooth = true,
                         .fill = std::vector<QColor>{withOpacity(tint, 0.35), withOpacity(tint, 0.08)}}
                   .view()
                   .id(QStringLiteral("atlas.profile.line")),
               vstack(HAlign::center, 7, std::move(contours)).id(QStringLiteral("atlas.profile.contours")),
           })
        .frame(std::nullopt, 38)
        .overlay(rectangle().fill(ink).frame(std::nullopt, 1).id(QStringLiteral("atlas.profile.ground")), Alignment::bottom)
        .id(QStringLiteral("atlas.profile.chart"));
}

View Profile::body() const {
    // A single test decides between the two: any kind other than cpu is drawn as memory, with the
    // memory history and the water tint to match.
    const bool cpu = kind == WidgetKind::cpu;
    const Model m = cpu ? cpuModel(monitor->cpu()) : memoryModel(monitor->memory());
    return padded(vstack(HAlign::leading, 2, {
        Heading{m.number, m.title}.body(),
        hstack(VAlign::firstTextBaseline, 2, {
            text(m.figure).font(figure(40)).lineLimit(1).fixedSize().id(QStringLiteral("atlas.profile.figure")),
            text(QStringLiteral("%")).font(caps(14)).foreground(soft).fixedSize().id(QStringLiteral("atlas.profile.unit")),
            spacer(),
            text(m.note).font(note(11)).foreground(soft).lineLimit(1).id(QStringLiteral("atlas.profile.note")),
        }),
        chart(cpu ? monitor->cpuHistory() : monitor->memoryHistory(), cpu ? forest : water),
    }));
}

// MARK: Scale bar

ScaleBar::Model ScaleBar::model(const std::optional<DiskInfo>& disk) {
    // Without a disk the sizes and the used share are all 0, which gives an empty bar. A negative
    // total is raised to 0, and a used share that is no number counts as 0.
    const std::int64_t free = disk ? disk->free : 0, total = disk ? std::max<std::int64_t>(disk->total, 0) : 0;
    const double used = disk ? clampFinite(disk->usedFraction(), 0.0, 1.0, 0.0) : 0.0;
    // Counts the blocks rounded up, so a disk with anything on it shows at least one. If used ×
    // blocks is 3.2 the count goes on to 4; at exactly 3 it stops at 3; at 0 none is filled. The
    // test against `blocks` keeps the count within the bar.
    int filled = 0;
    while (filled < blocks && used * blocks > filled) ++filled;
    // The half mark is an integer division, which loses at most one byte. Only the total carries
    // its unit; it stands at the end of the scale and serves the other marks too.
    return {Units::gb(free, 0), Units::gb(total / 2, 0), Units::gb(total, 0) + QStringLiteral(" GB"), filled};
}

// Blocks below `filled` take the accent, the rest alternate between ink and paper. The alternation
// goes by the block's own index, not by its distance from the filled part, so blocks do not swap
// colours as the disk fills: with 3 filled, block 3 is paper and block 4 ink, just as with none
// filled.
QColor ScaleBar::blockColour(int i, int filled) {
    if (i < filled) return route();
    return i % 2 == 0 ? ink : paper;
}

// The blocks touch, with no gap between them, and the ink border on top closes the outline where a
// paper block would otherwise fade into the card.
View ScaleBar::bar(int filled) {
    Views cells;
    for (int i = 0; i < blocks; ++i) cells.push_back(rectangle().fill(blockColour(i, filled)).id(QStringLiteral("atlas.scale.block")));
    return hstack(VAlign::center, 0, std::move(cells))
        .frame(std::nullopt, 7)
        .overlay(rectangle().strokeBorder(ink, 1))
        .id(QStringLiteral("atlas.scale.bar"));
}

View ScaleBar::body() const {
    const Model m = model(monitor->mainDisk());
    return vstack(HAlign::leading, 4, {
               Heading{5, QStringLiteral("Storage")}.body(),
               hstack(VAlign::firstTextBaseline, 3, {
                   text(m.free).font(figure(36)).lineLimit(1).minimumScaleFactor(0.5).id(QStringLiteral("atlas.scale.free")),
                   text(QStringLiteral("GB FREE")).font(caps(12)).foreground(soft).lineLimit(1).fixedSize()
                       .id(QStringLiteral("atlas.scale.unit")),
               }),
               spacer(),
               vstack(HAlign::leading, 2, {
                   bar(m.filled),
                   hstack(VAlign::center, std::nullopt, {
                       // The spacers give way first, so that a huge disk keeps every digit.
                       text(QStringLiteral("0")).id(QStringLiteral("atlas.scale.zero")),
                       spacer(0),
                       text(m.half).id(QStringLiteral("atlas.scale.half")),
                       spacer(0),
                       text(m.total).id(QStringLiteral("atlas.scale.total")),
                   })
                       .font(note(10.5))
                       .lineLimit(1)
                       .foreground(soft),
               }),
           })
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, 14);
}

// MARK: Battery

Battery::Model Battery::model(const std::optional<BatteryInfo>& b) {
    // A machine without a battery shows a full canister, level 1, beside the text AC.
    if (!b) return {QStringLiteral("AC"), QStringLiteral("BASE CAMP"), 1};
    // `percent` is a fraction from 0 to 1 in spite of its name, as the clamp shows. Only the level
    // is clamped; the figure is formatted from the reading as it came.
    return {Units::percent(b->percent), b->isCharging ? QStringLiteral("RESUPPLYING") : QStringLiteral("IN THE FIELD"),
            clampFinite(b->percent, 0.0, 1.0, 0.0)};
}

// Never negative and never above the canister: a level of 0.25 in a height of 56 gives 14, a level
// of 1.3 the full 56, and a level that is no number gives 0.
double Battery::waterHeight(double level, double height) {
    return std::max(height, 0.0) * clampFinite(level, 0.0, 1.0, 0.0);
}

View Battery::canisterView(double level) {
    const double l = clampFinite(level, 0.0, 1.0, 0.0);
    // The water needs a height in points, which is known only once the canister is laid out, hence
    // the reader. The level is captured by value because the closure runs after this function has
    // returned.
    return geometryReader([l](QSizeF size) {
               Views bands;
               // Each tick sits at the top left of a frame that takes all the room it can get. The
               // five frames share the height, so the ticks fall at 0, 1/5, 2/5, 3/5 and 4/5 from
               // the top, marking full, 80, 60, 40 and 20 per cent.
               for (int i = 0; i < 5; ++i)
                   bands.push_back(rectangle().fill(ink).frame(8, 1).frame({.maxWidth = infinity, .maxHeight = infinity,
                                                                            .alignment = Alignment::topLeading})
                                       .id(QStringLiteral("atlas.battery.tick")));
               // The bottom alignment makes the water rise from the floor of the canister. The
               // ticks follow it in the stack so that they stay visible below the water line, and
               // the border comes last to cover the edges of both.
               return zstack(Alignment::bottom, {
                   roundedRectangle(8).fill(paper),
                   roundedRectangle(8).fill(withOpacity(water, 0.75)).frame(size.width(), waterHeight(l, size.height()))
                       .id(QStringLiteral("atlas.battery.water")),
                   vstack(HAlign::leading, 0, std::move(bands)),
                   roundedRectangle(8).strokeBorder(ink, 1.5),
               });
           })
        .frame(canister.width(), canister.height())
        .id(QStringLiteral("atlas.battery.canister"));
}

View Battery::body() const {
    const Model m = model(monitor->battery());
    return vstack(HAlign::leading, 6, {
               Heading{6, QStringLiteral("Battery")}.body(),
               hstack(VAlign::center, 14, {
                   vstack(HAlign::leading, 2, {
                       text(m.figure).font(figure(40)).lineLimit(1).id(QStringLiteral("atlas.battery.figure")),
                       text(m.status).font(caps(11)).foreground(soft).lineLimit(1).minimumScaleFactor(0.8)
                           .id(QStringLiteral("atlas.battery.status")),
                   }),
                   spacer(),
                   canisterView(m.level),
               }),
           })
        .padding(Edge::horizontal, inset);
}

// MARK: Network

View Network::reading(const QString& label, const Units::Pair& value, const QColor& colour) {
    // The negative spacing draws the figure up by 2 points under its label. The value may shrink
    // to half its size in a narrow column, while the unit keeps its full width.
    return vstack(HAlign::leading, -2, {
        text(label).font(caps(10.5)).foreground(colour).lineLimit(1).id(QStringLiteral("atlas.network.label")),
        hstack(VAlign::firstTextBaseline, 3, {
            text(value.value).font(figure(26)).lineLimit(1).minimumScaleFactor(0.5).id(QStringLiteral("atlas.network.value")),
            text(value.unit).font(caps(10.5)).foreground(soft).fixedSize().id(QStringLiteral("atlas.network.unit")),
        }),
    });
}

View Network::chart(const std::vector<double>& down, const std::vector<double>& up) {
    // One scale over every kept sample of both lines, though each draws only its newest forty.
    const double scale = networkCeiling(down, up);
    // The upload line comes second and so runs over the download's fill. It has no fill of its
    // own, which would hide the line beneath.
    return zstack({
               LineChart{.values = lastValues(down, historyLength), .maxValue = scale, .minValue = 0, .color = water,
                         .lineWidth = 1.4, .smooth = true,
                         .fill = std::vector<QColor>{withOpacity(water, 0.25), withOpacity(water, 0.03)}}
                   .view()
                   .id(QStringLiteral("atlas.network.down")),
               LineChart{.values = lastValues(up, historyLength), .maxValue = scale, .minValue = 0, .color = route(),
                         .lineWidth = 1.2, .smooth = true}
                   .view()
                   .id(QStringLiteral("atlas.network.up")),
           })
        .overlay(rectangle().fill(ink).frame(std::nullopt, 1), Alignment::bottom)
        .frame(std::nullopt, 40)
        .id(QStringLiteral("atlas.network.chart"));
}

View Network::body() const {
    // The colours tie the readings to the chart: inbound and its line use water, outbound and its
    // line the accent. Change one and the other must follow.
    const SystemMonitor& m = *monitor;
    return vstack(HAlign::leading, 4, {
               Heading{7, QStringLiteral("Currents \u00b7 network")}.body(),
               hstack(VAlign::center, 18, {
                   reading(QStringLiteral("\u2193 INBOUND"), Units::rate(m.downRate()), water),
                   reading(QStringLiteral("\u2191 OUTBOUND"), Units::rate(m.upRate()), route()),
               }),
               chart(m.downHistory(), m.upHistory()),
           })
        .padding(Edge::horizontal, inset + 2)
        .padding(Edge::vertical, inset - 2);
}

// MARK: Distance

QString Distance::caption(std::uint64_t sent) {
    // The line belongs to two figures. Its first word names the large figure that body sets above
    // the route, and the amount after the dot goes with SENT.
    return QStringLiteral("DOWNLOADED \u00b7 ") + Units::size(sent).joined() + QStringLiteral(" SENT");
}

// Works out the route in the canvas's own coordinates. At 200 × 40 the curve leaves (4, 34), is
// pulled by (80, 46) and (100, -6), and ends at (190, 8). The start dot's box, (0, 30) and 8
// across, is centred on the curve's first point, and the flag stands on its last, so these offsets
// must change together.
Distance::Drawing Distance::drawing(QSizeF size) {
    const double w = size.width(), h = size.height();
    Drawing r;
    r.route.moveTo(4, h - 6);
    r.route.cubicTo(0.4 * w, h + 6, 0.5 * w, -6, w - 10, 8);
    r.start = QRectF(0, h - 10, 8, 8);
    // One open stroke: up the staff by 14 points, out to the tip and back to the staff. The
    // pennant repeats the last three points as a closed triangle, so that it can be filled apart
    // from the outline.
    r.flag.moveTo(w - 10, 8);
    r.flag.lineTo(w - 10, -6);
    r.flag.lineTo(w, -2);
    r.flag.lineTo(w - 10, 2);
    r.pennant.moveTo(w - 10, -6);
    r.pennant.lineTo(w, -2);
    r.pennant.lineTo(w - 10, 2);
    r.pennant.closeSubpath();
    return r;
}

View Distance::body() const {
    const Units::Pair total = Units::size(monitor->sessionDown());
    const QColor accent = route();
    const View routeView = canvas([accent](QPainter& p, QSizeF size) {
                             const Drawing r = drawing(size);
                             p.setRenderHint(QPainter::Antialiasing);
                             p.strokePath(r.route, StrokeStyle{.lineWidth = 1.8, .cap = Qt::RoundCap, .dash = {4, 3}}.pen(accent));
                             // Keeps the dot free of an outline. The strokes and the fill after it
                             // bring their own pen or colour and are not affected.
                             p.setPen(Qt::NoPen);
                             p.setBrush(ink);
                             p.drawEllipse(r.start);
                             p.strokePath(r.flag, QPen(ink, 1.2));
                             p.fillPath(r.pennant, accent);
                         }, [](QSizeF size) {
                             // The pennant stands 6 points above the canvas, the curve dips below it.
                             return QRectF(-2, -8, size.width() + 4, size.height() + 12);
                         })
                             .frame(std::nullopt, routeHeight)
                             .id(QStringLiteral("atlas.distance.route"));
    return padded(vstack(HAlign::leading, 2, {
        Heading{8, QStringLiteral("Distance")}.body(),
        hstack(VAlign::firstTextBaseline, 3, {
            text(total.value).font(figure(36)).lineLimit(1).minimumScaleFactor(0.5).id(QStringLiteral("atlas.distance.value")),
            text(total.unit).font(caps(13)).foreground(soft).fixedSize().id(QStringLiteral("atlas.distance.unit")),
        }),
        spacer(0),
        routeView,
        text(caption(monitor->sessionUp())).font(caps(10.5)).foreground(soft).lineLimit(1).minimumScaleFactor(0.8)
            .id(QStringLiteral("atlas.distance.caption")),
    }));
}

// MARK: Waypoints

QString Waypoints::share(double cpuPercent) {
    // The share is not cut at 100: a reading of 250.4 shows as 250%. One that is no number shows
    // as 0%, and the wide clamp only keeps the text to a bounded length.
    return formatFixed(clampFinite(cpuPercent, -1e9, 1e9, 0.0), 0) + QLatin1Char('%');
}

View Waypoints::body() const {
    // The rows follow the order in which the monitor lists the processes. Nothing is sorted here,
    // so the number and the accent on the first marker mean place in that list.
    const auto& all = monitor->processes();
    Views items{Heading{9, QStringLiteral("Waypoints")}.body()};
    for (size_t i = 0; i < all.size() && i < rows; ++i) {
        items.push_back(hstack(VAlign::center, 6, {
                            zstack({
                                Triangle{}.view().fill(i == 0 ? route() : ink).id(QStringLiteral("atlas.waypoints.marker")),
                                text(QString::number(i + 1)).font(caps(10.5)).foreground(paper).fixedSize().offset(0, 2)
                                    .id(QStringLiteral("atlas.waypoints.number")),
                            })
                                .frame(16, 14),
                            text(all[i].name.toUpper()).font(caps(11)).lineLimit(1).id(QStringLiteral("atlas.waypoints.name")),
                            spacer(),
                            text(share(all[i].cpu)).font(note(11)).foreground(soft).lineLimit(1).fixedSize()
                                .id(QStringLiteral("atlas.waypoints.share")),
                        })
                            .id(QStringLiteral("atlas.waypoints.row")));
    }
    // Takes up the height left over, so that a short list stays at the top under its heading.
    items.push_back(spacer(0));
    return padded(vstack(HAlign::leading, 4, std::move(items)));
}

// MARK: Weather

QString Weather::degrees(double temperature) {
    // A reading from outside: a figure that is no number shows as a dash, and none is wider than
    // four digits.
    if (!std::isfinite(temperature)) return QStringLiteral("\u2014\u00b0");
    return QString::number(saturatingCast<int>(clampFinite(temperature, -9999, 9999, 0))) + QStringLiteral("\u00b0");
}

// Turns a filled symbol's name into that of its outline: "cloud.sun.fill" becomes "cloud.sun". A
// name without the suffix passes unchanged. The copy is needed because remove edits the string in
// place.
QString Weather::outline(const QString& symbol) { return QString(symbol).remove(QStringLiteral(".fill")); }

View Weather::body() const { return content(weather->snapshot(), weather->status()); }

// Takes plain values, not the service, so it can be drawn from any reading. Without a snapshot the
// status is the whole face; with one, the status is ignored.
View Weather::content(const std::optional<WeatherSnapshot>& snapshot, const QString& status) {
    const FlexFrame whole{.maxWidth = infinity, .maxHeight = infinity};
    if (!snapshot)
        return text(status.toUpper()).font(caps(12)).id(QStringLiteral("atlas.weather.status")).padding(inset).frame(whole);
    const WeatherSnapshot& s = *snapshot;
    const QLocale locale;
    Views days;
    // Starts at 1, leaving out the first day of the list, so `<=` still gives at most forecastDays
    // rows. A list of three days gives two at most, and one with a single day or none gives an
    // empty forecast.
    for (size_t i = 1; i < s.days.size() && i <= forecastDays; ++i) {
        const WeatherDay& day = s.days[i];
        // The weekday has a fixed width of 30 points and the leader one of 14, so the ranges start
        // at the same place in every row however long the day's short name is.
        days.push_back(hstack(VAlign::center, 4, {
                           text(locale.dayName(day.date.date().dayOfWeek(), QLocale::ShortFormat).toUpper()).font(caps(10.5))
                               .lineLimit(1).frame(30, std::nullopt, Alignment::leading)
                               .id(QStringLiteral("atlas.weather.weekday")),
                           leader().frame(14, std::nullopt),
                           text(degrees(day.high) + QStringLiteral(" / ") + degrees(day.low)).font(note(11)).lineLimit(1).fixedSize()
                               .id(QStringLiteral("atlas.weather.range")),
                       })
                           .id(QStringLiteral("atlas.weather.day")));
    }
    return hstack(VAlign::center, 16, {
               vstack(HAlign::leading, 0, {
                   // A city's name is read whole beside the forecast: the caption narrows before
                   // it is cut.
                   Heading{10, QStringLiteral("Conditions \u00b7 ") + s.place}.body().minimumScaleFactor(0.8),
                   hstack(VAlign::top, 8, {
                       text(degrees(s.temperature)).font(figure(54)).lineLimit(1).minimumScaleFactor(0.5)
                           .id(QStringLiteral("atlas.weather.temperature")),
                       symbol(outline(WeatherCode::symbol(s.code, s.isDay))).font(Fonts::sf(22, FontWeight::light))
                           .padding(Edge::top, 12)
                           .id(QStringLiteral("atlas.weather.symbol")),
                   }),
                   text(WeatherCode::description(s.code).toUpper()).font(caps(12)).tracking(1).foreground(water).lineLimit(1)
                       .id(QStringLiteral("atlas.weather.conditions")),
               })
                   .layoutPriority(1)  // the room between it and the forecast is the caption's
                   .id(QStringLiteral("atlas.weather.reading")),
               spacer(0),
               vstack(HAlign::leading, 3, std::move(days)).fixedSize().id(QStringLiteral("atlas.weather.forecast")),
           })
        .padding(Edge::horizontal, inset + 4)
        .frame(whole);
}

// MARK: Itinerary

QString Itinerary::when(const EventRow& event, const QLocale& locale) {
    // An all-day event has no hour worth showing, so its start is not read at all.
    return event.allDay ? QStringLiteral("ALL DAY") : DateText::shortTime(event.start, locale);
}

View Itinerary::body() const { return content(service->status(), service->events()); }

// A status replaces the rows even when there are events. With neither a status nor events, only
// the heading is left.
View Itinerary::content(const std::optional<QString>& status, const std::vector<EventRow>& events) {
    Views items{Heading{11, QStringLiteral("Itinerary")}.body()};
    if (status) {
        items.push_back(text(*status).font(note(11)).foreground(soft).id(QStringLiteral("atlas.itinerary.status")));
    } else {
        const QColor accent = route();
        // Title and time have the higher layout priority, so the dotted leader gets just the room
        // they leave: a long title squeezes the leader before it is cut itself.
        for (size_t i = 0; i < events.size() && i < rows; ++i)
            items.push_back(hstack(VAlign::lastTextBaseline, 3, {
                                text(events[i].title).font(note(11.5)).lineLimit(1).layoutPriority(1)
                                    .id(QStringLiteral("atlas.itinerary.title")),
                                leader().offset(0, -3).id(QStringLiteral("atlas.itinerary.leader")),
                                text(when(events[i])).font(caps(10.5)).foreground(accent).lineLimit(1).fixedSize().layoutPriority(1)
                                    .id(QStringLiteral("atlas.itinerary.when")),
                            })
                                .id(QStringLiteral("atlas.itinerary.row")));
    }
    items.push_back(spacer(0));
    return padded(vstack(HAlign::leading, 4, std::move(items)));
}

// MARK: Recording

Recording::Model Recording::model(const std::optional<NowPlaying>& track, const QDateTime& d) {
    // With nothing playing the face keeps its full layout: an elapsed time of zero, a marker at
    // the start and, since playing is false, a play button.
    if (!track) return {QStringLiteral("No signal"), QStringLiteral("Any media player"), Units::clock(0), 0, false};
    // Both figures are worked out for the moment `d`, so the face can move on between reports from
    // the player. The clamps turn a position or a progress that is no number into 0.
    return {track->title, track->artist, Units::clock(clampFinite(track->positionAt(d), 0.0, 1e9, 0.0)),
            clampFinite(track->progressAt(d), 0.0, 1.0, 0.0), track->isPlaying};
}

// The marker is 8 points wide and placed by its left edge, so 4 is taken off to centre it on the
// end of the travelled line. At 0.25 of a width of 100 it is offset by 21, with its centre at 25;
// at 0 it stands 4 points out to the left.
double Recording::markerOffset(double progress, double width) {
    return clampFinite(progress, 0.0, 1.0, 0.0) * std::max(width, 0.0) - 4;
}

QRectF Recording::ring(int i, double side) { return QRectF(8 * i + 1.5 * i, 8 * i, side - 16 * i, side - 16 * i); }

View Recording::placeholder() {
    Views layers{rectangle().fill(paper)};
    for (int i = 0; i < 6; ++i) {
        const QRectF r = ring(i, coverSize);
        // Only the ring's size is taken from the rectangle. The stack centres its layers, so the
        // offset of 1.5 × i alone brings each ring to the position that ring() gives.
        layers.push_back(ellipse().strokeBorder(withOpacity(contour, 0.6), 1).frame(r.width(), r.height()).offset(1.5 * i, 0)
                             .id(QStringLiteral("atlas.recording.ring")));
    }
    layers.push_back(symbol(QStringLiteral("music.note")).font(Fonts::sf(20, FontWeight::bold)).foreground(route())
                         .id(QStringLiteral("atlas.recording.note")));
    return zstack(std::move(layers));
}

View Recording::progressTrack(double progress) {
    const double p = clampFinite(progress, 0.0, 1.0, 0.0);
    const QColor accent = route();
    return geometryReader([p, accent](QSizeF size) {
        // The leading alignment is what makes the numbers work: the travelled line grows from the
        // left edge, and markerOffset counts from there. The frame at the end holds the stack to
        // the full measured size, so the left edge stays put.
        return zstack(Alignment::leading, {
                   DottedLine{.color = soft, .dash = {4, 3}, .lineWidth = 1.4}.view().id(QStringLiteral("atlas.recording.line")),
                   rectangle().fill(accent).frame(p * size.width(), 2).id(QStringLiteral("atlas.recording.travelled")),
                   circle().fill(accent).frame(8, 8).offset(markerOffset(p, size.width()), 0)
                       .id(QStringLiteral("atlas.recording.marker")),
               })
            .frame(size.width(), size.height(), Alignment::leading);
    });
}

View Recording::content(const QDateTime& d) const {
    // The tap handlers capture this pointer and not the face, which may be gone by the time of a
    // tap. The service itself must outlive the view.
    NowPlayingService* service = player;
    const Model m = model(player->track(), d);
    // Makes one button. The content shape lets the whole 20 × 20 square take the tap, including
    // the gaps in a thin symbol. The layout id ends in the symbol's name, so the middle button's
    // id changes between "atlas.recording.play" and "atlas.recording.pause" with the state.
    auto control = [service](const QString& name, PlayerCommand command) {
        return symbol(name)
            .font(Fonts::sf(13, FontWeight::semibold))
            .frame(20, 20)
            .contentShape(Shape::rect())
            .onTap([service, command] { service->send(command); })
            .id(QStringLiteral("atlas.recording.") + name);
    };
    return hstack(VAlign::center, 14, {
               Artwork{.placeholder = placeholder(), .cover = player->artwork()}.view()
                   .frame(coverSize, coverSize)
                   .clip()
                   .overlay(rectangle().strokeBorder(ink, 1.2))
                   .id(QStringLiteral("atlas.recording.cover")),
               vstack(HAlign::leading, 2, {
                   Heading{12, QStringLiteral("Field recording")}.body(),
                   text(m.title).font(figure(20)).lineLimit(1).id(QStringLiteral("atlas.recording.title")),
                   text(m.artist.toUpper()).font(caps(11)).foreground(soft).lineLimit(1).id(QStringLiteral("atlas.recording.artist")),
                   spacer(0),
                   progressTrack(m.progress).frame(std::nullopt, 10).id(QStringLiteral("atlas.recording.progress")),
                   hstack(VAlign::center, 16, {
                       text(m.elapsed).font(note(11)).foreground(soft).id(QStringLiteral("atlas.recording.elapsed")),
                       spacer(),
                       control(QStringLiteral("backward.end"), PlayerCommand::previous),
                       control(m.playing ? QStringLiteral("pause") : QStringLiteral("play"), PlayerCommand::playPause),
                       control(QStringLiteral("forward.end"), PlayerCommand::next),
                   }),
               }),
           })
        .padding(Edge::horizontal, inset + 2)
        .padding(Edge::vertical, inset - 2);
}

View Recording::body() const {
    const Recording face = *this;
    return SecondsTimeline::player(player, [face](const QDateTime& instant) { return face.content(instant); });
}

}  // namespace kb::AtlasSkin
