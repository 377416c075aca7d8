/*
 * Builds the cockpit's dials, readouts, lamps and number wheels from service readings. Static
 * functions turn the readings into fractions, gauges or small models, with fallbacks for absent or
 * non-finite values, and the views are laid out from those. Processor, memory and network go
 * through Instrument, storage mounts its own dial on it, and the clock stacks NeedleGauge views
 * directly. The clock and the calendar redraw through timelines; the other faces take the
 * monitor's readings when `body()` runs.
 */
#include "main/skins/cockpit/CockpitFaces.h"

#include "main/core/DateText.h"
#include "main/core/base/Numeric.h"
#include "main/faces/FaceServices.h"
#include "main/faces/kit/MonthGrid.h"
#include "main/faces/kit/NeedleGauge.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/services/SystemMonitor.h"
#include "main/skins/cockpit/CockpitPalette.h"
#include "main/skins/cockpit/CockpitPieces.h"

#include <algorithm>
#include <cmath>

namespace kb::CockpitSkin {

using namespace view;

// MARK: Clock

Clock::Hands Clock::hands(int hour, int minute, int second) {
    // The hour and minute hands include the next smaller unit, so they creep between marks:
    // 9:05:30 gives hour (5/60 + 9)/12 ≈ 0.757, minute (30/60 + 5)/60 ≈ 0.092 and second 0.5. The
    // hour hand leaves the seconds out, which lets it be drawn once a minute. The doubles matter,
    // since integer division would drop the fractions.
    const double h = hour % 12, m = minute, s = second;
    return {(m / 60 + h) / 12, (s / 60 + m) / 60, s / 60};
}

QString Clock::local(const QDateTime& shown, const QLocale& locale) {
    // An empty period means there is none to show, and then no trailing space is added either.
    const QString period = Units::dayPeriod(shown, locale);
    return period.isEmpty() ? Units::time(shown, locale) : Units::time(shown, locale) + QLatin1Char(' ') + period;
}

QString Clock::utc(const QDateTime& instant) {
    const QTime t = instant.toUTC().time();
    // Two digits each on a 24-hour clock whatever the locale, so five past nine reads 09:05.
    return QString::asprintf("%02d:%02d", t.hour(), t.minute());
}

namespace {

// A dial of the chronometer: a full turn from 12 o'clock, no bands, title or unit.
NeedleGauge turn(double value, const QColor& face, const QColor& ink, const QColor& needle, int major, int minor) {
    NeedleGauge g;
    g.value = value;
    // Value 0 points to 12 o'clock and 1 comes back there, so the fractions from hands() can be
    // passed in as they are.
    g.start = -90;
    g.sweep = 360;
    g.face = face;
    g.ink = ink;
    g.needle = needle;
    g.majorTicks = major;
    g.minorTicks = minor;
    return g;
}

// The label's fixed width makes the value windows of stacked readouts start at the same x.
View readout(const QString& label, const QString& value, const QString& key) {
    return hstack(VAlign::center, 6, {
        text(label).font(placard(12)).foreground(soft).lineLimit(1).frame({.width = 26, .alignment = Alignment::leading}),
        readoutWindow(value, fms(14), green, 6, 2, key),
    });
}

}  // namespace

// Draws the two hands that move every second. Face and ink are transparent, so only the needles
// show and the hour dial underneath stays visible. Scaling the whole gauge is what lengthens a
// needle; the second hand, at 1.18, is enlarged more than the minute hand at 1.12.
View Clock::handsAt(const QDateTime& shown) {
    const QTime t = shown.toLocalTime().time();
    const Hands a = hands(t.hour(), t.minute(), t.second());
    return zstack({
        turn(a.minute, Qt::transparent, Qt::transparent, ink, 1, 1).view().scaleEffect(1.12).id(QStringLiteral("cockpit.clock.minute")),
        turn(a.second, Qt::transparent, Qt::transparent, amber(), 1, 1).view().scaleEffect(1.18)
            .id(QStringLiteral("cockpit.clock.second")),
    });
}

View Clock::face(const SecondsTick& tick, View handsView) const {
    const QTime t = tick.shown.toLocalTime().time();
    const Hands a = hands(t.hour(), t.minute(), t.second());
    NeedleGauge hours = turn(a.hour, Qt::black, Qt::white, Qt::white, 12, 5);
    // Twelve major steps have thirteen marks, and the first and last both fall on 12 o'clock. The
    // last label stays empty so that the 12 isn't printed twice.
    hours.labels = {QStringLiteral("12"), {}, {}, QStringLiteral("3"), {}, {}, QStringLiteral("6"), {}, {}, QStringLiteral("9"), {}, {}, {}};
    hours.labelFont = figure(13);
    // Later entries lie on top: the hands over the hour dial, then the ring over whatever reaches
    // the edge.
    const View dialView = zstack({
                              hours.view().id(QStringLiteral("cockpit.clock.hour")),
                              std::move(handsView),
                              bezelRing(),
                          })
                              .frame(dial, dial)
                              .id(QStringLiteral("cockpit.clock.dial"));
    // Without a monitor the elapsed time is worked out from 0.
    const double uptime = monitor ? monitor->uptime() : 0;
    return hstack(VAlign::center, 16, {
               dialView,
               vstack(HAlign::leading, 8, {
                   Placard{QStringLiteral("Chronometer")}.body(),
                   readout(QStringLiteral("LT"), local(tick.shown), QStringLiteral("cockpit.clock.local")),
                   // From the real moment: a widget in another zone still reads true UTC.
                   readout(QStringLiteral("UTC"), utc(tick.instant), QStringLiteral("cockpit.clock.utc")),
                   readout(QStringLiteral("ET"), Units::uptime(uptime), QStringLiteral("cockpit.clock.elapsed")),
               }),
           })
        .padding(Edge::horizontal, inset + 4);
}

View Clock::body() const {
    // The timeline's callback holds a copy of the face, because it may run after this call has
    // returned. The single entry in the list of second-by-second pieces arrives in it as
    // `pieces[0]`.
    const Clock clock = *this;
    // The dial's hour hand and the readouts change once a minute; only two hands every second.
    return SecondsTimeline::byMinute(
        config, [clock](const SecondsTick& tick, Views pieces) { return clock.face(tick, std::move(pieces[0])); },
        {[](const SecondsTick& tick) { return handsAt(tick.shown); }});
}

// MARK: Calendar

View CalendarView::content(const MonthModel& m) const {
    const QLocale locale;
    const QColor accent = amber();
    return vstack(HAlign::center, 3, {
               hstack(VAlign::center, std::nullopt, {
                   Placard{QStringLiteral("Log")}.body(),
                   spacer(),
                   text(DateText::format(m.date.toLocalTime().date(), QStringLiteral("yMMM"), locale).toUpper())
                       .font(placard(13))
                       .lineLimit(1)
                       .id(QStringLiteral("cockpit.calendar.month")),
               }),
               MonthGrid{.month = m,
                         .rowSpacing = 0,
                         .header = [](const QString& w) {
                             // The first letter alone fits above the 19-point day cells.
                             return text(w.left(1).toUpper()).font(placard(11)).foreground(soft)
                                 .id(QStringLiteral("cockpit.calendar.weekday"));
                         },
                         .cell = [locale, accent](const MonthModel::Day& d) {
                             // Days outside the month get an empty text but keep the 19 × 15
                             // frame, so the columns stay aligned.
                             const View number = text(d.inMonth ? locale.toString(d.number) : QString())
                                                     .font(figure(10.5))
                                                     .foreground(d.isToday ? QColor(Qt::black) : ink)
                                                     .frame(19, 15);
                             // Other days return here; today goes on to the accent block, against
                             // which its black digits were chosen above.
                             if (!d.isToday) return number.id(QStringLiteral("cockpit.calendar.day"));
                             return number.background(accent).id(QStringLiteral("cockpit.calendar.today"));
                         }}
                   .view()
                   .id(QStringLiteral("cockpit.calendar.grid")),
           })
        .padding(Edge::horizontal, 14)
        .padding(Edge::vertical, 16);
}

View CalendarView::body() const {
    const CalendarView face = *this;
    return MonthTimeline{.content = [face](const MonthModel& m) { return face.content(m); }}.view();
}

// MARK: Processor, memory, storage

Instrument CPU::instrument(double busy, const std::array<double, 3>& loadAverage) {
    // Only the first entry, the 1-minute load, is shown. Non-finite readings become 0 here and
    // below, so neither the needle nor the text is handed NaN.
    const double load = std::isfinite(loadAverage[0]) ? loadAverage[0] : 0.0;
    return {.title = QStringLiteral("CPU"), .value = std::isfinite(busy) ? busy : 0.0,
            .readout = QStringLiteral("LOAD ") + formatFixed(load, 2)};
}

// The monitor is dereferenced without a null test here and in the memory, storage, battery,
// network and downloads faces, so it must be set before `body()` runs.
View CPU::body() const { return instrument(monitor->cpu(), monitor->loadAverage()).body(); }

Instrument Memory::instrument(const MemoryInfo& memory) {
    // The needle shows the used share and the text the used amount, both from the same sample.
    const double f = memory.fraction();
    return {.title = QStringLiteral("MEM"), .value = std::isfinite(f) ? f : 0.0,
            .readout = Units::gib(memory.used, 1) + QStringLiteral(" GB")};
}

View Memory::body() const { return instrument(monitor->memory()).body(); }

double Disk::fuel(const std::optional<DiskInfo>& disk) {
    // The dial shows what is left: 0.7 used gives 0.3. Without a disk, or with a used share that
    // isn't a number, the result is 1, a full tank.
    return disk ? 1 - clampFinite(disk->usedFraction(), 0.0, 1.0, 0.0) : 1.0;
}

// A missing disk counts as 0 bytes free.
QString Disk::readout(const std::optional<DiskInfo>& disk) { return Units::gb(disk ? disk->free : 0, 0) + QStringLiteral(" GB"); }

NeedleGauge Disk::dial(double fuel) {
    NeedleGauge g;
    g.value = fuel;
    // 200 plus half of 140 is 270, the same direction as the clock's −90, so a half-full tank
    // points straight up. The red band below takes the first 0.15 of the sweep, from 200 to 221
    // degrees.
    g.start = 200;
    g.sweep = 140;
    g.face = Qt::black;
    g.ink = Qt::white;
    g.needle = Qt::white;
    g.bands = {{0, 0.15, red}};
    g.majorTicks = 4;
    g.minorTicks = 2;
    // Four major steps need five labels, one at each end and three between.
    g.labels = {QStringLiteral("E"), QStringLiteral("\u00bc"), QStringLiteral("\u00bd"), QStringLiteral("\u00be"), QStringLiteral("F")};
    // The needle sweeps the whole top of the dial: both captions stand below the hub.
    g.title = QStringLiteral("FUEL");
    g.titleRise = -0.42;
    g.unit = QStringLiteral("DISK");
    g.unitDrop = 0.68;
    g.labelFont = placard(13);
    g.titleFont = placard(12);
    return g;
}

View Disk::body() const {
    // Read once, so that the needle and the amount describe the same sample.
    const std::optional<DiskInfo> disk = monitor->mainDisk();
    return Instrument::mounted(dial(fuel(disk)), readout(disk));
}

// MARK: Battery

Battery::Model Battery::model(const std::optional<BatteryInfo>& battery) {
    // Without a battery the level is full, the charge reads EXT and the low flag stays off.
    if (!battery) return {1, QStringLiteral("EXT"), false, false};
    // `percent` is a fraction from 0 to 1 here. It is clamped before both the text and the low
    // test; exactly 0.2 isn't low, while a reading that isn't a number becomes 0 and is.
    const double level = clampFinite(battery->percent, 0.0, 1.0, 0.0);
    return {level, Units::percent(level) + QLatin1Char('%'), battery->isCharging, level < 0.2};
}

View Battery::body() const {
    const Model m = model(monitor->battery());
    // The three shares of this height add up to 1, so the strip fills the tank: red is the bottom
    // 15%, amber runs from 15% to 25% and green is the rest. The LOW lamp comes on below 20%,
    // inside the amber part.
    const double h = tank.height();
    // Bottom alignment makes the pointer's offset count from the tank's floor. Since y grows
    // downwards, pointerRise() is negated to lift it.
    const View tankView = zstack(Alignment::bottom, {
                              shape(Shape::roundedRect(3, true)).fill(screen),
                              vstack(HAlign::center, 0, {
                                  rectangle().fill(withOpacity(green, 0.85)).frame(std::nullopt, 0.75 * h),
                                  rectangle().fill(withOpacity(amber(), 0.85)).frame(std::nullopt, 0.1 * h),
                                  rectangle().fill(withOpacity(red, 0.85)).frame(std::nullopt, 0.15 * h),
                              })
                                  .frame(5, h)
                                  .offset(-8, 0)
                                  .id(QStringLiteral("cockpit.battery.scale")),
                              symbol(QStringLiteral("arrowtriangle.left.fill"))
                                  .font(Fonts::sf(12))
                                  .foreground(ink)
                                  .offset(6, -pointerRise(m.level))
                                  .id(QStringLiteral("cockpit.battery.pointer")),
                          })
                              .frame(tank.width(), h)
                              .id(QStringLiteral("cockpit.battery.tank"));
    // The label also ends the layout id, so changing a lamp's text changes an id such as
    // "cockpit.battery.CHG".
    auto lamp = [](const QString& label, bool lit, const QColor& color) {
        return Lamp{.content = text(label).font(placard(12)).lineLimit(1), .color = color, .lit = lit, .size = {54, 18}}
            .body()
            .id(QStringLiteral("cockpit.battery.") + label);
    };
    // CHG and DISCH share one place and the one shown is lit; LOW keeps its own place and goes
    // dark when the charge isn't low.
    return hstack(VAlign::center, 14, {
               tankView,
               vstack(HAlign::leading, 6, {
                   Placard{QStringLiteral("Batt")}.body(),
                   text(m.charge).font(figure(28)).lineLimit(1).id(QStringLiteral("cockpit.battery.charge")),
                   m.charging ? lamp(QStringLiteral("CHG"), true, green) : lamp(QStringLiteral("DISCH"), true, amber()),
                   lamp(QStringLiteral("LOW"), m.low, red),
               }),
           })
        .frame({.maxWidth = infinity, .maxHeight = infinity});
}

// MARK: Network

double Network::value(double rate) {
    // Caught first because std::max with NaN as its first argument would return the NaN.
    if (std::isnan(rate)) return 0;
    // A logarithmic scale over five decades: 1,000 bytes per second gives 0, 1,000,000 gives (6 −
    // 3)/5 = 0.6 and 100,000,000 gives 1. Slower rates, zero included, rest at 0, which also keeps
    // the logarithm away from zero.
    return (std::log10(std::max(rate, 1000.0)) - 3) / 5;
}

Instrument Network::gauge(const QString& title, double rate) {
    // The six labels mark the ends of the five decades in value(), so change them together with
    // its range. The readout is made from the rate itself, not from the needle's raised minimum.
    return {.title = title, .value = value(rate), .readout = Units::rate(rate).joined(),
            .labels = {QStringLiteral("1K"), QStringLiteral("10K"), QStringLiteral("100K"), QStringLiteral("1M"),
                       QStringLiteral("10M"), QStringLiteral("100M")},
            .unit = QStringLiteral("B/S")};
}

View Network::body() const {
    return hstack(VAlign::center, 10, {
               gauge(QStringLiteral("IN"), monitor->downRate()).body().id(QStringLiteral("cockpit.network.in")),
               gauge(QStringLiteral("OUT"), monitor->upRate()).body().id(QStringLiteral("cockpit.network.out")),
           })
        .padding(Edge::horizontal, inset);
}

// MARK: Downloads

Downloads::Model Downloads::model(std::uint64_t sessionDown) {
    const Units::Pair total = Units::size(sessionDown);
    QString digits = total.value;
    digits.remove(QLatin1Char('.'));
    // Picks the wheel shown in reversed colours, the tenths. For "12.3" the digits become "123"
    // and 4 − 2 = 2 selects the 3; this counts on one digit after the point. An index outside the
    // digits becomes −1, which no wheel matches.
    const int inverted = int(total.value.size()) - 2;
    return {digits, inverted >= 0 && inverted < int(digits.size()) ? inverted : -1, total.unit + QStringLiteral(" DOWNLOADED")};
}

double Downloads::wheelWidth(int wheels) {
    // Six wheels and their case fill the plate; more share that width.
    constexpr double room = 6 * 20 + 5 * 2;
    // Seven wheels share the 130 points less six gaps of 2: (130 − 12)/7 ≈ 16.9 each.
    if (wheels <= 6) return wheel.width();
    return (room - 2.0 * (wheels - 1)) / wheels;
}

View Downloads::body() const {
    const Model m = model(monitor->sessionDown());
    const double w = wheelWidth(int(m.digits.size()));
    // The digits shrink in step with the wheel's width, while the height stops shrinking at three
    // quarters.
    const double scale = w / wheel.width();
    Views wheels;
    for (int i = 0; i < int(m.digits.size()); ++i) {
        const bool inverted = i == m.inverted;
        wheels.push_back(text(m.digits.mid(i, 1))
                             .font(figure(24 * scale))
                             .foreground(inverted ? QColor(Qt::black) : ink)
                             .frame(w, wheel.height() * std::max(scale, 0.75))
                             .background(inverted ? ink : QColor(Qt::black))
                             .clipShape(Shape::roundedRect(2, true))
                             .id(inverted ? QStringLiteral("cockpit.downloads.inverted") : QStringLiteral("cockpit.downloads.wheel")));
    }
    // The spacing of 2 between the wheels is the gap wheelWidth() subtracts, so the two must stay
    // equal.
    return vstack(HAlign::center, 10, {
               Placard{QStringLiteral("Total")}.body(),
               hstack(VAlign::center, 2, std::move(wheels))
                   .padding(4)
                   .background(shape(Shape::roundedRect(4, true)).fill(grey(0.04)))
                   .id(QStringLiteral("cockpit.downloads.odometer")),
               text(m.caption).font(placard(12)).foreground(soft).lineLimit(1).id(QStringLiteral("cockpit.downloads.caption")),
           })
        .frame({.maxWidth = infinity, .maxHeight = infinity});
}

}  // namespace kb::CockpitSkin
