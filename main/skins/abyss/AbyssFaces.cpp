/*
 * Turns readings of the clock and the system monitor into the abyss skin's instrument faces. In
 * the monitor faces body() takes the readings, a static model() or a few static helpers reduce
 * them to plain fractions, sizes and strings, and the rest is layout, so the arithmetic can be
 * checked without painting. Faces that change with time hand their timeline closures that hold a
 * copy of the face, and split off the parts that move often from those that seldom do. Canvas
 * painters likewise carry copies of their data and work out positions only when the canvas size is
 * known. The monitor is reached through a plain pointer that the faces never own.
 */
#include "main/skins/abyss/AbyssFaces.h"

#include "main/core/DateText.h"
#include "main/core/base/Color.h"
#include "main/core/base/Numeric.h"
#include "main/faces/kit/Charts.h"
#include "main/faces/kit/MonthGrid.h"
#include "main/faces/kit/NeedleGauge.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/services/SystemMonitor.h"
#include "main/skins/abyss/AbyssPalette.h"
#include "main/skins/abyss/AbyssPieces.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace kb::AbyssSkin {

using namespace view;

namespace {

// Units::percent gives the bare number, so the sign is added here; Pressure::model calls it
// directly because its status needs the sign and a word together.
QString percentSign(double fraction) { return Units::percent(fraction) + QLatin1Char('%'); }

constexpr QChar middleDot(0x00B7);

}  // namespace

// MARK: Clock

Clock::Hands Clock::hands(int hour, int minute, int second) {
    // Folding by 12 makes 15 and 3 the same hour, and the doubles keep the divisions below from
    // truncating. At 15:30:30 the hour hand is at (3 + 0.5) / 12 = 0.292, the minute hand at 30.5
    // / 60 = 0.508 and the second hand at 0.5. The hour hand leaves the seconds out on purpose:
    // face() draws it and is rebuilt only once a minute.
    const double h = hour % 12, m = minute, s = second;
    return {(h + m / 60) / 12, (m + s / 60) / 60, s / 60};
}

QString Clock::depthLine(int minute) {
    // Adding 360 and reducing again keeps a negative minute in range, since C++ gives the
    // remainder the sign of the dividend: -1 becomes -6, then 354. Minute 59 also gives 354, and
    // minute 1 gives 6, which is padded to 006 so that the line keeps its length.
    const int heading = ((minute * 6) % 360 + 360) % 360;
    return QStringLiteral("DEPTH 2,400 FT ") + middleDot + QStringLiteral(" HDG ") + QString::asprintf("%03d", heading) +
           QChar(0x00B0);
}

// The whole face at one fixed instant, without a timeline; body() joins the same two functions but
// refreshes them at different rates.
View Clock::content(const QDateTime& shown) const { return face(shown, handsAt(shown)); }

// Each hand is a whole gauge whose face and ink are transparent, which leaves the needle. Starting
// at -90 with a full sweep puts value 0 at 12 o'clock, the same geometry as the brass gauge in
// face(), so all three hands turn about one scale. The function is static and needs only the
// instant, so the timeline can call it each second without a Clock.
View Clock::handsAt(const QDateTime& shown) {
    const QTime t = shown.toLocalTime().time();
    const Hands a = hands(t.hour(), t.minute(), t.second());
    auto hand = [](double value, const QColor& needle) {
        NeedleGauge g;
        g.value = value;
        g.start = -90;
        g.sweep = 360;
        g.face = Qt::transparent;
        g.ink = Qt::transparent;
        g.needle = needle;
        g.majorTicks = 1;
        g.minorTicks = 1;
        return g.view();
    };
    // The second hand comes last and so lies over the minute hand; its smaller padding gives it
    // the larger box of the two.
    return zstack({
        hand(a.minute, dialInk).id(QStringLiteral("abyss.clock.minute")).padding(10),
        hand(a.second, red).id(QStringLiteral("abyss.clock.second")).padding(8),
    });
}

View Clock::face(const QDateTime& shown, View handsView) const {
    // Date and time are both taken from this one local value, so they agree around midnight even
    // when the instant arrives in another time zone.
    const QDateTime local = shown.toLocalTime();
    const QTime t = local.time();
    // Only the hour fraction is used here; the minute and second hands arrive already built in
    // handsView.
    const Hands a = hands(t.hour(), t.minute(), t.second());
    // The gauge is listed first so that the moving hands are stacked on top of it. Both share the
    // fixed square frame and therefore the same centre.
    const View dial = zstack({
                          BrassGauge{.value = a.hour,
                                     .title = QStringLiteral("CHRONO"),
                                     .labels = {QStringLiteral("XII"), QStringLiteral("III"), QStringLiteral("VI"),
                                                QStringLiteral("IX"), QString()},
                                     .start = -90,
                                     .sweep = 360}
                              .body(),
                          std::move(handsView),
                      })
                          .frame(126, 126)
                          .id(QStringLiteral("abyss.clock.dial"));
    return hstack(VAlign::center, 18, {
               dial,
               vstack(HAlign::leading, 4, {
                   Nameplate{QStringLiteral("Ship's time")}.body(),
                   text(Units::time(local)).font(serif(46)).monospacedDigit().lineLimit(1).minimumScaleFactor(0.6)
                       .id(QStringLiteral("abyss.clock.time")),
                   text(DateText::format(local.date(), QStringLiteral("EEEEdMMMM"))).font(serif(13)).foreground(soft)
                       .lineLimit(1).minimumScaleFactor(0.8)
                       .id(QStringLiteral("abyss.clock.date")),
                   text(depthLine(t.minute())).font(mono(10.5)).foreground(sonar()).lineLimit(1).minimumScaleFactor(0.8)
                       .id(QStringLiteral("abyss.clock.depth")),
               }),
           })
        .padding(Edge::horizontal, inset + 4);
}

View Clock::body() const {
    // A copy goes into the closure because the timeline calls it long after body() has returned.
    // The list of pieces below has one entry, which face() receives as pieces[0]; a further piece
    // would need its own index there.
    const Clock clock = *this;
    // The gauge, its hour hand and the texts change once a minute; only the two hands every second.
    return SecondsTimeline::byMinute(
        config, [clock](const SecondsTick& tick, Views pieces) { return clock.face(tick.shown, std::move(pieces[0])); },
        {[](const SecondsTick& tick) { return handsAt(tick.shown); }});
}

// MARK: Calendar

View CalendarView::content(const MonthModel& m) const {
    // Captured by value in both lambdas below, so neither refers to this local variable.
    const QColor accent = sonar();
    return vstack(HAlign::center, 4, {
               Nameplate{DateText::format(m.date.toLocalTime().date(), QStringLiteral("MMMM"))}.body()
                   .id(QStringLiteral("abyss.calendar.month")),
               MonthGrid{.month = m,
                         .rowSpacing = 0,
                         .header = [accent](const QString& w) {
                             // One letter is all that fits above an 18 point column; different
                             // weekdays may therefore share a heading.
                             return text(w.left(1)).font(mono(10.5)).foreground(kb::withOpacity(accent, 0.6));
                         },
                         .cell = [accent](const MonthModel::Day& d) {
                             // A day outside the month gets no text but keeps its 18 by 14 frame,
                             // so the numbers after it stay under their weekday. Today's number
                             // takes the glass colour because it stands on the bright disc.
                             View cell = text(d.inMonth ? QString::number(d.number) : QString())
                                             .font(mono(10.5))
                                             .foreground(d.isToday ? glass : ink)
                                             .frame(18, 14);
                             // The disc is added after the cell's frame, so it is centred on the
                             // cell and not on the digits, and reaches 2.5 points above and below
                             // the 14 point row.
                             if (d.isToday)
                                 cell = cell.background(circle().fill(accent).frame(19, 19).id(QStringLiteral("abyss.calendar.today")));
                             return cell.id(QStringLiteral("abyss.calendar.cell"));
                         }}
                   .view()
                   .id(QStringLiteral("abyss.calendar.grid")),
           })
        .padding(Edge::horizontal, 16)
        .padding(Edge::vertical, 18);
}

View CalendarView::body() const {
    // The timeline keeps this copy and asks it for content with each month model, so nothing
    // depends on the original face staying alive.
    const CalendarView face = *this;
    return MonthTimeline{.content = [face](const MonthModel& m) { return face.content(m); }}.view();
}

// MARK: Pressure

Pressure::Model Pressure::model(WidgetKind kind, double cpu, const std::optional<DiskInfo>& disk) {
    // Only the processor kind is tested, so every other kind falls through to the disk. A load
    // that is not finite rests the needle at 0; a finite one goes to the gauge unchanged.
    if (kind == WidgetKind::cpu) {
        return {std::isfinite(cpu) ? cpu : 0.0, QStringLiteral("STRESS"), QStringLiteral("CPU %"),
                Units::percent(cpu) + QStringLiteral("% LOAD")};
    }
    // With no disk both the fraction and the free space become 0, so the gauge still draws and the
    // optional is never dereferenced while empty.
    return {disk ? disk->usedFraction() : 0.0, QStringLiteral("TANK"), QStringLiteral("DISK %"),
            Units::gb(disk ? disk->free : 0, 0) + QStringLiteral(" GB FREE")};
}

View Pressure::body() const {
    // Both readings are taken whatever the kind is; model() picks the one that counts.
    const Model m = model(kind, monitor->cpu(), monitor->mainDisk());
    return vstack(HAlign::center, 6, {
               BrassGauge{.value = m.value, .title = m.title, .unit = m.unit}.body().frame(112, 112),
               text(m.status).font(mono(11)).foreground(sonar()).lineLimit(1).id(QStringLiteral("abyss.pressure.status")),
           })
        .frame({.maxWidth = infinity, .maxHeight = infinity});
}

// MARK: Ballast

Ballast::Model Ballast::model(const MemoryInfo& mem) {
    // A share that is not finite counts as 0. Half full gives 58 points of water and a climb of
    // 48. At a tenth the raw heights would be 11.6 and 1.6, so the floors of 16 and 12 apply and
    // the bubbles still have somewhere to go. The climb stays below the water's height in every
    // case. The percentage uses the share itself, so an empty tank reads as zero while still
    // showing 16 points of water.
    const double f = clampFinite(mem.fraction(), 0.0, 1.0, 0.0);
    return {f, std::max(tankHeight * f, 16.0), std::max(tankHeight * f - 10, 12.0), percentSign(f),
            Units::gib(mem.used, 1) + QStringLiteral(" of ") + Units::gib(mem.total, 0) + QStringLiteral(" GB")};
}

// Forwards to the formula of BallastBubbles, the piece that body() paints with, so there is one
// definition of a bubble's path.
Ballast::Bubble Ballast::bubble(int i, double t, double rise) { return BallastBubbles::bubble(i, t, rise); }

View Ballast::body() const {
    const Model m = model(monitor->memory());
    const View bubbles = BallastBubbles{m.rise}.body();
    // The order matters: dark backing, water, bubbles, a sheen fading out towards the middle, and
    // the brass rim last so that it covers the edges of the rest. Bottom alignment stands the
    // water on the tank's floor, and leaving its width open lets it span the tank.
    const View tank = zstack(Alignment::bottom, {
                          capsule().fill(grey(0, 0.45)),
                          capsule().fill(LinearGradient{.stops = {{0, srgb(0.2, 0.75, 0.85)}, {1, srgb(0.05, 0.35, 0.55)}}})
                              .frame(std::nullopt, m.water)
                              .id(QStringLiteral("abyss.ballast.water")),
                          bubbles,
                          capsule().fill(LinearGradient{.stops = {{0, grey(1, 0.35)}, {1, grey(1, 0)}},
                                                        .start = UnitPoint::leading,
                                                        .end = UnitPoint::center})
                              .padding(Edge::horizontal, 3),
                          capsule().strokeBorder(brassFill, 3),
                      })
                          .frame(tankWidth, tankHeight)
                          .id(QStringLiteral("abyss.ballast.tank"));
    return hstack(VAlign::center, 14, {
               tank,
               vstack(HAlign::leading, 4, {
                   Nameplate{QStringLiteral("Ballast")}.body(),
                   text(m.percent).font(serif(32)).lineLimit(1).id(QStringLiteral("abyss.ballast.percent")),
                   text(m.detail).font(mono(10.5)).foreground(sonar()).lineLimit(1).minimumScaleFactor(0.7)
                       .id(QStringLiteral("abyss.ballast.detail")),
                   text(QStringLiteral("MEMORY")).font(engraved(10.5)).foreground(soft),
               }),
           })
        // Only terabytes of memory come near the rim; the detail line then shrinks to stay on the glass.
        .padding(Edge::horizontal, inset)
        .frame({.maxWidth = infinity, .maxHeight = infinity});
}

// MARK: Cells

Cells::Model Cells::model(const std::optional<BatteryInfo>& battery) {
    // Without a battery the level is 1, which lights all six cells. A battery whose charge is not
    // finite counts as empty instead.
    const double level = battery ? clampFinite(battery->percent, 0.0, 1.0, 0.0) : 1.0;
    Model m;
    // A cell lights as soon as the charge reaches into it: 0.5 gives 3.0 and lights three, 0.51
    // gives 3.06 and lights four, and 0 lights none. Below 0.2 the lit cells are all low, and
    // there are at most two of them, since 0.19 gives 1.14.
    for (int i = 0; i < 6; ++i)
        m.cells.push_back(level * 6 > i ? (level < 0.2 ? Lamp::low : Lamp::lit) : Lamp::dark);
    if (!battery)
        m.status = QStringLiteral("SHORE POWER");
    else
        m.status = percentSign(level) + QLatin1Char(' ') + middleDot + QLatin1Char(' ') +
                   (battery->isCharging ? QStringLiteral("CHARGING") : QStringLiteral("DRAWING"));
    return m;
}

View Cells::body() const {
    const Model m = model(monitor->battery());
    const QColor accent = sonar();
    Views cells;
    for (Lamp lamp : m.cells) {
        // The lamp state alone decides the colour; low and lit cells differ in nothing else.
        const QColor fill = lamp == Lamp::dark ? grey(0, 0.5) : lamp == Lamp::low ? red : accent;
        // Shared by the fill and its border, so the brass edge follows the same corners.
        const Shape bodyShape = Shape::roundedRect(3, true);
        // With no spacing the 4 point terminal sits directly on the body, which takes the
        // remaining 48 points of the frame. A dark cell gets a transparent shadow, so the same
        // chain of modifiers serves all states.
        cells.push_back(vstack(HAlign::center, 0, {
                            rectangle().fill(brassFill).frame(8, 4),
                            shape(bodyShape).fill(fill)
                                .overlay(shape(bodyShape).strokeBorder(brassFill, 1.5))
                                .shadow(lamp == Lamp::dark ? QColor(Qt::transparent) : kb::withOpacity(accent, 0.6), 4),
                        })
                            .frame(17, 52)
                            .id(QStringLiteral("abyss.cells.cell")));
    }
    return vstack(HAlign::center, 8, {
               Nameplate{QStringLiteral("Battery bank")}.body(),
               hstack(VAlign::center, 5, std::move(cells)),
               text(m.status).font(mono(10.5)).foreground(accent).lineLimit(1).id(QStringLiteral("abyss.cells.status")),
           })
        .frame({.maxWidth = infinity, .maxHeight = infinity});
}

// MARK: Sonar

double Sonar::beamAngle(double t) { return SonarBeam::angle(t); }

double Sonar::scale(const std::vector<double>& down, const std::vector<double>& up) {
    // Starting from a floor keeps a trickle of traffic near the centre and guarantees contacts() a
    // positive divisor. A peak of 20,000 leaves 50,000 at the rim, a peak of 200,000 moves the rim
    // there. Uploads count too, although only downloads are plotted.
    double top = 50000;
    for (const auto* list : {&down, &up})
        for (double v : *list)
            if (std::isfinite(v) && v > top) top = v;
    return top;
}

std::vector<QPointF> Sonar::contacts(const std::vector<double>& down, double scale, QPointF c, double r) {
    std::vector<QPointF> out;
    const std::vector<double> last = lastValues(down, 12);
    for (size_t k = 0; k < last.size(); ++k) {
        // Negative rates and those that are not finite land on the centre.
        const double v = std::isfinite(last[k]) ? std::max(last[k], 0.0) : 0.0;
        // The cap and the factor 0.9 keep the strongest contact inside the rim: with a radius of
        // 60 it sits 54 out. A rate of 25,000 on a scale of 50,000 sits 27 out.
        const double d = r * std::min(v / scale, 1.0) * 0.9;
        // The painter's y axis points down, so growing angles run clockwise: k = 3 is 90 degrees,
        // straight below the centre.
        const double a = 30.0 * double(k) * std::numbers::pi / 180;
        out.emplace_back(c.x() + d * std::cos(a), c.y() + d * std::sin(a));
    }
    return out;
}

namespace {

// A canvas on the sonar screen: antialiased, with the screen's centre and radius; one that draws
// inside a part of the screen alone says which (`ink`).
View onScreen(std::function<void(QPainter&, QSizeF size, QPointF centre, double radius)> draw,
              std::function<QRectF(QSizeF)> ink = nullptr) {
    auto paint = [draw = std::move(draw)](QPainter& p, QSizeF size) {
        // Written as a negation so that a size that is not a number is refused along with zero and
        // negative ones.
        if (!(size.width() > 0) || !(size.height() > 0)) return;
        // The pen, brush and hint set by the drawing function are undone by the restore below, so
        // they do not leak into what is painted next.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, size, QPointF(size.width() / 2, size.height() / 2), std::min(size.width(), size.height()) / 2);
        p.restore();
    };
    return ink ? canvas(std::move(paint), std::move(ink)) : canvas(std::move(paint));
}

}  // namespace

View Sonar::grid() {
    const QColor accent = sonar();
    return onScreen([accent](QPainter& p, QSizeF size, QPointF c, double r) {
        const double w = size.width(), h = size.height();
        p.setPen(Qt::NoPen);
        p.setBrush(deep);
        p.drawEllipse(QRectF(0, 0, w, h));
        // The rings must be unfilled, or each larger one would cover the disc and the rings inside
        // it.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kb::withOpacity(accent, 0.25), 1));
        // For a radius of 60 the rings lie at 15, 30, 45 and 60.
        for (int k = 1; k <= 4; ++k) p.drawEllipse(c, r * k / 4, r * k / 4);
        p.setPen(QPen(kb::withOpacity(accent, 0.18), 1));
        p.drawLine(QPointF(w / 2, 0), QPointF(w / 2, h));
        p.drawLine(QPointF(0, h / 2), QPointF(w, h / 2));
    });
}

View Sonar::beamAt(const QDateTime& now) const { return SonarBeam{sonar()}.at(now); }

View Sonar::contactsView() const {
    const SystemMonitor& m = *monitor;
    const double s = scale(m.downHistory(), m.upHistory());
    // The painter gets its own copy of the history and the scale, so it never reads the monitor
    // while painting. The positions wait until then because the centre and radius depend on the
    // canvas size.
    const std::vector<double> down = m.downHistory();
    const QColor accent = sonar();
    return onScreen([s, down, accent](QPainter& p, QSizeF, QPointF c, double r) {
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        // A sweep frame redraws only the beam's area: contacts elsewhere would be drawn to be clipped.
        const QRectF area = p.hasClipping() ? p.clipBoundingRect() : QRectF();
        // A null area means no clipping, and every contact is drawn. The 8 point box leaves 1.5
        // points around the 5 point dot for its soft edge.
        for (const QPointF& dot : contacts(down, s, c, r))
            if (area.isNull() || area.intersects(QRectF(dot.x() - 4, dot.y() - 4, 8, 8))) p.drawEllipse(dot, 2.5, 2.5);
    });
}

View Sonar::body() const {
    const SystemMonitor& m = *monitor;
    const QColor accent = sonar();
    // Only the beam turns: a window composes each of its frames between the rest of the screen
    // and the contacts, kept. Its steps fall on the process's frame grid, so the beam moves in
    // whole steps on the wall clock and one wake-up serves every window. It turns whatever the
    // animations setting says.
    const Sonar face = *this;
    // The contacts come last, so the beam passes beneath them.
    const View screenView = zstack({grid(), timeline(Schedule::frames(SonarBeam::fps), [face](const QDateTime& d) { return face.beamAt(d); }),
                                    contactsView()});
    // Number and unit are separate texts to allow two sizes on one baseline; the key names the
    // number alone.
    auto reading = [accent](const QString& label, const Units::Pair& pair, const QString& key) {
        return vstack(HAlign::leading, 0, {
            text(label).font(engraved(10.5)).foreground(soft),
            hstack(VAlign::firstTextBaseline, 3, {
                text(pair.value).font(serif(24)).foreground(ink).lineLimit(1).id(key),
                text(pair.unit).font(mono(10.5)).foreground(accent).lineLimit(1),
            }),
        });
    };
    return hstack(VAlign::center, 16, {
               // The screen is an opaque disc: its glow is the disc's, kept in the cache.
               screenView.background(circle().fill(deep).shadow(kb::withOpacity(accent, 0.35), 6))
                   .frame(screen, screen)
                   .id(QStringLiteral("abyss.sonar.screen")),
               vstack(HAlign::leading, 6, {
                   Nameplate{QStringLiteral("Sonar")}.body(),
                   reading(QStringLiteral("INBOUND"), Units::rate(m.downRate()), QStringLiteral("abyss.sonar.in")),
                   reading(QStringLiteral("OUTBOUND"), Units::rate(m.upRate()), QStringLiteral("abyss.sonar.out")),
               }),
               spacer(0),
           })
        .padding(Edge::horizontal, inset + 4);
}

// MARK: Downloads

Downloads::Model Downloads::model(std::uint64_t sessionDown) {
    // The unit moves into the caption so that the large figure stands alone: 1.2 and GB become 1.2
    // above GB TAKEN ABOARD.
    const Units::Pair total = Units::size(sessionDown);
    return {total.value, total.unit + QStringLiteral(" TAKEN ABOARD")};
}

View Downloads::body() const {
    const Model m = model(monitor->sessionDown());
    const QColor accent = sonar();
    return vstack(HAlign::center, 6, {
               Nameplate{QStringLiteral("Cargo hold")}.body(),
               text(m.value).font(serif(36)).foreground(ink).lineLimit(1).minimumScaleFactor(0.6)
                   .id(QStringLiteral("abyss.downloads.value")),
               text(m.caption).font(mono(10.5)).foreground(accent).lineLimit(1).id(QStringLiteral("abyss.downloads.caption")),
               BarChart{.values = monitor->downHistory(),
                        .color = kb::withOpacity(accent, 0.8),
                        .barWidth = 3,
                        .spacing = 2,
                        .minHeight = 2,
                        .centered = false,
                        .rounded = true}
                   .view()
                   .frame(std::nullopt, 22)
                   .padding(Edge::horizontal, 20)
                   .id(QStringLiteral("abyss.downloads.chart")),
           })
        .frame({.maxWidth = infinity, .maxHeight = infinity});
}

}  // namespace kb::AbyssSkin
