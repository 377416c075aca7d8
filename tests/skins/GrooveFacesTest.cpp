// The groove faces: the palette and type, the layered lettering, the rainbow and its gauge, the
// striped chart, the sunburst and the record, what every face shows from its readings (figures,
// captions, bars, hit list, outlook, chips, the deck and its buttons), the states with nothing to
// show and the extremes, and the accent reaching every mustard element.
#include "main/core/ThemeAccent.h"
#include "main/core/Units.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/groove/GrooveChrome.h"
#include "main/skins/groove/GrooveFaces.h"
#include "main/skins/groove/GroovePieces.h"
#include "main/skins/groove/GrooveSkins.h"
#include "platform/mpris/MprisClient.h"
#include "platform/view/Layout.h"
#include "platform/view/TextService.h"
#include "tests/support/FaceStates.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include "tests/skins/FaceProbes.h"
#include "tests/skins/SampleServices.h"

#include <QLocale>
#include <QMutex>
#include <QThreadPool>
#include <cmath>
#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::GrooveSkin {

namespace {

using kb::test::battery;
using kb::test::distance;
using kb::test::entries;
using kb::test::frameOf;
using kb::test::medium;
using kb::test::placed;
using kb::test::process;
using kb::test::shownText;
using kb::test::small;
using kb::test::textColour;
using kb::test::textFont;
using kb::test::tileOf;
using kb::test::UsEnglish;

// A fixed moment, Friday 11 December 2026 at 21:05:07, stands in for the clock wherever a picture
// or a track position depends on the time, so the expected angles and elapsed times are the same
// on each run.
const QDateTime kTick(QDate(2026, 12, 11), QTime(21, 5, 7));

// A face with ink as default foreground on its card, framed to its tile.
View onCard(const View& face, QSizeF size) { return dress(face).frame(size.width(), size.height()).background(Tile{}.body()); }

// Renders at two pixels per point unless told otherwise, with the layout's clock held at kTick.
// Whole pictures are compared with each other further down, which works only while both sides
// share size, scale and time.
QImage drawn(const View& v, QSizeF size, double scale = 2) {
    LayoutOptions o;
    o.now = kTick;
    return renderImage(v, size, scale, o);
}

// Takes a position in points and cuts it down to a pixel: (55, 4) at scale 2 reads pixel (110, 8).
// The scale has to be the one the picture was drawn with, or the sample lands somewhere else.
QColor px(const QImage& img, double x, double y, double scale = 2) { return img.pixelColor(int(x * scale), int(y * scale)); }

// Days count from 11 December. Only the date and the high differ between two of them, so a test
// can tell from the high which day a face picked.
WeatherDay day(int offset, double high) { return {QDateTime(QDate(2026, 12, 11).addDays(offset), QTime(0, 0)), 0, high, 0}; }

// An event lasts one hour from its start. An all-day one still carries that start and end, so a
// face that ignored the flag would show a time and be noticed.
EventRow event(const QString& title, const QDateTime& start, bool allDay = false) {
    return {title + QStringLiteral("-1"), title, start, start.addSecs(3600), allDay, QColor()};
}

}  // namespace

// The accent sits in one shared object, so the test reloads it before it relies on the default. It
// ends with the override cleared, because tests such as GrooveClock compare against mustardDefault
// without reloading anything.
TEST(GroovePalette, AccentOverrideStripesAndTheFontFloor) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    EXPECT_EQ(mustard(), srgb(0.92, 0.72, 0.24));
    // Stripes run orange, accent, rust from first to last. Only the middle one follows the
    // override, which is why index 1 is the one checked after the pick.
    EXPECT_EQ(stripes(), (std::array<QColor, 3>{orange, mustardDefault, rust}));
    const QColor pick(255, 0, 0);
    ThemeAccent::shared().set(pick, Skin::groove);
    EXPECT_EQ(mustard(), pick);
    EXPECT_EQ(stripes()[1], pick);
    // Setting nullopt removes the override for this skin and brings the default mustard back; it
    // does not store an empty colour.
    ThemeAccent::shared().set(std::nullopt, Skin::groove);
    EXPECT_EQ(mustard(), mustardDefault);
    EXPECT_EQ(ink, cream);
    // Sizes below 10.5 are raised to 10.5 and larger ones pass unchanged: 8 and 10 both become
    // 10.5, while 14 and 76 stay as asked. The rule holds for the slab and the sans alike.
    const struct { Font font; const char* name; double size; } fonts[] = {
        {slab(8), "Superclarendon-Black", 10.5}, {slab(76), "Superclarendon-Black", 76},
        {slabBold(14), "Superclarendon-Bold", 14}, {sans(10), "AvenirNext-DemiBold", 10.5},
    };
    for (const auto& f : fonts) {
        EXPECT_EQ(f.font.requestedName, f.name);
        EXPECT_EQ(f.font.size, f.size) << f.name;
    }
}

// Rust 0.07 and orange 0.035 of the size right of and below the cream front, on one line, the
// view as large as the front alone; the offsets follow the size asked for, not the floored font.
TEST(GrooveGroovy, LayersOffsetsAndTheSizeItAsks) {
    // Worked through for 76: 76 × 0.07 = 5.32 and 76 × 0.035 = 2.66. The row for 8 is the telling
    // one: its offsets are 0.56 and 0.28, where the floored font of 10.5 would give 0.735 and
    // 0.3675.
    const struct { double size, back, middle, font; } cases[] = {{76, 5.32, 2.66, 76}, {8, 0.56, 0.28, 10.5}, {40, 2.8, 1.4, 40}};
    for (const auto& c : cases) {
        EXPECT_NEAR(Groovy::backShift(c.size), c.back, 1e-9);
        EXPECT_NEAR(Groovy::middleShift(c.size), c.middle, 1e-9);
        // The 400 by 200 frame is far wider than the text needs, so nothing shrinks here and the
        // font size read back is the one the view chose itself.
        const Layout l = layout(Groovy{QStringLiteral("9:05"), c.size}.body(), QSizeF(400, 200), test::exact());
        const QRectF front = frameOf(l, "groove.groovy.front"), back = frameOf(l, "groove.groovy.back"),
                     middle = frameOf(l, "groove.groovy.middle");
        EXPECT_NEAR(back.left() - front.left(), c.back, 1e-6) << c.size;
        EXPECT_NEAR(back.top() - front.top(), c.back, 1e-6) << c.size;
        EXPECT_NEAR(middle.left() - front.left(), c.middle, 1e-6) << c.size;
        EXPECT_EQ(frameOf(l, "groove.groovy").size(), front.size()) << c.size;
        EXPECT_EQ(textColour(l, "groove.groovy.back"), rust);
        EXPECT_EQ(textColour(l, "groove.groovy.middle"), orange);
        EXPECT_EQ(textColour(l, "groove.groovy.front"), cream);
        EXPECT_EQ(textFont(l, "groove.groovy.front").size, c.font);
    }
    // Too wide for its frame: shrunk to at most 0.7 of the size, never onto a second line.
    const Layout narrow = placed(Groovy{QStringLiteral("10:55"), 76}.body(), QSizeF(150, 120));
    const QRectF front = frameOf(narrow, "groove.groovy.front");
    // The width bound shows that the text gave way to the frame, and the height bound of 76 × 1.6
    // = 121.6 points leaves room for a single line with its spacing.
    EXPECT_LE(front.width(), 150 + 1e-6);
    EXPECT_LT(front.height(), 76 * 1.6);
}

TEST(GrooveRainbow, EndAnglesRadiiAndTheDrawnRings) {
    // The angle is 180 + 180 × value in degrees, with the value held between 0.01 and 1. So 0.372
    // gives 246.96, 1.7 stops at 360, and zero, negative and NaN readings all end at 181.8, which
    // leaves a short arc to draw instead of none.
    const struct { double value, end; } ends[] = {
        {0, 181.8}, {0.01, 181.8}, {-0.2, 181.8}, {NAN, 181.8}, {0.011, 181.98}, {0.372, 246.96}, {0.5, 270}, {1, 360}, {1.7, 360},
    };
    for (const auto& e : ends) EXPECT_NEAR(Rainbow::endAngle(e.value), e.end, 1e-9) << e.value;
    // The same smallest end angle in radians, 181.8 × π / 180, held to a much tighter tolerance
    // than the table needs.
    EXPECT_NEAR(qDegreesToRadians(Rainbow::endAngle(0)), 3.1730085801256913, 1e-12);
    // Radii run from the outer ring inwards, 9 points apart. The outermost lies 4 points inside
    // the half width of 55.
    EXPECT_EQ(Rainbow::radii(110), (std::array<double, 3>{51, 42, 33}));
    // At half the rings are filled to the top: stripe colours there, the faint track beyond.
    const QSizeF size(110, 55);
    const std::array<double, 3> r = Rainbow::radii(110);
    const std::array<QColor, 3> colours{orange, mustardDefault, rust};
    // The rings share a centre at (55, 55), the middle of the picture's bottom edge. Because y
    // grows downwards, 180 degrees is the left end, 270 the top and 360 the right end: radius 51
    // at 270 degrees lands on (55, 4).
    auto at = [&](const QImage& img, double radius, double degrees) {
        const double a = qDegreesToRadians(degrees);
        return px(img, 55 + radius * std::cos(a), 55 + radius * std::sin(a));
    };
    const QImage half = drawn(Rainbow{0.5}.body(), size);
    const QImage empty = drawn(Rainbow{0}.body(), size);
    const QImage full = drawn(Rainbow{1.7}.body(), size);
    // A value of 0.5 ends at 270 degrees, so 230 lies on the filled part and 320 past it. The
    // gauge is drawn without a card behind it, which lets low alpha alone identify the track. The
    // cap is sampled at 181 degrees, within the 1.8 degrees that even an empty gauge fills.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_LE(distance(at(half, r[i], 230), colours[i]), 3) << i;
        EXPECT_LT(at(half, r[i], 320).alpha(), 60) << i;  // the faint track
        EXPECT_LE(distance(at(full, r[i], 340), colours[i]), 3) << i;
        EXPECT_LT(at(empty, r[i], 230).alpha(), 60) << i;
        // The cap at the left end shows even when empty.
        EXPECT_LE(distance(at(empty, r[i], 181), colours[i]), 3) << i;
    }
    // A negative value has to give the very same picture as zero, so the lower limit also holds in
    // the drawing and not just in the angle function.
    EXPECT_EQ(drawn(Rainbow{-0.2}.body(), size), empty);
    test::keep(half, "groove-rainbow.png");
}

// The processor and storage gauges from their readings; the unit defaults to a percent sign.
TEST(GrooveGauge, ProcessorAndStorageReadings) {
    EXPECT_EQ(Gauge{}.unit, QStringLiteral("%"));
    // The first argument is a share of one, shown as a rounded percentage while the gauge keeps
    // the exact value: 0.372 reads 37. The second is the load, printed with two decimals, and a
    // NaN there reads 0.00.
    const Gauge cpu = CPU::gauge(0.372, 2.2);
    EXPECT_EQ(cpu.figure, "37");
    EXPECT_EQ(cpu.caption, "load 2.20");
    EXPECT_EQ(cpu.value, 0.372);
    EXPECT_EQ(CPU::gauge(0, NAN).caption, "load 0.00");
    // Sizes are in decimal gigabytes: 494,380,000,000 bytes read 494 and 210,800,000,000 free read
    // 211. The figure tells what is free but the rainbow fills with what is used: (494.38 − 210.8)
    // / 494.38 = 0.5736.
    const Gauge disk = Disk::gauge(DiskInfo{"Root", "/", 494380000000LL, 210800000000LL, true});
    EXPECT_EQ(disk.title, "Storage");
    EXPECT_EQ(disk.figure, "211");
    EXPECT_EQ(disk.unit, "GB");
    EXPECT_EQ(disk.caption, "free of 494 GB");
    EXPECT_NEAR(disk.value, 0.5736, 0.0001);
    // Without a disk the total is zero, and the used share has to come out as 0 and not as the
    // result of dividing by zero.
    const Gauge none = Disk::gauge(std::nullopt);
    EXPECT_EQ(none.figure, "0");
    EXPECT_EQ(none.caption, "free of 0 GB");
    EXPECT_EQ(none.value, 0);
    const Layout l = placed(dress(cpu.body()), small);
    EXPECT_EQ(textColour(l, "groove.gauge.title"), mustardDefault);
    EXPECT_EQ(textColour(l, "groove.gauge.unit"), orange);
    EXPECT_EQ(textColour(l, "groove.gauge.caption"), soft);
    EXPECT_EQ(frameOf(l, "groove.rainbow").size(), QSizeF(110, 55));
    EXPECT_NEAR(frameOf(l, "groove.rainbow").center().x(), 85, 1e-6);
    // The figures keep their 40 points on the card: the gauge has room for their letters, though
    // not for the shipped slab's whole line box; the letters stay between title and rainbow.
    for (const Gauge& g : {cpu, disk}) {
        const Layout on = kb::view::layout(dress(g.body()).frame(small.width(), small.height()), small);
        // The lettering is three layers of the same text, so the front one is looked up by its id
        // and the first text box inside it is taken. Its data can be read as a TextLayout only
        // because that box is a text.
        const kb::view::LayoutBox* front = kb::test::firstText(kb::test::findBox(on.root(), QStringLiteral("groove.groovy.front")));
        ASSERT_TRUE(front && front->data) << g.figure.toStdString();
        const auto& drawn = *std::static_pointer_cast<const TextLayout>(front->data);
        // Full point size together with no truncation proves that the figure was neither shrunk
        // nor cut to fit. Either check alone would miss one of the two.
        EXPECT_EQ(drawn.pointSize(), 40) << g.figure.toStdString();
        EXPECT_FALSE(drawn.truncated) << g.figure.toStdString();
        // The ink rows are counted from the top of the text's own box, so the box's top is added
        // before they are compared with the title and the rainbow. One point of overlap is
        // tolerated on each side.
        const auto [top, bottom] = TextService::shared().inkRows(drawn, TextStyle::from(*front->env), false);
        EXPECT_GE(front->rect.top() + top, frameOf(on, "groove.gauge.title").bottom() - 1) << g.figure.toStdString();
        EXPECT_LE(front->rect.top() + bottom, frameOf(on, "groove.rainbow").top() + 1) << g.figure.toStdString();
    }
}

// One curve as an orange, mustard and rust ribbon stepping 4 points down a stripe; only the
// newest thirty values count.
TEST(GrooveStripeChart, RibbonStepsDownAndShowsTheLastThirty) {
    const QSizeF size(200, 48);
    // Sixty values of 50 against a peak of 100 give a level line at half height, y = 24 of 48. The
    // three stripes can then be sampled at 24, 28 and 32 anywhere along the width.
    const QImage flat = drawn(StripeChart{std::vector<double>(60, 50), 100}.body(), size);
    const double mid = 24;  // half the peak, the chart's insets alike above and below
    EXPECT_LE(distance(px(flat, 100, mid), orange), 6);
    EXPECT_LE(distance(px(flat, 100, mid + 4), mustardDefault), 6);
    EXPECT_LE(distance(px(flat, 100, mid + 8), rust), 6);
    // Thirty older values at the peak change nothing.
    std::vector<double> sixty(30, 100);
    // Appending makes the 50s the newest values and leaves the 100s as the oldest. An identical
    // picture means the older half is neither drawn nor allowed to change the scale.
    sixty.insert(sixty.end(), 30, 50);
    EXPECT_EQ(drawn(StripeChart{sixty, 100}.body(), size), flat);
    // Five values make the same level ribbon across the whole width.
    EXPECT_EQ(drawn(StripeChart{std::vector<double>(5, 50), 100}.body(), size), flat);
}

TEST(GrooveSun, RaysAroundTheMustardDisc) {
    // Ray centres lie 38 points from the middle at (48, 48), starting at the top and going
    // clockwise by 30 degrees: ray 0 is at (48, 10) and ray 3, a quarter turn on, at (86, 48).
    EXPECT_EQ(Sun::rayCentre(0), QPointF(48, 10));
    EXPECT_NEAR(Sun::rayCentre(3).x(), 86, 1e-9);
    EXPECT_NEAR(Sun::rayCentre(3).y(), 48, 1e-9);
    const QImage img = drawn(Sun{}.body(), QSizeF(96, 96));
    EXPECT_LE(distance(px(img, 48, 48), mustardDefault), 2);
    // Twelve rays alternate, even ones orange and odd ones rust, so the colours also alternate
    // correctly where the last ray meets the first.
    for (int i = 0; i < 12; ++i) {
        const QPointF c = Sun::rayCentre(i);
        EXPECT_LE(distance(px(img, c.x(), c.y()), i % 2 == 0 ? orange : rust), 3) << i;
    }
    // The point (10, 10) is about 53.7 points from the middle, beyond the ring of ray centres.
    // Zero alpha there shows that the sun brings no background of its own.
    EXPECT_EQ(px(img, 10, 10).alpha(), 0);
}

// The clock: the weekday in the accent, the time in the big lettering without a day period, the
// date between mirrored fans.
TEST(GrooveClock, WeekdayTimeDateAndFans) {
    // The same evening time is 9:05 in a twelve-hour locale, with no PM beside it, and 21:05 in a
    // twenty-four-hour one. The face takes the choice from the default locale.
    const struct { QLocale locale; QTime time; const char* shown; } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), QTime(21, 5), "9:05"},
        {QLocale(QLocale::German, QLocale::Germany), QTime(21, 5), "21:05"},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        const Layout l = placed(dress(Clock{}.content(QDateTime(QDate(2026, 12, 11), c.time))), medium);
        EXPECT_EQ(shownText(l, "groove.groovy.front"), c.shown);
    }
    // The loop leaves German as the default locale, so English has to be set again before the
    // weekday and date are checked by their English names.
    UsEnglish english;
    const Layout l = placed(dress(Clock{}.content(QDateTime(QDate(2026, 12, 11), QTime(21, 5)))), medium);
    EXPECT_EQ(shownText(l, "groove.clock.weekday"), "Friday");
    EXPECT_EQ(textColour(l, "groove.clock.weekday"), mustardDefault);
    EXPECT_EQ(textFont(l, "groove.clock.weekday").size, 20);
    EXPECT_EQ(shownText(l, "groove.clock.date"), "December 11");
    EXPECT_EQ(textColour(l, "groove.clock.date"), soft);
    const auto fans = entries(l, "groove.clock.fan");
    ASSERT_EQ(fans.size(), 2u);
    const QImage img = drawn(onCard(Clock{}.content(QDateTime(QDate(2026, 12, 11), QTime(21, 5))), medium), medium);
    const std::array<QColor, 3> order{orange, mustardDefault, rust};
    // The colours of a fan are sampled at 9, 35 and 61 points from its left edge. The left fan
    // reads orange, mustard, rust; the right one is its mirror image, hence the index 2 − k.
    for (int k = 0; k < 3; ++k) {
        const double y = fans[0].rect.center().y();
        EXPECT_LE(distance(px(img, fans[0].rect.left() + 9 + 26 * k, y), order[size_t(k)]), 3) << k;
        EXPECT_LE(distance(px(img, fans[1].rect.left() + 9 + 26 * k, y), order[size_t(2 - k)]), 3) << k;
    }
}

TEST(GrooveCalendar, InitialsBlankNeighboursAndTodayOnTheDisc) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    UsEnglish english;
    // March 2026 starts on a Sunday; with Monday first, six neighbours lead.
    const MonthModel m(QDateTime(QDate(2026, 3, 14), QTime(9, 41)), MonthCalendar::gregorian(QLocale(), 2));
    // With Monday first, 1 March falls in the last column and the six cells before it belong to
    // February. Those cells stay in the grid to hold the columns in place, but their text is
    // empty.
    const Layout l = placed(dress(CalendarView{}.content(m)), small);
    EXPECT_EQ(shownText(l, "groove.calendar.month"), "March");
    EXPECT_EQ(textColour(l, "groove.calendar.month"), mustardDefault);
    QString heads;
    for (const auto& h : entries(l, "groove.calendar.weekday")) heads += h.text;
    EXPECT_EQ(heads, "MTWTFSS");
    // March has 31 days, yet only 30 carry the ordinary day id, because today has an id of its own
    // with its own colour and disc.
    EXPECT_EQ(entries(l, "groove.calendar.day").size(), 30u);
    EXPECT_EQ(textColour(l, "groove.calendar.weekday"), orange);
    EXPECT_EQ(shownText(l, "groove.calendar.today"), "14");
    EXPECT_EQ(textColour(l, "groove.calendar.today"), brown);
    EXPECT_EQ(textColour(l, "groove.calendar.day"), ink);
    EXPECT_EQ(shownText(l, "groove.calendar.blank"), "");
    EXPECT_EQ(frameOf(l, "groove.calendar.disc").size(), QSizeF(20, 20));
    EXPECT_EQ(frameOf(l, "groove.calendar.disc").center(), frameOf(l, "groove.calendar.today").center());
    // The disc takes the accent; the number stays brown.
    ThemeAccent::shared().set(QColor(255, 0, 0), Skin::groove);
    // The disc's position comes from the layout made before the accent changed, which still holds
    // because a colour does not move anything. The sample lies 2.5 points inside the left edge,
    // beside the digits and not on them.
    const QRectF disc = frameOf(l, "groove.calendar.disc");
    const QImage img = drawn(dress(CalendarView{}.content(m)), small);
    EXPECT_LE(distance(px(img, disc.left() + 2.5, disc.center().y()), QColor(255, 0, 0)), 3);
    ThemeAccent::shared().set(std::nullopt, Skin::groove);
}

TEST(GrooveMemory, BarsOfTheTotalNeverUnderADot) {
    // Each bar is a part divided by the total, so 400 of 1000 gives 0.4. The 700 appears in no
    // bar, and the three shares therefore need not add up to the used amount.
    const auto bars = Memory::bars(MemoryInfo{1000, 700, 400, 200, 100});
    EXPECT_EQ(bars[0], (Memory::Bar{"Apps", 0.4}));
    EXPECT_EQ(bars[1], (Memory::Bar{"Wired", 0.2}));
    EXPECT_EQ(bars[2], (Memory::Bar{"Squeezed", 0.1}));
    // All zeros: the total counts as one byte.
    for (const Memory::Bar& b : Memory::bars(MemoryInfo{})) EXPECT_EQ(b.share, 0);
    // The filled width is width × share, at most the full width and at least 8 points: a share of
    // 0.05 would be 5 and becomes 8. The minimum is applied last, so a width of zero still gives
    // 8.
    const struct { double width, share, fill; } fills[] = {{100, 0.4, 40}, {100, 0, 8}, {100, 0.05, 8}, {100, 1, 100}, {100, 3, 100}, {0, 0.5, 8}};
    for (const auto& f : fills) EXPECT_EQ(Memory::fill(f.width, f.share), f.fill) << f.width << " " << f.share;
}

TEST(GrooveBattery, FigureFillAndState) {
    using M = Battery::Model;
    // The model holds the figure, whether a percent sign follows, the level of the bar and the
    // state line. Without a battery the figure is a word, so the sign is dropped and the bar shown
    // full. A full battery that is not charging still reads as on battery.
    const struct { const char* name; std::optional<BatteryInfo> b; M want; } cases[] = {
        {"none", std::nullopt, {"AC", false, 1, "plugged in"}},
        {"low", battery(0.05), {"5", true, 0.05, "on battery"}},
        {"charging", battery(0.73, true), {"73", true, 0.73, "charging up"}},
        {"full", battery(1), {"100", true, 1, "on battery"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Battery::model(c.b), c.want) << c.name;
    // The fill runs inside a bar 8 points narrower than the width given: 134 leaves 126, so half
    // is 63 and full is 126. At 0.05 the result would be 6.3, which is raised to the minimum of
    // 10.
    const struct { double width, level, fill; } fills[] = {{134, 0.05, 10}, {134, 0.5, 63}, {134, 1, 126}, {134, 0, 10}};
    for (const auto& f : fills) EXPECT_EQ(Battery::fill(f.width, f.level), f.fill) << f.level;
    test::SampledMonitor s;
    s.sample();
    const Layout l = placed(dress(Battery{&s.monitor}.body()), small);
    EXPECT_EQ(shownText(l, "groove.groovy.front"), "AC");
    EXPECT_EQ(shownText(l, "groove.unit"), "<none>");
    EXPECT_EQ(shownText(l, "groove.battery.state"), "plugged in");
    EXPECT_EQ(frameOf(l, "groove.battery.bar").height(), 30);
}

// The rate texts at the unit boundaries, beside their captions.
TEST(GrooveNetwork, RatesAtTheUnitBoundaries) {
    // Units are decimal and chosen before rounding. 999,999 bytes is still below a million, so it
    // stays in KB/s and its 999.999 rounds up to 1000.00; one byte more switches to 1.00 MB/s.
    const struct { double rate; const char* value; const char* unit; } rates[] = {
        {0, "0.00", "KB/s"}, {999999, "1000.00", "KB/s"}, {1000000, "1.00", "MB/s"}, {12345678, "12.35", "MB/s"},
    };
    for (const auto& r : rates) {
        const Layout l = placed(dress(Network::reading(QStringLiteral("Down"), Units::rate(r.rate))), QSizeF(300, 60));
        EXPECT_EQ(shownText(l, "groove.groovy.front"), r.value) << r.rate;
        EXPECT_EQ(shownText(l, "groove.network.unit"), r.unit) << r.rate;
        EXPECT_EQ(textColour(l, "groove.title"), mustardDefault);
    }
}

// Eighteen bars at most, scaled to the largest rate of the whole history, none under 4 points.
TEST(GrooveDownloads, BarsScaledToTheWholeHistory) {
    // The last eighteen of sixty values are indices 42 to 59. The peak at index 10 has no bar of
    // its own but still sets the scale: 1.5 of 3 million × 36 points gives 18 for the newest bar.
    std::vector<double> history(60, 0);
    history[10] = 3'000'000;  // outside the eighteen shown
    history[59] = 1'500'000;
    const std::vector<double> hs = Downloads::heights(history);
    ASSERT_EQ(hs.size(), 18u);
    EXPECT_EQ(hs.front(), 4);
    EXPECT_EQ(hs.back(), 18);
    history[59] = 3'000'000;
    EXPECT_EQ(Downloads::heights(history).back(), 36);
    // An idle history has a peak of zero, which must not be divided by: the bars rest at their
    // minimum of 4. Fewer than eighteen values give just as many bars, with no padding.
    EXPECT_EQ(Downloads::heights(std::vector<double>(10, 0)), std::vector<double>(10, 4));
    // A NaN neither becomes the peak nor spoils its neighbours: the peak is 1, so 0.5 gives 18 and
    // 1 gives 36, and the NaN itself falls to the minimum.
    EXPECT_EQ(Downloads::heights({0.5, NAN, 1}), (std::vector<double>{18, 4, 36}));
    EXPECT_TRUE(Downloads::heights({}).empty());
}

TEST(GrooveProcesses, SharesAndTheFirstFiveOnStripedDiscs) {
    // Shares are rounded to whole percents and not capped at 100, since a process busy on several
    // cores can exceed it. A NaN reads as 0%.
    const struct { double cpu; const char* text; } shares[] = {{12.4, "12%"}, {99.6, "100%"}, {0.4, "0%"}, {NAN, "0%"}, {250, "250%"}};
    for (const auto& s : shares) EXPECT_EQ(Processes::share(s.cpu), s.text) << s.cpu;
    test::SampledMonitor s;
    // Eight processes with falling use, from 50 down to 43, are three more than the list holds.
    // They are added before sample() so that the reading contains them.
    for (int i = 0; i < 8; ++i) s.src->rows.push_back(process(i + 1, QStringLiteral("app%1").arg(i), 50.0 - i));
    s.sample();
    const Layout l = placed(dress(Processes{&s.monitor}.body()), small);
    const auto ranks = entries(l, "groove.processes.rank");
    ASSERT_EQ(ranks.size(), 5u);
    EXPECT_EQ(ranks[4].text, "5");
    EXPECT_EQ(textColour(l, "groove.processes.rank"), brown);
    EXPECT_EQ(shownText(l, "groove.title"), "Top hits");
    const QImage img = drawn(onCard(Processes{&s.monitor}.body(), small), small);
    const std::array<QColor, 3> order{orange, mustardDefault, rust};
    const auto discs = entries(l, "groove.processes.disc");
    ASSERT_EQ(discs.size(), 5u);
    // Colours repeat after three discs, so the fourth is orange and the fifth mustard. The sample
    // is taken near the left edge, away from the rank printed in brown.
    for (size_t i = 0; i < 5; ++i) EXPECT_LE(distance(px(img, discs[i].rect.left() + 3, discs[i].rect.top() + 9), order[i % 3]), 3) << i;
}

TEST(GrooveWeather, SunRuleTemperaturesAndTheOutlook) {
    // The sun needs both daylight and a fair sky: codes 0 and 2 show it by day, 3 and 61 do not,
    // and code 0 by night does not either.
    const struct { int code; bool isDay; bool sun; } skies[] = {{0, true, true}, {2, true, true}, {3, true, false}, {0, false, false}, {61, true, false}};
    for (const auto& s : skies) EXPECT_EQ(Weather::showsSun(s.code, s.isDay), s.sun) << s.code << " " << s.isDay;
    std::vector<WeatherDay> week;
    for (int i = 0; i < 7; ++i) week.push_back(day(i, 20 + i));
    // The outlook leaves out the first day, which is today, and takes up to four after it: seven
    // and five days both give 4 rows, two give 1. One day or none gives an empty list.
    const struct { size_t days, rows; } outlooks[] = {{7, 4}, {5, 4}, {2, 1}, {1, 0}, {0, 0}};
    for (const auto& o : outlooks)
        EXPECT_EQ(Weather::outlook(std::vector<WeatherDay>(week.begin(), week.begin() + long(o.days))).size(), o.rows) << o.days;
    EXPECT_EQ(Weather::outlook(week)[0].date, week[1].date);
    UsEnglish english;
    // Halves round away from zero, so 71.5 reads 72 and -0.5 reads -1. A value such as -0.4 rounds
    // to plain 0, without a minus sign in front.
    const struct { double temperature; const char* shown; } temperatures[] = {{71.5, "72°"}, {-0.5, "-1°"}, {-0.4, "0°"}};
    for (const auto& t : temperatures) {
        const WeatherSnapshot snap{QStringLiteral("Lisbon"), t.temperature, 0, 0, true, week, std::nullopt, std::nullopt};
        const Layout l = placed(dress(Weather::content(snap, QString())), medium);
        const auto front = entries(l, "groove.groovy.front");
        ASSERT_FALSE(front.empty());
        EXPECT_EQ(front[0].text, QString::fromUtf8(t.shown)) << t.temperature;
        EXPECT_EQ(entries(l, "groove.weather.day").size(), 4u);
        EXPECT_EQ(shownText(l, "groove.sun"), "");
    }
    // By night or overcast: the symbol instead of the sun; the dots run orange, mustard, rust, orange.
    const WeatherSnapshot night{QStringLiteral("A place with a name far too long for the tile to hold"), 12, 0, 0, false, week, std::nullopt, std::nullopt};
    const Layout l = placed(dress(Weather::content(night, QString())), medium);
    EXPECT_EQ(shownText(l, "groove.sun"), "<none>");
    EXPECT_EQ(entries(l, "groove.weather.symbol").size(), 1u);
    // The long name must end in an ellipsis, the sign that it was cut to the width available and
    // did not push the rest of the face aside.
    EXPECT_TRUE(shownText(l, "groove.weather.place").endsWith(QChar(0x2026)));
    // The first high shown is 21 and not 20, because the row starts with tomorrow: the week's
    // highs begin at 20 for today and rise by one a day.
    EXPECT_EQ(shownText(l, "groove.weather.high"), "21°");
    const auto dots = entries(l, "groove.weather.dot");
    ASSERT_EQ(dots.size(), 4u);
    const QImage img = drawn(onCard(Weather::content(night, QString()), medium), medium);
    const QColor order[] = {orange, mustardDefault, rust, orange};
    for (size_t i = 0; i < 4; ++i) EXPECT_LE(distance(px(img, dots[i].rect.center().x(), dots[i].rect.center().y()), order[i]), 3) << i;
    // Without a snapshot: the status alone.
    const Layout status = placed(dress(Weather::content(std::nullopt, QStringLiteral("Finding your location…"))), medium);
    EXPECT_EQ(shownText(status, "groove.weather.status"), "Finding your location…");
    EXPECT_EQ(textColour(status, "groove.weather.status"), soft);
}

TEST(GrooveEvents, ChipsFirstFourAndTheStatus) {
    UsEnglish english;
    const QDateTime nine(QDate(2026, 12, 12), QTime(9, 30));
    // The locale's short time: its own space before the day period.
    const QString timed = Events::chip(event(QStringLiteral("Standup"), nine));
    // Only the beginning and the end are compared, since the character between them depends on the
    // locale data and need not be a plain space.
    EXPECT_TRUE(timed.startsWith(QStringLiteral("9:30")) && timed.endsWith(QStringLiteral("AM"))) << timed.toStdString();
    EXPECT_EQ(Events::chip(event(QStringLiteral("Holiday"), nine, true)), "all day");
    std::vector<EventRow> five;
    // Five events an hour apart, the second lasting all day, are one more than the face lists. The
    // mix puts both kinds of chip in the same picture.
    for (int i = 0; i < 5; ++i) five.push_back(event(QStringLiteral("Event %1").arg(i), nine.addSecs(3600 * i), i == 1));
    const Layout l = placed(dress(Events::content(std::nullopt, five)), small);
    const auto chips = entries(l, "groove.events.chip");
    ASSERT_EQ(chips.size(), 4u);
    EXPECT_EQ(shownText(l, "groove.title"), "Happenings");
    EXPECT_EQ(textColour(l, "groove.events.chip"), brown);
    EXPECT_EQ(chips[0].rect.height(), 16);
    const QImage img = drawn(onCard(Events::content(std::nullopt, five), small), small);
    const QColor order[] = {orange, mustardDefault, rust, orange};
    for (size_t i = 0; i < 4; ++i) EXPECT_LE(distance(px(img, chips[i].rect.left() + 3, chips[i].rect.center().y()), order[i]), 3) << i;
    // A status takes the place of the list: the five events are handed over as well, yet no row
    // may appear. With neither status nor events the face simply has no rows.
    const Layout denied = placed(dress(Events::content(QStringLiteral("No calendar access"), five)), small);
    EXPECT_EQ(shownText(denied, "groove.events.status"), "No calendar access");
    EXPECT_TRUE(entries(denied, "groove.events.row").empty());
    EXPECT_TRUE(entries(placed(dress(Events::content(std::nullopt, {})), small), "groove.events.row").empty());
}

// The record's angle by position: 20° a second, a turn every 18 seconds, still while paused.
TEST(GrooveRecord, AngleByPositionAndTheLabel) {
    const auto [track, paused, longAgo] = test::sampleTracks(kTick);
    // The copies are made from the paused track because its position does not advance with the
    // clock. The angle then depends on the number set here alone.
    NowPlaying at9 = paused;
    at9.position = 9;
    NowPlaying at18 = paused;
    at18.position = 18;
    NowPlaying stream = track;
    stream.duration = 0;
    stream.position = 0;
    // The angle is position × 20, less whole turns. Paused at 94 s gives 1880 − 1800 = 80, and 97
    // s gives 1940 − 1800 = 140. A track long past its end is held at its length, 214 s: 4280 −
    // 3960 = 320. A stream has no length and stays at 0.
    const struct { const char* name; std::optional<NowPlaying> track; double angle; } cases[] = {
        {"none", std::nullopt, 0},
        {"nine seconds", at9, 180},
        {"a whole turn", at18, 0},
        {"paused at 94", paused, 80},
        {"playing, 97 s in", track, 140},
        {"ran to its end", longAgo, 320},
        {"a stream", stream, 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(Record::angle(c.track, kTick), c.angle, 1e-6) << c.name;
    // The stored position is unchanged here; only the time asked about is a second later. The
    // playing track therefore moves on by 20 degrees, from 140 to 160.
    EXPECT_NEAR(Record::angle(track, kTick.addSecs(1)), 160, 1e-6);
    EXPECT_EQ(Record::labelSide(false), 44);
    EXPECT_EQ(Record::labelSide(true), 58);
    // The printed label's band is below the text; turned half a turn it lies above.
    const QSizeF size(Record::side, Record::side);
    // Position 18 is a full turn and so shows the record upright, while position 9 shows it upside
    // down. Samples are measured from the centre at (53, 53), half of the 106-point side.
    const QImage rest = drawn(Record{at18, QImage()}.at(kTick), size);
    const QImage half = drawn(Record{at9, QImage()}.at(kTick), size);
    EXPECT_LE(distance(px(rest, 53, 53 + 10), mustardDefault), 4);
    EXPECT_LE(distance(px(half, 53, 53 - 10), mustardDefault), 4);
    EXPECT_LE(distance(px(rest, 53, 53), brown), 4);       // the spindle hole
    EXPECT_LE(distance(px(rest, 53, 3), vinyl), 4);        // the disc's rim
    EXPECT_LE(distance(px(rest, 53, 53 - 18), orange), 4);  // the label's top edge
    // The plain label has a radius of 22, so the sample 18 points out is still label and the one
    // 23 points out is already vinyl.
    EXPECT_LE(distance(px(rest, 53, 53 - 23), vinyl), 4);  // beyond the 44-point label, inside the last groove
    // A cover makes the label 58 across.
    QImage cover(40, 40, QImage::Format_ARGB32_Premultiplied);
    cover.fill(QColor(0, 0, 255));
    const QImage covered = drawn(Record{at18, cover}.at(kTick), size);
    // With a cover the label's radius is 29, so 26 points out shows the cover's blue, a spot where
    // the plain label would have ended.
    EXPECT_LE(distance(px(covered, 53, 53 - 26), QColor(0, 0, 255)), 4);
    test::keep(half, "groove-record.png");
}

TEST(GroovePlayer, ModelStripesElapsedAndTheButtonsReachThePlayer) {
    const auto [track, paused, longAgo] = test::sampleTracks(kTick);
    using M = Player::Model;
    EXPECT_EQ(Player::model(std::nullopt), (M{"Nothing on", "Any media player", "play.fill"}));
    EXPECT_EQ(Player::model(track), (M{"La Primavera", "Antonio Vivaldi", "pause.fill"}));
    EXPECT_EQ(Player::model(paused).playSymbol, "play.fill");
    // Elapsed time is minutes and two-digit seconds: 97 s reads 1:37 and 94 s reads 1:34. The
    // track that ended long ago stops at its full length, 3:34, instead of counting on.
    const struct { const char* name; std::optional<NowPlaying> track; const char* elapsed; } times[] = {
        {"none", std::nullopt, "0:00"}, {"playing", track, "1:37"}, {"paused", paused, "1:34"}, {"ended", longAgo, "3:34"},
    };
    for (const auto& t : times) EXPECT_EQ(Player::elapsed(t.track, kTick), t.elapsed) << t.name;
    // The played part is width × progress, kept between 4 points and the full width: 0.01 of 150
    // would be 1.5 and becomes 4, and progress 2 stops at 150. A NaN gives the minimum, so a
    // sliver of stripe stays visible.
    const struct { double width, progress, fill; } fills[] = {{150, 0.5, 75}, {150, 0, 4}, {150, 0.01, 4}, {150, 2, 150}, {150, NAN, 4}};
    for (const auto& f : fills) EXPECT_EQ(Player::fill(f.width, f.progress), f.fill) << f.progress;

    // The backend records the commands it is given, so the taps can be followed from the face
    // through the service without a real player.
    auto backend = std::make_shared<test::RecordingBackend>();
    NowPlayingService player(backend);
    player.loadPreviewData();
    const Layout l = placed(dress(Player{&player}.content(kTick)), medium);
    EXPECT_EQ(shownText(l, "groove.player.title"), "La Primavera");
    EXPECT_EQ(frameOf(l, "groove.record").size(), QSizeF(106, 106));
    const auto stripes = entries(l, "groove.player.fill");
    ASSERT_EQ(stripes.size(), 3u);
    EXPECT_EQ(stripes[0].rect.width(), stripes[2].rect.width());
    // The middle button's id contains its symbol, and the preview track is playing, so it is found
    // under pause.fill. For a paused track the same button would carry play.fill.
    for (const char* id : {"groove.player.backward.fill", "groove.player.pause.fill", "groove.player.forward.fill"}) {
        const QRectF r = frameOf(l, id);
        EXPECT_EQ(r.size(), QSizeF(20, 20)) << id;
        // The corner of the square, away from the glyph, answers too.
        const auto* tap = l.tapAt(r.topLeft() + QPointF(1, 1));
        ASSERT_NE(tap, nullptr) << id;
        (*tap)();
        // Waiting after each tap lets one command arrive before the next is sent. Without it,
        // workers could deliver them in a different order, and the comparison of the whole list
        // below would be unreliable.
        QThreadPool::globalInstance()->waitForDone();  // commands go out from a worker
    }
    // The list is filled from worker threads, so it is read under the backend's own mutex.
    QMutexLocker lock(&backend->mutex);
    EXPECT_EQ(backend->sent, (std::vector<MprisCommand>{MprisCommand::Previous, MprisCommand::PlayPause, MprisCommand::Next}));
}

// An accent override recolours every title, the middle stripe everywhere and the buttons.
TEST(GrooveAccent, AnOverrideReachesTitlesStripesAndButtons) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    test::SampleServices s;
    const QColor pick(0, 200, 80);
    ThemeAccent::shared().set(pick, Skin::groove);
    // The accent reaches titles under several ids, since the gauge and the clock name theirs
    // differently. The faces are built after the pick is set, so each takes its colour from the
    // override.
    const struct { WidgetKind kind; const char* id; } titles[] = {
        {WidgetKind::memory, "groove.title"}, {WidgetKind::downloads, "groove.title"}, {WidgetKind::processes, "groove.title"},
        {WidgetKind::events, "groove.title"}, {WidgetKind::cpu, "groove.gauge.title"}, {WidgetKind::clock, "groove.clock.weekday"},
    };
    for (const auto& t : titles) {
        const Layout l = placed(dress(face(t.kind, s.env)), tileOf(t.kind), s.clock.now());
        EXPECT_EQ(textColour(l, t.id), pick) << rawValue(t.kind).toStdString();
    }
    EXPECT_EQ(stripes()[1], pick);
    const Layout player = placed(dress(face(WidgetKind::nowPlaying, s.env)), medium, s.clock.now());
    const LayoutBox* forward = kb::test::findBox(player.root(), QStringLiteral("groove.player.forward.fill"));
    ASSERT_NE(forward, nullptr);
    // The id marks the button's outer box, while the colour is read where the glyph is drawn. The
    // loop follows first children down to the Symbol node; if the chain ends without one, the
    // pointer becomes null and the assertion after it reports that.
    while (forward && QLatin1String(forward->node->kind()) != QLatin1String("Symbol"))
        forward = forward->children.empty() ? nullptr : &forward->children[0];
    ASSERT_NE(forward, nullptr);
    EXPECT_EQ(forward->env->foreground.representativeColor(), pick);
    ThemeAccent::shared().set(std::nullopt, Skin::groove);
}

// Nothing to show yet, and every reading at its extreme: each face says so in its own words, and
// no text leaves the card or loses a digit of a figure.
TEST(GrooveFaces, EmptyAndExtremeStatesStayOnTheCard) {
    test::EmptyServices empty;
    test::ExtremeServices extreme;
    UsEnglish english;
    // Each row names the state, the face and one element with its exact text. The extreme rows
    // show that large readings keep their digits: the share reads 12800% and is neither capped nor
    // shortened.
    const struct { const char* state; const FaceEnvironment* env; WidgetKind kind; const char* id; const char* text; } cases[] = {
        {"empty", &empty.env, WidgetKind::cpu, "groove.gauge.caption", "load 0.00"},
        {"empty", &empty.env, WidgetKind::disk, "groove.gauge.caption", "free of 0 GB"},
        {"empty", &empty.env, WidgetKind::battery, "groove.groovy.front", "AC"},
        {"empty", &empty.env, WidgetKind::battery, "groove.battery.state", "plugged in"},
        {"empty", &empty.env, WidgetKind::downloads, "groove.groovy.front", "0"},
        {"empty", &empty.env, WidgetKind::downloads, "groove.downloads.unit", "KB"},
        {"empty", &empty.env, WidgetKind::weather, "groove.weather.status", "Finding your location…"},
        {"empty", &empty.env, WidgetKind::nowPlaying, "groove.player.title", "Nothing on"},
        {"empty", &empty.env, WidgetKind::nowPlaying, "groove.player.artist", "Any media player"},
        {"empty", &empty.env, WidgetKind::nowPlaying, "groove.player.elapsed", "0:00"},
        {"extreme", &extreme.env, WidgetKind::cpu, "groove.groovy.front", "100"},
        {"extreme", &extreme.env, WidgetKind::memory, "groove.groovy.front", "100"},
        {"extreme", &extreme.env, WidgetKind::processes, "groove.processes.share", "12800%"},
        {"extreme", &extreme.env, WidgetKind::network, "groove.groovy.front", "5000000.00"},
        {"extreme", &extreme.env, WidgetKind::downloads, "groove.groovy.front", "5000.00"},
    };
    for (const auto& c : cases) {
        // Both states are laid out at the extreme services' time, so time-dependent text does not
        // differ between them for that reason.
        const Layout l = placed(dress(face(c.kind, *c.env)), tileOf(c.kind), extreme.clock.now());
        EXPECT_EQ(shownText(l, c.id), QString::fromUtf8(c.text)) << c.state << " " << rawValue(c.kind).toStdString() << " " << c.id;
    }
    for (const auto& [state, env] : {std::pair{"empty", &empty.env}, std::pair{"extreme", &extreme.env}}) {
        Views rows;
        for (WidgetKind kind : allWidgetKinds) {
            // A kind for which this skin has no view gives an empty one. It is skipped, as there
            // is nothing to measure and it would leave a blank row in the picture.
            if (face(kind, *env).isEmpty()) continue;
            const QSizeF size = tileOf(kind);
            const std::string name = std::string(state) + " " + rawValue(kind).toStdString();
            const Layout l = placed(dress(face(kind, *env)), size, extreme.clock.now());
            // Inside the card: 4 points in from the tile's edges.
            const QRectF inner = QRectF(QPointF(), size).adjusted(4, 4, -4, -4);
            test::expectTextsInside(l, inner, {"groove.groovy", "elapsed"}, name);
            // Tiles of different widths are set at the left of equal 350 by 170 rows, so the kept
            // picture lines up as one column.
            rows.push_back(onCard(face(kind, *env), size).frame(350, 170, Alignment::leading));
        }
        LayoutOptions o;
        o.now = extreme.clock.now();
        // Each row takes 170 points plus a gap of 4, which gives the 174 in the height; the
        // picture has room for twelve rows. The rows are moved into the stack, so the list is
        // built anew for each state.
        test::keep(renderImage(vstack(HAlign::leading, 4, std::move(rows)).background(srgb(0.3, 0.3, 0.32)), QSizeF(350, 12 * 174), 1, o),
                   QStringLiteral("groove-%1.png").arg(state));
    }
}

}  // namespace kb::GrooveSkin
