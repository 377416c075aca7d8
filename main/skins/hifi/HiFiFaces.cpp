/*
 * Builds the widget faces of the hi-fi skin, from a nixie clock to a tape deck player, out of
 * readings taken from services and settings. For the system readings, body() asks the monitor and
 * passes the values to a small model function that turns them into text, fractions or lamp counts,
 * from which the layout is made. Clock, calendar and player are instead rebuilt by a timeline that
 * supplies the instant or month to show. Where the size decides what is drawn, a geometryReader or
 * canvas supplies it.
 */
#include "main/skins/hifi/HiFiFaces.h"

#include "main/core/AppSettings.h"
#include "main/core/DateText.h"
#include "main/core/base/Color.h"
#include "main/core/base/Numeric.h"
#include "main/faces/kit/Guards.h"
#include "main/faces/kit/MonthGrid.h"
#include "main/faces/kit/OrnamentGeometry.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/hifi/HiFiPalette.h"
#include "platform/view/TextService.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kb::HiFiSkin {

using namespace view;

namespace {

QString percentSign(double fraction) { return Units::percent(fraction) + QLatin1Char('%'); }

// A figure glowing in its own colour.
View glowing(View v, const QColor& c, double opacity, double radius) { return v.shadow(kb::withOpacity(c, opacity), radius); }

}  // namespace

// MARK: Clock

QString Clock::digits(const QString& time) {
    // Only digits survive; the first other character after an hour digit switches to the minutes,
    // so a mark before the hour is skipped and one after the minutes changes nothing. "9:05 PM"
    // gives hour 9 and minute 05, returned as "0905".
    QString hour, minute;
    bool afterColon = false;
    for (const QChar c : time) {
        if (c.isDigit())
            (afterColon ? minute : hour).append(c);
        else if (!hour.isEmpty())
            afterColon = true;
    }
    // Only the hour is padded, since a one-digit hour would otherwise shift the minute digits into
    // the wrong tubes; empty input leaves "00" and no minutes.
    return hour.rightJustified(2, QLatin1Char('0')) + minute;
}

View Clock::colon(bool lit) {
    const QColor accent = nixie();
    auto dot = [&] {
        View d = circle().fill(lit ? accent : kb::withOpacity(accent, 0.2)).frame(7, 7);
        return lit ? d.shadow(accent, 5) : d;
    };
    return vstack(HAlign::center, 16, {dot(), dot()}).frame(14, std::nullopt).id(QStringLiteral("hifi.clock.colon"));
}

View Clock::face(const QDateTime& shown, View colonView) const {
    const QString d = digits(Units::time(shown));
    Views tubes;
    // The colon follows the hour tubes and precedes the minute tubes; the size checks leave out
    // tubes for digits that are missing.
    for (int i = 0; i < 2 && i < d.size(); ++i) tubes.push_back(Nixie{d.mid(i, 1)}.body());
    tubes.push_back(std::move(colonView));
    if (d.size() >= 3)
        for (int i = 2; i < 4 && i < d.size(); ++i) tubes.push_back(Nixie{d.mid(i, 1)}.body());
    return vstack(HAlign::center, 6, {
               hstack(VAlign::center, 6, std::move(tubes)).id(QStringLiteral("hifi.clock.tubes")),
               hstack(VAlign::center, std::nullopt, {
                   Engraving{QStringLiteral("Chronometer")}.body(),
                   spacer(),
                   Engraving{DateText::format(shown.toLocalTime().date(), QStringLiteral("EEEdMMM"))}.body()
                       .lineLimit(1)
                       .id(QStringLiteral("hifi.clock.date")),
               })
                   .padding(Edge::horizontal, 6),
           })
        .padding(Edge::horizontal, inset + 6)
        .padding(Edge::vertical, insetV - 2);
}

View Clock::content(const QDateTime& shown) const {
    return face(shown, colon(colonLit(shown.toLocalTime().time().second())));
}

View Clock::body() const {
    // The copy lets the closure outlive this Clock, which may be a temporary. In it, pieces[0] is
    // the colon, the single entry of the list passed last; a further piece would have to be taken
    // by its own index.
    const Clock clock = *this;
    // The tubes and the date change once a minute; only the colon every second.
    return SecondsTimeline::byMinute(
        config, [clock](const SecondsTick& tick, Views pieces) { return clock.face(tick.shown, std::move(pieces[0])); },
        {[](const SecondsTick& tick) { return colon(colonLit(tick.shown.toLocalTime().time().second())); }});
}

// MARK: Calendar

View CalendarView::content(const MonthModel& m) const {
    const View listing = vstack(HAlign::center, 2, {
        hstack(VAlign::center, std::nullopt, {
            VFD{DateText::format(m.date.toLocalTime().date(), QStringLiteral("MMMy")), 12}.body()
                .id(QStringLiteral("hifi.calendar.month")),
            spacer(),
            circle().fill(vfd).frame(5, 5).shadow(vfd, 3),
        }),
        MonthGrid{.month = m,
                  .rowSpacing = 0,
                  .header = [](const QString& w) {
                      return text(w.left(1).toUpper()).font(display(10.5)).foreground(kb::withOpacity(vfd, 0.55))
                          .id(QStringLiteral("hifi.calendar.weekday"));
                  },
                  .cell = [](const MonthModel::Day& d) {
                      // Membership of the month is tested before today, so a filler day is blank
                      // even when it is today's date.
                      const QString id = !d.inMonth ? QStringLiteral("hifi.calendar.blank")
                                         : d.isToday ? QStringLiteral("hifi.calendar.today")
                                                     : QStringLiteral("hifi.calendar.day");
                      const View cell = text(d.inMonth ? QString::number(d.number) : QString())
                                            .font(display(10.5))
                                            .foreground(d.isToday ? QColor(Qt::black) : kb::withOpacity(vfd, 0.9))
                                            .id(id)
                                            .frame(cellSize.width(), cellSize.height());
                      if (!d.inMonth) return cell;
                      // The glow is applied after the background, so it falls round the lit block
                      // rather than round the figure alone.
                      if (d.isToday) return cell.background(vfd).shadow(kb::withOpacity(vfd, 0.6), 4).id(QStringLiteral("hifi.calendar.lit"));
                      return cell.shadow(kb::withOpacity(vfd, 0.6), 2);
                  }}
            .view(),
    });
    return Window{Qt::black, listing.padding(8)}.body()
        .padding(Edge::horizontal, 14)
        .padding(Edge::vertical, 16);
}

View CalendarView::body() const {
    const CalendarView face = *this;
    return MonthTimeline{.content = [face](const MonthModel& m) { return face.content(m); }}.view();
}

// MARK: Processor and memory

Meter CPU::meter(double busy) {
    return {QStringLiteral("CPU"), QStringLiteral("LOAD"), busy, percentSign(busy)};
}

View CPU::body() const { return meter(monitor->cpu()).body(); }

Meter Memory::meter(const MemoryInfo& memory) {
    return {QStringLiteral("Memory"), QStringLiteral("MEM"), memory.fraction(), Units::gib(memory.used, 1) + QStringLiteral(" GB")};
}

View Memory::body() const { return meter(monitor->memory()).body(); }

// MARK: Disk

double Disk::pack(double t) { return 22 + 40 * clampFinite(t, 0, 1, 0); }

Disk::Model Disk::model(const std::optional<DiskInfo>& disk) {
    const double used = disk ? clampFinite(disk->usedFraction(), 0, 1, 0) : 0.0;
    // The two packs trade tape: at 0.75 used the first is 22 + 40 × 0.25 = 32 points across and
    // the second 52. Their sum stays 84 for any share from 0 to 1.
    return {used, pack(1 - used), pack(used), Units::gb(disk ? disk->free : 0, 0) + QStringLiteral(" GB")};
}

View Disk::reel(double t) {
    Views layers{circle().fill(tape).frame(pack(t), pack(t)).id(QStringLiteral("hifi.disk.pack")),
                 circle().strokeBorder(grey(0.75), 2)};
    // Each hole is first moved 15 points up and then turned about the reel's middle, which spreads
    // the three 120 degrees apart.
    for (int k = 0; k < 3; ++k)
        layers.push_back(circle().fill(grey(0.12)).frame(12, 12).offset(0, -15).rotation(120.0 * k));
    layers.push_back(circle().fill(grey(0.75)).frame(8, 8));
    return zstack(std::move(layers)).frame(62, 62).id(QStringLiteral("hifi.disk.reel"));
}

View Disk::body() const {
    const Model m = model(monitor->mainDisk());
    const QColor accent = nixie();
    // The reels take the share itself, as reel() calls pack() on its own; giving them the pack
    // sizes from the model would apply that step twice, and both reels would come out full.
    return vstack(HAlign::center, 8, {
               zstack({
                   rectangle().fill(tape).frame(std::nullopt, 2).offset(0, 24),
                   hstack(VAlign::center, 14, {reel(1 - m.used), reel(m.used)}),
               })
                   .frame(std::nullopt, 70)
                   .id(QStringLiteral("hifi.disk.deck")),
               hstack(VAlign::center, std::nullopt, {
                   Engraving{QStringLiteral("Tape")}.body(),
                   spacer(),
                   text(m.free).font(figure(14)).foreground(accent).lineLimit(1).fixedSize().id(QStringLiteral("hifi.disk.free")),
               }),
           })
        .padding(Edge::horizontal, inset - 2)
        .padding(Edge::top, insetV + 2)
        .padding(Edge::bottom, insetV - 2);
}

// MARK: Battery

Battery::Model Battery::model(const std::optional<BatteryInfo>& battery) {
    // Without a battery every LED is lit, as there is no charge level to show.
    if (!battery) return {QStringLiteral("AC"), leds, QStringLiteral("Line power")};
    const double level = clampFinite(battery->percent, 0, 1, 0);
    // Rounds up to whole LEDs: with ten of them 0.42 would light five, since 4 is still below 4.2.
    // Zero lights none, while the least charge lights one, and the bound on lit keeps it within
    // the row.
    int lit = 0;
    while (lit < leds && level * leds > lit) ++lit;
    return {percentSign(level), lit, battery->isCharging ? QStringLiteral("Charging") : QStringLiteral("Battery")};
}

QColor Battery::led(int i) {
    // The index counts from 0 and the colour goes by place, not by charge: 0 to 5 are green, 6 and
    // 7 amber, the rest red.
    if (i <= 5) return srgb(0.35, 0.95, 0.35);
    if (i <= 7) return srgb(1.0, 0.75, 0.2);
    return red;
}

View Battery::body() const {
    const Model m = model(monitor->battery());
    const QColor accent = nixie();
    Views row;
    for (int i = 0; i < leds; ++i) {
        const QColor c = led(i);
        View lamp = circle().fill(i < m.lit ? c : kb::withOpacity(c, 0.15));
        row.push_back((i < m.lit ? lamp.shadow(c, 3) : lamp).frame({.maxWidth = infinity}).id(QStringLiteral("hifi.battery.led")));
    }
    return vstack(HAlign::leading, 10, {
               Engraving{QStringLiteral("Power")}.body(),
               glowing(text(m.reading).font(figure(36)).foreground(accent).lineLimit(1).fixedSize(), accent, 0.6, 4)
                   .id(QStringLiteral("hifi.battery.reading")),
               hstack(VAlign::center, 4, std::move(row)).frame(std::nullopt, 10).id(QStringLiteral("hifi.battery.leds")),
               Engraving{m.status}.body().id(QStringLiteral("hifi.battery.status")),
           })
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV + 2);
}

// MARK: Network

double Network::level(double r) {
    // std::max would hand a NaN straight through here, because comparisons with it are false, so
    // it is replaced first.
    const double rate = std::isnan(r) ? 0 : r;
    // A logarithmic scale over five decades: 1000 or less gives 0, 1,000,000 gives (6 − 3) / 5 =
    // 0.6 and 100,000,000 gives 1. Faster rates go past 1, as nothing caps them here.
    return (std::log10(std::max(rate, 1000.0)) - 3) / 5;
}

View Network::channel(const QString& label, const Units::Pair& reading, double level) {
    const QColor accent = nixie();
    // The rate keeps its full width by fixedSize and the higher priority; when room is short it is
    // the channel's name that gives way.
    return vstack(HAlign::center, 6, {
        VUMeter{level, QStringLiteral("VU")}.body().frame(std::nullopt, 84),
        hstack(VAlign::center, std::nullopt, {
            Engraving{label}.body().lineLimit(1),
            spacer(),
            text(reading.joined()).font(figure(13)).foreground(accent).lineLimit(1).fixedSize().layoutPriority(1)
                .id(QStringLiteral("hifi.network.rate")),
        }),
    });
}

View Network::body() const {
    const SystemMonitor& m = *monitor;
    return hstack(VAlign::center, 12, {
               channel(QStringLiteral("L \u00b7 In"), Units::rate(m.downRate()), level(m.downRate())).id(QStringLiteral("hifi.network.in")),
               channel(QStringLiteral("R \u00b7 Out"), Units::rate(m.upRate()), level(m.upRate())).id(QStringLiteral("hifi.network.out")),
           })
        .padding(Edge::horizontal, inset - 2)
        .padding(Edge::top, insetV + 2)
        .padding(Edge::bottom, insetV - 2);
}

// MARK: Downloads

Downloads::Model Downloads::model(std::uint64_t down, std::uint64_t up) {
    // The point is dropped because each remaining character gets a drum: "12.4" becomes drums 1, 2
    // and 4. The unit is kept apart and printed after them.
    const Units::Pair total = Units::size(down);
    return {QString(total.value).remove(QLatin1Char('.')), total.unit, QStringLiteral("Out ") + Units::size(up).joined()};
}

View Downloads::drum(QChar digit, bool last, double scale) {
    // Both gradients are brightest at mid height, which makes a flat strip look like the curve of
    // a drum; the light one marks the last digit.
    const Stops dark{{0, grey(0.05)}, {0.5, grey(0.2)}, {1, grey(0.05)}};
    const Stops light{{0, grey(0.75)}, {0.5, grey(1)}, {1, grey(0.7)}};
    return text(QString(digit)).font(figure(26 * scale)).foreground(last ? QColor(Qt::black) : QColor(Qt::white)).fixedSize()
        .id(QStringLiteral("hifi.downloads.digit"))
        .frame(22 * scale, 36 * scale)
        .background(roundedRectangle(2).fill(LinearGradient{.stops = last ? light : dark}))
        .id(QStringLiteral("hifi.downloads.drum"));
}

double Downloads::counterScale(int drums, const QString& unit, double width) {
    // The drums, the gaps and the unit beside them.
    const double natural = 24.0 * drums + 4 + TextService::shared().advance(unit, engraved(12));
    // Each drum counts 24 points, 22 wide and 2 of gap, and the 4 is the unit's leading pad. Four
    // drums with a unit 20 points wide come to 120, so a width of 90 gives 0.75. A width of zero,
    // or room to spare, leaves the scale at 1.
    return natural > width && width > 0 ? width / natural : 1.0;
}

View Downloads::body() const {
    const Model m = model(monitor->sessionDown(), monitor->sessionUp());
    return vstack(HAlign::leading, 10, {
               Engraving{QStringLiteral("Tape counter")}.body(),
               geometryReader([m](QSizeF size) {
                   // The scale depends on the real width, hence the reader. The fixed height of 36
                   // points set on it below is that of an unscaled drum, so a shrunk counter does
                   // not move the rows around it.
                   const double s = counterScale(int(m.drums.size()), m.unit, size.width());
                   Views drums;
                   for (int i = 0; i < m.drums.size(); ++i) drums.push_back(drum(m.drums[i], i == m.drums.size() - 1, s));
                   drums.push_back(text(m.unit).font(engraved(12)).foreground(soft).fixedSize().padding(Edge::leading, 4)
                                       .id(QStringLiteral("hifi.downloads.unit")));
                   return hstack(VAlign::center, 2, std::move(drums)).frame(size.width(), size.height(), Alignment::leading);
               })
                   .frame(std::nullopt, 36)
                   .id(QStringLiteral("hifi.downloads.counter")),
               Engraving{m.out}.body().lineLimit(1).id(QStringLiteral("hifi.downloads.out")),
           })
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV + 2)
        .frame({.maxWidth = infinity, .alignment = Alignment::leading});
}

// MARK: Processes

std::vector<Processes::Fader> Processes::faders(const std::vector<ProcessRow>& processes) {
    std::vector<Fader> out;
    const size_t n = std::min(processes.size(), rows);
    // Leaving here also guards the read of processes[0] below.
    if (n == 0) return out;
    // The first row sets the full travel, which presumes a list sorted by load; a busier row
    // further down would be held at 1. The floor of 1 prevents a division by zero and keeps idle
    // loads small: 0.5 and 0.25 stay as they are, while 40 and 10 become 1 and 0.25.
    const double peak = std::max(clampFinite(processes[0].cpu, 0, 1e12, 0), 1.0);
    for (size_t i = 0; i < n; ++i)
        out.push_back({processes[i].name.left(3).toUpper(), clampFinite(processes[i].cpu / peak, 0, 1, 0)});
    return out;
}

View Processes::body() const {
    const QColor accent = nixie();
    Views columns;
    for (const Fader& f : faders(monitor->processes())) {
        // Copied out for the closure below, since f refers into a list that is gone once the loop
        // ends.
        const double travel = f.travel;
        const View fader = geometryReader([travel, accent](QSizeF size) {
            // The knob is 10 points tall and rests at the bottom, so its run is the height less
            // 10: in 80 points a travel of 0.5 lifts it 35. The floor of 0 keeps it from being
            // pushed downward in a very short frame.
            const double lift = std::max(size.height() - 10, 0.0) * travel;
            return zstack(Alignment::bottom, {
                       capsule().fill(QColor(Qt::black)).frame(4, size.height()),
                       zstack({
                           roundedRectangle(2).fill(LinearGradient{.stops = {{0, grey(0.9)}, {1, grey(0.5)}}}),
                           rectangle().fill(accent).frame(std::nullopt, 1.5),
                       })
                           .frame(18, 10)
                           .offset(0, -lift)
                           .id(QStringLiteral("hifi.processes.knob")),
                   })
                .frame(size.width(), size.height(), Alignment::bottom);
        });
        columns.push_back(vstack(HAlign::center, 4, {
                              fader,
                              text(f.label).font(engraved(10.5)).foreground(soft).lineLimit(1).fixedSize()
                                  .id(QStringLiteral("hifi.processes.label")),
                          })
                              .frame({.maxWidth = infinity})
                              .id(QStringLiteral("hifi.processes.column")));
    }
    return vstack(HAlign::center, 6, {
               Engraving{QStringLiteral("Equaliser")}.body().frame({.maxWidth = infinity, .alignment = Alignment::leading}),
               hstack(VAlign::center, 0, std::move(columns)).frame({.maxHeight = infinity}),
           })
        .padding(Edge::horizontal, inset - 4)
        .padding(Edge::top, insetV + 2)
        .padding(Edge::bottom, insetV - 4);
}

// MARK: Weather

Weather::Scale Weather::scale(bool fahrenheit, double temperature) {
    // A reading above 50 takes the wide scale even with the flag off, as the narrow one ends at
    // 45. Readings over 45 and up to 50 stay on the narrow scale, where x() holds the needle at
    // the end.
    if (fahrenheit || temperature > 50) return {0, 110, 10};
    return {-20, 45, 5};
}

std::vector<Weather::Tick> Weather::ticks(const Scale& s) {
    std::vector<Tick> out;
    // Written as negations so that NaN is refused too. With a step of 0 the value would never pass
    // hi and the loop would not end.
    if (!(s.step > 0) || !(s.hi >= s.lo)) return out;
    // Counted, not accumulated: half steps of 2.5 add up exactly, but a count never drifts.
    for (int k = 0;; ++k) {
        // Ticks fall at half steps: from -20 to 45 by 5 that is every 2.5, 27 in all with both
        // ends.
        const double v = s.lo + k * s.step / 2;
        if (v > s.hi) break;
        Tick t{v, std::fmod(v, s.step) == 0, std::nullopt};
        // Every second major tick is numbered, counted from zero rather than from lo: on the 5
        // degree scale -20, -10 and 0 have figures, -15 and 45 do not.
        if (t.major && int(v / s.step) % 2 == 0) t.figure = QString::number(int(v));
        out.push_back(t);
    }
    return out;
}

double Weather::x(const Scale& s, double value, double width) {
    const double t = clampFinite(value, s.lo, s.hi, s.lo);
    // Leaves 10 points free at each side: on 200 points with a scale of -20 to 45, a value of 12.5
    // lies halfway and lands at 180 × 32.5 / 65 + 10 = 100. The scale must have hi above lo, or
    // this divides by zero.
    return (width - 20) * (t - s.lo) / (s.hi - s.lo) + 10;
}

View Weather::dial(const Scale& s, double temperature) {
    return canvas([s, temperature](QPainter& p, QSizeF size) {
               const double w = size.width(), h = size.height();
               // Returns before save(), so that each save() is matched by the restore() at the
               // end.
               if (!(w > 0) || !(h > 0)) return;
               p.save();
               p.setRenderHint(QPainter::Antialiasing);
               QPainterPath plate;
               plate.addRoundedRect(QRectF(0, 0, w, h), 3, 3);
               QLinearGradient back(0, 0, 0, h);
               back.setColorAt(0, srgb(0.2, 0.12, 0.05));
               back.setColorAt(1, srgb(0.32, 0.2, 0.08));
               p.fillPath(plate, back);
               const QColor tick = kb::withOpacity(meterFace, 0.8);
               for (const Tick& t : ticks(s)) {
                   const double at = x(s, t.value, w), length = t.major ? 14 : 8;
                   p.fillRect(QRectF(at, h - length, 1, length), tick);
                   if (t.figure) ornament::label(p, {*t.figure, figure(10.5), meterFace}, QPointF(at, 10), ornament::Anchor::centre);
               }
               const double at = x(s, temperature, w);
               // The rectangle leaves at least 11 points round the needle on every side, room for
               // the glow of radius 4 to fade out uncut.
               ornament::shadowed(p, red, 4, QRectF(at - 12, -10, 25, h + 20),
                                  [&](QPainter& q) { q.fillRect(QRectF(at - 1, 2, 2.5, h - 4), red); });
               p.restore();
           })
        .overlay(roundedRectangle(3).strokeBorder(grey(0, 0.8), 1.5))
        .id(QStringLiteral("hifi.weather.dial"));
}

View Weather::content(const std::optional<WeatherSnapshot>& snapshot, const QString& status, bool fahrenheit) {
    const FlexFrame whole{.maxWidth = infinity, .maxHeight = infinity};
    if (!snapshot)
        return text(status).font(engraved(11)).foreground(soft).id(QStringLiteral("hifi.weather.status")).padding(inset).frame(whole);
    const WeatherSnapshot& snap = *snapshot;
    const QLocale locale;
    Views days{Engraving{QStringLiteral("Tuner")}.body(), spacer()};
    // Starts at 1, leaving out the first day, and so shows up to forecastDays days after it, fewer
    // if the snapshot holds fewer.
    for (size_t i = 1; i < snap.days.size() && i <= forecastDays; ++i) {
        const WeatherDay& day = snap.days[i];
        days.push_back(text(locale.standaloneDayName(day.date.date().dayOfWeek(), QLocale::NarrowFormat) + QLatin1Char(' ') +
                            Units::degrees(day.high, locale))
                           .font(figure(11))
                           .foreground(soft)
                           .lineLimit(1)
                           .fixedSize()
                           .padding(Edge::leading, 6)
                           .id(QStringLiteral("hifi.weather.day")));
    }
    return vstack(HAlign::center, 8, {
               Window{Qt::black,
                      hstack(VAlign::center, 0, {
                          // The place gives way to the temperature: a long name is cut, never the figure.
                          VFD{snap.place, 13}.body().id(QStringLiteral("hifi.weather.place")),
                          VFD{QLatin1Char(' ') + Units::degrees(snap.temperature, locale), 13}.body().fixedSize().layoutPriority(1)
                              .id(QStringLiteral("hifi.weather.temperature")),
                          spacer(),
                          VFD{WeatherCode::description(snap.code), 11}.body().fixedSize().layoutPriority(1)
                              .id(QStringLiteral("hifi.weather.condition")),
                      })
                          .padding(Edge::horizontal, 8)}
                   .body()
                   .frame(std::nullopt, 26),
               dial(scale(fahrenheit, snap.temperature), snap.temperature).frame(std::nullopt, 44),
               hstack(VAlign::center, 0, std::move(days)),
           })
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV + 2)
        .frame(whole);
}

// Within content() the flag helps choose the dial's scale and does nothing else: no temperature is
// converted by it.
View Weather::body() const { return content(weather->snapshot(), weather->status(), AppSettings::shared().useFahrenheit()); }

// MARK: Events

std::vector<Events::Row> Events::listing(const std::vector<EventRow>& events, const QLocale& locale) {
    std::vector<Row> out;
    for (size_t i = 0; i < events.size() && i < rows; ++i)
        out.push_back({events[i].title, events[i].allDay ? QStringLiteral("ALL DAY") : DateText::shortTime(events[i].start, locale)});
    return out;
}

size_t Events::rowsShown(size_t count, double height) {
    TextService& type = TextService::shared();
    const double line = type.metrics(display(10.5)).lineHeight;
    // The window's room below the caption, inside its padding; a row is two lines, 4 points apart.
    const double room = height - insetV - 14 - type.metrics(engraved(10.5)).lineHeight - 6 - 16;
    // The sums mirror the paddings in content(): insetV above, 14 below, 6 between caption and
    // window and 8 twice inside it; a change there must be made here too. The last row needs no
    // gap after it, hence the extra 4: with a line of 13, three rows take 3 × 30 − 4 = 86 points.
    return kit::entriesThatFit(std::min(count, rows), 2 * line + 4, room + 4);
}

View Events::content(const std::optional<QString>& status, const std::vector<EventRow>& events, double height) {
    Views lines;
    // A status replaces the list altogether, even when there are events.
    if (status) {
        lines.push_back(text(*status).font(display(10.5)).foreground(vfd).id(QStringLiteral("hifi.events.status")));
    } else {
        const QColor accent = nixie();
        const std::vector<Row> all = listing(events);
        for (size_t i = 0, shown = rowsShown(all.size(), height); i < shown; ++i)
            lines.push_back(vstack(HAlign::leading, 0, {
                                VFD{all[i].title, 10.5}.body().id(QStringLiteral("hifi.events.title")),
                                VFD{all[i].time, 10.5, accent}.body().id(QStringLiteral("hifi.events.time")),
                            })
                                .id(QStringLiteral("hifi.events.row")));
    }
    lines.push_back(spacer(0));
    return vstack(HAlign::leading, 6, {
               Engraving{QStringLiteral("Program")}.body(),
               Window{Qt::black, vstack(HAlign::leading, 4, std::move(lines))
                                     .padding(8)
                                     .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading})}
                   .body(),
           })
        .padding(Edge::horizontal, 14)
        .padding(Edge::top, insetV)
        .padding(Edge::bottom, 14);
}

View Events::body() const {
    // Both are read once here and copied into the closure, so a new size lays out the same data
    // without asking the service again.
    const std::optional<QString> status = service->status();
    const std::vector<EventRow> events = service->events();
    return geometryReader([status, events](QSizeF size) { return content(status, events, size.height()); });
}

// MARK: Now playing

int Player::litSegments(double progress) {
    // Counts up while the next segment starts before progress: with 20 segments 0.26 would light
    // six, because 5 / 20 is still less. Zero, and also NaN, lights none.
    int lit = 0;
    while (lit < segments && double(lit) / segments < progress) ++lit;
    return lit;
}

Player::Model Player::model(const std::optional<NowPlaying>& track, const QDateTime& instant) {
    if (!track) return {QStringLiteral("No disc"), QStringLiteral("Any media player"), Units::clock(0), QStringLiteral("play.fill"), 0};
    // Elapsed time and bar are taken at the same instant, so they agree. The symbol shows what a
    // press will do, not the present state: pause while playing.
    return {track->title, track->artist, Units::clock(track->positionAt(instant)),
            track->isPlaying ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
            litSegments(clampFinite(track->progressAt(instant), 0, 1, 0))};
}

View Player::content(const QDateTime& instant) const {
    // A plain pointer copy for the tap closures, which then do not depend on this Player; the
    // service itself must outlive the view.
    NowPlayingService* service = player;
    const Model m = model(player->track(), instant);
    const QColor accent = nixie();
    // Builds one key. Its id ends in the symbol's name, so the middle key changes from
    // hifi.player.play.fill to hifi.player.pause.fill as playback starts, though its command stays
    // playPause.
    auto key = [service](const QString& name, PlayerCommand command) {
        const Shape cap = Shape::roundedRect(3, true);
        return symbol(name)
            .font(Fonts::sf(10, FontWeight::bold))
            .foreground(grey(0.15))
            .frame(38, 22)
            .background(shape(cap).fill(LinearGradient{.stops = {{0, grey(0.92)}, {1, grey(0.62)}}}))
            .overlay(shape(cap).strokeBorder(grey(0, 0.6), 1))
            .contentShape(Shape::rect())
            .onTap([service, command] { service->send(command); })
            .id(QStringLiteral("hifi.player.") + name);
    };
    Views bar;
    // Minimum and maximum height are both 5, which fixes the height while the width stays free.
    // The glow is put once on the whole row below, not on each segment.
    for (int i = 0; i < segments; ++i)
        bar.push_back(rectangle().fill(i < m.lit ? vfd : kb::withOpacity(vfd, 0.12)).frame({.maxWidth = infinity, .minHeight = 5, .maxHeight = 5}));
    return vstack(HAlign::center, 10, {
               Window{Qt::black,
                      vstack(HAlign::leading, 4, {
                          hstack(VAlign::center, std::nullopt, {
                              VFD{m.title, 14}.body().id(QStringLiteral("hifi.player.title")),
                              spacer(),
                              VFD{m.elapsed, 12, accent}.body().fixedSize().layoutPriority(1).id(QStringLiteral("hifi.player.elapsed")),
                          }),
                          VFD{m.artist, 10.5}.body().opacity(0.8).id(QStringLiteral("hifi.player.artist")),
                          hstack(VAlign::center, 2, std::move(bar)).shadow(kb::withOpacity(vfd, 0.6), 2)
                              .id(QStringLiteral("hifi.player.bar")),
                      })
                          .padding(Edge::horizontal, 10)
                          .padding(Edge::vertical, 8)}
                   .body(),
               hstack(VAlign::center, 8, {
                   Engraving{QStringLiteral("Deck A")}.body(),
                   spacer(),
                   key(QStringLiteral("backward.end.fill"), PlayerCommand::previous),
                   key(m.playSymbol, PlayerCommand::playPause),
                   key(QStringLiteral("forward.end.fill"), PlayerCommand::next),
               }),
           })
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV + 2);
}

View Player::body() const {
    // The timeline calls the closure for later instants, so it holds a copy of the Player instead
    // of a pointer to this one.
    const Player face = *this;
    return SecondsTimeline::player(player, [face](const QDateTime& instant) { return face.content(instant); });
}

}  // namespace kb::HiFiSkin
