/*
 * Builds the groove skin's clock, calendar, processor, storage, memory and battery faces. Each
 * `body()` reads its source, either a timeline or the system monitor, and hands plain values to
 * helpers such as `content()`, `gauge()`, `bars()`, `model()` and `fill()`, which settle the
 * texts, shares and widths without touching the monitor. Processor and storage only supply values
 * to a common gauge, while memory and battery lay out their own bars. The three stripe colours
 * recur in the clock's fans and in those bars, always taken in the order `stripes()` gives or its
 * reverse.
 */
#include "main/skins/groove/GrooveFaces.h"

#include "main/core/DateText.h"
#include "main/core/base/Numeric.h"
#include "main/faces/kit/MonthGrid.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/services/SystemMonitor.h"
#include "main/skins/groove/GroovePalette.h"

#include <algorithm>

namespace kb::GrooveSkin {

using namespace view;

namespace {

// A face's title in slab bold, in the accent.
View title(const QString& s, double size = 14) {
    return text(s).font(slabBold(size)).foreground(mustard()).lineLimit(1).id(QStringLiteral("groove.title"));
}

// A big figure with its unit on one baseline.
View figureWithUnit(const QString& figure, const QString& unit, double size = 40) {
    Views row{Groovy{figure, size}.body().id(QStringLiteral("groove.figure"))};
    // An empty unit adds no view, so the figure stands alone without the 2-point gap; the battery
    // face relies on this when it shows "AC".
    if (!unit.isEmpty())
        row.push_back(text(unit).font(slabBold(14)).foreground(orange).lineLimit(1).fixedSize().id(QStringLiteral("groove.unit")));
    return hstack(VAlign::firstTextBaseline, 2, std::move(row));
}

// A small face's padding: inset left and right, insetV − 2 top and bottom.
View padded(View v) { return v.padding(Edge::horizontal, inset).padding(Edge::vertical, insetV - 2); }

}  // namespace

// MARK: Clock

View Clock::fan(bool reversed) {
    std::array<QColor, 3> colours = stripes();
    // The fan right of the date runs backwards, so the two mirror each other about the text.
    if (reversed) std::reverse(colours.begin(), colours.end());
    Views caps;
    for (const QColor& c : colours) caps.push_back(capsule().fill(c).frame(18, 5));
    return hstack(VAlign::center, 8, std::move(caps)).id(QStringLiteral("groove.clock.fan"));
}

View Clock::content(const QDateTime& shown) const {
    const QDate date = shown.toLocalTime().date();
    return vstack(HAlign::center, 2, {
               text(DateText::format(date, QStringLiteral("EEEE"))).font(slabBold(20)).foreground(mustard()).lineLimit(1)
                   .id(QStringLiteral("groove.clock.weekday")),
               Groovy{Units::time(shown), 76}.body().id(QStringLiteral("groove.clock.time")).frame(std::nullopt, timeLine * 76),
               hstack(VAlign::center, 8, {
                   fan(false),
                   text(DateText::format(date, QStringLiteral("MMMMd"))).font(sans(13)).foreground(soft).lineLimit(1)
                       .id(QStringLiteral("groove.clock.date")),
                   fan(true),
               })
                   .padding(Edge::top, 6),
           })
        .frame({.maxWidth = infinity, .maxHeight = infinity});
}

View Clock::body() const {
    // The closure holds a copy of the face rather than `this`, because the timeline may call it
    // after this temporary value is gone.
    const Clock clock = *this;
    // Hours and minutes alone: the face changes with the minute.
    return SecondsTimeline::byMinute(config, [clock](const SecondsTick& tick, Views) { return clock.content(tick.shown); }, {});
}

// MARK: Calendar

View CalendarView::content(const MonthModel& m) const {
    return vstack(HAlign::center, 3, {
               text(DateText::format(m.date.toLocalTime().date(), QStringLiteral("MMMM"))).font(slabBold(15)).foreground(mustard())
                   .lineLimit(1)
                   .id(QStringLiteral("groove.calendar.month"))
                   .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
               MonthGrid{.month = m,
                         .rowSpacing = 1,
                         .header = [](const QString& w) {
                             return text(w.left(1)).font(sans(10.5)).foreground(orange).id(QStringLiteral("groove.calendar.weekday"));
                         },
                         .cell = [](const MonthModel::Day& d) {
                             // Membership in the month is tested first, so a day outside it gets
                             // the blank id whatever its other flags say.
                             const QString id = !d.inMonth ? QStringLiteral("groove.calendar.blank")
                                                : d.isToday ? QStringLiteral("groove.calendar.today")
                                                            : QStringLiteral("groove.calendar.day");
                             // A day outside the month becomes an empty text in the same 19 × 15
                             // frame, which keeps the later days in their weekday columns.
                             const View cell = text(d.inMonth ? QString::number(d.number) : QString())
                                                   .font(sans(10.5))
                                                   .foreground(d.isToday ? brown : ink)
                                                   .id(id)
                                                   .frame(19, 15);
                             if (!d.isToday) return cell;
                             // The disc, 20 points across, is larger than the cell, so it goes
                             // behind as a background instead of widening the cell's own frame.
                             // The number on it is brown to stand out from the mustard.
                             return cell.background(circle().fill(mustard()).frame(20, 20).id(QStringLiteral("groove.calendar.disc")));
                         }}
                   .view(),
           })
        .padding(Edge::horizontal, inset - 4)
        .padding(Edge::vertical, insetV - 2);
}

View CalendarView::body() const {
    const CalendarView face = *this;
    return MonthTimeline{.content = [face](const MonthModel& m) { return face.content(m); }}.view();
}

// MARK: Processor and storage

Gauge CPU::gauge(double busy, double load) {
    // A load that is infinite or not a number is printed as 0.00; `busy` serves twice, as the
    // percentage text and as the gauge's fraction.
    return {QStringLiteral("CPU"), Units::percent(busy), QStringLiteral("%"), busy,
            QStringLiteral("load ") + formatFixed(std::isfinite(load) ? load : 0.0, 2)};
}

View CPU::body() const { return gauge(monitor->cpu(), monitor->loadAverage()[0]).body(); }

Gauge Disk::gauge(const std::optional<DiskInfo>& disk) {
    // Without a disk the face still draws, with 0 free, 0 total and an empty gauge. The figure
    // counts free space while the fraction is the used part, so one falls as the other rises.
    const std::int64_t free = disk ? disk->free : 0, total = disk ? disk->total : 0;
    return {QStringLiteral("Storage"), Units::gb(free, 0), QStringLiteral("GB"), disk ? disk->usedFraction() : 0.0,
            QStringLiteral("free of ") + Units::gb(total, 0) + QStringLiteral(" GB")};
}

View Disk::body() const { return gauge(monitor->mainDisk()).body(); }

// MARK: Memory

std::array<Memory::Bar, 3> Memory::bars(const MemoryInfo& m) {
    // A total of at least 1 keeps the division defined when memory reads as zero. With 4 GB of
    // apps in 16 GB the share is 0.25; shares are not limited here, `fill()` does that.
    const double total = std::max(double(m.total), 1.0);
    return {Bar{QStringLiteral("Apps"), double(m.app) / total}, Bar{QStringLiteral("Wired"), double(m.wired) / total},
            Bar{QStringLiteral("Squeezed"), double(m.compressed) / total}};
}

double Memory::fill(double width, double share) {
    const double w = std::max(width, 0.0);
    // The fill is never narrower than 8, the bar's height, so that even a tiny share shows as a
    // full round dot. At width 100 a share of 0.5 gives 50 and one of 0.03 gives 3, raised to 8.
    // The upper bound is also at least 8, so a bar narrower than that still gets an 8-point fill.
    return std::min(std::max(w * clampFinite(share, 0, 1, 0), 8.0), std::max(w, 8.0));
}

View Memory::body() const {
    // One reading feeds both the figure and the bars, so they describe the same moment.
    const MemoryInfo m = monitor->memory();
    const std::array<QColor, 3> colours = stripes();
    Views column{title(QStringLiteral("Memory")), figureWithUnit(Units::percent(m.fraction()), QStringLiteral("%")), spacer()};
    const std::array<Bar, 3> all = bars(m);
    for (size_t i = 0; i < all.size(); ++i) {
        const double share = all[i].share;
        // Bars and colours are paired by position: reordering either one changes which colour a
        // label gets.
        const QColor c = colours[i];
        column.push_back(hstack(VAlign::center, 6, {
                             text(all[i].label).font(sans(10.5)).foreground(soft).lineLimit(1)
                                 .frame({.width = 52, .alignment = Alignment::leading}),
                             geometryReader([share, c](QSizeF size) {
                                 // The track's width is known only at layout, hence the reader;
                                 // the share is captured by value and turned into points here.
                                 return zstack(Alignment::leading, {
                                            capsule().fill(faint),
                                            capsule().fill(c).frame(fill(size.width(), share), 8).id(QStringLiteral("groove.memory.fill")),
                                        })
                                     .frame(size.width(), 8, Alignment::leading);
                             })
                                 .frame(std::nullopt, 8),
                         })
                             .padding(Edge::top, 3)
                             .id(QStringLiteral("groove.memory.bar")));
    }
    return padded(vstack(HAlign::leading, 0, std::move(column)));
}

// MARK: Battery

Battery::Model Battery::model(const std::optional<BatteryInfo>& battery) {
    // A computer without a battery shows "AC" with no percent sign and level 1, which draws the
    // bar full.
    if (!battery) return {QStringLiteral("AC"), false, 1, QStringLiteral("plugged in")};
    const double level = clampFinite(battery->percent, 0, 1, 0);
    // Figure and bar use the same clamped level, so they agree even when the reading lies outside
    // 0 to 1. Whatever is not charging reads "on battery".
    return {Units::percent(level), true, level, battery->isCharging ? QStringLiteral("charging up") : QStringLiteral("on battery")};
}

double Battery::fill(double width, double level) { return std::max((width - 8) * clampFinite(level, 0, 1, 0), 10.0); }

View Battery::body() const {
    const Model m = model(monitor->battery());
    const std::array<QColor, 3> colours = stripes();
    const double level = m.level;
    const View bar = geometryReader([level, colours](QSizeF size) {
        // The bands share the filled width equally, so at each level all three colours show and
        // shrink together; a falling level does not hide them one by one.
        Views bands;
        for (const QColor& c : colours) bands.push_back(rectangle().fill(c));
        // The row is sized and clipped to a capsule before it is padded, so the padding stays
        // outside the coloured shape and separates it from the cream outline. In the 30-point bar
        // that leaves 22 points of height.
        return zstack(Alignment::leading, {
                   capsule().strokeBorder(cream, 2),
                   hstack(VAlign::center, 0, std::move(bands))
                       .frame(fill(size.width(), level), std::nullopt)
                       .clipShape(Shape::capsule())
                       .padding(4)
                       .id(QStringLiteral("groove.battery.fill")),
               })
            .frame(size.width(), size.height(), Alignment::leading);
    });
    // The spacer takes up the spare height, which holds the bar and the state line at the bottom
    // of the tile.
    return padded(vstack(HAlign::leading, 0, {
        title(QStringLiteral("Battery")),
        figureWithUnit(m.figure, m.percentSign ? QStringLiteral("%") : QString()),
        spacer(),
        bar.frame(std::nullopt, 30).id(QStringLiteral("groove.battery.bar")),
        text(m.state).font(sans(10.5)).foreground(soft).lineLimit(1).padding(Edge::top, 6).id(QStringLiteral("groove.battery.state")),
    }));
}

}  // namespace kb::GrooveSkin
