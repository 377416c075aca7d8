/*
 * Builds the classic skin's own faces, from the clock to the music player, as view trees in ink
 * and paper. Many of them work in two steps: a function turns a reading into texts and fractions,
 * dealing with missing or odd values, and a view function lays the result out. The clock, the
 * calendar and the player hand a copy of themselves to a timeline that asks for their content
 * again as time passes, while the others read their monitor or service when body() runs. Most
 * faces sit in pane(); the calendar, the process list and the note pad set their own insets and
 * add the title bar's height themselves.
 */
#include "main/skins/classic/ClassicFaces.h"

#include "main/core/DateText.h"
#include "main/core/base/Numeric.h"
#include "main/faces/kit/Charts.h"
#include "main/faces/kit/MonthGrid.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/classic/ClassicChrome.h"
#include "main/skins/classic/ClassicPalette.h"
#include "main/skins/classic/ClassicPieces.h"
#include "platform/view/TextService.h"

#include <QPainterPath>
#include <cmath>

namespace kb::ClassicSkin {

using namespace view;

namespace {

QString percentSign(double fraction) { return Units::percent(fraction) + QLatin1Char('%'); }

// A black bar exactly one point tall, as wide as offered.
View rule() { return rectangle().fill(ink).frame(std::nullopt, 1); }

// The system symbols drawn beside the classic texts take the plain system font.
View icon(const QString& name, double size) { return symbol(name).font(Fonts::sf(size)); }

}  // namespace

// MARK: Clock

Clock::Texts Clock::texts(const QDateTime& shown, const QLocale& locale) {
    // Seconds and date are taken from the local time, so an instant given in another zone near
    // midnight shows the local day. The seconds carry their own colon and a leading zero: 09:05:07
    // gives ":07", ready to stand right after the time.
    const QDateTime local = shown.toLocalTime();
    const QTime t = local.time();
    return {
        .time = Units::time(shown, locale),
        .seconds = QString::asprintf(":%02d", t.second()),
        .period = Units::dayPeriod(shown, locale),
        .date = DateText::format(local.date(), QStringLiteral("EEEEMMMMdy"), locale),
    };
}

// The whole clock for one instant, without a timeline. It joins the same two pieces as body(), so
// both give the same layout.
View Clock::content(const QDateTime& shown) const { return face(shown, secondsText(shown)); }

// Static and separate from face(), so that the timeline can rebuild this small text alone. Digits
// of equal width keep the row from shifting as the seconds change.
View Clock::secondsText(const QDateTime& shown) {
    return text(texts(shown).seconds).font(system(26)).monospacedDigit().id(QStringLiteral("classic.clock.seconds"));
}

// Takes the seconds as a finished view and places them between the time and the period, which is
// what lets body() swap them without building the other texts again.
View Clock::face(const QDateTime& shown, View seconds) const {
    const Texts t = texts(shown);
    Views row{
        text(t.time).font(system(64)).monospacedDigit().lineLimit(1).id(QStringLiteral("classic.clock.time")),
        std::move(seconds),
    };
    // A 24-hour time has no period: the row closes after the seconds and stays centred.
    if (!t.period.isEmpty()) row.push_back(text(t.period).font(system(16)).id(QStringLiteral("classic.clock.period")));
    // The unlimited width lets the column spread over the pane, so that its centred texts sit in
    // the middle of the window and not at its leading edge.
    return pane(vstack(HAlign::center, 6, {
                        hstack(VAlign::firstTextBaseline, 4, std::move(row)),
                        rule().id(QStringLiteral("classic.clock.rule")),
                        text(t.date).font(geneva(13)).lineLimit(1).id(QStringLiteral("classic.clock.date")),
                    })
                    .frame({.maxWidth = infinity}));
}

// The lambdas hold a copy of the clock, because the timeline can call them after body() has
// returned. pieces[0] is the first and sole entry of the list passed last; another piece added
// there would arrive as pieces[1].
View Clock::body() const {
    const Clock clock = *this;
    // Only the seconds change within a minute: the rest is built once a minute.
    return SecondsTimeline::byMinute(
        config, [clock](const SecondsTick& tick, Views pieces) { return clock.face(tick.shown, std::move(pieces[0])); },
        {[](const SecondsTick& tick) { return secondsText(tick.shown); }});
}

// MARK: Calendar

View CalendarView::content(const MonthModel& m) const {
    const QLocale locale;
    return vstack(HAlign::center, 2, {
               text(DateText::format(m.date.toLocalTime().date(), QStringLiteral("MMMMy"), locale)).font(system(12))
                   .id(QStringLiteral("classic.calendar.heading")),
               MonthGrid{.month = m,
                         .rowSpacing = 0,
                         .header = [](const QString& w) {
                             // Keeps the first character of the weekday's name, so "Mon" becomes
                             // "M" and two days may share a letter.
                             return text(w.left(1)).font(system(10.5)).id(QStringLiteral("classic.calendar.weekday"));
                         },
                         .cell = [locale](const MonthModel::Day& d) {
                             // A day outside the month gets an empty text but keeps its cell's
                             // full size; without that the days after it would move out of their
                             // weekday's column.
                             const QString number = d.inMonth ? locale.toString(d.number) : QString();
                             View cell = text(number).font(geneva(10.5)).foreground(d.isToday ? paper : ink)
                                             .id(QStringLiteral("classic.calendar.number"))
                                             .frame(cellWidth, cellHeight);
                             // Today is inverted, with paper digits on an ink rectangle. The
                             // background follows the frame, so it fills the whole cell and not
                             // just the area behind the digits.
                             if (d.isToday)
                                 return cell.background(rectangle().fill(ink)).id(QStringLiteral("classic.calendar.today"));
                             return cell.id(QStringLiteral("classic.calendar.day"));
                         }}
                   .view()
                   .id(QStringLiteral("classic.calendar.grid")),
           })
        .padding(EdgeInsets{.top = titleBar + 6, .leading = 10, .bottom = 8, .trailing = 10});
}

// The timeline supplies the month and calls content() with it. The face is captured by value, so
// the callback doesn't depend on this object still being there.
View CalendarView::body() const {
    const CalendarView face = *this;
    return MonthTimeline{.content = [face](const MonthModel& m) { return face.content(m); }}.view();
}

// MARK: Processor and memory

CPU::Model CPU::model(double busy, const std::array<double, 3>& loadAverage) {
    // Uses the first of the three averages and replaces a NaN or infinite one with 0. Two decimals
    // are kept, so 1.234 reads "1.23".
    const double load = std::isfinite(loadAverage[0]) ? loadAverage[0] : 0.0;
    return {percentSign(busy), formatFixed(load, 2)};
}

View CPU::body() const {
    // The plot has a fixed ceiling of 1.0, the scale of a busy fraction. Its curve is therefore
    // not stretched to its own peak, and an idle machine shows a low line.
    const Model m = model(monitor->cpu(), monitor->loadAverage());
    return pane(vstack(HAlign::leading, 6, {
        hstack(VAlign::firstTextBaseline, std::nullopt, {
            // A load in the hundreds beside 100% leaves the figure a little short of room: it
            // shrinks rather than lose a digit.
            text(m.percent).font(system(34)).lineLimit(1).minimumScaleFactor(0.7).id(QStringLiteral("classic.cpu.percent")),
            spacer(0),
            text(m.load).font(monaco(10.5)).foreground(soft).fixedSize().id(QStringLiteral("classic.cpu.load")),
        }),
        Plot{.values = monitor->cpuHistory(), .maxValue = 1.0}.body().id(QStringLiteral("classic.cpu.plot")),
    }));
}

// Shifting by 10 bits divides by 1024 and drops the remainder: 1536 bytes read "1K", and
// 8589934592 bytes read "8,388,608K" in a US English locale. The cast picks QLocale's unsigned
// 64-bit overload.
QString Memory::kilobytes(std::uint64_t bytes, const QLocale& locale) {
    return locale.toString(qulonglong(bytes >> 10)) + QLatin1Char('K');
}

// Each row's fraction is its share of the total, so 2 GB of 8 GB gives 0.25. The divisor is at
// least 1, which turns an empty reading into fractions of 0 where 0 / 0 would give NaN.
Memory::Model Memory::model(const MemoryInfo& m, const QLocale& locale) {
    const double d = std::max(double(m.total), 1.0);
    return {
        .total = QStringLiteral("Total Memory:  ") + kilobytes(m.total, locale),
        .inUse = QStringLiteral("In Use:  ") + kilobytes(m.used, locale) + QStringLiteral("  (") + percentSign(m.fraction()) +
                 QLatin1Char(')'),
        .rows = {{
            {QStringLiteral("Applications"), kilobytes(m.app, locale), double(m.app) / d},
            {QStringLiteral("System"), kilobytes(m.wired, locale), double(m.wired) / d},
            {QStringLiteral("Compressed"), kilobytes(m.compressed, locale), double(m.compressed) / d},
        }},
    };
}

View Memory::body() const {
    const Model m = model(monitor->memory());
    Views items{
        hstack(VAlign::center, std::nullopt, {
            icon(QStringLiteral("desktopcomputer"), 22),
            vstack(HAlign::leading, 0, {
                text(m.total).font(geneva(11)).lineLimit(1).id(QStringLiteral("classic.memory.total")),
                text(m.inUse).font(geneva(11)).lineLimit(1).id(QStringLiteral("classic.memory.inUse")),
            }),
        }),
        rule(),
    };
    // Label and amount have fixed widths, so the bars start at the same x in all rows and their
    // lengths can be compared by eye. The amounts are set against the trailing edge to line up
    // their last digits.
    for (const Row& r : m.rows)
        items.push_back(hstack(VAlign::center, 8, {
                            icon(QStringLiteral("app"), 10),
                            text(r.label).font(geneva(11)).lineLimit(1).frame(labelWidth, std::nullopt, Alignment::leading),
                            text(r.amount).font(geneva(11)).lineLimit(1).id(QStringLiteral("classic.memory.amount"))
                                .frame(amountWidth, std::nullopt, Alignment::trailing),
                            Bar{.value = r.fraction}.body(),
                        })
                            .id(QStringLiteral("classic.memory.row")));
    return pane(vstack(HAlign::leading, 5, std::move(items)));
}

// MARK: Storage, battery and network

Disk::Model Disk::model(const std::optional<DiskInfo>& disk) {
    // Without a disk the used and free amounts and the fraction are all 0, so the face keeps its
    // layout with an empty bar. A negative free amount is raised to 0 before it is written out.
    const std::int64_t used = disk ? disk->used() : 0;
    const std::int64_t free = disk ? std::max<std::int64_t>(disk->free, 0) : 0;
    return {Units::gb(used, 0) + QStringLiteral(" GB"), disk ? disk->usedFraction() : 0.0,
            Units::gb(free, 0) + QStringLiteral(" GB available")};
}

View Disk::body() const {
    const Model m = model(monitor->mainDisk());
    return pane(vstack(HAlign::leading, 6, {
        hstack(VAlign::center, 8, {
            icon(QStringLiteral("internaldrive"), 26),
            vstack(HAlign::leading, 0, {
                text(m.used).font(system(16)).lineLimit(1).id(QStringLiteral("classic.disk.used")),
                text(QStringLiteral("in disk")).font(geneva(10.5)).foreground(soft),
            }),
        }),
        spacer(0),
        Bar{.value = m.fraction, .dithered = true}.body().id(QStringLiteral("classic.disk.bar")),
        text(m.available).font(geneva(11)).lineLimit(1).id(QStringLiteral("classic.disk.available")),
    }));
}

// No battery is shown as a full one with "AC Power" in place of a percentage. Otherwise the fill
// is held between 0 and 1 while the reading gets the percent as it came: 1.02 fills the shape
// exactly.
Battery::Model Battery::model(const std::optional<BatteryInfo>& battery) {
    if (!battery) return {1.0, QStringLiteral("AC Power"), QStringLiteral("Plugged in")};
    return {clampFinite(battery->percent, 0.0, 1.0, 0.0), percentSign(battery->percent),
            battery->isCharging ? QStringLiteral("Charging") : QStringLiteral("On battery")};
}

View Battery::body() const {
    const Model m = model(monitor->battery());
    const double fill = m.fill;
    // The fill is a fraction of a width known only at layout, hence the reader. The outline comes
    // last in the stack, so its 2 points are drawn over the ends of the fill and stay visible at
    // any charge.
    const View body = geometryReader([fill](QSizeF size) {
        return zstack(Alignment::leading, {
            rectangle().fill(paper),
            rectangle().fill(ink).frame(Bar::fillWidth(size.width(), fill), size.height())
                .id(QStringLiteral("classic.battery.fill")),
            rectangle().strokeBorder(ink, 2),
        });
    });
    // The 34-point frame is set on the row, so it gives the battery's body its height; the
    // terminal keeps its own 14 points and is centred beside it.
    return pane(vstack(HAlign::leading, 8, {
        hstack(VAlign::center, 2, {body, rectangle().fill(ink).frame(5, 14).id(QStringLiteral("classic.battery.terminal"))})
            .frame(std::nullopt, 34),
        text(m.reading).font(system(26)).lineLimit(1).id(QStringLiteral("classic.battery.reading")),
        text(m.state).font(geneva(11)).foreground(soft).id(QStringLiteral("classic.battery.state")),
    }));
}

// One ceiling for both directions, taken from the two histories together.
double Network::scale(const std::vector<double>& down, const std::vector<double>& up) { return networkCeiling(down, up); }

View Network::body() const {
    const SystemMonitor& s = *monitor;
    // Both plots get this same ceiling, so equal speeds reach equal heights in them. With a
    // ceiling of its own, a trickle of sending could look as large as a heavy download.
    const double top = scale(s.downHistory(), s.upHistory());
    auto column = [top](const QString& caption, const Units::Pair& speed, const std::vector<double>& history) {
        return vstack(HAlign::leading, 4, {
                   text(caption).font(geneva(11)).foreground(soft),
                   text(speed.joined()).font(system(17)).lineLimit(1).id(QStringLiteral("classic.network.speed")),
                   Plot{.values = history, .maxValue = top}.body().id(QStringLiteral("classic.network.plot")),
               })
            .id(QStringLiteral("classic.network.column"));
    };
    return pane(hstack(VAlign::center, 12, {
        column(QStringLiteral("Receiving"), Units::rate(s.downRate()), s.downHistory()),
        column(QStringLiteral("Sending"), Units::rate(s.upRate()), s.upHistory()),
    }));
}

// MARK: Copy and applications

std::vector<double> Downloads::stripes(double width, double height) {
    // Gives the x of each stripe's lower left corner, 8 points apart. The first lies a full height
    // left of the bar, because a stripe leans right by that height and would otherwise leave the
    // upper left corner bare. A bar of 40 × 12 gives -12, -4, 4, 12, 20, 28 and 36; 44 is past the
    // end. Non-finite sizes and a negative height give no stripes, and the 8192 cap ends the loop
    // on a huge width.
    std::vector<double> out;
    if (!std::isfinite(width) || !std::isfinite(height) || height < 0) return out;
    for (int i = 0;; ++i) {
        const double x = 8.0 * i - height;
        if (x >= std::min(width, 8192.0)) break;
        out.push_back(x);
    }
    return out;
}

View Downloads::body() const {
    // It stands for a copy in progress: the stripes never move and show no value.
    const View bar = canvas([](QPainter& p, QSizeF size) {
        // Each stripe is a parallelogram 4 points wide that rises at 45 degrees, which leaves
        // 4-point gaps at the 8-point step. The clip cuts off what sticks out at both ends, and
        // save and restore keep it from affecting later drawing.
        const double h = size.height();
        p.save();
        p.setClipRect(QRectF(QPointF(0, 0), size));
        QPainterPath path;
        for (double x : stripes(size.width(), h))
            path.addPolygon(QPolygonF({QPointF(x, h), QPointF(x + h, 0), QPointF(x + h + 4, 0), QPointF(x + 4, h)}));
        p.fillPath(path, ink);
        p.restore();
    });
    return pane(vstack(HAlign::leading, 6, {
        text(QStringLiteral("Items copied:")).font(geneva(11)).foreground(soft),
        text(Units::size(monitor->sessionDown()).joined()).font(system(26)).lineLimit(1)
            .id(QStringLiteral("classic.downloads.received")),
        spacer(0),
        bar.frame(std::nullopt, 12).overlay(rectangle().strokeBorder(ink, 1)).id(QStringLiteral("classic.downloads.bar")),
        text(QStringLiteral("Sent ") + Units::size(monitor->sessionUp()).joined()).font(geneva(10.5)).foreground(soft)
            .lineLimit(1)
            .id(QStringLiteral("classic.downloads.sent")),
    }));
}

// One decimal and no percent sign, since the column is headed "CPU": 12.34 reads "12.3". NaN and
// infinity read "0.0".
QString Processes::share(double cpuPercent) { return formatFixed(std::isfinite(cpuPercent) ? cpuPercent : 0.0, 1); }

View Processes::body() const {
    const auto& all = monitor->processes();
    Views items{
        hstack(VAlign::center, std::nullopt, {
            text(QStringLiteral("Name")).font(geneva(10.5)),
            spacer(),
            text(QStringLiteral("CPU")).font(geneva(10.5)),
        }),
        rule(),
    };
    // Takes the first entries in the order the monitor delivers them, up to the limit in rows;
    // nothing is sorted here. The share has the higher layout priority, so a long process name is
    // shortened before the number is.
    for (size_t i = 0; i < all.size() && i < rows; ++i)
        items.push_back(hstack(VAlign::center, 5, {
                            icon(QStringLiteral("app"), 9),
                            text(all[i].name).font(geneva(11)).lineLimit(1).id(QStringLiteral("classic.processes.name")),
                            spacer(),
                            text(share(all[i].cpu)).font(geneva(11)).lineLimit(1).layoutPriority(1)
                                .id(QStringLiteral("classic.processes.share")),
                        })
                            .id(QStringLiteral("classic.processes.row")));
    // The top inset counts from the tile's edge. The window's 3-point margin, its title bar and
    // the line below it use up titleBar + 4, which leaves 4 points above the column headings.
    return vstack(HAlign::leading, 2, std::move(items))
        .padding(EdgeInsets{.top = titleBar + 8, .leading = 12, .bottom = 8, .trailing = 12});
}

// MARK: Weather and note pad

QString Weather::symbol(int code, bool isDay) { return WeatherCode::symbol(code, isDay).remove(QStringLiteral(".fill")); }

View Weather::body() const { return content(weather->snapshot(), weather->status()); }

// Until there is a snapshot the face consists of the status text alone. Taking both values as
// arguments lets the layout be built without a service.
View Weather::content(const std::optional<WeatherSnapshot>& snapshot, const QString& status) {
    if (!snapshot) return pane(text(status).font(geneva(11)).id(QStringLiteral("classic.weather.status")));
    const WeatherSnapshot& s = *snapshot;
    const QLocale locale;
    Views boxes;
    // Starts at 1, so the first entry of the forecast gets no box, and a list with one entry or
    // none gives an empty column. If forecastDays were 4, a list of seven would show entries 1 to
    // 4. A box is 18 points tall but adds 17 to the column because of its negative top padding.
    for (size_t i = 1; i < s.days.size() && i <= forecastDays; ++i) {
        const WeatherDay& day = s.days[i];
        // Each box reaches one point up, so neighbours share their dividing line.
        boxes.push_back(hstack(VAlign::center, 4, {
                            text(locale.dayName(day.date.date().dayOfWeek(), QLocale::ShortFormat)).font(geneva(10.5))
                                .lineLimit(1)
                                .frame(28, std::nullopt, Alignment::leading),
                            text(Units::degrees(day.high)).font(system(10.5)).lineLimit(1)
                                .id(QStringLiteral("classic.weather.high"))
                                .frame(30, std::nullopt, Alignment::trailing),
                        })
                            .padding(Edge::horizontal, 5)
                            .frame(std::nullopt, 18)
                            .overlay(rectangle().strokeBorder(ink, 1))
                            .id(QStringLiteral("classic.weather.day"))
                            .padding(Edge::top, -1));
    }
    // view:: is needed because the member function symbol() hides the free one here. The inner
    // call picks the name and removes ".fill" from it, which gives the outlined drawing; the outer
    // call makes the view.
    return pane(hstack(VAlign::top, 12, {
        view::symbol(symbol(s.code, s.isDay)).font(Fonts::sf(44)).frame(58, std::nullopt)
            .id(QStringLiteral("classic.weather.symbol")),
        vstack(HAlign::leading, 0, {
            text(Units::degrees(s.temperature)).font(system(44)).lineLimit(1).id(QStringLiteral("classic.weather.temperature")),
            text(WeatherCode::description(s.code)).font(geneva(11)).id(QStringLiteral("classic.weather.condition")),
            text(s.place).font(geneva(10.5)).foreground(soft).lineLimit(1).id(QStringLiteral("classic.weather.place")),
        }),
        spacer(0),
        vstack(HAlign::center, 0, std::move(boxes)).id(QStringLiteral("classic.weather.forecast")),
    }));
}

// The dotted rules of the page, in the tile's coordinates. The step of 16 must equal the height of
// a row in content(), whose rows start at titleBar + 12: the first row ends at titleBar + 28, so
// its rule runs 2 points above that, and so on down. If titleBar were 20, a height of 170 would
// give eight rules, from 46 to 158. A non-finite height gives none, and the limit on k ends the
// loop for an enormous one.
std::vector<double> Events::lines(double height) {
    std::vector<double> out;
    if (!std::isfinite(height)) return out;
    for (int k = 0;; ++k) {
        const double y = titleBar + 26 + 16.0 * k;
        if (y >= height - 10 || k > 1000) break;
        out.push_back(y);
    }
    return out;
}

// A triangle in the lower left of the page, just inside the window's outline, which takes up x
// from 3 to 4 and y from h - 6 to h - 5. A height of 170 gives (4, 146), (24, 164) and (4, 164).
QPolygonF Events::corner(double h) { return QPolygonF({QPointF(4, h - 24), QPointF(24, h - 6), QPointF(4, h - 6)}); }

// An all-day event ignores its start, so no midnight time appears for it.
QString Events::when(const EventRow& event, const QLocale& locale) {
    return event.allDay ? QStringLiteral("All day") : DateText::shortTime(event.start, locale);
}

// The same row as a single string. content() sets time and title as two views with a gap as wide
// as these two spaces, so a change to the wording or the spacing belongs in both.
QString Events::line(const EventRow& event, const QLocale& locale) { return when(event, locale) + QStringLiteral("  ") + event.title; }

View Events::body() const { return content(service->status(), service->events()); }

// A status replaces the list: when there is one, the events aren't shown even if some were passed.
// With no status and no events the ruled page stays empty.
View Events::content(const std::optional<QString>& status, const std::vector<EventRow>& events) {
    // The page is measured in the tile's coordinates but takes room only inside the window.
    const EdgeInsets margins{.top = Window::marginTop, .leading = Window::marginLeading, .bottom = Window::marginBottom,
                             .trailing = Window::marginTrailing};
    const View page = canvas([margins](QPainter& p, QSizeF inner) {
        // The canvas gets the area inside the margins, so adding them back gives the tile's size
        // (162 + 3 + 5 = 170), and the translation moves the origin to the tile's corner. The
        // padding put on the page further down must use these same margins, or rules and rows
        // drift apart.
        const QSizeF size(inner.width() + margins.along(Axis::horizontal), inner.height() + margins.along(Axis::vertical));
        p.save();
        p.translate(-margins.leading, -margins.top);
        p.setRenderHint(QPainter::Antialiasing);
        // Dashes are counted in pen widths, so a 1-point pen gives 1-point dots with 2-point gaps.
        // Flat caps matter here: square or round ones would lengthen each dot and eat into the
        // gaps.
        QPen dotted(withOpacity(ink, 0.35), 1, Qt::CustomDashLine, Qt::FlatCap);
        dotted.setDashPattern({1, 2});
        p.setPen(dotted);
        for (double y : lines(size.height())) p.drawLine(QPointF(10, y), QPointF(size.width() - 12, y));
        // Drawn after the rules so that its paper covers their left ends. The local path hides the
        // function of the same name, hence the Events:: before the call.
        QPainterPath corner;
        corner.addPolygon(Events::corner(size.height()));
        corner.closeSubpath();
        p.fillPath(corner, paper);
        p.strokePath(corner, QPen(ink, 1));
        p.restore();
    });
    Views items;
    if (status) {
        items.push_back(text(*status).font(geneva(11)).id(QStringLiteral("classic.events.status")));
    } else {
        // The width of two spaces in the font of both texts; if that font changes, this
        // measurement has to change with it.
        const double gap = TextService::shared().advance(QStringLiteral("  "), geneva(11));
        for (size_t i = 0; i < events.size() && i < rows; ++i)
            // Read as one line, time, two spaces, title; only the title gives way when it is too
            // long, never the time.
            items.push_back(hstack(VAlign::firstTextBaseline, gap, {
                                text(when(events[i])).font(geneva(11)).fixedSize().id(QStringLiteral("classic.events.when")),
                                text(events[i].title).font(geneva(11)).lineLimit(1).id(QStringLiteral("classic.events.title")),
                            })
                                .frame(std::nullopt, 16, Alignment::bottomLeading)
                                .id(QStringLiteral("classic.events.line")));
    }
    // Both layers start at the top leading corner, which keeps the rows aligned with the rules.
    // The page comes first and so lies under the text.
    return zstack(Alignment::topLeading, {
        page.id(QStringLiteral("classic.events.page")).padding(margins),
        vstack(HAlign::leading, 0, std::move(items))
            .padding(EdgeInsets{.top = titleBar + 12, .leading = 12, .bottom = 0, .trailing = 12}),
    });
}

// MARK: Music

Player::Model Player::model(const std::optional<NowPlaying>& track, const QDateTime& at) {
    // Without a track the face keeps all its parts: placeholder texts, zero elapsed time, the play
    // symbol and the thumb at the start.
    if (!track) return {QStringLiteral("Nothing playing"), QStringLiteral("Open a media player"), Units::clock(0),
                        QStringLiteral("play.fill"), 0};
    // Elapsed time and progress are both worked out for the instant `at`, so the text and the
    // thumb agree. The symbol shows what a tap would do, so a playing track gets the pause sign.
    return {track->title, track->artist, Units::clock(track->positionAt(at)),
            track->isPlaying ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
            clampFinite(track->progressAt(at), 0.0, 1.0, 0.0)};
}

// The thumb's left edge. The thumb travels the width less its own, so at full progress it ends
// flush with the track: with a width of 100 and a 10-point thumb, 0.5 gives 45 and 1 gives 90. A
// track narrower than the thumb keeps it at 0.
double Player::thumbX(double progress, double width) {
    return clampFinite(progress, 0.0, 1.0, 0.0) * std::max(0.0, width - thumbWidth);
}

View Player::content(const QDateTime& at) const {
    const Model m = model(player->track(), at);
    NowPlayingService* service = player;
    // The tap handlers capture the service pointer and not this face, so the service has to
    // outlive the buttons. The rectangular content shape makes the full 36 × 18 respond, corners
    // included. As the id ends in the symbol's name, the middle button's id changes between play
    // and pause.
    auto button = [service](const QString& name, PlayerCommand command) {
        const Shape key = Shape::roundedRect(6, true);
        return view::symbol(name).font(Fonts::sf(10)).frame(36, 18)
            .background(shape(key).fill(paper))
            .overlay(shape(key).strokeBorder(ink, 1))
            .contentShape(Shape::rect())
            .onTap([service, command] { service->send(command); })
            .id(QStringLiteral("classic.player.") + name);
    };
    const double progress = m.progress;
    // The reader supplies the width that thumbX() needs. Track and thumb are 6 and 14 points tall
    // and share a centre line, so the thumb sticks out 4 points above and below.
    const View slider = geometryReader([progress](QSizeF size) {
                            return zstack(Alignment::leading, {
                                       Dither{}.body().frame(size.width(), 6).overlay(rectangle().strokeBorder(ink, 1))
                                           .id(QStringLiteral("classic.player.track")),
                                       rectangle().fill(paper).frame(thumbWidth, 14).overlay(rectangle().strokeBorder(ink, 1))
                                           .offset(thumbX(progress, size.width()), 0)
                                           .id(QStringLiteral("classic.player.thumb")),
                                   })
                                .frame(size.width(), size.height(), Alignment::leading);
                        })
                            .frame(std::nullopt, 14);
    // Clipping comes before the outline, so artwork that overflows the 40-point square is cut off
    // first and the border is then drawn whole on top.
    const View cover = Artwork{.grayscale = true,
                               .placeholder = icon(QStringLiteral("music.note"), 26),
                               .cover = player->artwork()}
                           .view()
                           .frame(40, 40)
                           .clip()
                           .overlay(rectangle().strokeBorder(ink, 1))
                           .id(QStringLiteral("classic.player.cover"));
    return pane(vstack(HAlign::leading, 6, {
        hstack(VAlign::center, 10, {
            cover,
            vstack(HAlign::leading, 1, {
                text(m.title).font(system(15)).lineLimit(1).id(QStringLiteral("classic.player.title")),
                text(m.artist).font(geneva(11)).foreground(soft).lineLimit(1).id(QStringLiteral("classic.player.artist")),
            }),
        }),
        spacer(0),
        slider,
        hstack(VAlign::center, 8, {
            text(m.elapsed).font(geneva(11)).id(QStringLiteral("classic.player.elapsed")),
            spacer(),
            button(QStringLiteral("backward.end.fill"), PlayerCommand::previous),
            button(m.playSymbol, PlayerCommand::playPause),
            button(QStringLiteral("forward.end.fill"), PlayerCommand::next),
        }),
    }));
}

// The timeline chooses the instants and content() draws the face for each one, working from a copy
// of the face that stays valid after this call.
View Player::body() const {
    const Player face = *this;
    return SecondsTimeline::player(player, [face](const QDateTime& instant) { return face.content(instant); });
}

}  // namespace kb::ClassicSkin
