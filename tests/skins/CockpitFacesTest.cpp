// The cockpit faces: the palette, bands and type, the placard and the panel instrument, the
// chronometer's hands and readouts, the log sheet, the gauges' readouts and needles, the battery
// lamps, the rate scale, the odometer, the annunciator tiles, the radar's echoes, the flight plan,
// the audio head, the sweep's motion, and every face in its empty and extreme states.
#include "main/core/ThemeAccent.h"
#include "main/core/Units.h"
#include "main/core/base/SeededRandom.h"
#include "main/faces/kit/RadarSweep.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/cockpit/CockpitChrome.h"
#include "main/skins/cockpit/CockpitFaces.h"
#include "main/skins/cockpit/CockpitPalette.h"
#include "main/skins/cockpit/CockpitPieces.h"
#include "main/skins/cockpit/CockpitSkins.h"
#include "platform/view/Layout.h"
#include "tests/support/FaceStates.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include "tests/skins/FaceProbes.h"
#include "tests/skins/SampleServices.h"

#include <QLocale>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::CockpitSkin {

namespace {

using kb::test::battery;
using kb::test::distance;
using kb::test::entries;
using kb::test::frameOf;
using kb::test::medium;
using kb::test::paints;
using kb::test::placed;
using kb::test::process;
using kb::test::shownText;
using kb::test::small;
using kb::test::textColour;
using kb::test::textFont;
using kb::test::UsEnglish;
using kb::test::tileOf;

// A face with ink as default foreground on its bezel, framed to its tile.
View onBezel(const View& face, QSizeF size) { return dress(face).frame(size.width(), size.height()).background(Bezel{}.body()); }

// The index serves as both id and title, so a test can tell from the shown text which row it got:
// event(3, …) becomes "Event 3", drawn later as "EVENT 3". The event ends 1800 seconds, half an
// hour, after its start, also when it is marked as lasting all day.
EventRow event(int i, const QDateTime& start, bool allDay = false) {
    EventRow e;
    e.id = QString::number(i);
    e.title = QStringLiteral("Event %1").arg(i);
    e.start = start;
    e.end = start.addSecs(1800);
    e.allDay = allDay;
    return e;
}

}  // namespace

// The picked accent is shared state that outlives one test. It is therefore reloaded after the
// scoped defaults are in place and before amber() is compared with the built-in colour; a pick
// left over from elsewhere would otherwise shift the middle band.
TEST(CockpitPalette, AccentOverrideBandsAndTheFontFloor) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    EXPECT_EQ(amber(), srgb(1.0, 0.7, 0.1));
    const auto first = arcs();
    ASSERT_EQ(first.size(), 3u);
    // The bands must join without a gap or overlap: one ends at 0.6 where the next begins, and
    // likewise at 0.85. The limits are compared exactly because they are constants, not sums.
    const struct { double lower, upper; QColor color; } bands[] = {{0, 0.6, green}, {0.6, 0.85, amberDefault}, {0.85, 1.0, red}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(first[i].lower, bands[i].lower) << i;
        EXPECT_EQ(first[i].upper, bands[i].upper) << i;
        EXPECT_EQ(first[i].color, bands[i].color) << i;
    }
    // A picked accent moves the middle band with it, and only that; clearing it restores amber.
    const QColor pick(0, 255, 0);
    ThemeAccent::shared().set(pick, Skin::cockpit);
    EXPECT_EQ(amber(), pick);
    // arcs() is called again after the pick rather than reusing the first result, since what
    // matters is that it reads the accent at the moment of the call.
    const auto picked = arcs();
    EXPECT_EQ(picked[1].color, pick);
    EXPECT_EQ(picked[0].color, green);
    EXPECT_EQ(picked[2].lower, 0.85);
    // Clearing the pick is also the cleanup: later tests compare against amberDefault and share
    // this accent.
    ThemeAccent::shared().set(std::nullopt, Skin::cockpit);
    EXPECT_EQ(arcs()[1].color, amberDefault);
    // Sizes below 10.5 are raised to 10.5 and larger ones pass unchanged: placard(8) and fms(10)
    // both give 10.5, while placard(12) stays 12. The family name is the requested one, so the
    // check holds on a machine without that font.
    const struct { Font font; const char* name; double size; } fonts[] = {
        {placard(8), "DINCondensed-Bold", 10.5}, {placard(12), "DINCondensed-Bold", 12},
        {figure(40), "DINAlternate-Bold", 40},   {fms(10), "Menlo-Bold", 10.5},
    };
    for (const auto& f : fonts) {
        EXPECT_EQ(f.font.requestedName, f.name);
        EXPECT_EQ(f.font.size, f.size) << f.name;
    }
}

TEST(CockpitPlacard, CapitalsPaddingAndTheBorderInsideItsBounds) {
    // The offered area is much larger than the text needs, so the distances below measure the
    // plate's own padding and not the space left over. That padding is uneven: 5 points at both
    // sides, 2 above the text and none below.
    const Layout l = placed(Placard{QStringLiteral("Chronometer")}.body(), QSizeF(200, 40));
    EXPECT_EQ(shownText(l, "cockpit.placard.text"), "CHRONOMETER");
    const QRectF plate = frameOf(l, "cockpit.placard"), text = frameOf(l, "cockpit.placard.text");
    EXPECT_NEAR(text.left() - plate.left(), 5, 1e-9);
    EXPECT_NEAR(plate.right() - text.right(), 5, 1e-9);
    EXPECT_NEAR(text.top() - plate.top(), 2, 1e-9);
    EXPECT_NEAR(plate.bottom(), text.bottom(), 1e-9);
    EXPECT_EQ(textFont(l, "cockpit.placard.text").requestedName, "DINCondensed-Bold");
    EXPECT_EQ(Placard{QStringLiteral("Mixed case")}.shown(), "MIXED CASE");
    // The line lies inside the plate: its outermost pixels are on the plate's edge, nothing outside.
    const QImage img = renderImage(Placard{QStringLiteral("Log")}.body().padding(4).background(Qt::black), QSizeF(60, 30), 2);
    // The same view is laid out at the same size as the picture, because the picture alone doesn't
    // tell where the plate's edge is. Layout positions are in points and the picture was drawn at
    // scale 2, hence the doubling below.
    const Layout ll = placed(Placard{QStringLiteral("Log")}.body().padding(4), QSizeF(60, 30));
    const QRectF edge = frameOf(ll, "cockpit.placard");
    // Pixel x0 is the first one inside the plate and x0 - 1 the last one outside. The row is the
    // plate's middle, where the left border is a plain vertical line away from the corners.
    const int x0 = int(std::round(edge.left() * 2)), y = int(std::round(edge.center().y() * 2));
    EXPECT_GT(img.pixelColor(x0, y).lightness(), 60);
    EXPECT_LT(img.pixelColor(x0 - 1, y).lightness(), 5);
}

// The scale starts at 135° and sweeps 270°, so 0.5 gives 135 + 135 = 270° and 1 gives 405°, which
// is 45°. Above the scale the pointer may overrun by 0.02 and stop: 1.5 stands at 45 + 5.4 =
// 50.4°. Negative and NaN values rest at the start.
TEST(CockpitInstrument, PointerAnglesClampedOutsideTheScale) {
    const struct { double value, fraction, angle; } cases[] = {
        {0, 0, 135}, {0.5, 0.5, 270}, {1, 1, 45}, {1.5, 1.02, 45 + 0.02 * 270}, {-1, 0, 135}, {NAN, 0, 135},
    };
    for (const auto& c : cases) {
        const NeedleGauge g = Instrument{.title = QStringLiteral("CPU"), .value = c.value, .readout = {}}.dial();
        EXPECT_NEAR(g.needleFraction(), c.fraction, 1e-12) << c.value;
        // Both angles are brought into one turn before they are compared, since 405° and 45° are
        // the same direction. The added 360 keeps a slightly negative angle from giving a negative
        // remainder.
        EXPECT_NEAR(std::fmod(g.angle(g.needleFraction()) + 360, 360), std::fmod(c.angle, 360), 1e-9) << c.value;
    }
    const NeedleGauge g = Instrument{.title = QStringLiteral("CPU"), .value = 0.62, .readout = {}}.dial();
    const auto ticks = g.ticks();
    // Both ends of the scale carry a tick, so 21 ticks make 20 gaps of 0.05, and 11 long ones make
    // 10 gaps of 0.1. The labels stand 0.2 apart, at every second long tick.
    EXPECT_EQ(ticks.size(), 21u);
    EXPECT_EQ(std::count_if(ticks.begin(), ticks.end(), [](const NeedleGauge::Tick& t) { return t.major; }), 11);
    EXPECT_EQ(g.labelFractions(), (std::vector<double>{0, 0.2, 0.4, 0.6, 0.8, 1.0}));
    EXPECT_EQ(g.unit, QStringLiteral("\u00d710 %"));
    EXPECT_EQ(g.labelFont.requestedName, "DINAlternate-Bold");
    EXPECT_EQ(g.titleFont.requestedName, "DINCondensed-Bold");
    // 0.62 lies just past the green band, in the amber one.
    EXPECT_GT(g.value, g.bands[1].lower);
    EXPECT_LT(g.value, g.bands[1].upper);
    // A single label shows no figure.
    EXPECT_TRUE((Instrument{.title = {}, .value = 0, .readout = {}, .labels = {QStringLiteral("0")}}.dial().labelFractions().empty()));
    // The dial is 112 points, its window 4 points below, centred, in amber on the screen colour.
    const Layout l = placed(dress(Instrument{.title = QStringLiteral("CPU"), .value = 0.4, .readout = QStringLiteral("LOAD 2.20")}.body()), small);
    const QRectF dial = frameOf(l, "cockpit.instrument"), window = frameOf(l, "cockpit.instrument.readout.window");
    EXPECT_EQ(dial.size(), QSizeF(112, 112));
    EXPECT_NEAR(window.top() - dial.bottom(), 4, 1e-9);
    EXPECT_NEAR(window.center().x(), dial.center().x(), 1e-9);
    EXPECT_EQ(textColour(l, "cockpit.instrument.readout"), amberDefault);
}

// The arcs as drawn: sampled on the band's radius half-way between ticks, each part of the scale
// in its colour, the fuel dial red only in its reserve, and nothing beyond either end.
TEST(CockpitInstrument, ArcsDrawnOnTheScaleAndNothingBeyondIt) {
    // Both needles stand straight up, away from every sample.
    const NeedleGauge cpu = Instrument{.title = {}, .value = 0.5, .readout = {}, .labels = {}, .unit = {}}.dial();
    // Half of the fuel scale is 200 + 0.5 × 140 = 270°, the same upright needle as the processor
    // dial at 0.5. Title, unit and labels are taken off as on that dial, so that lettering can't
    // land on a sampled pixel.
    NeedleGauge fuel = Disk::dial(0.5);
    fuel.title.reset();
    fuel.unit.reset();
    fuel.labels = {};
    const QColor face(Qt::black);
    // The samples lie half-way between neighbouring ticks, so a tick line can't be mistaken for
    // the arc. The processor dial has ticks 0.05 apart: 0.575 is the last gap before 0.6 and 0.625
    // the first after it. The fuel dial has them 0.125 apart: 0.0625 is in the reserve, and 0.1875
    // is the first sample past its end at 0.15.
    const struct { const char* name; const NeedleGauge* dial; double fraction; QColor want; } cases[] = {
        {"cpu low", &cpu, 0.025, green},       {"cpu green top", &cpu, 0.575, green}, {"cpu amber", &cpu, 0.625, amberDefault},
        {"cpu amber top", &cpu, 0.825, amberDefault}, {"cpu red", &cpu, 0.875, red}, {"cpu red top", &cpu, 0.975, red},
        {"cpu before 0", &cpu, -0.1, face},    {"cpu past 1", &cpu, 1.1, face},
        {"fuel reserve", &fuel, 0.0625, red},  {"fuel above reserve", &fuel, 0.1875, face}, {"fuel full", &fuel, 0.9375, face},
        {"fuel before E", &fuel, -0.2, face},  {"fuel past F", &fuel, 1.2, face},
    };
    // The arc is sampled at 0.86 of the radius of 56, about 48.2 points from the centre. For "cpu
    // low" the angle is 135 + 0.025 × 270 = 141.75°, the point about (18.2, 85.8), and the pixel
    // at scale 2 is (36, 171). Angles run clockwise because y grows downwards.
    const double r = Instrument::size / 2;
    for (const auto& c : cases) {
        const QImage img = renderImage(c.dial->view(), QSizeF(Instrument::size, Instrument::size), 2);
        const double a = c.dial->angle(c.fraction) * M_PI / 180;
        const QPointF at = QPointF(r, r) + 0.86 * r * QPointF(std::cos(a), std::sin(a));
        EXPECT_LE(distance(img.pixelColor(int(at.x() * 2), int(at.y() * 2)), c.want), 3) << c.name;
    }
}

TEST(CockpitClock, HandsLocalUtcAndElapsedReadouts) {
    // Hand positions are fractions of a turn. The hour hand moves with the minutes, so 6:30 is 6.5
    // / 12, but it leaves the seconds out; the minute hand does take them in. At 23:59:59 the hour
    // counts as 11, giving (11 + 59/60) / 12, just short of a full turn.
    const struct { int h, m, s; double hour, minute, second; } hands[] = {
        {3, 0, 0, 0.25, 0, 0}, {6, 30, 0, 6.5 / 12, 0.5, 0}, {0, 0, 0, 0, 0, 0}, {23, 59, 59, (11 + 59.0 / 60) / 12, (59 + 59.0 / 60) / 60, 59.0 / 60},
    };
    for (const auto& c : hands) {
        const Clock::Hands a = Clock::hands(c.h, c.m, c.s);
        EXPECT_NEAR(a.hour, c.hour, 1e-12) << c.h << ":" << c.m;
        EXPECT_NEAR(a.minute, c.minute, 1e-12) << c.h << ":" << c.m;
        EXPECT_NEAR(a.second, c.second, 1e-12) << c.h << ":" << c.m;
    }
    // The locale is passed in here so that the expected strings don't depend on the machine. Half
    // past midnight reads 12:30 and not 0:30, and noon is marked PM.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const struct { QTime time; const char* local; } locals[] = {
        {QTime(0, 30), "12:30 AM"}, {QTime(12, 0), "12:00 PM"}, {QTime(21, 5), "9:05 PM"},
    };
    for (const auto& c : locals) EXPECT_EQ(Clock::local(QDateTime(QDate(2026, 3, 14), c.time), us), c.local) << c.local;
    // Seconds are cut off, not rounded: 07:05:59 stays 07:05. The next case gives the time in a
    // zone five hours ahead, so 23:59 there must be converted to 18:59 and not merely printed.
    EXPECT_EQ(Clock::utc(QDateTime(QDate(2026, 3, 14), QTime(7, 5, 59), Qt::UTC)), "07:05");
    EXPECT_EQ(Clock::utc(QDateTime(QDate(2026, 3, 14), QTime(23, 59), QTimeZone(3600 * 5))), "18:59");
    // Days run into the hours, since the readout has no place for them: 3 × 24 + 4 = 76 hours. The
    // 59 odd seconds are dropped.
    EXPECT_EQ(Units::uptime(3 * 86400 + 4 * 3600 + 5 * 60 + 59), "76:05");

    UsEnglish english;
    test::SampleServices s;
    const QDateTime now = s.clock.now();
    const Layout here = placed(dress(Clock{std::nullopt, &s.monitor}.body()), medium, now);
    // The readouts are compared with the formatting functions whose results were fixed above, so
    // this part tests that the right value reaches the right window, whatever the sample clock and
    // uptime hold.
    EXPECT_EQ(shownText(here, "cockpit.clock.local"), Clock::local(now));
    EXPECT_EQ(shownText(here, "cockpit.clock.utc"), Clock::utc(now));
    EXPECT_EQ(shownText(here, "cockpit.clock.elapsed"), Units::uptime(s.monitor.uptime()));
    EXPECT_EQ(textColour(here, "cockpit.clock.local"), green);
    EXPECT_EQ(textFont(here, "cockpit.clock.local").requestedName, "Menlo-Bold");
    EXPECT_EQ(frameOf(here, "cockpit.clock.dial").size(), QSizeF(124, 124));
    EXPECT_NEAR(frameOf(here, "cockpit.placard").left() - frameOf(here, "cockpit.clock.dial").right(), 16, 1e-9);
    // The widget's zone moves the hands and the local time, never the UTC readout.
    WidgetConfig config(WidgetKind::clock, Skin::cockpit, WidgetScale::medium, QPointF());
    // Kiritimati is 14 hours ahead of UTC, which puts its local time apart from that of a machine
    // in another zone. The expected text goes through displayDate, the conversion a configured
    // widget has to use.
    config.timeZone = QStringLiteral("Pacific/Kiritimati");
    const Layout there = placed(Clock{config, &s.monitor}.body(), medium, now);
    EXPECT_EQ(shownText(there, "cockpit.clock.local"), Clock::local(config.displayDate(now)));
    EXPECT_NE(shownText(there, "cockpit.clock.local"), shownText(here, "cockpit.clock.local"));
    EXPECT_EQ(shownText(there, "cockpit.clock.utc"), Clock::utc(now));
    // The seconds hand in amber, the rest not.
    const QImage img = renderImage(dress(Clock{std::nullopt, &s.monitor}.body()), medium, 2, test::at(now, 2));
    EXPECT_TRUE(paints(img, amberDefault));
}


// The local readout marks the half of the day on a 12-hour clock only: a 24-hour time reads
// alone, its window as snug as the UTC one.
TEST(CockpitClock, LocalReadoutMarksTheHalfOfTheDayOnATwelveHourClockOnly) {
    test::SampleServices s;
    for (const test::DayPeriodCase& c : test::dayPeriodCases) {
        // An empty period marks a locale with a 24-hour clock: the time is then expected by
        // itself, without even a trailing space, which would widen the window.
        const QString reads = *c.period ? QStringLiteral("%1 %2").arg(c.time, c.period) : QString::fromLatin1(c.time);
        SCOPED_TRACE(std::string(c.locale) + " " + reads.toStdString());
        const QLocale locale(QLatin1String(c.locale));
        const QDateTime at(QDate(2026, 3, 14), c.at);
        EXPECT_EQ(Clock::local(at, locale), reads);

        // The face takes no locale as an argument, so the default one is replaced for the rest of
        // this pass. It must be in place before the layout and before the picture, because both
        // build the face afresh.
        const test::DefaultLocale face(locale);
        const Layout l = placed(dress(Clock{std::nullopt, &s.monitor}.body()), medium, at);
        EXPECT_EQ(shownText(l, "cockpit.clock.local"), reads);
        // Menlo's figures are all one width: "13:05" takes the room of "07:05".
        const QRectF local = frameOf(l, "cockpit.clock.local"), utc = frameOf(l, "cockpit.clock.utc");
        // Five characters means a 24-hour time with two-digit hours, such as "13:05". Times with a
        // day period are longer and a one-digit hour is shorter, so their widths have no reason to
        // match the UTC readout.
        if (reads.size() == 5) {
            EXPECT_NEAR(local.width(), utc.width(), 1e-9);
        }
        // 350 is the full width of the medium tile; the longer readouts with a day period are the
        // ones that could reach past it.
        EXPECT_LE(local.right(), 350);
        test::keep(renderImage(onBezel(Clock{std::nullopt, &s.monitor}.body(), medium), medium, 2, test::at(at, 2)),
                   QStringLiteral("cockpit-clock-%1-%2.png").arg(QLatin1String(c.locale), c.at.toString("HHmm")));
    }
}

TEST(CockpitCalendar, LogSheetBlankNeighboursAndToday) {
    UsEnglish english;
    // March 2026 starts on a Sunday; with Monday first, six blank cells lead and five trail.
    const MonthModel m(QDateTime(QDate(2026, 3, 14), QTime(9, 41)), MonthCalendar::gregorian(QLocale(), 2));
    const Layout l = placed(dress(CalendarView{}.content(m)), small);
    EXPECT_EQ(shownText(l, "cockpit.placard.text"), "LOG");
    EXPECT_EQ(shownText(l, "cockpit.calendar.month"), "MAR 2026");
    // The heads are joined in the order of the layout, so the one string checks the letters, their
    // count and that the week begins on Monday.
    QString heads;
    for (const auto& h : entries(l, "cockpit.calendar.weekday")) heads += h.text;
    EXPECT_EQ(heads, "MTWTFSS");
    const auto days = entries(l, "cockpit.calendar.day");
    // Six leading blanks, 31 days and five trailing blanks make 42 cells. Today carries an id of
    // its own, which leaves 41 cells under this one, and 11 of them are blank.
    ASSERT_EQ(days.size(), 41u);
    EXPECT_EQ(std::count_if(days.begin(), days.end(), [](const DumpEntry& d) { return d.text.isEmpty(); }), 11);
    for (const auto& d : days) EXPECT_EQ(d.rect.size(), QSizeF(19, 15));
    EXPECT_EQ(frameOf(l, "cockpit.calendar.today").size(), QSizeF(19, 15));
    // Index 6 is the 1st, after the six leading blanks, so index 18 is the 13th. This works for
    // days before the 14th; past it, the missing today cell shifts the indices by one.
    EXPECT_EQ(days[6 + 12].text, "13");
    EXPECT_EQ(textColour(l, "cockpit.calendar.today"), QColor(Qt::black));
    EXPECT_EQ(textColour(l, "cockpit.calendar.day"), ink);
    // Six-week months stay on the plate too.
    for (const QDate month : {QDate(2026, 3, 14), QDate(2026, 8, 31), QDate(2027, 2, 1)}) {
        // With Monday first, March 2026 needs 6 + 31 cells and August 2026 5 + 31, six rows both
        // times. February 2027 begins on a Monday and fills exactly four rows, the other extreme.
        const MonthModel mm(QDateTime(month, QTime(9, 41)), MonthCalendar::gregorian(QLocale(), 2));
        for (const DumpEntry& e : placed(CalendarView{}.content(mm), small).dump()) {
            // Blank cells are skipped because they show nothing. For the rest the limit is the
            // plate, 3 points in from the edges of the 170-point tile, hence a 164-point square.
            if (e.kind == "Text" && !e.text.isEmpty()) {
                EXPECT_TRUE(QRectF(3, 3, 164, 164).contains(e.rect)) << month.toString().toStdString() << " " << e.text.toStdString();
            }
        }
    }
}

TEST(CockpitGauges, ReadoutsAndNeedlesOfProcessorMemoryAndFuel) {
    // A NaN load must not reach the needle or the text: both fall back to zero. The memory case
    // has 16 × 1024³ bytes in total and half of them used, and reads 8.0 GB, so memory is counted
    // in binary units, unlike the disk below.
    const struct { const char* name; Instrument got; double value; const char* readout; } cases[] = {
        {"cpu", CPU::instrument(0.62, {2.2, 1, 1}), 0.62, "LOAD 2.20"},
        {"cpu, heavy", CPU::instrument(1.0, {12, 1, 1}), 1.0, "LOAD 12.00"},
        {"cpu, no reading", CPU::instrument(NAN, {NAN, 0, 0}), 0, "LOAD 0.00"},
        {"memory", Memory::instrument({17179869184ULL, 8589934592ULL, 0, 0, 0}), 0.5, "8.0 GB"},
        {"memory, none", Memory::instrument({}), 0, "0.0 GB"},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.got.value, c.value, 1e-12) << c.name;
        EXPECT_EQ(c.got.readout, c.readout) << c.name;
    }
    // The titles are checked on empty readings as well, since a gauge without data keeps its name.
    EXPECT_EQ(CPU::instrument(0, {0, 0, 0}).title, "CPU");
    EXPECT_EQ(Memory::instrument({}).title, "MEM");
    // The two numbers are the total and the free bytes. The needle shows what is left, as a fuel
    // gauge does: a disk with 400 of 1000 GB free is 60 % used and stands at 0.4.
    const DiskInfo sixty{"Root", "/", 1000000000000LL, 400000000000LL, true};
    const DiskInfo ninety{"Root", "/", 1000000000000LL, 100000000000LL, true};
    const DiskInfo sample{"Root", "/", 494380000000LL, 210800000000LL, true};
    // Sizes are in decimal units and rounded to whole gigabytes, so 210.8 GB reads "211 GB" while
    // the needle keeps the exact ratio. Without a disk the needle stands at full although the
    // readout says 0 GB, which keeps it out of the red reserve.
    const struct { const char* name; std::optional<DiskInfo> disk; double fuel; const char* readout; } disks[] = {
        {"60 % used", sixty, 0.4, "400 GB"}, {"90 % used", ninety, 0.1, "100 GB"}, {"sample", sample, 210.8 / 494.38, "211 GB"},
        {"no disk", std::nullopt, 1, "0 GB"},
    };
    for (const auto& c : disks) {
        EXPECT_NEAR(Disk::fuel(c.disk), c.fuel, 1e-9) << c.name;
        EXPECT_EQ(Disk::readout(c.disk), c.readout) << c.name;
    }
    // The fuel scale: 200° to 340°, E … F on the five long ticks, the reserve red to 0.15.
    const NeedleGauge fuel = Disk::dial(0.1);
    EXPECT_NEAR(fuel.angle(0), 200, 1e-9);
    EXPECT_NEAR(fuel.angle(1), 340, 1e-9);
    // Nine ticks make eight gaps of 0.125. The labels lie 0.25 apart, on every second tick.
    EXPECT_EQ(fuel.ticks().size(), 9u);
    EXPECT_EQ(fuel.labelFractions(), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    ASSERT_EQ(fuel.bands.size(), 1u);
    EXPECT_LT(fuel.value, fuel.bands[0].upper);
    EXPECT_EQ(fuel.bands[0].color, red);
}

// The fuel needle sweeps the top of the dial from E to past F: wherever it stands, neither
// caption shares a pixel with it or its shadow.
TEST(CockpitGauges, FuelCaptionsStandClearOfTheNeedle) {
    // The test works by subtraction: the same dial is drawn with and without one part, and the
    // pixels that change belong to that part. Comparing the two sets of pixels needs no knowledge
    // of where the captions or the needle are drawn.
    const QSizeF dial(Instrument::size, Instrument::size);
    // The gauge is taken by value, so hiding a part here leaves the caller's dial as it was. The
    // needle is made transparent instead of being moved, which would make the difference show two
    // needles.
    auto picture = [&](NeedleGauge g, bool needle, bool captions) {
        if (!needle) g.needle = Qt::transparent;
        if (!captions) {
            g.title.reset();
            g.unit.reset();
        }
        return renderImage(g.view().background(Qt::black), dial, 2);
    };
    // The pixels where two pictures differ by more than a trace.
    auto mask = [](const QImage& a, const QImage& b) {
        // One flag per pixel, row after row. Both pictures come from the same size and scale, so
        // an index means the same place in every mask.
        std::vector<bool> m(size_t(a.width() * a.height()));
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) m[size_t(y * a.width() + x)] = distance(a.pixelColor(x, y), b.pixelColor(x, y)) > 6;
        return m;
    };
    // The needle is hidden in both pictures, so the captions are the sole difference between them.
    // One such mask serves all the needle positions below.
    const NeedleGauge still = Disk::dial(0);
    const std::vector<bool> captions = mask(picture(still, false, true), picture(still, false, false));
    // An empty mask would share no pixel with anything and let the test pass without checking.
    // Both masks must therefore hold more than 100 pixels before they are compared.
    ASSERT_GT(std::count(captions.begin(), captions.end(), true), 100);
    // The values go past both ends of the scale. The needle is held there instead of following:
    // 1.02 is the furthest it runs, so 1.5 should leave it in the same place.
    for (const double fuel : {-0.2, 0.0, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 1.0, 1.02, 1.5}) {
        const NeedleGauge g = Disk::dial(fuel);
        const std::vector<bool> needle = mask(picture(g, true, true), picture(g, false, true));
        ASSERT_GT(std::count(needle.begin(), needle.end(), true), 100) << fuel;
        size_t shared = 0;
        for (size_t i = 0; i < needle.size(); ++i) shared += needle[i] && captions[i];
        EXPECT_EQ(shared, 0u) << "needle at " << fuel;
    }
}

TEST(CockpitBattery, TankPointerAndLamps) {
    using M = Battery::Model;
    // The expected model is the level, the text, whether it charges and whether it is low. Low
    // begins strictly below a fifth: 0.19 is low and 0.2 is not. A level of 1.4 is held at 1 in
    // both level and text, and no battery counts as a full one labelled EXT.
    const struct { const char* name; std::optional<BatteryInfo> battery; M want; } cases[] = {
        {"no battery", std::nullopt, {1, "EXT", false, false}},
        {"19 %", battery(0.19), {0.19, "19%", false, true}},
        {"20 %", battery(0.2), {0.2, "20%", false, false}},
        {"charging", battery(0.73, true), {0.73, "73%", true, false}},
        {"over full", battery(1.4), {1, "100%", false, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(Battery::model(c.battery), c.want) << c.name;
    // From empty to full the pointer travels 104 + 6 = 110 points, the height of the tank checked
    // further down. The rise begins at -6 because the pointer is centred on the charge line and so
    // hangs below it.
    EXPECT_EQ(Battery::pointerRise(0), -6);
    EXPECT_EQ(Battery::pointerRise(1), 104);

    test::SampledMonitor sampled;
    // The order matters: the source is changed first, then sample() makes the monitor read it, and
    // then the face is laid out from the new reading.
    auto lampsOf = [&](std::optional<BatteryInfo> b) {
        sampled.src->battery = b;
        return placed(dress(Battery{&sampled.sample()}.body()), small);
    };
    const struct { const char* name; std::optional<BatteryInfo> battery; const char* power; bool low; } lamps[] = {
        {"charging", battery(0.73, true), "CHG", false},
        {"on battery, low", battery(0.19), "DISCH", true},
        {"no battery", std::nullopt, "DISCH", false},
    };
    for (const auto& c : lamps) {
        const Layout l = lampsOf(c.battery);
        const QString power = QStringLiteral("cockpit.battery.") + c.power;
        EXPECT_EQ(frameOf(l, power).size(), QSizeF(54, 18)) << c.name;
        EXPECT_EQ(textColour(l, power), QColor(Qt::black)) << c.name;
        // The LOW lamp is on the panel in both states. Lit it has black lettering; dark it keeps
        // its legend in red at 0.35 opacity, so the panel doesn't change its shape.
        EXPECT_EQ(textColour(l, "cockpit.battery.LOW"), c.low ? QColor(Qt::black) : withOpacity(red, 0.35)) << c.name;
        // The two power legends exclude each other: the one that doesn't apply is absent from the
        // layout, not dimmed like LOW. Without a battery DISCH is the one shown.
        EXPECT_FALSE(l.frame(QStringLiteral("cockpit.battery.") + (QString(c.power) == "CHG" ? "DISCH" : "CHG"))) << c.name;
    }
    EXPECT_EQ(shownText(lampsOf(std::nullopt), "cockpit.battery.charge"), "EXT");
    // The pointer's tip stands at the charge, 6 points right of the tank's middle.
    for (const double level : {0.2, 0.5, 0.9}) {
        sampled.src->battery = battery(level);
        const View face = dress(Battery{&sampled.sample()}.body());
        const QRectF tank = frameOf(placed(face, small), "cockpit.battery.tank");
        EXPECT_EQ(tank.size(), QSizeF(34, 110));
        const QImage img = renderImage(face.frame(170, 170), small, 2);
        // Looks along one row from the tank's middle to its right edge for a pixel in the ink
        // colour. Steps of half a point are single pixels at scale 2, so a thin stroke isn't
        // stepped over.
        auto inkAt = [&](double y) {
            for (double x = tank.center().x(); x < tank.right(); x += 0.5)
                if (distance(img.pixelColor(int(x * 2), int(y * 2)), ink) < 20) return true;
            return false;
        };
        // The tank fills from below, so the row is measured from the top: at a level of 0.2 it
        // lies 110 × 0.8 = 88 points down. No ink 9 points above or below it shows that the
        // pointer is small and stands at this charge.
        const double y = tank.top() + 110 * (1 - level);
        EXPECT_TRUE(inkAt(y)) << level;
        EXPECT_FALSE(inkAt(y - 9)) << level;
        EXPECT_FALSE(inkAt(y + 9)) << level;
    }
}

TEST(CockpitNetwork, LogarithmicRateScale) {
    // The scale spans five decades, from 1e3 to 1e8 bytes a second: 1e6 gives (6 - 3) / 5 = 0.6.
    // Slower, negative and NaN rates rest at 0, though the readout still shows 0.01 KB/s for 10.
    // The unit is chosen before rounding, which is why 999999 reads 1000.00 KB/s and not 1.00
    // MB/s.
    const struct { double rate, value; const char* readout; } cases[] = {
        {1e6, 0.6, "1.00 MB/s"}, {999999, (std::log10(999999.0) - 3) / 5, "1000.00 KB/s"}, {1000, 0, "1.00 KB/s"},
        {10, 0, "0.01 KB/s"}, {0, 0, "0.00 KB/s"}, {-5, 0, "0.00 KB/s"}, {1e8, 1, "100.00 MB/s"}, {NAN, 0, "0.00 KB/s"},
        {1.8e7, (std::log10(1.8e7) - 3) / 5, "18.00 MB/s"},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Network::value(c.rate), c.value, 1e-12) << c.rate;
        EXPECT_EQ(Network::gauge(QStringLiteral("IN"), c.rate).readout, c.readout) << c.rate;
    }
    // Faster than the scale: the pointer runs on to the dial's limit.
    EXPECT_NEAR(Network::gauge(QStringLiteral("IN"), 5e12).dial().needleFraction(), 1.02, 1e-12);
    const Instrument in = Network::gauge(QStringLiteral("IN"), 1e6);
    // Six labels for five decades, one at each power of ten from 1K to 100M, with both ends
    // labelled.
    EXPECT_EQ(in.dial().labelFractions().size(), 6u);
    EXPECT_EQ(in.labels.front(), "1K");
    EXPECT_EQ(in.labels.back(), "100M");
    EXPECT_EQ(in.unit, "B/S");

    UsEnglish english;
    test::SampleServices s;
    const Layout l = placed(dress(Network{&s.monitor}.body()), medium);
    const QRectF inBox = frameOf(l, "cockpit.network.in"), outBox = frameOf(l, "cockpit.network.out");
    EXPECT_NEAR(outBox.left() - inBox.right(), 10, 1e-9);
    EXPECT_NEAR(inBox.left(), inset, 1e-9);
    EXPECT_EQ(entries(l, "cockpit.instrument").size(), 2u);
}

TEST(CockpitDownloads, OdometerWheelsAndTheInvertedOne) {
    using M = Downloads::Model;
    // The wheels show the figure without its decimal point: 12345678 bytes are 12.35 MB, so the
    // digits are 1235. The number after them is the index of the inverted wheel, counted from 0,
    // and -1 stands for none. Gigabytes are the largest unit, so 5 TB becomes 5000.00 GB on six
    // wheels.
    const struct { std::uint64_t bytes; M want; } cases[] = {
        {23670000000ULL, {"2367", 3, "GB DOWNLOADED"}},
        {512000ULL, {"512", 1, "KB DOWNLOADED"}},
        {0, {"0", -1, "KB DOWNLOADED"}},
        {12345678ULL, {"1235", 3, "MB DOWNLOADED"}},
        {5000000000000ULL, {"500000", 5, "GB DOWNLOADED"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Downloads::model(c.bytes), c.want) << c.bytes;
    // Up to six wheels keep their full 20 points. Beyond that they share 6 × 20 + 5 × 2 = 130
    // points: thirteen wheels with twelve gaps of 2 leave 106 points, about 8.15 for each wheel.
    EXPECT_EQ(Downloads::wheelWidth(1), 20);
    EXPECT_EQ(Downloads::wheelWidth(6), 20);
    // More wheels share the width of six and their gaps.
    EXPECT_NEAR(Downloads::wheelWidth(13) * 13 + 12 * 2, 6 * 20 + 5 * 2, 1e-9);

    test::SampledMonitor sampled;
    const Layout l = placed(dress(Downloads{&sampled.sample()}.body()), small);
    EXPECT_EQ(shownText(l, "cockpit.placard.text"), "TOTAL");
    EXPECT_EQ(shownText(l, "cockpit.downloads.caption"), "KB DOWNLOADED");
    // Nothing has been downloaded in this source, so this is the zero case from above as drawn: a
    // single wheel and none inverted.
    ASSERT_EQ(entries(l, "cockpit.downloads.wheel").size(), 1u);
    EXPECT_TRUE(entries(l, "cockpit.downloads.inverted").empty());
    EXPECT_EQ(frameOf(l, "cockpit.downloads.wheel").size(), QSizeF(20, 32));
}

TEST(CockpitProcesses, AnnunciatorTilesLitByPositionColouredByLoad) {
    std::vector<ProcessRow> eight;
    // 10.0 and 10.4 both read "10%" but lie on different sides of the threshold, which shows that
    // the unrounded load decides. Eight rows are two more than the panel has room for.
    const double loads[] = {12.3, 10.0, 10.4, 245.3, 3, 50, 7, 9};
    for (int i = 0; i < 8; ++i) eight.push_back(process(i + 1, QStringLiteral("app%1").arg(i), loads[i]));
    const auto tiles = Processes::model(eight);
    using T = Processes::Tile;
    // The third value tells whether the load is strictly above 10: true for 10.4, false for 10.0.
    // The fourth goes by position alone and is true for the first three tiles, so APP3 isn't lit
    // even at 245 %. The list stops after six tiles.
    const std::vector<T> want{
        {"APP0", "12%", true, true}, {"APP1", "10%", false, true}, {"APP2", "10%", true, true},
        {"APP3", "245%", true, false}, {"APP4", "3%", false, false}, {"APP5", "50%", true, false},
    };
    EXPECT_EQ(tiles, want);
    EXPECT_EQ(Processes::model({process(1, QStringLiteral("x"), NAN)}).front().share, "0%");

    test::SampledMonitor sampled;
    auto tilesOf = [&](std::vector<ProcessRow> rows) {
        sampled.src->rows = std::move(rows);
        return placed(dress(Processes{&sampled.sample()}.body()), small);
    };
    const Layout four = tilesOf({eight.begin(), eight.begin() + 4});
    const auto shown = entries(four, "cockpit.processes.tile");
    ASSERT_EQ(shown.size(), 4u);
    for (const auto& t : shown) EXPECT_EQ(t.rect.size(), QSizeF(64, 26));
    EXPECT_NEAR(shown[1].rect.left() - shown[0].rect.right(), 6, 1e-9);
    // The tiles stand in two columns, so the third one starts the second row, under the first.
    EXPECT_NEAR(shown[2].rect.top() - shown[0].rect.bottom(), 6, 1e-9);
    EXPECT_EQ(shown[2].rect.left(), shown[0].rect.left());
    EXPECT_EQ(shownText(four, "cockpit.placard.text"), "ANNUNCIATOR");
    // Lit: black lettering on the lamp's colour; both colours show on the panel.
    const Layout one = tilesOf({process(1, QStringLiteral("quiet"), 1)});
    EXPECT_EQ(textColour(one, "cockpit.processes.name"), QColor(Qt::black));
    // The layout is thrown away; the call is there to put the four rows back into the monitor,
    // which still holds the single quiet process and is what the picture below is drawn from.
    tilesOf({eight.begin(), eight.begin() + 4});
    const QImage img = renderImage(onBezel(Processes{&sampled.sample()}.body(), small), small, 2);
    EXPECT_TRUE(paints(img, amberDefault));
    EXPECT_TRUE(paints(img, green));
    EXPECT_TRUE(entries(tilesOf({}), "cockpit.processes.tile").empty());
}

TEST(CockpitWeather, EchoesAreAPureFunctionOfTheCode) {
    const QSizeF scope(118, 118);
    // The code sets the number of echoes: 5 up to code 2, 12 from 3 to 60 and 21 from 61 on, with
    // both sides of each step in the table. A negative code counts as clear weather.
    const struct { int code; size_t count; bool red; } codes[] = {
        {0, 5, false}, {1, 5, false}, {2, 5, false}, {3, 12, false}, {45, 12, false}, {60, 12, false},
        {61, 21, true}, {95, 21, true}, {-7, 5, false},
    };
    for (const auto& c : codes) {
        const auto echoes = Weather::echoes(c.code, scope);
        ASSERT_EQ(echoes.size(), c.count) << c.code;
        bool anyRed = false;
        for (const auto& e : echoes) {
            const double d = QLineF(QPointF(59, 59), e.centre).length();
            EXPECT_GE(d, 0.2 * 59 - 1e-9) << c.code;
            // The scope's radius is 59. The furthest centre is 0.85 × 59 = 50.15 points out, and
            // half of the largest diameter adds 8, so 58.15 still fits inside the disc.
            EXPECT_LE(d, 0.85 * 59 + 1e-9) << c.code;
            EXPECT_GE(e.diameter, 6) << c.code;
            EXPECT_LE(e.diameter, 16) << c.code;
            // Wholly inside the disc.
            EXPECT_LE(d + e.diameter / 2, 59) << c.code;
            // The colour follows the size: green up to 10, amber above it, and red above 13 where
            // the code allows red. An echo of 14 is thus red for code 95 and amber for code 45.
            const QColor want = c.red && e.diameter > 13 ? red : e.diameter > 10 ? amberDefault : green;
            EXPECT_EQ(e.color, want) << c.code << " " << e.diameter;
            anyRed |= e.color == red;
        }
        // Just the absence of red is required. A wet code may draw red but needn't, since that
        // depends on the sizes its seed happens to give.
        if (!c.red) {
            EXPECT_FALSE(anyRed) << c.code;
        }
        const auto again = Weather::echoes(c.code, scope);
        for (size_t i = 0; i < echoes.size(); ++i) EXPECT_EQ(again[i].centre, echoes[i].centre) << c.code;
    }
    // The first echo of code 0: seed 3, three uniform draws in bearing, distance, diameter order.
    SeededRandom random(3);
    // The draws are made from left to right, and that order is part of what is tested: swapping
    // two of them would give another bearing, distance and diameter from the same seed.
    const double a = random.U(0, 2 * M_PI), d = random.U(0.2, 0.85), s = random.U(6, 16);
    const auto first = Weather::echoes(0, scope).front();
    EXPECT_EQ(first.centre, QPointF(59 + std::cos(a) * 59 * d, 59 + std::sin(a) * 59 * d));
    EXPECT_EQ(first.diameter, s);
    // Two wet codes of one density draw different pictures; one code draws the same one twice.
    auto picture = [&](int code) {
        // Twice the scope's 118 points, matching the scale set below. The image is cleared first
        // because the pixels of a new QImage are uninitialised, and leftovers would make two equal
        // pictures differ.
        QImage img(QSize(236, 236), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.scale(2, 2);
        Weather::drawScope(p, scope, code);
        return img;
    };
    EXPECT_EQ(picture(61), picture(61));
    EXPECT_NE(picture(61), picture(95));
    test::keep(picture(95), "cockpit-radar-95.png");
}

TEST(CockpitWeather, ReadoutColumnForecastAndStatus) {
    UsEnglish english;
    WeatherSnapshot snap;
    snap.place = QStringLiteral("Lisbon");
    snap.code = 61;
    const QDateTime today(QDate(2026, 3, 14), QTime(0, 0));  // a Saturday
    // Seven days beginning today, with highs rising by one degree from 63.4, so the rows below can
    // be told apart by their figures.
    for (int i = 0; i < 7; ++i) snap.days.push_back({today.addDays(i), 61, 63.4 + i, 0});
    // Halves round away from zero on both sides: 71.5 becomes 72 and -0.5 becomes -1.
    const struct { double temperature; const char* shown; } temperatures[] = {{71.5, "72°"}, {-0.5, "-1°"}, {0.4, "0°"}};
    for (const auto& t : temperatures) {
        snap.temperature = t.temperature;
        EXPECT_EQ(Weather::model(snap, {}).temperature, QString::fromUtf8(t.shown));
    }
    const Weather::Model m = Weather::model(snap, {});
    // The model keeps the place as it was written; the placard turns it into capitals when it is
    // drawn, as the layout check below shows.
    EXPECT_EQ(m.placard, QStringLiteral("WX \u00b7 Lisbon"));
    EXPECT_EQ(m.condition, WeatherCode::description(61).toUpper());
    // The forecast leaves today out and takes the next three days. Today is a Saturday, so it runs
    // from Sunday to Tuesday, and the first high is 63.4 + 1 = 64.4, shown as 64°.
    ASSERT_EQ(m.days.size(), 3u);
    EXPECT_EQ(m.days[0].weekday, "SUN");
    EXPECT_EQ(m.days[2].weekday, "TUE");
    EXPECT_EQ(m.days[0].high, "64°");
    const Layout l = placed(dress(Weather::content(snap, {})), medium);
    EXPECT_EQ(shownText(l, "cockpit.placard.text"), QStringLiteral("WX \u00b7 LISBON"));
    EXPECT_EQ(textColour(l, "cockpit.weather.condition"), cyan);
    EXPECT_EQ(frameOf(l, "cockpit.weather.scope").size(), QSizeF(118, 118));
    EXPECT_NEAR(frameOf(l, "cockpit.weather.scope").left(), 18, 1e-9);
    // A short forecast gives fewer rows instead of empty ones: three days are today and two rows,
    // and one day is today alone, with no row.
    snap.days.resize(3);
    EXPECT_EQ(entries(placed(Weather::content(snap, {}), medium), "cockpit.weather.day").size(), 2u);
    snap.days.resize(1);
    EXPECT_TRUE(entries(placed(Weather::content(snap, {}), medium), "cockpit.weather.day").empty());
    const Layout none = placed(Weather::content(std::nullopt, QStringLiteral("Finding your location…")), medium);
    EXPECT_EQ(shownText(none, "cockpit.weather.status"), QStringLiteral("FINDING YOUR LOCATION…"));
}

TEST(CockpitEvents, FlightPlanEntriesStatusAndAtMostFour) {
    const QDateTime evening(QDate(2026, 3, 14), QTime(21, 5));
    std::vector<EventRow> events;
    // One event an hour from 21:05, with the second marked as lasting all day, so a timed row and
    // an all-day row are both among those shown.
    for (int i = 0; i < 8; ++i) events.push_back(event(i, evening.addSecs(3600 * i), i == 1));
    const QLocale us(QLocale::English, QLocale::UnitedStates), de(QLocale::German, QLocale::Germany);
    const auto english = Events::entries(events, us);
    ASSERT_EQ(english.size(), 4u);
    EXPECT_EQ(english[0].title, "EVENT 0");
    // (ICU versions differ in the space before the day period.)
    EXPECT_EQ(QString(english[0].time).replace(QChar(0x202f), ' '), "9:05 PM");
    EXPECT_EQ(english[1].time, "ALL DAY");
    EXPECT_EQ(english[3].title, "EVENT 3");
    EXPECT_EQ(Events::entries(events, de)[0].time, "21:05");
    // The number of rows is the smallest of three limits: the events there are, four, and what
    // fits the height. 1000 points leave the first two to decide; 10 points have no room even for
    // one row.
    EXPECT_EQ(Events::rowsShown(8, 1000), 4u);
    EXPECT_EQ(Events::rowsShown(2, 1000), 2u);
    EXPECT_EQ(Events::rowsShown(8, 10), 0u);

    UsEnglish locale;
    const Layout l = placed(dress(Events::content(std::nullopt, events, 170)), small);
    EXPECT_EQ(shownText(l, "cockpit.events.heading"), "FLT PLAN");
    EXPECT_EQ(textColour(l, "cockpit.events.heading"), cyan);
    EXPECT_EQ(textColour(l, "cockpit.events.title"), green);
    EXPECT_EQ(textColour(l, "cockpit.events.time"), magenta);
    const auto shown = entries(l, "cockpit.events.entry");
    EXPECT_EQ(shown.size(), Events::rowsShown(8, 170));
    EXPECT_GE(shown.size(), 2u);
    // The page lies 14 points in from the tile's edges, 170 - 28 = 142 points square. Its bottom
    // is therefore at 156, and the rows have to end 10 points above that.
    EXPECT_EQ(frameOf(l, "cockpit.events.page"), QRectF(14, 14, 142, 142));
    for (const auto& e : shown) EXPECT_LE(e.rect.bottom(), 156 - 10 + 1e-6);
    // A long title is cut on its line.
    events[0].title = QStringLiteral("A briefing with a title far longer than the page");
    EXPECT_TRUE(shownText(placed(Events::content(std::nullopt, events, 170), small), "cockpit.events.title").endsWith(QChar(0x2026)));
    // A status replaces the entries; no events, the heading alone.
    const Layout waiting = placed(dress(Events::content(QStringLiteral("Waiting for calendar access"), events, 170)), small);
    EXPECT_TRUE(entries(waiting, "cockpit.events.entry").empty());
    // The status may wrap on the narrow page, which puts line breaks into the shown text; they are
    // turned back into spaces so that the words are compared and not the places where they break.
    EXPECT_EQ(shownText(waiting, "cockpit.events.status").replace(QLatin1Char('\n'), QLatin1Char(' ')), "WAITING FOR CALENDAR ACCESS");
    EXPECT_EQ(textColour(waiting, "cockpit.events.status"), green);
    EXPECT_TRUE(entries(placed(Events::content(std::nullopt, {}, 170), small), "cockpit.events.entry").empty());
}

TEST(CockpitPlayer, ElapsedWindowsKeysAndBar) {
    const QDateTime tick(QDate(2026, 12, 11), QTime(21, 5, 7));
    const auto [track, paused, longAgo] = test::sampleTracks(tick);
    // A track without a length is the case where progress would divide by zero; it is checked
    // after the table and must give 0.
    NowPlaying empty = track;
    empty.duration = 0;
    NowPlaying hours = paused;
    hours.position = 3725;
    hours.duration = 4000;
    using M = Player::Model;
    // The position is worked out from the time given. A playing track moves from 97 to 98 seconds,
    // a paused one stays at 94 after five seconds, and one started long ago stops at its length of
    // 214 seconds, 3:34. Minutes don't turn into hours: 3725 seconds read 62:05.
    const struct { const char* name; std::optional<NowPlaying> track; int later; M want; } cases[] = {
        {"playing", track, 0, {"1:37", "LA PRIMAVERA", "ANTONIO VIVALDI", 97.0 / 214, true}},
        {"a second on", track, 1, {"1:38", "LA PRIMAVERA", "ANTONIO VIVALDI", 98.0 / 214, true}},
        {"paused", paused, 5, {"1:34", "LA PRIMAVERA", "ANTONIO VIVALDI", 94.0 / 214, false}},
        {"run to its end", longAgo, 0, {"3:34", "LA PRIMAVERA", "ANTONIO VIVALDI", 1, true}},
        {"past an hour", hours, 0, {"62:05", "LA PRIMAVERA", "ANTONIO VIVALDI", 3725.0 / 4000, false}},
        {"no track", std::nullopt, 0, {"0:00", "NO SIGNAL", "ANY MEDIA PLAYER", 0, false}},
    };
    for (const auto& c : cases) {
        const M got = Player::model(c.track, tick.addSecs(c.later));
        EXPECT_EQ(got.elapsed, c.want.elapsed) << c.name;
        EXPECT_EQ(got.active, c.want.active) << c.name;
        EXPECT_EQ(got.standby, c.want.standby) << c.name;
        EXPECT_NEAR(got.progress, c.want.progress, 1e-12) << c.name;
        EXPECT_EQ(got.playing, c.want.playing) << c.name;
    }
    EXPECT_EQ(Player::model(empty, tick).progress, 0);

    test::SampleServices s;
    const Layout l = placed(dress(Player{&s.player}.content(s.clock.now())), medium);
    EXPECT_EQ(shownText(l, "cockpit.placard.text"), QStringLiteral("COM 1 \u00b7 AUDIO"));
    EXPECT_EQ(textColour(l, "cockpit.player.elapsed"), amberDefault);
    EXPECT_EQ(textColour(l, "cockpit.player.active"), green);
    EXPECT_EQ(textColour(l, "cockpit.player.standby"), amberDefault);
    // Both windows share the row whatever their texts.
    EXPECT_NEAR(frameOf(l, "cockpit.player.active.window").width(), frameOf(l, "cockpit.player.standby.window").width(), 1e-9);
    EXPECT_EQ(frameOf(l, "cockpit.player.bar").height(), 5);
    NowPlayingService none;
    const Layout e = placed(dress(Player{&none}.content(s.clock.now())), medium);
    EXPECT_EQ(shownText(e, "cockpit.player.active"), "NO SIGNAL");
    EXPECT_EQ(shownText(e, "cockpit.player.elapsed"), "0:00");
    EXPECT_EQ(frameOf(e, "cockpit.player.played").width(), 0);
    // With no track nothing is playing, so the middle key offers play and the pause sign isn't
    // laid out at all.
    EXPECT_FALSE(e.frame("cockpit.player.pause.fill"));
    for (const char* id : {"cockpit.player.backward.end.fill", "cockpit.player.play.fill", "cockpit.player.forward.end.fill"}) {
        const QRectF r = frameOf(e, id);
        EXPECT_EQ(r.size(), QSizeF(34, 22)) << id;
        // The whole key is its hit area, its corner too.
        const std::function<void()>* corner = e.tapAt(r.topLeft() + QPointF(1, 1));
        // The pointer is checked before the call because a missing hit area would give null.
        // Running the action with no track present also shows that the keys can be pressed on an
        // idle face.
        ASSERT_TRUE(corner) << id;
        (*corner)();
    }
}

TEST(CockpitAccent, AnOverrideReachesReadoutsTodayAndTheSecondsHand) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    UsEnglish english;
    test::SampleServices s;
    const MonthModel month(QDateTime(QDate(2026, 3, 14), QTime(9, 41)), MonthCalendar::gregorian(QLocale(), 1));
    // The views are built anew on each call, because the accent is read while a face is being
    // built. Pictures made before a pick would keep the old colour.
    auto pictures = [&] {
        return std::vector<QImage>{
            renderImage(dress(CalendarView{}.content(month)), small, 2),
            renderImage(dress(Clock{std::nullopt, &s.monitor}.body()), medium, 2, test::at(s.clock.now(), 2)),
        };
    };
    auto readout = [&] { return textColour(placed(dress(CPU{&s.monitor}.body()), small), "cockpit.instrument.readout"); };
    for (const QImage& img : pictures()) EXPECT_TRUE(paints(img, amberDefault));
    const QColor pick(0, 255, 0);
    ThemeAccent::shared().set(pick, Skin::cockpit);
    for (const QImage& img : pictures()) {
        EXPECT_TRUE(paints(img, pick));
        // Finding the picked colour isn't enough: a part still drawn in the default amber would go
        // unnoticed, so that colour has to be gone from both pictures.
        EXPECT_FALSE(paints(img, amberDefault));
    }
    EXPECT_EQ(readout(), pick);
    ThemeAccent::shared().set(std::nullopt, Skin::cockpit);
    EXPECT_EQ(readout(), amberDefault);
}

// The radar's sweep turns while motion runs, a sixtieth of a turn a frame, and stands still
// without it; nothing else on the face moves.
TEST(CockpitWeather, SweepTurnsWithMotionAndStandsStillWithout) {
    // One turn takes 4 seconds at 15 frames a second, so there are 60 frames of 6° each.
    EXPECT_EQ(RadarSweep::frames(4), 60);
    // The frame is the time × 15 rounded down and wrapped at 60: 3.99 s gives 59.85, so frame 59,
    // and 4 s starts over at 0. A time before zero wraps backwards, so one frame earlier is 59 and
    // not -1.
    const struct { double t; int frame; } frames[] = {{0, 0}, {1.0 / 15, 1}, {1, 15}, {3.99, 59}, {4, 0}, {-1.0 / 15, 59}};
    for (const auto& f : frames) EXPECT_EQ(RadarSweep::frame(f.t, 4), f.frame) << f.t;
    test::SampleServices s;
    // The 700 milliseconds between the two moments are 10.5 frames, well short of a full turn, so
    // the sweep can't have come back to the same place.
    const QDateTime a(QDate(2026, 12, 11), QTime(21, 5, 7, 0)), b = a.addMSecs(700);
    auto picture = [&](const QDateTime& at, bool motion) {
        LayoutOptions o;
        o.now = at;
        return renderImage(dress(Weather{&s.weather}.body()).motionActive(motion), medium, 1, o);
    };
    EXPECT_NE(picture(a, true), picture(b, true));
    EXPECT_EQ(picture(a, false), picture(b, false));
    // Drawing the same moment twice must give the same picture; otherwise the difference found
    // above might have a cause other than the sweep.
    EXPECT_EQ(picture(b, true), picture(b, true));
}

// Nothing to show yet, and every reading at its extreme: each face says so in its own words, and
// no text leaves the plate or loses a digit of a figure.
TEST(CockpitFaces, EmptyAndExtremeStatesStayOnThePlate) {
    test::EmptyServices empty;
    test::ExtremeServices extreme;
    UsEnglish english;
    // The extreme figures are there to strain the widths: 400 days of uptime are 400 × 24 = 9600
    // hours. The empty rows check that a face without data shows a definite figure or message
    // instead of a blank.
    const struct { const char* state; const FaceEnvironment* env; WidgetKind kind; const char* id; const char* text; } cases[] = {
        {"empty", &empty.env, WidgetKind::cpu, "cockpit.instrument.readout", "LOAD 0.00"},
        {"empty", &empty.env, WidgetKind::memory, "cockpit.instrument.readout", "0.0 GB"},
        {"empty", &empty.env, WidgetKind::disk, "cockpit.instrument.readout", "0 GB"},
        {"empty", &empty.env, WidgetKind::battery, "cockpit.battery.charge", "EXT"},
        {"empty", &empty.env, WidgetKind::downloads, "cockpit.downloads.caption", "KB DOWNLOADED"},
        {"empty", &empty.env, WidgetKind::weather, "cockpit.weather.status", "FINDING YOUR LOCATION…"},
        {"empty", &empty.env, WidgetKind::events, "cockpit.events.heading", "FLT PLAN"},
        {"empty", &empty.env, WidgetKind::nowPlaying, "cockpit.player.active", "NO SIGNAL"},
        {"extreme", &extreme.env, WidgetKind::cpu, "cockpit.instrument.readout", "LOAD 999.99"},
        {"extreme", &extreme.env, WidgetKind::memory, "cockpit.instrument.readout", "1024.0 GB"},
        {"extreme", &extreme.env, WidgetKind::clock, "cockpit.clock.elapsed", "9600:00"},
        {"extreme", &extreme.env, WidgetKind::processes, "cockpit.processes.share", "12800%"},
    };
    for (const auto& c : cases) {
        const Layout l = placed(dress(face(c.kind, *c.env)), tileOf(c.kind), extreme.clock.now());
        EXPECT_EQ(shownText(l, c.id), QString::fromUtf8(c.text)) << c.state << " " << rawValue(c.kind).toStdString();
    }
    for (const auto& [state, env] : {std::pair{"empty", &empty.env}, std::pair{"extreme", &extreme.env}}) {
        Views rows;
        for (WidgetKind kind : allWidgetKinds) {
            // Kinds that this skin draws no face for give an empty view and are passed over; there
            // would be no text to check.
            if (face(kind, *env).isEmpty()) continue;
            const QSizeF size = tileOf(kind);
            const std::string name = std::string(state) + " " + rawValue(kind).toStdString();
            const Layout l = placed(dress(face(kind, *env)), size, extreme.clock.now());
            // On the plate: 3 points in from the tile's edges.
            const QRectF plate = QRectF(QPointF(), size).adjusted(3, 3, -3, -3);
            // The names are the last parts of the ids that carry figures, such as
            // cockpit.clock.utc or cockpit.processes.share. Titles and process names are left out
            // because they may be shortened. A new readout with another ending has to be added
            // here to be covered.
            test::expectTextsInside(
                l, plate, {"readout", "charge", "wheel", "inverted", "temperature", "share", "local", "utc", "elapsed", "high"},
                name);
            // Small faces are set at the leading side of a strip 350 points wide, so all rows are
            // equally wide. A row takes 170 points and a gap of 4, and the picture below has room
            // for twelve; more faces would need a taller one.
            rows.push_back(onBezel(face(kind, *env), size).frame(350, 170, Alignment::leading));
        }
        LayoutOptions o;
        o.now = extreme.clock.now();
        test::keep(renderImage(vstack(HAlign::leading, 4, std::move(rows)).background(srgb(0.3, 0.32, 0.36)), QSizeF(350, 12 * 174), 1, o),
                   QStringLiteral("cockpit-%1.png").arg(state));
    }
}

}  // namespace kb::CockpitSkin
