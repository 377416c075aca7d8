/*
 * Builds the apollo skin's widget faces as console instruments: segment registers, phosphor
 * screens, lamps, a chart recorder and a teletype sheet. Where a face shows a service, its body()
 * reads it and passes plain values to helpers that make the texts, lamp states and views. Clock,
 * calendar and player run inside timelines that call them again with a new time or month. The
 * closures of clock and player hold plain pointers to their services, so those must outlive the
 * views.
 */
#include "main/skins/apollo/ApolloFaces.h"

#include "main/core/DateText.h"
#include "main/core/Units.h"
#include "main/core/base/Numeric.h"
#include "main/faces/kit/Charts.h"
#include "main/faces/kit/MonthGrid.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/ProcessReader.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "platform/view/TextService.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kb::ApolloSkin {

using namespace view;

namespace {

// Pads but does not cut: 5 gives 05, while 123 would stay three digits and widen its field.
QString twoDigits(int n) { return QString::asprintf("%02d", n); }

const FlexFrame whole{.maxWidth = infinity, .maxHeight = infinity};

// Phosphor lettering with its faint bloom.
View phosphorGlow(const View& v, double opacity = 0.5) {
    return v.foreground(phosphor).shadow(withOpacity(phosphor, opacity), 2);
}

}  // namespace

// MARK: Clock

Clock::Fields Clock::fields(const QDateTime& shown) {
    // Date and time are both taken from this one local value, so they cannot fall on different
    // sides of midnight.
    const QDateTime local = shown.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    // The zeros have the normal lengths, so the display keeps its layout and the −1 an invalid
    // QTime reports never reaches the digits.
    if (!d.isValid() || !t.isValid()) return {QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00"),
                                              QStringLiteral("+00000"), QStringLiteral("+00000")};
    // Qt counts Monday 1 … Sunday 7; the console counts Sunday 01 … Saturday 07.
    const int weekday = d.dayOfWeek() % 7 + 1;
    // Sunday is 7 % 7 + 1 = 1 and Saturday 6 % 7 + 1 = 7. The last digit of R1 counts tens of
    // seconds, so 14:05:37 reads +14053; R2 ends in a fixed 0, so 9 March reads +03090.
    return {twoDigits(weekday), twoDigits(t.hour()), twoDigits(t.minute()),
            QStringLiteral("+") + twoDigits(t.hour()) + twoDigits(t.minute()) + QString::number(t.second() / 10),
            QStringLiteral("+") + twoDigits(d.month()) + twoDigits(d.day()) + QStringLiteral("0")};
}

Clock::Lamps Clock::lamps(double downRate, double cpu, const std::optional<BatteryInfo>& battery) {
    // All three limits are strict, so a value exactly on one leaves its lamp dark, and so does a
    // missing battery. The CPU lamp lights above 0.7, earlier than the register's alarm, which
    // waits for 0.8.
    return {downRate > 200'000, cpu > 0.7, battery && battery->percent < 0.2};
}

View Clock::lampColumn(const Lamps& lit) {
    return vstack(HAlign::center, 5, {
               Lamp{QStringLiteral("Uplink"), lit.uplink, caution}.body(),
               Lamp{QStringLiteral("CPU hi"), lit.cpuHigh, amber}.body(),
               Lamp{QStringLiteral("Batt"), lit.battery, amber}.body(),
           })
        .id(QStringLiteral("apollo.clock.lamps"));
}

namespace {

// Used both to measure and to draw the fields, so displayWidth() and display() cannot disagree on
// the labels.
const QString fieldLabels[] = {QStringLiteral("Prog"), QStringLiteral("Verb"), QStringLiteral("Noun")};
constexpr double fieldHeight = 20, registerHeight = 22, fieldGap = 14;

}  // namespace

// Gives the divider its width: the wider of the row of fields and a register of a sign and five
// digits. A field is as wide as its flag or its two digits, whichever is more, and the flag is
// measured in capitals because display() shows it so. The 6 is the flag's padding of 3 on each
// side; font, padding and heights must stay in step with display().
double Clock::displayWidth() {
    TextService& type = TextService::shared();
    double fieldsRow = 2 * fieldGap;
    for (const QString& label : fieldLabels)
        fieldsRow += std::max(type.advance(label.toUpper(), plate(10.5)) + 6, SevenSegment::width(QStringLiteral("00"), fieldHeight));
    return std::max(fieldsRow, SevenSegment::width(QStringLiteral("+00000"), registerHeight));
}

// `r1` comes in ready made: face() builds it on the spot, while body() hands in a piece that its
// timeline renews apart from the rest.
View Clock::display(const QDateTime& shown, View r1) {
    const Fields f = fields(shown);
    const QColor accent = el();
    // Holding accent by reference works because pair is called only before display() returns.
    const auto pair = [&accent](const QString& label, const QString& value) {
        return vstack(HAlign::center, 2, {
                   text(label).uppercased().font(plate(10.5)).foreground(QColor(Qt::black)).lineLimit(1).fixedSize()
                       .padding(Edge::horizontal, 3)
                       .background(accent)
                       .id(QStringLiteral("apollo.clock.flag")),
                   SevenSegment{.text = value, .height = fieldHeight, .color = accent}.view().id(QStringLiteral("apollo.clock.field")),
               });
    };
    return Window{vstack(HAlign::trailing, 4, {
                                    hstack(VAlign::center, fieldGap, {
                                        pair(fieldLabels[0], f.prog),
                                        pair(fieldLabels[1], f.verb),
                                        pair(fieldLabels[2], f.noun),
                                    }),
                                    rectangle().fill(withOpacity(accent, 0.4)).frame(displayWidth(), 1)
                                        .id(QStringLiteral("apollo.clock.divider")),
                                    std::move(r1),
                                    SevenSegment{.text = f.r2, .height = registerHeight, .color = accent}.view()
                                        .id(QStringLiteral("apollo.clock.r2")),
                                })
                                    .fixedSize()}
        .body();
}

// Shared by face() and body(), so a clock drawn for one moment and a running one are laid out
// alike.
View Clock::arrange(View lamps, View display) {
    return hstack(VAlign::center, 12, {
               vstack(HAlign::center, 5, {std::move(lamps), ActivityLamp{el()}.body()}),
               std::move(display),
           })
        .padding(Edge::horizontal, inset + 4)
        .frame(whole);
}

View Clock::face(const QDateTime& shown, const Lamps& lit) {
    return arrange(lampColumn(lit), display(shown, SevenSegment{.text = fields(shown).r1, .height = registerHeight, .color = el()}
                                                       .view()
                                                       .id(QStringLiteral("apollo.clock.r1"))));
}

View Clock::body() const {
    // Copied out so that the closure below holds the monitor's pointer and not this Clock.
    const SystemMonitor* m = monitor;
    // The three lamps are looked at every second; the display's fields and R2 change once a
    // minute, R1 every ten seconds. The activity lamp stands outside both timelines, so the window
    // composes its frames itself.
    const View lit = SecondsTimeline{.content = [m](const SecondsTick&) { return lampColumn(lamps(m->downRate(), m->cpu(), m->battery())); },
                                     .config = config}
                         .view();
    // pieces[0] is what the first function in the list below returns. A further piece would need
    // its own index here and a place in display().
    const View shown = SecondsTimeline::byMinute(
        config, [](const SecondsTick& tick, Views pieces) { return display(tick.shown, std::move(pieces[0])); },
        {[](const SecondsTick& tick) {
            return SevenSegment{.text = fields(tick.shown).r1, .height = registerHeight, .color = el()}.view()
                .id(QStringLiteral("apollo.clock.r1"));
        }});
    return arrange(lit, shown);
}

// MARK: Calendar

QString CalendarView::plateText(const QDate& date, const QLocale& locale) {
    // An invalid QDate has month 0, which names no month, so the plate then keeps just its fixed
    // words.
    return QStringLiteral("Mission day \u00b7 ") + (date.isValid() ? locale.monthName(date.month(), QLocale::ShortFormat) : QString());
}

View CalendarView::content(const MonthModel& m) const {
    const QLocale locale;
    return vstack(HAlign::center, 6, {
               LabelPlate{plateText(m.date.toLocalTime().date(), locale)}.body(),
               Window{MonthGrid{.month = m,
                                .rowSpacing = 0,
                                .header = [](const QString& w) {
                                    return text(w.left(1)).font(crt(10.5)).foreground(withOpacity(phosphor, 0.55))
                                        .id(QStringLiteral("apollo.calendar.weekday"));
                                },
                                .cell = [locale](const MonthModel::Day& d) {
                                    // A day outside the month keeps its framed cell with an empty
                                    // text, so the columns stay in line.
                                    const View number = text(d.inMonth ? locale.toString(d.number) : QString())
                                                            .font(crt(10.5))
                                                            .foreground(d.isToday ? display : phosphor)
                                                            .frame(17, 13);
                                    if (!d.isToday) return number.id(QStringLiteral("apollo.calendar.day"));
                                    // Today is shown inverted. The background comes after the 17 ×
                                    // 13 frame, so the block fills the whole cell and not just the
                                    // digits.
                                    return number.background(phosphor).id(QStringLiteral("apollo.calendar.today"));
                                }}
                          .view()
                          .shadow(withOpacity(phosphor, 0.4), 2)
                          .id(QStringLiteral("apollo.calendar.grid"))}
                   .body(),
           })
        .padding(Edge::horizontal, 12)
        .padding(Edge::vertical, 14);
}

View CalendarView::body() const {
    // The timeline's closure keeps a copy of the face, so it does not depend on this object later.
    const CalendarView face = *this;
    return MonthTimeline{.content = [face](const MonthModel& m) { return face.content(m); }}.view();
}

// MARK: Registers

Register::Model Register::model(WidgetKind kind, double cpu, const MemoryInfo& memory, const std::optional<DiskInfo>& disk,
                                const std::optional<BatteryInfo>& battery) {
    // Reads only the arguments that belong to `kind`, which lets body() pass zeros and empties for
    // the others.
    const QString nominal = QStringLiteral("Nominal");
    switch (kind) {
    case WidgetKind::memory:
        // Memory is counted in binary megabytes, so 8 GiB in use reads 8192; the disk below is
        // divided by 1e9, so 250,000,000,000 bytes free read 250.
        return {QStringLiteral("Memory MB"), double(memory.used) / 1048576.0, memory.fraction() > 0.85, QStringLiteral("Mem low"),
                amber, nominal};
    case WidgetKind::disk:
        // With no disk the register shows 0, yet the warning stays dark: the test stops before it
        // looks at the missing value.
        return {QStringLiteral("Disk free GB"), disk ? double(disk->free) / 1e9 : 0.0, disk && disk->usedFraction() > 0.9,
                QStringLiteral("Stor low"), amber, nominal};
    case WidgetKind::battery:
        // With no battery the register shows 100 with no warning, and the status lamp says
        // Nominal.
        return {QStringLiteral("Power %"), battery ? battery->percent * 100 : 100.0, battery && battery->percent < 0.2,
                QStringLiteral("Batt low"), amber, battery && battery->isCharging ? QStringLiteral("Charge") : nominal};
    default:
        return {QStringLiteral("CPU load"), cpu * 100, cpu > 0.8, QStringLiteral("Master alarm"), red, nominal};
    }
}

// Exactly one of the two lamps is lit, since the status lamp takes the opposite of the warning. A
// battery charging at 15 % therefore lights Batt low and leaves Charge dark.
View Register::content(const Model& m) {
    return vstack(HAlign::center, 8, {
               LabelPlate{m.plate}.body(),
               Window{Readout{registerText(m.value), 26, el(), smallReadoutWidth}.body()}.body().id(QStringLiteral("apollo.register")),
               hstack(VAlign::center, 6, {
                   Lamp{m.warningLamp, m.warning, m.warningColor}.body(),
                   Lamp{m.status, !m.warning, el()}.body(),
               }),
           })
        .frame(whole);
}

View Register::body() const {
    const SystemMonitor& m = *monitor;
    // Each kind reads only what it shows, so a tick that changed none of it leaves the face alone.
    switch (kind) {
    case WidgetKind::memory: return content(model(kind, 0, m.memory(), std::nullopt, std::nullopt));
    case WidgetKind::disk: return content(model(kind, 0, {}, m.mainDisk(), std::nullopt));
    case WidgetKind::battery: return content(model(kind, 0, {}, std::nullopt, m.battery()));
    // Any other kind is passed on as cpu, so plate, value and alarm still belong together.
    default: return content(model(WidgetKind::cpu, m.cpu(), {}, std::nullopt, std::nullopt));
    }
}

// MARK: Network

const QColor Network::blueInk = srgb(0.2, 0.25, 0.7);

// Gives the offsets from 0 up to and including extent: 25 by steps of 10 gives 0, 10 and 20. A
// negative or non-finite extent, or a step not above 0, gives none, and the cap of 4096 bounds the
// list when the step is tiny.
std::vector<double> Network::ruling(double extent, double step) {
    std::vector<double> out;
    if (!std::isfinite(extent) || extent < 0 || !(step > 0)) return out;
    // Counted, not accumulated, so a long strip does not drift.
    for (int k = 0; k * step <= extent && out.size() < 4096; ++k) out.push_back(k * step);
    return out;
}

View Network::chart(const std::vector<double>& down, const std::vector<double>& up) {
    // One ceiling taken from both histories serves both pens, so the heights of the two lines can
    // be compared.
    const double scale = networkCeiling(down, up);
    const Shape strip = Shape::roundedRect(2, true);
    const auto pen = [scale](const std::vector<double>& values, const QColor& ink) {
        return LineChart{.values = lastValues(values, penSamples), .maxValue = scale, .minValue = 0, .color = ink,
                         .lineWidth = 1.2, .smooth = false}
            .view();
    };
    // The pens keep their line's width inside the strip and the ruling stops at its edges, where
    // the black border covers it: nothing needs the rounded clip a redraw would pay for.
    return zstack({
               shape(strip).fill(paper),
               canvas([](QPainter& p, QSizeF size) {
                   QVector<QLineF> lines;
                   for (const double x : ruling(size.width(), gridX)) lines.append(QLineF(x, 0, x, size.height()));
                   for (const double y : ruling(size.height(), gridY)) lines.append(QLineF(0, y, size.width(), y));
                   // A line lying right on the edge, such as x = 0, has half its width outside the
                   // strip; the clip cuts that half off.
                   p.setClipRect(QRectF(QPointF(), size));
                   p.setPen(QPen(withOpacity(red, 0.18), 0.5));
                   p.drawLines(lines);
               }).id(QStringLiteral("apollo.network.grid")),
               pen(down, QColor(Qt::black)).id(QStringLiteral("apollo.network.down")),
               pen(up, blueInk).id(QStringLiteral("apollo.network.up")),
           })
        .frame(std::nullopt, chartHeight)
        .overlay(shape(strip).strokeBorder(QColor(Qt::black), 1.5))
        .id(QStringLiteral("apollo.network.chart"));
}

View Network::body() const {
    const SystemMonitor& m = *monitor;
    // Each half of the face's width less the padding, the gap and the window's sides.
    const double room = (350 - 2 * (inset + 4) - 10) / 2 - 2 * Window::padH;
    // The rate is divided by 1000 to suit the KB/s on the plates: 1,250,000 goes to the register
    // as 1250.
    const auto readout = [room](const QString& title, double rate) {
        return vstack(HAlign::center, 4, {
                   LabelPlate{title}.body(),
                   Window{Readout{registerText(rate / 1000), 18, el(), room}.body()}.body().id(QStringLiteral("apollo.network.register")),
               });
    };
    return vstack(HAlign::center, 8, {
               hstack(VAlign::center, 10, {
                   readout(QStringLiteral("Downlink KB/s"), m.downRate()),
                   readout(QStringLiteral("Uplink KB/s"), m.upRate()),
               }),
               chart(m.downHistory(), m.upHistory()),
           })
        .padding(Edge::horizontal, inset + 4)
        .padding(Edge::vertical, inset);
}

// MARK: Downloads

Downloads::Model Downloads::model(std::uint64_t down, std::uint64_t up) {
    // The received total is split, with its unit on the plate and its number in the register, so
    // the digits stand alone. The sent total needs no register and stays one joined text.
    const Units::Pair d = Units::size(down);
    return {QStringLiteral("Data recv ") + d.unit, d.value, QStringLiteral("TLM SENT ") + Units::size(up).joined()};
}

View Downloads::body() const {
    const Model m = model(monitor->sessionDown(), monitor->sessionUp());
    return vstack(HAlign::center, 8, {
               LabelPlate{m.plate}.body(),
               Window{Readout{m.figure, 26, amber, smallReadoutWidth}.body()}.body().id(QStringLiteral("apollo.downloads.figure")),
               text(m.sent).font(plate(10.5)).foreground(grey(0, 0.7)).lineLimit(1).minimumScaleFactor(0.7)
                   .id(QStringLiteral("apollo.downloads.sent")),
           })
        .padding(Edge::horizontal, 12)
        .frame(whole);
}

// MARK: Processes

QString Processes::name(const QString& process) { return process.left(10).toUpper(); }

QString Processes::share(double cpuPercent) {
    return formatFixed(std::isfinite(cpuPercent) ? std::clamp(cpuPercent, -1e6, 1e6) : 0.0, 1).rightJustified(4, QLatin1Char(' '));
}

View Processes::body() const {
    const auto& all = monitor->processes();
    Views rows;
    // Rows keep the monitor's order. The limit has to be written Processes::rows because the local
    // `rows` hides it.
    for (size_t i = 0; i < all.size() && i < Processes::rows; ++i)
        // Narrow gaps, so a name of ten capitals keeps them all beside a share of five figures.
        rows.push_back(hstack(VAlign::center, 4, {
                           text(name(all[i].name)).font(crt(10.5)).lineLimit(1).id(QStringLiteral("apollo.processes.name")),
                           spacer(0),
                           text(share(all[i].cpu)).font(crt(10.5)).lineLimit(1).fixedSize()
                               .id(QStringLiteral("apollo.processes.share")),
                       })
                           .id(QStringLiteral("apollo.processes.row")));
    return vstack(HAlign::center, 6, {
               LabelPlate{QStringLiteral("Proc status")}.body(),
               Window{phosphorGlow(vstack(HAlign::leading, 1, std::move(rows)))}.body().id(QStringLiteral("apollo.processes.list")),
           })
        .padding(Edge::horizontal, 12)
        .frame({.maxHeight = infinity});
}

// MARK: Weather

QString Weather::outlookLine(const WeatherDay& day, const QLocale& locale) {
    // The day is turned to local time before its date is taken, so the weekday is the one at the
    // viewer's place.
    const QDate date = day.date.toLocalTime().date();
    const QString weekday = date.isValid() ? locale.dayName(date.dayOfWeek(), QLocale::ShortFormat).toUpper() : QString();
    // Three places for the number keep the degree signs in one column: 7.4 takes two spaces before
    // its 7, and −10 fills all three.
    return weekday + QStringLiteral(" ") + QString::asprintf("%3d", saturatingRound<int>(day.high)) + QStringLiteral("\u00b0");
}

View Weather::body() const { return content(weather->snapshot(), weather->status()); }

View Weather::content(const std::optional<WeatherSnapshot>& snapshot, const QString& status) {
    // Without a snapshot the status stands alone, with neither plate nor window around it.
    if (!snapshot)
        return text(status.toUpper()).font(crt(11)).id(QStringLiteral("apollo.weather.status")).padding(inset).frame(whole);
    const WeatherSnapshot& s = *snapshot;
    const QLocale locale;
    const auto line = [](const QString& caption, const QString& value, double size) {
        return text(caption + QStringLiteral("  ") + value).font(crt(size));
    };
    Views outlook;
    // Starting at 1 leaves out the first day, and at most outlookDays lines follow. A list of one
    // day or none leaves the column empty.
    for (size_t i = 1; i < s.days.size() && i <= outlookDays; ++i)
        outlook.push_back(text(outlookLine(s.days[i], locale)).font(crt(10.5)).lineLimit(1).fixedSize()
                              .id(QStringLiteral("apollo.weather.day")));
    const View readout = hstack(VAlign::top, 14, {
                             vstack(HAlign::leading, 2, {
                                 line(QStringLiteral("SITE"), s.place, 10.5).lineLimit(1).id(QStringLiteral("apollo.weather.site")),
                                 line(QStringLiteral("TEMP"), Units::degrees(s.temperature), 18).lineLimit(1).minimumScaleFactor(0.6)
                                     .id(QStringLiteral("apollo.weather.temperature")),
                                 line(QStringLiteral("COND"), WeatherCode::description(s.code), 10.5).lineLimit(1)
                                     .id(QStringLiteral("apollo.weather.condition")),
                                 line(QStringLiteral("FEEL"), Units::degrees(s.apparent), 10.5).lineLimit(1)
                                     .id(QStringLiteral("apollo.weather.feel")),
                             }),
                             spacer(0),
                             vstack(HAlign::leading, 1, std::move(outlook)).fixedSize().id(QStringLiteral("apollo.weather.outlook")),
                         });
    return vstack(HAlign::leading, 6, {
               LabelPlate{QStringLiteral("Recovery area weather")}.body(),
               Window{phosphorGlow(readout).frame({.maxWidth = infinity, .alignment = Alignment::leading})}.body()
                   .id(QStringLiteral("apollo.weather.screen")),
           })
        .padding(Edge::horizontal, inset + 4)
        .frame(whole);
}

// MARK: Events

QString Events::line(const EventRow& event, const QLocale& locale) {
    const QString when = event.allDay ? QStringLiteral("ALLDAY") : DateText::shortTime(event.start, locale).toUpper();
    // content() relies on this form, with one space before the capitalised title, to find where
    // the time ends.
    return when + QStringLiteral(" ") + event.title.toUpper();
}

// Lays out the sheet from its size alone. A sheet of 200 × 50 gets holes at y 8, 22 and 36, at x 5
// and 191, and bars 172 wide from y 0 and 28. An empty or non-finite size gives no marks, and the
// cap on k bounds the lists for a very tall one.
Events::Paper Events::paper(QSizeF size) {
    Paper out;
    const double w = size.width(), h = size.height();
    if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0) return out;
    for (int k = 0; 8 + 14.0 * k < h && k < 4096; ++k) {
        const double y = 8 + 14.0 * k;
        out.holes.emplace_back(5, y, 4, 4);
        out.holes.emplace_back(w - 9, y, 4, 4);
    }
    for (int k = 0; 28.0 * k < h && k < 4096; ++k) out.bars.emplace_back(14, 28.0 * k, w - 28, 14);
    return out;
}

// Tells how many of `count` entries may take a second line. With a line of 13 points, a height of
// 160 and 4 entries, 160 − 24 − 20 − 13 − 4 × 16 leaves 39, so three may. The fixed numbers repeat
// the paddings and the spacing of 3 in content() and must change with them.
size_t Events::wrapped(size_t count, double height) {
    const double line = TextService::shared().metrics(teletype(10.5)).lineHeight;
    // The paper's margin and the stack's padding, then the heading's line.
    const double room = height - 2 * 12 - 2 * 10 - line - double(count) * (3 + line);
    if (!(line > 0) || !(room > 0)) return 0;
    // The tiny addition keeps an exact fit, such as 39 / 13, from being rounded down to one line
    // fewer.
    return std::min(count, size_t(std::floor(room / line + 1e-9)));
}

View Events::content(const std::optional<QString>& status, const std::vector<EventRow>& events, QSizeF size) {
    const QLocale locale;
    // The heading is a shade wider than the paper's lines at the tile's size: it narrows rather
    // than wrap.
    Views items{text(QStringLiteral("*** FLIGHT PLAN ***")).lineLimit(1).minimumScaleFactor(0.8)
                    .id(QStringLiteral("apollo.events.heading"))};
    // A status takes the place of the events: when there is one, the list is not looked at.
    if (status) {
        items.push_back(text(status->toUpper()).id(QStringLiteral("apollo.events.status")));
    } else {
        // The second lines the paper has room for go to the titles too long for one, the soonest
        // first; a title that fits keeps its one line and leaves its share to a later one.
        const size_t shown = std::min(events.size(), rows);
        size_t twice = wrapped(shown, size.height());
        TextService& ts = TextService::shared();
        // Takes off the padding of 12 around the sheet and 18 within it, on both sides: a width of
        // 350 leaves 290 for text. Both numbers must follow the paddings at the end of this
        // function.
        const double lineWidth = size.width() - 2 * 12 - 2 * 18, space = ts.advance(QStringLiteral(" "), teletype(10.5));
        // The time is its own text, so a long title is cut and the time never is.
        for (size_t i = 0; i < shown; ++i) {
            // The space between time and title is the stack's: a title too long for the rest of
            // the line then wraps after a word of its own, never before its first.
            const QString full = line(events[i], locale), title = events[i].title.toUpper();
            // Cuts the title and its space off the end: ALLDAY STANDUP has 14 characters, and 14 −
            // 7 − 1 leaves ALLDAY. The capitalised title is the one counted, because capitals can
            // differ in length from the original.
            const QString when = full.left(full.size() - title.size() - 1);
            // A point to spare for the boxes' rounding to the pixel grid.
            const bool needsTwo = ts.advance(full, teletype(10.5)) > lineWidth - 1;
            // Once the spare lines are used up, a title that is too long is held to one line like
            // the rest.
            const bool wraps = needsTwo && twice > 0;
            if (wraps) --twice;
            items.push_back(hstack(VAlign::top, space, {text(when).lineLimit(1).fixedSize(), text(title).lineLimit(wraps ? 2 : 1)})
                                .id(QStringLiteral("apollo.events.line")));
        }
    }
    items.push_back(spacer(0));
    const View sheet = canvas([](QPainter& p, QSizeF size) {
        const Paper sheetOf = paper(size);
        // The colour needs its namespace here, because the member function paper() hides it.
        p.fillRect(QRectF(QPointF(), size), ApolloSkin::paper);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(grey(0.55));
        for (const QRectF& hole : sheetOf.holes) p.drawEllipse(hole);
        // The last bar may reach past the foot of the sheet: the sheet ends there.
        const QRectF sheet(QPointF(), size);
        for (const QRectF& bar : sheetOf.bars) p.fillRect(bar & sheet, srgb(0.85, 0.92, 0.85, 0.5));
    });
    // The order of these steps matters: the frame stretches the text block over the tile, the
    // background then covers all of that with the sheet, and the last padding leaves 12 points
    // free around the sheet.
    return vstack(HAlign::leading, 3, std::move(items))
        .font(teletype(10.5))
        .foreground(grey(0.15))
        .padding(Edge::horizontal, 18)
        .padding(Edge::vertical, 10)
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading})
        .background(sheet.id(QStringLiteral("apollo.events.paper")))
        .padding(12);
}

View Events::body() const {
    const EventsService* events = service;
    // Status and events are read before the reader is made, so its closure holds copies and a mere
    // change of size does not ask the service again.
    const std::optional<QString> status = events->status();
    const std::vector<EventRow> rows = events->events();
    return geometryReader([status, rows](QSizeF size) { return content(status, rows, size); });
}

// MARK: Now playing

Player::Model Player::model(const std::optional<NowPlaying>& track, const QDateTime& instant) {
    // With no track the fixed words fill the same screen, the counter stands at zero and the
    // middle key stays dark.
    if (!track) return {QStringLiteral("No carrier").toUpper(), QStringLiteral("Any media player").toUpper(), Units::clock(0), false};
    return {track->title.toUpper(), track->artist.toUpper(), Units::clock(track->positionAt(instant)), track->isPlaying};
}

View Player::content(const Model& m, NowPlayingService* service) {
    const QColor accent = el();
    // key itself may hold accent by reference, since it is called only within content(). The tap
    // handler runs later, so it takes the service and the command by value.
    const auto key = [service, &accent](const QString& caption, bool lit, PlayerCommand command) {
        return Lamp{caption, lit, accent}.body()
            .contentShape(Shape::rect())
            .onTap([service, command] {
                // Without a service the keys are still drawn, but a tap does nothing.
                if (service) service->send(command);
            })
            .id(QStringLiteral("apollo.player.key"));
    };
    // The middle key is lit and reads Hold while playing, and is dark and reads Talk otherwise; it
    // sends the same playPause either way.
    return vstack(HAlign::leading, 8, {
               hstack(VAlign::center, std::nullopt, {
                   LabelPlate{QStringLiteral("Air-to-ground loop")}.body(),
                   spacer(),
                   Window{SevenSegment{.text = m.elapsed, .height = 14, .color = amber}.view()}.body()
                       .id(QStringLiteral("apollo.player.elapsed")),
               }),
               Window{vstack(HAlign::leading, 1, {
                          text(m.title).font(crt(13)).lineLimit(1).id(QStringLiteral("apollo.player.title")),
                          text(m.artist).font(crt(10.5)).opacity(0.75).lineLimit(1).id(QStringLiteral("apollo.player.artist")),
                      })
                          .foreground(phosphor)
                          .frame({.maxWidth = infinity, .alignment = Alignment::leading})}
                   .body()
                   .id(QStringLiteral("apollo.player.screen")),
               hstack(VAlign::center, 6, {
                   key(QStringLiteral("Prev"), false, PlayerCommand::previous),
                   key(m.playing ? QStringLiteral("Hold") : QStringLiteral("Talk"), m.playing, PlayerCommand::playPause),
                   key(QStringLiteral("Next"), false, PlayerCommand::next),
               }),
           })
        .padding(Edge::horizontal, inset + 4)
        .padding(Edge::vertical, inset)
        .frame(whole);
}

View Player::body() const {
    NowPlayingService* service = player;
    // The track is fetched anew on each call, so a new track or a pause shows the next time the
    // timeline runs this, and the elapsed time is worked out for the instant it passes in.
    return SecondsTimeline::player(service, [service](const QDateTime& instant) {
        return content(model(service->track(), instant), service);
    });
}

}  // namespace kb::ApolloSkin
