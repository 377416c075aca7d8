/*
 * Turns readings of the system, weather, events and player services into the grove skin's faces. A
 * body reads its service or opens a timeline, and helpers such as `reading`, `model` and `content`
 * make the texts, shares and views from the values they are handed. Clock, calendar, events and
 * player build their content inside a timeline; the other bodies read their service directly.
 * Shares that set a length are held between 0 and 1 first. The clock's sprigs go another way:
 * `SprigsPlate` draws a mask for each possible turn in advance, and a frame only blends the two
 * masks that its moment selects.
 */
#include "main/skins/grove/GroveFaces.h"

#include "main/core/DateText.h"
#include "main/core/base/Numeric.h"
#include "main/faces/kit/Arcs.h"
#include "main/faces/kit/Charts.h"
#include "main/faces/kit/Guards.h"
#include "main/faces/kit/MonthGrid.h"
#include "main/faces/kit/Motion.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "platform/view/ComposedMotion.h"
#include "platform/view/TextService.h"

#include <QHash>
#include <QPainterPath>
#include <algorithm>

#include <cmath>

namespace kb::GroveSkin {

using namespace view;

namespace {

// NaN and both infinities become 0, so a missing sample still prints as a number; finite values
// pass unchanged, negative ones too.
double finiteOr0(double v) { return std::isfinite(v) ? v : 0.0; }

// A gradient from the colour at `top` opacity to clear, under a history curve.
std::vector<QColor> fading(const QColor& c, double top) { return {withOpacity(c, top), withOpacity(c, 0)}; }

}  // namespace

// MARK: Clock

QString Clock::ordinalWord(int day, const QLocale& locale) {
    // Where there is no ordinal word for the locale, the plain digits stand in, so day 21 reads
    // "21" and the date line has no gap in it.
    const QString word = DateText::ordinal(day, locale);
    return (word.isEmpty() ? QString::number(day) : word).toUpper();
}

// An invalid date gives an empty line instead of a phrase built around day 0. The joining words
// stay English in every locale; only the ordinal and the month's name follow `locale`.
QString Clock::dateLine(const QDate& date, const QLocale& locale) {
    if (!date.isValid()) return {};
    return QStringLiteral("THE ") + ordinalWord(date.day(), locale) + QStringLiteral(" OF ") +
           locale.monthName(date.month(), QLocale::LongFormat).toUpper();
}

// The two sides hand the wobble different second arguments, 1 and 4, so they need not move alike.
// The angle is in degrees and is not limited here; `steppedSway` does that.
double Clock::sway(double t, bool left) { return 4 * Wave::wobble(0.5 * t, left ? 1 : 4); }

// Rounds the sway to a whole number of steps and holds it within ±`maxSway`, which leaves only the
// angles that `SprigsPlate` has drawn. With a step of 0.2, an angle of 1.13 is 5.65 steps, rounds
// to 6 and becomes 1.2.
double Clock::steppedSway(double t, bool left) {
    const double a = sway(t, left);
    return std::clamp(std::round(a / swayStep) * swayStep, -maxSway, maxSway);
}

// Maps the sprig's own box, from (0, 0) to `sprigSize`, into the strip, centred in its height: the
// left one against the left end, the right one against the right end. `QTransform` applies these
// calls to a point in the reverse of their written order, so the last one written acts first.
QTransform Clock::sprigPlacement(QSizeF strip, double angle, bool left) {
    const double w = sprigSize.width(), h = sprigSize.height();
    QTransform m;
    if (!left) {
        // The right one turns about its leading edge.
        m.translate(strip.width() - w, (strip.height() - h) / 2);
        // This and the next two calls turn the sprig about (0, h / 2), the middle of its leading
        // edge, which therefore stays still while the far tip swings.
        m.translate(0, h / 2);
        m.rotate(angle);
        m.translate(0, -h / 2);
    } else {
        // The left one turns about its trailing edge, then is mirrored about its middle.
        m.translate(0, (strip.height() - h) / 2);
        // Together with the scale below, this sends x to w − x, the mirror image about the box's
        // middle. It acts on points already turned, so a positive angle looks reversed on the
        // left, and the pivot at x = w lands on x = 0, the strip's left end.
        m.translate(w, 0);
        m.scale(-1, 1);
        m.translate(w, h / 2);
        m.rotate(angle);
        m.translate(-w, -h / 2);
    }
    return m;
}

namespace {

// The two sprigs of the clock, composed by the widget window itself: their outline's coverage is
// drawn once for a strip's size at every turn a frame can show (the sway in steps of a fifth of
// a degree), and a frame lays the sage on through the two masks its moment picks.
class SprigsPlate final : public MotionPlate {
public:
    // `size` is in device pixels and `scale` in pixels per point, so the strip is worked out in
    // points, the unit `sprigPlacement` expects. The colour is premultiplied once here, which
    // leaves `lay` only the scaling by coverage.
    SprigsPlate(QSize size, double scale) : colour_(qPremultiply(sage.rgba())) {
        const QSizeF strip(size.width() / scale, size.height() / scale);
        const QPainterPath outline = Sprig::outline(4, Clock::sprigSize);
        // Both extremes count, hence the + 1: a sway of ±2 in steps of 0.2 would need 4 / 0.2 + 1
        // = 21 poses a side. Rounding keeps a quotient such as 19.999 from losing a pose, as a
        // plain cast would.
        const int steps = int(std::lround(2 * Clock::maxSway / Clock::swayStep)) + 1;
        for (const bool left : {true, false}) {
            for (int i = 0; i < steps; ++i) {
                // Pose i stands for the angle −`maxSway` + i × `swayStep`. `at` works this formula
                // backwards, so the two have to change together.
                const double angle = -Clock::maxSway + i * Clock::swayStep;
                // The left factor acts first: a point is placed in the strip in points and then
                // scaled to pixels. Swapped, the placement's shifts would be taken as pixels.
                const QTransform toDevice = Clock::sprigPlacement(strip, angle, left) * QTransform::fromScale(scale, scale);
                const std::vector<uchar> mask = Compose::coverage(toDevice.map(outline), size);
                Pose pose;
                // Only the covered rectangles are copied out of the mask, which is dropped after
                // each pass. A pose therefore takes memory by the area of its leaves and not by
                // that of the whole strip.
                const QRegion covered = Compose::coveredArea(mask, size);
                for (const QRect& r : covered) {
                    for (int y = r.top(); y <= r.bottom(); ++y) {
                        // The offset is the length of `coverage` before this row is added, so the
                        // span must be recorded ahead of the insert below.
                        pose.spans.push_back({y, r.left(), r.width(), pose.coverage.size()});
                        // The mask holds one byte a pixel with rows packed end to end, so row y
                        // starts at y × width, without the padding an image row may have.
                        const uchar* row = mask.data() + size_t(y) * size_t(size.width()) + r.left();
                        pose.coverage.insert(pose.coverage.end(), row, row + r.width());
                    }
                }
                pose.bounds = covered.boundingRect();
                // Gathers what every pose of both sprigs covers, whereas `reach` gives only the
                // boxes of the two poses shown at one moment.
                area_ += covered;
                (left ? left_ : right_).push_back(std::move(pose));
            }
        }
    }
    const QRegion& area() const override { return area_; }
    // The two sprigs' boxes as turned at `t`.
    QRegion reach(double t) const override {
        QRegion out;
        const size_t l = at(t, true), r = at(t, false);
        // An index outside the drawn poses leaves that sprig out instead of reading past the end;
        // `compose` makes the same check.
        if (l < left_.size()) out += left_[l].bounds;
        if (r < right_.size()) out += right_[r].bounds;
        return out;
    }
    // Blends the two sprigs of moment `t` over what the image already holds, with the plate's top
    // left corner at `origin`. Nothing is erased, so the picture beneath has to be put back before
    // the next frame or the old leaves would remain. The index comes from the same `at` as in
    // `reach`, so both speak of the same poses.
    void compose(QImage& image, QPoint origin, double t, const QRegion* clip) const override {
        const size_t l = at(t, true), r = at(t, false);
        if (l < left_.size()) lay(left_[l], image, origin, clip);
        if (r < right_.size()) lay(right_[r], image, origin, clip);
    }

private:
    // One horizontal run of pixels, in plate coordinates, before `origin` is added.
    struct Span {
        int y, x, width;
        size_t at;  // its first pixel's coverage
    };
    // One turn of one sprig: its runs, and the coverage of all of them end to end in a single
    // array. A run refers to its bytes by offset because the array moves in memory as it grows
    // during construction, which would leave a pointer dangling.
    struct Pose {
        std::vector<Span> spans;
        std::vector<uchar> coverage;
        QRect bounds;
    };
    // Recovers the pose number from the stepped angle. With `maxSway` 2 and a step of 0.2, an
    // angle of −1.6 gives 0.4 / 0.2 = 2. The limit in `steppedSway` keeps the sum from falling
    // below 0, which the unsigned result could not hold, and the rounding takes out floating-point
    // error.
    static size_t at(double t, bool left) {
        return size_t(std::lround((Clock::steppedSway(t, left) + Clock::maxSway) / Clock::swayStep));
    }
    // Needs an image of 32 bits a pixel, since pixels are addressed as `quint32`. Runs stay in
    // plate coordinates throughout, while `clip` and the image's bounds are in image coordinates.
    void lay(const Pose& pose, QImage& image, QPoint origin, const QRegion* clip) const {
        // `bits()` makes an image that shares its pixels take its own copy, so it is called once,
        // before the loops and before any pointer into the rows is formed.
        uchar* const bits = image.bits();
        const auto line = size_t(image.bytesPerLine());
        const auto run = [&](int y, int from, int to, const uchar* cover) {
            // The pointer is moved on by `origin.x()`, so the loop can index the row directly by
            // plate x.
            auto* row = reinterpret_cast<quint32*>(bits + size_t(y + origin.y()) * line) + origin.x();
            // Pixels with no coverage are skipped and keep their value; the others get the colour
            // weakened by their coverage and laid over what is there.
            for (int x = from; x < to; ++x)
                if (const quint32 c = cover[x - from]) row[x] = Compose::over(Compose::scaled(colour_, c), row[x]);
        };
        const QRect bounds = image.rect();
        for (const Span& sp : pose.spans) {
            const int y = sp.y + origin.y();
            const uchar* cover = pose.coverage.data() + sp.at;
            // Cuts one run to a rectangle of the image. `QRect::right()` is the last column
            // inside, hence the + 1. A run at x 10, 20 wide, with an origin of 5 and a rectangle
            // over columns 0 to 24, gets from = 10 and to = min(30, 25 − 5) = 20, and so fills
            // image columns 15 to 24.
            const auto within = [&](const QRect& r) {
                if (y < r.top() || y > r.bottom()) return;
                const int from = std::max(sp.x, r.left() - origin.x());
                const int to = std::min(sp.x + sp.width, r.right() + 1 - origin.x());
                // The coverage pointer skips as many bytes as were cut off at the left, so each
                // pixel keeps its own value. `run` is given `sp.y`, not `y`, because it adds the
                // origin itself.
                if (from < to) run(sp.y, from, to, cover + (from - sp.x));
            };
            // Without a clip the image's own rectangle limits the writing.
            if (!clip) {
                within(bounds);
                continue;
            }
            // The rectangles of a `QRegion` do not overlap, so no pixel is blended twice. Here the
            // clip alone limits the writing, so it has to lie within the image.
            for (const QRect& r : *clip) within(r);
        }
    }
    quint32 colour_;
    QRegion area_;
    std::vector<Pose> left_, right_;
};

// Makes the plate for a given size and scale. The moment is no part of it: time reaches the plate
// only through `reach` and `compose`, so one plate serves every frame of that size.
class SprigsArt final : public ValuedArt<SprigsArt> {
public:
    std::shared_ptr<const MotionPlate> plate(QSize size, double scale) const override {
        return std::make_shared<SprigsPlate>(size, scale);
    }
    // The art has no fields, so there is nothing to tell one instance from another.
    std::tuple<> value() const { return {}; }
    std::vector<QRectF> holes(QSizeF size, double) const override {
        // Between the two sprigs, clear of the reach of their leaves: the weekday.
        const double side = Clock::sprigSize.width() + 6;
        // A strip with no room between the sprigs has no hole. If a sprig were 50 wide, `side`
        // would be 56: a strip of 150 leaves a hole 38 wide starting at 56, and one of 112 leaves
        // none. The 6 points allow for the swing, so a larger `maxSway` may need more.
        if (size.width() <= 2 * side) return {};
        return {QRectF(side, 0, size.width() - 2 * side, size.height())};
    }
};

}  // namespace

View Clock::sprigs() {
    // Made at the first call and shared by all clocks from then on. Being static, it can be used
    // in the closure below without a capture.
    static const auto art = std::make_shared<const SprigsArt>();
    return timeline(Schedule::frames(sprigFps).ambient(), [](const QDateTime& d) { return composedMotion(art, d); });
}

View Clock::content(const QDateTime& shown) const {
    // Converted to local time before the date is taken; near midnight the day of another time zone
    // could give the wrong weekday and ordinal.
    const QDate date = shown.toLocalTime().date();
    const QLocale locale;
    // Both sprigs sway in one motion laid over the row, at its ends.
    const View slot = color(Qt::transparent).frame(sprigSize.width(), sprigSize.height()).id(QStringLiteral("grove.clock.sprig"));
    // The two transparent slots keep room for the sprigs at the ends of the row, and the overlay
    // covers the whole row to draw them there. Both sides rely on `sprigSize`: if the slots and
    // the plate differed, leaves would run into the weekday.
    const View swaying = sprigs().id(QStringLiteral("grove.clock.sprigs"));
    return vstack(HAlign::center, 0, {
               hstack(VAlign::center, 10, {
                   slot,
                   text(locale.dayName(date.dayOfWeek(), QLocale::LongFormat)).font(hoefler(22)).foreground(gold())
                       .lineLimit(1)
                       .id(QStringLiteral("grove.clock.weekday")),
                   slot,
               })
                   .overlay(swaying),
               text(Units::time(shown)).font(didot(78)).monospacedDigit().lineLimit(1).minimumScaleFactor(0.6)
                   .id(QStringLiteral("grove.clock.time")),
               text(dateLine(date, locale)).font(smallCaps(11)).tracking(2.4).foreground(sage).lineLimit(1)
                   .minimumScaleFactor(0.8)
                   .id(QStringLiteral("grove.clock.date")),
           })
        .padding(Edge::top, 10)
        .frame({.maxWidth = infinity, .maxHeight = infinity});
}

View Clock::body() const {
    // The closure keeps its own copy of the face because it is called again after `body` has
    // returned, when this object may no longer exist.
    const Clock face = *this;
    // No seconds are shown: of the seconds timeline's entries, only the first of each minute can
    // change the face; the sprigs move on their own frame clock.
    return SecondsTimeline::byMinute(config, [face](const SecondsTick& tick, Views) { return face.content(tick.shown); }, {});
}

// MARK: Calendar

View CalendarView::content(const MonthModel& m) const {
    const QLocale locale;
    // The month's name and the year above the grid come from the model's date in local time, while
    // the cells come from `m.days`.
    const QDate date = m.date.toLocalTime().date();
    // A month of six weeks closes its rows up to stay on the pane.
    const bool sixWeeks = m.days.size() > 35;
    // A sixth week is paid for in two places: the space between rows drops from 1 point to 0, and
    // the padding above the month's name is 6 points smaller.
    return vstack(HAlign::center, 3, {
               hstack(VAlign::firstTextBaseline, std::nullopt, {
                   text(locale.monthName(date.month(), QLocale::LongFormat)).font(hoefler(18)).lineLimit(1)
                       .id(QStringLiteral("grove.calendar.month")),
                   spacer(),
                   text(DateText::format(date, QStringLiteral("y"), locale)).font(didot(12)).foreground(gold())
                       .id(QStringLiteral("grove.calendar.year")),
               }),
               MonthGrid{.month = m,
                         .rowSpacing = sixWeeks ? 0.0 : 1.0,
                         .header = [](const QString& w) {
                             // One letter a column, so in English both Tuesday and Thursday read
                             // T.
                             return text(w.left(1).toUpper()).font(smallCaps(10.5)).foreground(sage)
                                 .id(QStringLiteral("grove.calendar.weekday"));
                         },
                         .cell = [locale](const MonthModel::Day& d) {
                             // A day of a neighbouring month gets an empty text but the same 19 ×
                             // 15 frame, which keeps its place in the grid and the other numbers
                             // in their columns.
                             View number = text(d.inMonth ? locale.toString(d.number) : QString())
                                               .font(didot(11, d.isToday))
                                               .foreground(d.isToday ? forest : ink)
                                               .frame(19, 15);
                             if (!d.isToday) return number.id(QStringLiteral("grove.calendar.day"));
                             // The dot is wider than the cell and overlaps its neighbours' margins.
                             return number.background(circle().fill(terracotta).frame(20, 20).id(QStringLiteral("grove.calendar.dot")))
                                 .id(QStringLiteral("grove.calendar.today"));
                         }}
                   .view()
                   .id(QStringLiteral("grove.calendar.grid")),
           })
        .padding(Edge::horizontal, inset - 2)
        .padding(Edge::top, sixWeeks ? insetV + 4 : insetV + 10)
        .padding(Edge::bottom, insetV - 4);
}

View CalendarView::body() const {
    // Copied for the same reason as in the clock: the timeline calls the closure after this
    // function has returned.
    const CalendarView face = *this;
    return MonthTimeline{.content = [face](const MonthModel& m) { return face.content(m); }}.view();
}

// MARK: Specimens

Reading CPU::reading(double busy, const std::array<double, 3>& loadAverage) {
    // Only the first of the three load averages is shown, to two decimals; one that is not finite
    // counts as 0.
    return {QStringLiteral("Processor"), Units::percent(busy), QStringLiteral("%"),
            QStringLiteral("Load ") + formatFixed(finiteOr0(loadAverage[0]), 2)};
}

View CPU::body() const {
    const Reading r = reading(monitor->cpu(), monitor->loadAverage());
    // The curve's range is fixed at 0 to 1, so its height always means the same load. A range
    // fitted to the samples would make an idle machine look busy.
    return Specimen{r.name, r.figure, r.unit, r.note,
                    LineChart{.values = lastValues(monitor->cpuHistory(), curveLength), .maxValue = 1, .minValue = 0,
                              .color = sage, .lineWidth = 1.2, .smooth = true, .endDot = 5, .fill = fading(sage, 0.25)}
                        .view()
                        .frame(std::nullopt, 24)
                        .id(QStringLiteral("grove.cpu.curve"))};
}

// The amount used keeps one decimal and the total none, in the manner of "9.4 of 16 GB".
Reading Memory::reading(const MemoryInfo& m) {
    return {QStringLiteral("Memory"), Units::percent(m.fraction()), QStringLiteral("%"),
            Units::gib(m.used, 1) + QStringLiteral(" of ") + Units::gib(m.total, 0) + QStringLiteral(" GB")};
}

int Memory::leaves(double fraction) { return saturatingRound<int>(clampFinite(fraction, 0.0, 1.0, 0.0) * 8); }

View Memory::body() const {
    // Read once and used for both the figure and the leaves, so the two describe the same sample.
    const MemoryInfo m = monitor->memory();
    const Reading r = reading(m);
    return Specimen{r.name, r.figure, r.unit, r.note,
                    Sprig{.leaves = leaves(m.fraction()), .color = sage}.body().frame(std::nullopt, 26)
                        .id(QStringLiteral("grove.memory.sprig"))};
}

// The big figure is the free space, while the rule below it grows with the used share, so a nearly
// full disk shows a small number over a long bar. With no disk both amounts read as 0.
Reading Disk::reading(const std::optional<DiskInfo>& disk) {
    return {QStringLiteral("Storage"), Units::gb(disk ? disk->free : 0, 0), QStringLiteral("GB"),
            QStringLiteral("Free of ") + Units::gb(disk ? disk->total : 0, 0) + QStringLiteral(" GB")};
}

double Disk::used(const std::optional<DiskInfo>& disk) { return disk ? clampFinite(disk->usedFraction(), 0.0, 1.0, 0.0) : 0.0; }

// The x and y are shifts from the leaf's resting place at the leading edge, not a corner in the
// rule's frame. At half of a 100-point rule x is 50 − 2 = 48, so the leaf starts 2 points before
// the end of the bar. A negative width counts as 0.
QRectF Disk::leafFrame(double used, double width) {
    return {std::max(width, 0.0) * clampFinite(used, 0.0, 1.0, 0.0) - 2, -5, 14, 7};
}

View Disk::rule(double used) {
    const double u = clampFinite(used, 0.0, 1.0, 0.0);
    // The bar is a share of the width, which is known only at layout, so it is built inside the
    // reader. The closure takes the limited value, and bar and leaf are both worked out from it.
    return geometryReader([u](QSizeF size) {
        const QRectF leaf = leafFrame(u, size.width());
        return zstack(Alignment::leading, {
                   rectangle().fill(faint).frame(std::nullopt, 1).id(QStringLiteral("grove.disk.track")),
                   rectangle().fill(terracotta).frame(size.width() * u, 3).id(QStringLiteral("grove.disk.used")),
                   // Moved first, turned second about the unmoved frame: a long bar lifts the leaf.
                   Leaf{}.view().fill(sage).frame(leaf.width(), leaf.height()).offset(leaf.x(), leaf.y()).rotation(-30)
                       .id(QStringLiteral("grove.disk.leaf")),
               })
            .frame(size.width(), size.height(), Alignment::leading);
    });
}

View Disk::body() const {
    const std::optional<DiskInfo> disk = monitor->mainDisk();
    const Reading r = reading(disk);
    return Specimen{r.name, r.figure, r.unit, r.note, rule(used(disk)).frame(std::nullopt, 16).id(QStringLiteral("grove.disk.rule"))};
}

Reading Downloads::reading(std::uint64_t down, std::uint64_t up) {
    // The value and its unit stay apart here because the specimen takes them as separate texts;
    // the amount sent is joined into one string for the note.
    const Units::Pair d = Units::size(down);
    return {QStringLiteral("The harvest"), d.value, d.unit, Units::size(up).joined() + QStringLiteral(" sent")};
}

View Downloads::body() const {
    // The figure and the note are running totals, while the bars show the history of incoming data
    // only; what was sent appears nowhere but in the note.
    const Reading r = reading(monitor->sessionDown(), monitor->sessionUp());
    return Specimen{r.name, r.figure, r.unit, r.note,
                    BarChart{.values = monitor->downHistory(), .color = sage, .barWidth = 2, .spacing = 3, .minHeight = 2,
                             .centered = false, .rounded = true}
                        .view()
                        .frame(std::nullopt, 24)
                        .id(QStringLiteral("grove.downloads.bars"))};
}

// MARK: Battery

Battery::Model Battery::model(const std::optional<BatteryInfo>& b) {
    // No battery means mains power: the word "AC" without a percent sign, and a full leaf.
    if (!b) return {QStringLiteral("AC"), false, QStringLiteral("On power"), 1};
    // `percent` is handled as a share from 0 to 1, so 0.8 fills the leaf to four fifths. Only the
    // fill is limited here; the figure gets the value as it came.
    return {Units::percent(b->percent), true, b->isCharging ? QStringLiteral("Charging") : QStringLiteral("On battery"),
            clampFinite(b->percent, 0.0, 1.0, 0.0)};
}

// `gauge` is the size of a leaf lying on its side, so width and height change places throughout:
// the view is `gauge.height()` wide and `gauge.width()` high, and the level rises along
// `gauge.width()`.
View Battery::leaf(double fill) {
    const double f = clampFinite(fill, 0.0, 1.0, 0.0);
    // The leaf lying along the gauge turned a quarter back: it stands upright in its frame and
    // fills from its lower tip. Laid out upright, so nothing of it reaches past its frame.
    const Shape upright = Shape::custom([](const QRectF& r) {
        // The leaf is first laid in a box with the sides of `r` exchanged about the same centre,
        // then turned by −90° onto `r`. For `r` 20 × 50 from (0, 0), the centre is (10, 25) and
        // the lying box is 50 × 20 from (−15, 15); the turn brings it back to 20 × 50 at (0, 0).
        const QPointF c = r.center();
        QTransform turn;
        // Of the three calls the last acts first: the centre moves to the origin, the turn is made
        // there, and the centre moves back. A turn without the shifts would swing the leaf out of
        // its frame.
        turn.translate(c.x(), c.y());
        turn.rotate(-90);
        turn.translate(-c.x(), -c.y());
        return turn.map(Leaf::path(QRectF(c.x() - r.height() / 2, c.y() - r.width() / 2, r.height(), r.width())));
    });
    // The level is a rectangle set at the bottom of a full-size frame, and the clip comes after
    // that frame. Clipped before it, the leaf's shape would be fitted to the filled part alone and
    // shrink with the charge.
    return zstack(Alignment::bottom, {
               rectangle().fill(sage).frame(gauge.height(), gauge.width() * f)
                   .frame(gauge.height(), gauge.width(), Alignment::bottom)
                   .clipShape(upright)
                   .id(QStringLiteral("grove.battery.fill")),
               shape(upright).stroke(sage, 1.2).id(QStringLiteral("grove.battery.outline")),
               rectangle().fill(withOpacity(forest, 0.7)).frame(1, std::nullopt).id(QStringLiteral("grove.battery.midrib")),
           })
        .frame(gauge.height(), gauge.width())
        .id(QStringLiteral("grove.battery.leaf"));
}

View Battery::body() const {
    const Model m = model(monitor->battery());
    Views figure{text(m.figure).font(didot(44)).lineLimit(1).minimumScaleFactor(0.7).id(QStringLiteral("grove.battery.figure"))};
    // The sign is a text of its own, left out beside "AC". Its fixed size keeps it whole while the
    // figure may shrink to 0.7 of its size.
    if (m.percentSign)
        figure.push_back(text(QStringLiteral("%")).font(hoefler(16)).foreground(soft).fixedSize().id(QStringLiteral("grove.battery.unit")));
    // The text column accepts any width on offer, which pushes the leaf, whose size is fixed, to
    // the right.
    return hstack(VAlign::center, 10, {
               vstack(HAlign::leading, 0, {
                   text(QStringLiteral("Battery")).font(hoefler(17)).foreground(gold()).id(QStringLiteral("grove.battery.title")),
                   hstack(VAlign::firstTextBaseline, 2, std::move(figure)),
                   spacer(0),
                   text(m.state).uppercased().font(smallCaps(10.5)).tracking(1).foreground(sage).lineLimit(1)
                       .id(QStringLiteral("grove.battery.state")),
               })
                   .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
               leaf(m.fill),
           })
        .padding(Edge::horizontal, inset)
        .padding(Edge::top, insetV + 10)
        .padding(Edge::bottom, insetV - 2);
}

// MARK: Network

View Network::column(const QString& title, const Units::Pair& value, const std::vector<double>& history, double scale,
                     const QColor& color) {
    // The curve runs from 0 to the `scale` the caller passes and is not fitted to its own samples,
    // so equal heights in the two columns mean equal rates. Only the last `curveLength` samples
    // are drawn.
    return vstack(HAlign::leading, 0, {
               text(title).font(hoefler(16)).foreground(gold()).lineLimit(1).id(QStringLiteral("grove.network.title")),
               hstack(VAlign::firstTextBaseline, 3, {
                   // Rates of terabytes a second shrink rather than lose a digit.
                   text(value.value).font(didot(32)).monospacedDigit().lineLimit(1).minimumScaleFactor(0.4)
                       .id(QStringLiteral("grove.network.value")),
                   text(value.unit).font(smallCaps(10.5)).foreground(soft).lineLimit(1).fixedSize()
                       .id(QStringLiteral("grove.network.unit")),
               }),
               spacer(2),
               LineChart{.values = lastValues(history, curveLength), .maxValue = scale, .minValue = 0, .color = color,
                         .lineWidth = 1.2, .smooth = true, .fill = fading(color, 0.22)}
                   .view()
                   .frame(std::nullopt, 34)
                   .id(QStringLiteral("grove.network.curve")),
           })
        .frame({.maxWidth = infinity, .alignment = Alignment::leading});
}

// A peak that has already left the drawn part still counts towards the ceiling until it leaves the
// history, so both curves may look low for a while after a burst.
View Network::body() const {
    const SystemMonitor& m = *monitor;
    // One scale over all sixty samples of both curves, though each draws only its last thirty.
    const double scale = networkCeiling(m.downHistory(), m.upHistory());
    return hstack(VAlign::center, 0, {
               column(QStringLiteral("Inbound"), Units::rate(m.downRate()), m.downHistory(), scale, sage)
                   .id(QStringLiteral("grove.network.inbound")),
               rectangle().fill(faint).frame(1, std::nullopt).padding(Edge::vertical, 6).padding(Edge::horizontal, 16)
                   .id(QStringLiteral("grove.network.divider")),
               column(QStringLiteral("Outbound"), Units::rate(m.upRate()), m.upHistory(), scale, terracotta)
                   .id(QStringLiteral("grove.network.outbound")),
           })
        .padding(Edge::horizontal, inset + 4)
        .padding(Edge::top, insetV + 10)
        .padding(Edge::bottom, insetV - 2);
}

// MARK: Processes

QString Processes::share(double cpuPercent) { return formatFixed(finiteOr0(cpuPercent), 0); }

View Processes::body() const {
    const auto& all = monitor->processes();
    Views items{text(QStringLiteral("Busiest")).font(hoefler(17)).foreground(gold()).id(QStringLiteral("grove.processes.title"))};
    // Rows appear in the order the monitor lists them; nothing is sorted here, so the title
    // depends on that order. The loop ends at `rows` entries or at the end of a shorter list. In a
    // row the name and the share have the higher layout priority, and the dotted leader gets the
    // width they leave.
    for (size_t i = 0; i < all.size() && i < rows; ++i)
        items.push_back(hstack(VAlign::lastTextBaseline, 3, {
                            text(all[i].name).font(hoefler(12)).lineLimit(1).layoutPriority(1)
                                .id(QStringLiteral("grove.processes.name")),
                            DottedLine{.color = faint, .dash = {1, 3}, .lineWidth = 1}.view().offset(0, -3)
                                .id(QStringLiteral("grove.processes.leader")),
                            text(share(all[i].cpu)).font(didot(12, true)).lineLimit(1).fixedSize().layoutPriority(1)
                                .id(QStringLiteral("grove.processes.share")),
                        })
                            .id(QStringLiteral("grove.processes.row")));
    // Takes up the height left over, so a short list stays at the top under its title.
    items.push_back(spacer(0));
    return vstack(HAlign::leading, 4, std::move(items))
        .padding(Edge::horizontal, inset)
        .padding(Edge::top, insetV + 10)
        .padding(Edge::bottom, insetV - 6);
}

// MARK: Weather

std::optional<QString> Weather::sunLine(const WeatherSnapshot& s, const QLocale& locale) {
    // Both times are needed: with either missing there is no line at all, not half of one. The
    // check also has to come before the two are dereferenced below.
    if (!s.sunrise || !s.sunset) return std::nullopt;
    return QStringLiteral("RISE ") + DateText::shortTime(*s.sunrise, locale) + QStringLiteral(" \u00b7 SET ") +
           DateText::shortTime(*s.sunset, locale);
}

View Weather::body() const { return content(weather->snapshot(), weather->status()); }

// With no snapshot the status is the whole face. Once there is a snapshot the status is not used,
// so the last reading stays up whatever the status says.
View Weather::content(const std::optional<WeatherSnapshot>& snapshot, const QString& status) {
    const FlexFrame whole{.maxWidth = infinity, .maxHeight = infinity};
    if (!snapshot)
        return text(status).font(hoefler(13)).foreground(soft).id(QStringLiteral("grove.weather.status")).padding(inset).frame(whole);
    const WeatherSnapshot& s = *snapshot;
    const QLocale locale;
    Views reading{
        text(s.place).font(hoefler(16)).foreground(gold()).lineLimit(1).id(QStringLiteral("grove.weather.place")),
        hstack(VAlign::top, 8, {
            text(Units::degrees(s.temperature, locale)).font(didot(62)).foreground(ink).lineLimit(1).minimumScaleFactor(0.6)
                .id(QStringLiteral("grove.weather.temperature")),
            symbol(WeatherCode::symbol(s.code, s.isDay)).symbolRenderingMode(SymbolRenderingMode::hierarchical)
                .font(Fonts::sf(24, FontWeight::light)).foreground(sage)
                .padding(Edge::top, 12)
                .id(QStringLiteral("grove.weather.symbol")),
        }),
        text(WeatherCode::description(s.code)).font(hoefler(13)).foreground(soft).id(QStringLiteral("grove.weather.description")),
    };
    // The line is added only when there is one, so without sun times the reading simply ends at
    // the description, with no empty row.
    if (const auto sun = sunLine(s, locale))
        reading.push_back(text(*sun).font(smallCaps(10.5)).tracking(0.6).foreground(sage).lineLimit(1).padding(Edge::top, 4)
                              .id(QStringLiteral("grove.weather.sun")));
    Views days;
    // The first entry of `days` is passed over. Counting from 1 is why the limit is tested with
    // <=: a `forecastDays` of 3 would show entries 1, 2 and 3, and a shorter list shows what it
    // has.
    for (size_t i = 1; i < s.days.size() && i <= forecastDays; ++i) {
        const WeatherDay& day = s.days[i];
        // The symbol is asked for in its daytime form, since a forecast row stands for a whole
        // day. The fixed widths of the weekday and the symbol keep the columns in line from row to
        // row.
        days.push_back(hstack(VAlign::center, 6, {
                           text(locale.dayName(day.date.date().dayOfWeek(), QLocale::ShortFormat)).font(hoefler(12)).lineLimit(1)
                               .frame(30, std::nullopt, Alignment::leading)
                               .id(QStringLiteral("grove.weather.weekday")),
                           symbol(WeatherCode::symbol(day.code, true)).symbolRenderingMode(SymbolRenderingMode::hierarchical)
                               .font(Fonts::sf(11)).foreground(sage).frame(16, std::nullopt)
                               .id(QStringLiteral("grove.weather.daySymbol")),
                           text(Units::degrees(day.high, locale)).font(didot(12, true)).lineLimit(1).fixedSize()
                               .id(QStringLiteral("grove.weather.high")),
                       })
                           .id(QStringLiteral("grove.weather.day")));
    }
    // The forecast keeps its natural width, so when space is short it is the reading that gives
    // way: the temperature may shrink to 0.6 of its size and the place's name is held to one line.
    return hstack(VAlign::center, 18, {
               vstack(HAlign::leading, 0, std::move(reading)).id(QStringLiteral("grove.weather.reading")),
               spacer(0),
               vstack(HAlign::leading, 5, std::move(days)).fixedSize().id(QStringLiteral("grove.weather.forecast")),
           })
        .padding(Edge::horizontal, inset + 4)
        .padding(Edge::top, 22)
        .frame(whole);
}

// MARK: Events

size_t Events::rowsShown(size_t count, double height) {
    // Line heights are taken from the fonts themselves, so the count follows a change of font. The
    // fonts, the spacing of 5 and the two paddings repeat those in `content`; if they drift apart,
    // the last entry may be cut off or room left unused.
    TextService& type = TextService::shared();
    const double caption = type.metrics(hoefler(17)).lineHeight;
    // An entry: the stack's spacing above it, the title line and the subtitle line.
    const double entry = 5 + type.metrics(didot(12.5, true)).lineHeight + type.metrics(smallCaps(10.5)).lineHeight;
    // What remains after the paddings and the caption is shared out among entries. With line
    // heights of 16 and 12 an entry takes 5 + 16 + 12 = 33 points, so 100 points hold three. The
    // list's length and `rows` both cap the result.
    return kit::entriesThatFit(std::min(count, rows), entry, height - (insetV + 10) - (insetV - 6) - caption);
}

View Events::body() const {
    // The closure keeps the service pointer and not this object, so the service has to outlive the
    // timeline.
    const EventsService* events = service;
    return timeline(Schedule::everyMinute(), [events](const QDateTime& now) {
        // Status and events are read anew each minute, together, and the copies go to the reader
        // below, which runs later, at layout.
        const std::optional<QString> status = events->status();
        // Inside the closure this list hides the `rows` constant of the face; `rowsShown` still
        // uses the constant.
        const std::vector<EventRow> rows = events->events();
        return geometryReader([status, rows, now](QSizeF size) { return content(status, rows, now, size.height()); });
    });
}

View Events::content(const std::optional<QString>& status, const std::vector<EventRow>& events, const QDateTime& now,
                     double height) {
    Views items{text(QStringLiteral("Engagements")).font(hoefler(17)).foreground(gold()).id(QStringLiteral("grove.events.caption"))};
    // A status takes the place of the list even when there are events. With neither, the caption
    // stands alone.
    if (status) {
        items.push_back(text(*status).font(hoefler(12)).foreground(soft).id(QStringLiteral("grove.events.status")));
    } else {
        // The count is worked out once, before the first pass, since measuring the fonts for each
        // row would give the same answer.
        for (size_t i = 0, shown = rowsShown(events.size(), height); i < shown; ++i)
            items.push_back(vstack(HAlign::leading, 0, {
                                text(events[i].title).font(didot(12.5, true)).lineLimit(1).id(QStringLiteral("grove.events.title")),
                                text(events[i].subtitle(now).toUpper()).font(smallCaps(10.5)).foreground(terracotta).lineLimit(1)
                                    .id(QStringLiteral("grove.events.subtitle")),
                            })
                                .id(QStringLiteral("grove.events.row")));
    }
    items.push_back(spacer(0));
    return vstack(HAlign::leading, 5, std::move(items))
        .padding(Edge::horizontal, inset)
        .padding(Edge::top, insetV + 10)
        .padding(Edge::bottom, insetV - 6);
}

// MARK: Now playing

Player::Model Player::model(const std::optional<NowPlaying>& track, const QDateTime& d) {
    // With no track the placeholders go with a position of 0 and `playing` false, so the button
    // shows the play symbol.
    if (!track) return {QStringLiteral("Silence"), QStringLiteral("Any media player"), Units::clock(0), 0, 0, false};
    // Limited before use, because the elapsed text and the angle are both made from it; a wild
    // position would spoil both.
    const double position = clampFinite(track->positionAt(d), 0.0, 1e9, 0.0);
    // The angle is 6 degrees for each second played, one turn a minute: 90 seconds give 540
    // degrees, which `content` folds to 180.
    return {track->title, track->artist, Units::clock(position), clampFinite(track->progressAt(d), 0.0, 1.0, 0.0), position * 6,
            track->isPlaying};
}

// Takes off half of the leaf's 12 points, so the leaf's middle sits at the end of the played line:
// at a quarter of 200 points the shift is 50 − 6 = 44 and the middle is at 50.
double Player::leafOffset(double progress, double width) {
    return clampFinite(progress, 0.0, 1.0, 0.0) * std::max(width, 0.0) - 6;
}

View Player::progressLine(double progress) {
    const double p = clampFinite(progress, 0.0, 1.0, 0.0);
    // The length depends on a width known only at layout. The played line and the leaf use the
    // same share and width, so they end at the same point.
    return geometryReader([p](QSizeF size) {
        return zstack(Alignment::leading, {
                   rectangle().fill(faint).frame(std::nullopt, 1).id(QStringLiteral("grove.player.track")),
                   rectangle().fill(sage).frame(p * size.width(), 1.5).id(QStringLiteral("grove.player.played")),
                   Leaf{}.view().fill(sage).frame(12, 6).offset(leafOffset(p, size.width()), 0).id(QStringLiteral("grove.player.leaf")),
               })
            .frame(size.width(), size.height(), Alignment::leading);
    });
}

View Player::content(const QDateTime& d) const {
    // The tap handlers keep this pointer and not the face, as a tap comes long after this call;
    // the service must outlive the buttons.
    NowPlayingService* service = player;
    // The title, the progress, the time and the angle all come from this one model at instant `d`,
    // so they agree with one another within a frame.
    const Model m = model(player->track(), d);
    // The content shape makes the whole 20 × 20 square take the tap, not just the thin strokes of
    // the symbol. The id ends in the symbol's name, so that of the middle button changes between
    // "pause" and "play".
    auto control = [service](const QString& name, PlayerCommand command) {
        return symbol(name)
            .font(Fonts::sf(13, FontWeight::light))
            .frame(20, 20)
            .contentShape(Shape::rect())
            .onTap([service, command] { service->send(command); })
            .id(QStringLiteral("grove.player.") + name);
    };
    // The model's angle keeps growing with the position; it is brought below one full turn only
    // here, for drawing.
    return hstack(VAlign::center, 18, {
               Bloom{.angle = std::fmod(m.angle, 360.0)}.body(),
               vstack(HAlign::leading, 2, {
                   text(QStringLiteral("Now playing")).font(hoefler(14)).foreground(gold()).id(QStringLiteral("grove.player.caption")),
                   text(m.title).font(didot(22, true)).lineLimit(1).id(QStringLiteral("grove.player.title")),
                   text(m.artist).uppercased().font(smallCaps(10.5)).tracking(1).foreground(sage).lineLimit(1)
                       .id(QStringLiteral("grove.player.artist")),
                   spacer(0),
                   progressLine(m.progress).frame(std::nullopt, 10).id(QStringLiteral("grove.player.progress")),
                   hstack(VAlign::center, 14, {
                       text(m.elapsed).font(didot(11)).foreground(soft).monospacedDigit().id(QStringLiteral("grove.player.elapsed")),
                       spacer(),
                       control(QStringLiteral("backward.end"), PlayerCommand::previous),
                       control(m.playing ? QStringLiteral("pause") : QStringLiteral("play"), PlayerCommand::playPause),
                       control(QStringLiteral("forward.end"), PlayerCommand::next),
                   }),
               }),
           })
        .padding(Edge::horizontal, inset + 2)
        .padding(Edge::top, insetV + 10)
        .padding(Edge::bottom, insetV - 4);
}

View Player::body() const {
    // The timeline decides at which instants the content is built again, and the closure works on
    // its own copy of the face.
    const Player face = *this;
    return SecondsTimeline::player(player, [face](const QDateTime& instant) { return face.content(instant); });
}

}  // namespace kb::GroveSkin
