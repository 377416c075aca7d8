// The aero faces: the palette and type, the orb, the gel (its fill and shine at the edge values and
// its sheen, which moves only with motion), the meter of the four single-reading faces, the clock
// and calendar, the network's shared ceiling, the downloads' bars, the busiest apps on one scale,
// the weather's pills, the events and the player with its keys, the states with nothing to show and
// the extremes, and the accent picker that changes nothing.
#include "main/core/ThemeAccent.h"
#include "main/core/Units.h"
#include "main/faces/kit/Charts.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/aero/AeroChrome.h"
#include "main/skins/aero/AeroFaces.h"
#include "main/skins/aero/AeroPieces.h"
#include "main/skins/aero/AeroSkins.h"
#include "platform/mpris/MprisClient.h"
#include "platform/view/Layout.h"
#include "tests/support/FaceStates.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include "tests/skins/FaceProbes.h"
#include "tests/skins/SampleServices.h"

#include <QMutex>
#include <QThreadPool>
#include <cmath>
#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::AeroSkin {

namespace {

using kb::test::battery;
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

const QDateTime kTick(QDate(2026, 12, 11), QTime(21, 5, 7));

// A face dressed as the skin dresses it, framed to its tile, on the glass.
View onGlass(WidgetKind kind, const View& face, QSizeF size) {
    return dress(kind, face).frame(size.width(), size.height()).background(Glass{}.body());
}

QImage drawnAt(const View& v, QSizeF size, std::optional<QDateTime> now = kTick, bool motion = false, double scale = 2) {
    LayoutOptions o;
    o.now = now;
    return renderImage(v.motionActive(motion), size, scale, o);
}

QDateTime secondsAfterReference(double t) { return Schedule::atReference(qint64(std::llround(t * 1000))); }

DiskInfo disk(std::int64_t total, std::int64_t free) { return {"Root", "/", total, free, true}; }

}  // namespace

TEST(AeroPalette, FixedColoursAndTheFontFloor) {
    EXPECT_EQ(ink, QColor(Qt::white));
    EXPECT_EQ(soft, grey(1, 0.85));
    EXPECT_EQ(faint, grey(1, 0.28));
    EXPECT_EQ(aqua, srgb(0.16, 0.66, 0.98));
    EXPECT_EQ(deep, srgb(0.04, 0.27, 0.62));
    const struct { Font font; const char* name; double size; } fonts[] = {
        {lucida(9), "LucidaGrande", 10.5}, {lucida(13, true), "LucidaGrande-Bold", 13}, {number(62), "AvenirNext-Bold", 62},
        {number(4), "AvenirNext-Bold", 10.5},
    };
    for (const auto& f : fonts) {
        EXPECT_EQ(f.font.requestedName, f.name);
        EXPECT_EQ(f.font.size, f.size) << f.name;
    }
}

// The orb's highlight hangs from the top, inset 3, at 0.72 × 0.46 of what is left; a small orb
// still draws its light inner stops and a big one reaches deep towards its rim.
TEST(AeroOrb, HighlightAndGradientAtEverySize) {
    const struct { double side; QRectF highlight; } orbs[] = {
        {11, {3.7, 3, 3.6, 2.3}}, {20, {4.96, 3, 10.08, 6.44}}, {96, {15.6, 3, 64.8, 41.4}},
    };
    for (const auto& o : orbs) {
        const QRectF h = Orb::highlight(o.side);
        EXPECT_NEAR(h.left(), o.highlight.left(), 1e-9) << o.side;
        EXPECT_NEAR(h.top(), o.highlight.top(), 1e-9) << o.side;
        EXPECT_NEAR(h.width(), o.highlight.width(), 1e-9) << o.side;
        EXPECT_NEAR(h.height(), o.highlight.height(), 1e-9) << o.side;
    }
    const QImage big = drawnAt(Orb{}.body(), QSizeF(96, 96), std::nullopt, false, 1);
    const QImage little = drawnAt(Orb{}.body(), QSizeF(11, 11), std::nullopt, false, 1);
    // The gradient's 60 points reach deep near the big orb's upper rim, beside the highlight; all of
    // the small orb lies in its light inner stops.
    EXPECT_LT(big.pixelColor(8, 40).lightness() + 20, big.pixelColor(48, 80).lightness());
    EXPECT_GT(little.pixelColor(5, 8).lightness(), big.pixelColor(8, 40).lightness() + 20);
    test::keep(drawnAt(Orb{grass}.body().frame(96, 96), QSizeF(100, 110)), QStringLiteral("aero-orb.png"));
}

// The fill is never narrower than it is high, the shine 3 in from its ends; values beyond 0 … 1
// are held to it.
TEST(AeroGel, FillAndShineAtTheEdgeValues) {
    const struct { double value, width, fill, shine; } gels[] = {
        {0, 100, 14, 8}, {-1, 100, 14, 8}, {2, 100, 100, 94}, {0.5, 200, 100, 94}, {0.05, 100, 14, 8}, {NAN, 100, 14, 8},
    };
    for (const auto& g : gels) {
        EXPECT_EQ(Gel::fillWidth(g.value, g.width, 14), g.fill) << g.value;
        const Layout l = placed(Gel{g.value}.body(), QSizeF(g.width, 14));
        EXPECT_EQ(frameOf(l, "aero.gel.fill"), QRectF(0, 0, g.fill, 14)) << g.value;
        const QRectF shine = frameOf(l, "aero.gel.shine");
        EXPECT_EQ(shine.width(), g.shine) << g.value;
        EXPECT_EQ(shine.height(), 0.45 * 14) << g.value;
        EXPECT_EQ(shine.top(), 2) << g.value;
        EXPECT_EQ(frameOf(l, "aero.gel.sheen"), QRectF(0, 0, g.width, 14)) << g.value;
    }
}

// The band's left edge runs from −26 to past the fill's end once every 2.6 seconds, whatever the
// fill's width; at t = 0 it lies wholly before the fill.
TEST(AeroGel, SheenTravelsOncePerPeriod) {
    const struct { double t, fill, x; } frames[] = {
        {0, 100, -26}, {1.3, 100, 50}, {2.6, 100, -26}, {0.65, 14, -9.5}, {1.3, 200, 100}, {-1.3, 100, -102}, {NAN, 100, -26},
    };
    for (const auto& f : frames) EXPECT_NEAR(Gel::sheenX(f.t, f.fill), f.x, 1e-9) << f.t << " " << f.fill;
    const struct { Gel::Growth g; double t, at; } growths[] = {
        {{0.5}, 100, 0.5}, {{0.5, 10, 0.01}, 20, 0.6}, {{0.9, 0, 0.1}, 5, 1}, {{0.2, 0, -1}, 1, 0}, {{0.3, 0, NAN}, 9, 0.3},
    };
    for (const auto& g : growths) EXPECT_NEAR(g.g.at(g.t), g.at, 1e-9) << g.t;
}

// With motion off there is no sheen on any gel; while it runs the band brightens the fill where it
// stands and nowhere else.
TEST(AeroGel, SheenOnlyWithMotion) {
    const View gel = Gel{1}.body().frame(100, 14);
    const QSizeF size(100, 14);
    const QImage still = drawnAt(Gel{1}.still().frame(100, 14), size, secondsAfterReference(1.3), false);
    EXPECT_EQ(drawnAt(gel, size, secondsAfterReference(1.3), false), still);
    EXPECT_EQ(drawnAt(gel, size, secondsAfterReference(0), true), still);
    // At 1.3 s the band spans 50 … 76 points on the 100-point fill: lighter at its middle only.
    const QImage moving = drawnAt(gel, size, secondsAfterReference(1.3), true);
    EXPECT_GT(moving.pixelColor(126, 20).lightness(), still.pixelColor(126, 20).lightness() + 10);
    EXPECT_EQ(moving.pixelColor(60, 20), still.pixelColor(60, 20));
    EXPECT_EQ(moving.pixelColor(170, 20), still.pixelColor(170, 20));
}

// The four single-reading faces: label, symbol, figure, unit, gel and caption from the readings.
TEST(AeroMeters, EachKindsReading) {
    MemoryInfo none{};
    MemoryInfo some{17179869184ULL, 10415295078ULL, 0, 0, 0};
    const struct { const char* name; Meter got, want; } cases[] = {
        {"cpu idle", CPU::meter(0, {0, 0, 0}), {"Processor", "cpu", "0", "%", 0, aqua, "Load average 0.00"}},
        {"cpu", CPU::meter(0.371, {2.2, 1, 0.5}), {"Processor", "cpu", "37", "%", 0.371, aqua, "Load average 2.20"}},
        {"cpu flat out", CPU::meter(1, {12.345, 1, 1}), {"Processor", "cpu", "100", "%", 1, aqua, "Load average 12.35"}},
        {"memory without a total", Memory::meter(none), {"Memory", "memorychip", "0", "%", 0, grass, "0.0 GB of 0 GB"}},
        {"memory", Memory::meter(some), {"Memory", "memorychip", "61", "%", some.fraction(), grass, "9.7 GB of 16 GB"}},
        {"disk", Disk::meter(disk(494380000000LL, 210800000000LL)),
         {"Storage", "internaldrive", "211", "GB", disk(494380000000LL, 210800000000LL).usedFraction(), sun, "free of 494 GB"}},
        {"no disk", Disk::meter(std::nullopt), {"Storage", "internaldrive", "0", "GB", 0, sun, "free of 0 GB"}},
        {"charging full", Battery::meter(battery(1, true)), {"Battery", "bolt.fill", "100", "%", 1, grass, "Charging"}},
        {"on battery", Battery::meter(battery(0.734)), {"Battery", "battery.75percent", "73", "%", 0.734, grass, "On battery"}},
        {"no battery", Battery::meter(std::nullopt), {"Battery", "battery.75percent", "AC", "", 1, grass, "Power adapter"}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

// The meter's header, figure and caption in their fonts and colours, the gel pushed to the foot; an
// empty unit leaves the figure alone, and a long figure shrinks and is then cut on its line.
TEST(AeroMeters, LayoutColoursAndAFigureTooWide) {
    const Layout l = placed(dress(WidgetKind::cpu, CPU::meter(0.371, {2.2, 1, 0.5}).body()), small);
    EXPECT_EQ(textColour(l, "aero.meter.label"), ink);
    EXPECT_EQ(textColour(l, "aero.meter.figure"), ink);
    EXPECT_EQ(textColour(l, "aero.meter.unit"), soft);
    EXPECT_EQ(textColour(l, "aero.meter.caption"), soft);
    EXPECT_EQ(textFont(l, "aero.meter.figure").requestedName, "AvenirNext-Bold");
    EXPECT_EQ(textFont(l, "aero.meter.label").requestedName, "LucidaGrande-Bold");
    EXPECT_EQ(frameOf(l, "aero.orb").size(), QSizeF(20, 20));
    const QRectF gel = frameOf(l, "aero.gel");
    EXPECT_EQ(gel.left(), 18);
    EXPECT_EQ(gel.width(), 134);
    EXPECT_EQ(gel.height(), 14);
    EXPECT_NEAR(frameOf(l, "aero.meter.caption").bottom(), 170 - 16, 1);
    const Layout ac = placed(Battery::meter(std::nullopt).body(), small);
    EXPECT_TRUE(entries(ac, "aero.meter.unit").empty());
    Meter wide = CPU::meter(1, {0, 0, 0});
    wide.figure = QStringLiteral("123456789012");
    const Layout cut = placed(wide.body(), small);
    EXPECT_TRUE(shownText(cut, "aero.meter.figure").endsWith(QChar(0x2026)));
    EXPECT_GE(textFont(cut, "aero.meter.figure").size, 0.7 * 42 - 1e-9);
}

// The weekday, time and month beside the orb of the day; the day has no leading zero.
TEST(AeroClock, ModelAndOrb) {
    UsEnglish english;
    const struct { QDateTime shown; Clock::Model want; } cases[] = {
        {kTick, {"Friday", "9:05", "December 2026", "11", "FRI"}},
        {QDateTime(QDate(2026, 1, 1), QTime(0, 30)), {"Thursday", "12:30", "January 2026", "1", "THU"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Clock::model(c.shown), c.want) << c.shown.toString().toStdString();
    const Layout l = placed(dress(WidgetKind::clock, Clock::content(Clock::model(kTick))), medium);
    EXPECT_EQ(frameOf(l, "aero.clock.orb"), QRectF(350 - 24 - 96, 37, 96, 96));
    EXPECT_EQ(textColour(l, "aero.clock.weekday"), soft);
    EXPECT_EQ(textFont(l, "aero.clock.time").size, 62);
    EXPECT_EQ(frameOf(l, "aero.clock.time").left(), 24);
    EXPECT_EQ(textFont(l, "aero.clock.day").requestedName, "AvenirNext-Bold");
}

// Single-letter heads, blank neighbours, today bold on a 21-point green orb centred on its cell.
TEST(AeroCalendar, HeadsBlankNeighboursAndTodaysOrb) {
    UsEnglish english;
    const Layout l = placed(CalendarView{}.content(MonthModel(kTick, MonthCalendar::gregorian(QLocale(), 1))), small);
    QString heads;
    for (const auto& h : entries(l, "aero.calendar.weekday")) heads += h.text;
    EXPECT_EQ(heads, "SMTWTFS");
    int numbered = 0, blank = 0;
    for (const auto& d : entries(l, "aero.calendar.day")) (d.text.isEmpty() ? blank : numbered)++;
    EXPECT_EQ(numbered, 30);
    EXPECT_EQ(blank, 4);
    const QRectF today = frameOf(l, "aero.calendar.today");
    EXPECT_EQ(today.size(), CalendarView::cell);
    EXPECT_EQ(textFont(l, "aero.calendar.today").requestedName, "LucidaGrande-Bold");
    EXPECT_EQ(textFont(l, "aero.calendar.day").requestedName, "LucidaGrande");
    const QRectF orb = frameOf(l, "aero.orb");
    EXPECT_EQ(orb.size(), QSizeF(21, 21));
    EXPECT_EQ(orb.center(), today.center());
    EXPECT_EQ(shownText(l, "aero.calendar.month"), "December 2026");
}

// One ceiling for both lines: the larger of 50,000 and the busiest second of either history.
TEST(AeroNetwork, SharedCeilingRecentSamplesAndUnits) {
    const std::vector<double> zeros(60, 0.0);
    std::vector<double> burst = zeros;
    burst[10] = 80000;
    const struct { const char* name; std::vector<double> down, up; double ceiling; } cases[] = {
        {"all zero", zeros, zeros, 50000},       {"burst up", zeros, burst, 80000},   {"burst down", burst, zeros, 80000},
        {"below the floor", {40000}, {49999}, 50000}, {"empty", {}, {}, 50000}, {"not a number", {NAN, INFINITY}, {}, 50000},
    };
    for (const auto& c : cases) EXPECT_EQ(Network::ceiling(c.down, c.up), c.ceiling) << c.name;
    std::vector<double> sixty;
    for (int i = 0; i < 60; ++i) sixty.push_back(i);
    const std::vector<double> last = Network::recent(sixty);
    ASSERT_EQ(last.size(), 36u);
    EXPECT_EQ(last.front(), 24);
    EXPECT_EQ(Network::recent({1, 2}).size(), 2u);
    const Layout l = placed(dress(WidgetKind::network, Network::content(999999, 1000000, zeros, zeros)), medium);
    EXPECT_EQ(shownText(l, "aero.network.down.value"), "1000.00");
    EXPECT_EQ(shownText(l, "aero.network.down.unit"), "KB/s");
    EXPECT_EQ(shownText(l, "aero.network.up.value"), "1.00");
    EXPECT_EQ(shownText(l, "aero.network.up.unit"), "MB/s");
    EXPECT_EQ(textColour(l, "aero.network.up.unit"), soft);
    // The two columns share the row; the charts take its width, 48 high.
    EXPECT_EQ(frameOf(l, "aero.network.up").left() - frameOf(l, "aero.network.down").left(), (310 + 18) / 2.0);
    EXPECT_EQ(frameOf(l, "aero.network.downChart").size(), QSizeF(310, 48));
}

// The received total in its unit, 27 bars in the 134 points between the paddings, and the sent total.
TEST(AeroDownloads, TotalBarsAndSent) {
    const struct { std::uint64_t down, up; Units::Pair total; const char* sent; } cases[] = {
        {0, 0, {"0", "KB"}, "Sent 0 KB"},
        {999'999, 4'120'000'000ULL, {"1000", "KB"}, "Sent 4.12 GB"},
        {1'000'000, 0, {"1.00", "MB"}, "Sent 0 KB"},
        {1'000'000'000, 0, {"1.00", "GB"}, "Sent 0 KB"},
    };
    for (const auto& c : cases) EXPECT_EQ(Downloads::model(c.down, c.up), (Downloads::Model{c.total, c.sent})) << c.down;
    const Layout l = placed(Downloads::content(Downloads::model(0, 0), std::vector<double>(60, 0.0)), small);
    const QRectF bars = frameOf(l, "aero.downloads.bars");
    EXPECT_EQ(bars.size(), QSizeF(134, 30));
    EXPECT_EQ((BarChart{.barWidth = 3, .spacing = 2}.capacity(bars.width())), 27);
    EXPECT_EQ(textColour(l, "aero.downloads.sent"), soft);
}

// The first four rows on the busiest load's scale, held at 1 % at least.
TEST(AeroProcesses, FourRowsOnOneScale) {
    std::vector<ProcessRow> eight;
    for (int i = 0; i < 8; ++i) eight.push_back(process(i + 1, QStringLiteral("app%1").arg(i), 160 - 20 * i));
    const auto rows = Processes::model(eight);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (Processes::Row{1, "app0", "160%", 1}));
    EXPECT_EQ(rows[3], (Processes::Row{4, "app3", "100%", 100.0 / 160}));
    const struct { std::vector<ProcessRow> list; double peak; } peaks[] = {
        {{}, 1}, {{process(1, "a", 0.5), process(2, "b", 0.25)}, 1}, {{process(1, "a", 42)}, 42}, {{process(1, "a", NAN)}, 1},
    };
    for (const auto& p : peaks) EXPECT_EQ(Processes::peak(p.list), p.peak);
    const auto quiet = Processes::model({process(1, "a", 0.5), process(2, "b", 0.25)});
    EXPECT_EQ(quiet[0].fill, 0.5);
    EXPECT_EQ(quiet[1].load, "0%");
    const Layout empty = placed(Processes::content({}), small);
    EXPECT_EQ(shownText(empty, "aero.processes.title"), "Top Apps");
    EXPECT_TRUE(entries(empty, "aero.processes.row").empty());
    const Layout l = placed(Processes::content(Processes::model({process(1, QString(80, QLatin1Char('x')), 12)})), small);
    EXPECT_TRUE(shownText(l, "aero.processes.name").endsWith(QChar(0x2026)));
    EXPECT_EQ(frameOf(l, "aero.gel").height(), 8);
}

// The status until a snapshot; then the place, the temperature rounded half away from zero, the
// condition and pills for the 2nd to the 5th day.
TEST(AeroWeather, StatusTemperaturesAndPills) {
    UsEnglish english;
    WeatherSnapshot snap;
    snap.place = QStringLiteral("Reykjavík");
    snap.code = 3;
    snap.temperature = -0.5;
    for (int i = 0; i < 7; ++i) snap.days.push_back({QDateTime(QDate(2026, 12, 11 + i), QTime(0, 0)), 61, double(i), 0});
    const Weather::Model m = Weather::model(snap, QStringLiteral("ignored"));
    EXPECT_FALSE(m.status);
    EXPECT_EQ(m.temperature, QStringLiteral("-1\u00b0"));
    EXPECT_EQ(m.condition, WeatherCode::description(3));
    EXPECT_EQ(m.symbol, "cloud.fill");
    ASSERT_EQ(m.days.size(), 4u);
    EXPECT_EQ(m.days[0], (Weather::Day{"Sat", "cloud.rain.fill", "1\u00b0"}));
    EXPECT_EQ(m.days[3].weekday, "Tue");
    snap.temperature = -0.4;
    snap.days.resize(1);
    const Weather::Model today = Weather::model(snap, {});
    EXPECT_EQ(today.temperature, QStringLiteral("0\u00b0"));
    EXPECT_TRUE(today.days.empty());
    snap.code = 42;
    EXPECT_EQ(Weather::model(snap, {}).symbol, "cloud.fill");
    EXPECT_EQ(Weather::model(std::nullopt, QStringLiteral("Finding your location…")).status, QStringLiteral("Finding your location…"));
    const Layout l = placed(dress(WidgetKind::weather, Weather::content(m)), medium);
    EXPECT_EQ(entries(l, "aero.weather.pill").size(), 4u);
    EXPECT_EQ(frameOf(l, "aero.weather.symbol").width(), 76);
    EXPECT_EQ(textColour(l, "aero.weather.condition"), soft);
}

// The status replaces the rows; four rows at most, each with its calendar's dot.
TEST(AeroEvents, StatusFirstFourAndDots) {
    std::vector<EventRow> eight;
    for (int i = 0; i < 8; ++i) {
        EventRow e;
        e.id = QString::number(i);
        e.title = QStringLiteral("Event %1").arg(i);
        e.start = kTick.addSecs(3600 * (i + 1));
        e.end = e.start.addSecs(1800);
        e.color = i % 2 ? QColor(Qt::red) : QColor(Qt::blue);
        eight.push_back(e);
    }
    UsEnglish english;
    const auto rows = Events::model(eight, kTick);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].title, "Event 1");
    EXPECT_EQ(rows[1].when, eight[1].subtitle(kTick));
    EXPECT_EQ(rows[1].color, QColor(Qt::red));
    const Layout l = placed(Events::content(std::nullopt, rows), small);
    EXPECT_EQ(entries(l, "aero.events.row").size(), 4u);
    EXPECT_EQ(frameOf(l, "aero.events.dot").size(), QSizeF(11, 13));
    const Layout status = placed(Events::content(QStringLiteral("Calendar access is off."), rows), small);
    EXPECT_TRUE(entries(status, "aero.events.row").empty());
    EXPECT_EQ(shownText(status, "aero.events.status"), "Calendar access is off.");
    const Layout nothing = placed(Events::content(std::nullopt, {}), small);
    EXPECT_EQ(shownText(nothing, "aero.events.title"), "Upcoming");
    EXPECT_TRUE(entries(nothing, "aero.events.row").empty());
}

// The sample titles at the tile's width: one a little too long narrows and is read whole, one far
// too long is still cut after it narrowed as far as it may.
TEST(AeroEvents, ATitleALittleTooLongNarrowsBeforeItIsCut) {
    UsEnglish english;
    EventRow meeting, breakdown;
    meeting.title = QStringLiteral("Meeting with Anna");
    breakdown.title = QStringLiteral("Breakdown: call the electrician");
    for (EventRow* e : {&meeting, &breakdown}) {
        e->start = kTick.addSecs(3600);
        e->end = e->start.addSecs(3600);
    }
    const Layout l = placed(dress(WidgetKind::events, Events::content(std::nullopt, Events::model({meeting, breakdown}, kTick))),
                            tileOf(WidgetKind::events));
    const auto names = entries(l, "aero.events.name");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].text, meeting.title);
    EXPECT_TRUE(names[1].text.endsWith(QChar(0x2026))) << names[1].text.toStdString();
}

// Title, artist, elapsed time and play or pause from the track; the sheen's room lies on the gel;
// the three orbs send their commands.
TEST(AeroPlayer, ModelGrowthSheenRoomAndKeys) {
    const auto [track, paused, longAgo] = test::sampleTracks(kTick);
    using M = Player::Model;
    const struct { const char* name; std::optional<NowPlaying> track; M want; } cases[] = {
        {"playing", track, {"La Primavera", "Antonio Vivaldi", "1:37", "pause.fill", 97.0 / 214}},
        {"paused", paused, {"La Primavera", "Antonio Vivaldi", "1:34", "play.fill", 94.0 / 214}},
        {"run to its end", longAgo, {"La Primavera", "Antonio Vivaldi", "3:34", "pause.fill", 1}},
        {"no track", std::nullopt, {"Nothing Playing", "Open a media player", "0:00", "play.fill", 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(Player::model(c.track, kTick), c.want) << c.name;
    // The sheen's fill follows the track as it plays: at the tick it stands where the still gel does.
    const Gel::Growth g = Player::growth(track);
    EXPECT_NEAR(g.at(Schedule::secondsSinceReference(kTick)), 97.0 / 214, 1e-9);
    EXPECT_EQ(Player::growth(paused), (Gel::Growth{94.0 / 214}));
    EXPECT_EQ(Player::growth(longAgo).at(Schedule::secondsSinceReference(kTick)), 1);
    EXPECT_EQ(Player::growth(std::nullopt), Gel::Growth{});

    auto backend = std::make_shared<test::RecordingBackend>();
    NowPlayingService player(backend);
    player.loadPreviewData();
    for (const std::optional<QString>& title : {std::optional<QString>(), std::optional<QString>(QString(90, QLatin1Char('t')))}) {
        Player face{&player};
        M m = Player::model(player.track(), kTick);
        if (title) m.title = *title;
        const Layout l = placed(zstack({face.content(m), Player::gelRoom(color(QColor(Qt::red)))}), medium);
        EXPECT_EQ(frameOf(l, "aero.player.sheen"), frameOf(l, "aero.player.gel"));
    }
    const Layout l = placed(dress(WidgetKind::nowPlaying, Player{&player}.content(Player::model(player.track(), kTick))), medium);
    EXPECT_EQ(frameOf(l, "aero.player.pause.fill").size(), QSizeF(86, 86));
    for (const char* id : {"aero.player.backward.fill", "aero.player.pause.fill", "aero.player.forward.fill"}) {
        const QRectF r = frameOf(l, id);
        const auto* tap = l.tapAt(r.center());
        ASSERT_NE(tap, nullptr) << id;
        (*tap)();
        QThreadPool::globalInstance()->waitForDone();  // commands go out from a worker
    }
    EXPECT_EQ(frameOf(l, "aero.player.backward.fill").size(), QSizeF(26, 26));
    QMutexLocker lock(&backend->mutex);
    EXPECT_EQ(backend->sent, (std::vector<MprisCommand>{MprisCommand::Previous, MprisCommand::PlayPause, MprisCommand::Next}));
}

// The skin takes no accent: a picked colour changes no face and not the style.
TEST(AeroFaces, AnAccentOverrideChangesNothing) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    test::SampleServices s;
    const auto drawn = [&](WidgetKind kind) {
        const QSizeF size = tileOf(kind);
        return drawnAt(onGlass(kind, face(kind, s.env), size), size, kTick, false, 1);
    };
    const QImage clock = drawn(WidgetKind::clock), cpu = drawn(WidgetKind::cpu);
    const SkinStyle before = definition().style(Skin::aero);
    ThemeAccent::shared().set(QColor(0, 255, 0), Skin::aero);
    EXPECT_EQ(drawn(WidgetKind::clock), clock);
    EXPECT_EQ(drawn(WidgetKind::cpu), cpu);
    EXPECT_EQ(definition().style(Skin::aero).accent, before.accent);
    EXPECT_FALSE(definition().acceptsAccent);
    ThemeAccent::shared().set(std::nullopt, Skin::aero);
}

// Nothing to show yet, and every reading at its extreme: each face says so in its own words, and
// no text leaves the glass or loses a digit of a figure.
TEST(AeroFaces, EmptyAndExtremeStatesStayOnTheGlass) {
    test::EmptyServices empty;
    test::ExtremeServices extreme;
    UsEnglish english;
    const struct { const char* state; const FaceEnvironment* env; WidgetKind kind; const char* id; const char* text; } cases[] = {
        {"empty", &empty.env, WidgetKind::cpu, "aero.meter.figure", "0"},
        {"empty", &empty.env, WidgetKind::cpu, "aero.meter.caption", "Load average 0.00"},
        {"empty", &empty.env, WidgetKind::disk, "aero.meter.caption", "free of 0 GB"},
        {"empty", &empty.env, WidgetKind::battery, "aero.meter.figure", "AC"},
        {"empty", &empty.env, WidgetKind::downloads, "aero.downloads.sent", "Sent 0 KB"},
        {"empty", &empty.env, WidgetKind::weather, "aero.weather.status", "Finding your location…"},
        {"empty", &empty.env, WidgetKind::nowPlaying, "aero.player.title", "Nothing Playing"},
        {"empty", &empty.env, WidgetKind::nowPlaying, "aero.player.elapsed", "0:00"},
        {"empty", &empty.env, WidgetKind::events, "aero.events.title", "Upcoming"},
        {"extreme", &extreme.env, WidgetKind::cpu, "aero.meter.figure", "100"},
        {"extreme", &extreme.env, WidgetKind::network, "aero.network.down.unit", "MB/s"},
    };
    for (const auto& c : cases) {
        const Layout l = placed(dress(c.kind, face(c.kind, *c.env)), tileOf(c.kind), extreme.clock.now());
        EXPECT_EQ(shownText(l, c.id), QString::fromUtf8(c.text)) << c.state << " " << rawValue(c.kind).toStdString();
    }
    for (const auto& [state, env] : {std::pair{"empty", &empty.env}, std::pair{"extreme", &extreme.env}}) {
        Views rows;
        for (WidgetKind kind : allWidgetKinds) {
            if (face(kind, *env).isEmpty()) continue;
            const QSizeF size = tileOf(kind);
            const std::string name = std::string(state) + " " + rawValue(kind).toStdString();
            const Layout l = placed(dress(kind, face(kind, *env)), size, extreme.clock.now());
            // Inside the glass: 5 points in from the tile's edges.
            const QRectF inner = QRectF(QPointF(), size).adjusted(5, 5, -5, -5);
            test::expectTextsInside(l, inner, {"figure", "value", "total", "temperature", "elapsed", "time", "day", "load"},
                                    name);
            rows.push_back(onGlass(kind, face(kind, *env), size).frame(350, 170, Alignment::leading));
        }
        LayoutOptions o;
        o.now = extreme.clock.now();
        test::keep(renderImage(vstack(HAlign::leading, 4, std::move(rows)).background(srgb(0.2, 0.35, 0.55)), QSizeF(350, 12 * 174), 1, o),
                   QStringLiteral("aero-%1.png").arg(state));
    }
}

}  // namespace kb::AeroSkin
