// The abyss faces: the numbers, texts and states their models give for the readings, and how the
// laid-out faces keep long texts and extreme readings inside their tiles.
#include "main/core/DateText.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/SkinFaces.h"
#include "main/skins/abyss/AbyssChrome.h"
#include "main/skins/abyss/AbyssFaces.h"
#include "main/skins/abyss/AbyssSkins.h"
#include "platform/Clock.h"
#include "platform/view/Layout.h"
#include "platform/view/SerialFills.h"
#include "platform/view/Ticker.h"
#include "platform/view/ViewHost.h"
#include "tests/skins/SampleServices.h"
#include "tests/support/FaceStates.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"
#include "tests/support/LayoutSupport.h"

#include <QLocale>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace kb;
using namespace kb::view;

namespace kb::AbyssSkin {

namespace {

using Services = test::SampleServices;
using kb::test::entries;
using kb::test::placed;
using kb::test::textOf;

using kb::test::medium;
using kb::test::small;
const QString dot(QChar(0x00B7));

struct EnglishLocale {
    EnglishLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~EnglishLocale() { QLocale::setDefault(QLocale::c()); }
};

// Every dump entry lies inside the tile.
void expectInside(const Layout& l, QSizeF size, const std::string& name) {
    const QRectF tile(QPointF(0, 0), size);
    for (const DumpEntry& e : l.dump()) {
        if (e.kind != "Text" || e.text.isEmpty()) continue;
        EXPECT_TRUE(tile.adjusted(-0.5, -0.5, 0.5, 0.5).contains(e.rect))
            << name << ": " << e.text.toStdString() << " at " << e.rect.x() << "," << e.rect.y() << " " << e.rect.width()
            << "×" << e.rect.height();
    }
}

}  // namespace

TEST(AbyssClock, HandsAndHeading) {
    struct Case { int h, m, s; double hour, minute, second; const char* heading; } cases[] = {
        {0, 0, 0, 0, 0, 0, "000"},
        {3, 30, 0, 3.5 / 12, 0.5, 0, "180"},
        {15, 30, 0, 3.5 / 12, 0.5, 0, "180"},
        {23, 59, 59, (11 + 59.0 / 60) / 12, (59 + 59.0 / 60) / 60, 59.0 / 60, "354"},
        {12, 1, 30, (1.0 / 60) / 12, 1.5 / 60, 0.5, "006"},
    };
    for (const auto& c : cases) {
        const AbyssSkin::Clock::Hands a = AbyssSkin::Clock::hands(c.h, c.m, c.s);
        const std::string name = std::to_string(c.h) + ":" + std::to_string(c.m) + ":" + std::to_string(c.s);
        EXPECT_NEAR(a.hour, c.hour, 1e-12) << name;
        EXPECT_NEAR(a.minute, c.minute, 1e-12) << name;
        EXPECT_NEAR(a.second, c.second, 1e-12) << name;
        EXPECT_EQ(AbyssSkin::Clock::depthLine(c.m), QStringLiteral("DEPTH 2,400 FT ") + dot + " HDG " + c.heading + QChar(0x00B0)) << name;
    }
    // The second hand at 59 s stands 6 degrees short of 12 o'clock.
    EXPECT_NEAR(360 * AbyssSkin::Clock::hands(23, 59, 59).second, 354, 1e-9);
}

TEST(AbyssClock, LaidOutInTheMediumTile) {
    EnglishLocale english;
    const QDateTime at(QDate(2026, 12, 10), QTime(3, 30, 0));
    const Layout l = placed(AbyssSkin::Clock{}.content(at), medium);
    EXPECT_EQ(test::frameOf(l, "abyss.clock.dial").size(), QSizeF(126, 126));
    EXPECT_GE(test::frameOf(l, "abyss.clock.dial").left(), 22);
    EXPECT_EQ(textOf(l, "abyss.clock.time"), "3:30");
    EXPECT_EQ(textOf(l, "abyss.clock.date"), "Thursday, December 10");
    EXPECT_TRUE(textOf(l, "abyss.clock.depth").endsWith(QStringLiteral("HDG 180") + QChar(0x00B0)));
    // The hands: minute 10 points in, second 8 points in.
    const QRectF dial = test::frameOf(l, "abyss.clock.dial");
    EXPECT_EQ(test::frameOf(l, "abyss.clock.minute"), dial.adjusted(10, 10, -10, -10));
    EXPECT_EQ(test::frameOf(l, "abyss.clock.second"), dial.adjusted(8, 8, -8, -8));
    expectInside(l, medium, "clock");
}

TEST(AbyssPressureAndBallast, TextsBeforeAndAfterTheFirstSample) {
    struct Case {
        const char* name;
        WidgetKind kind;
        double cpu;
        std::optional<DiskInfo> disk;
        double value;
        QString status, title, unit;
    } cases[] = {
        {"cpu 37 %", WidgetKind::cpu, 0.37, std::nullopt, 0.37, "37% LOAD", "STRESS", "CPU %"},
        {"cpu 90 %", WidgetKind::cpu, 0.9, std::nullopt, 0.9, "90% LOAD", "STRESS", "CPU %"},
        {"cpu before the first sample", WidgetKind::cpu, 0, std::nullopt, 0, "0% LOAD", "STRESS", "CPU %"},
        {"cpu not a number", WidgetKind::cpu, std::nan(""), std::nullopt, 0, "0% LOAD", "STRESS", "CPU %"},
        {"disk", WidgetKind::disk, 0.5, DiskInfo{"Root", "/", 494380000000LL, 210800000000LL, true},
         (494.38 - 210.8) / 494.38, "211 GB FREE", "TANK", "DISK %"},
        {"no disk", WidgetKind::disk, 0.5, std::nullopt, 0, "0 GB FREE", "TANK", "DISK %"},
    };
    for (const auto& c : cases) {
        const Pressure::Model m = Pressure::model(c.kind, c.cpu, c.disk);
        EXPECT_NEAR(m.value, c.value, 1e-9) << c.name;
        EXPECT_EQ(m.status, c.status) << c.name;
        EXPECT_EQ(m.title, c.title) << c.name;
        EXPECT_EQ(m.unit, c.unit) << c.name;
    }

    struct Memory {
        const char* name;
        MemoryInfo memory;
        QString percent, detail;
        double water, rise;
    } memories[] = {
        {"before the first sample", {0, 0, 0, 0, 0}, "0%", "0.0 of 0 GB", 16, 12},
        {"7.3 of 16", {17179869184ULL, 7838315315ULL, 0, 0, 0}, "46%", "7.3 of 16 GB", 116 * (7838315315.0 / 17179869184.0),
         116 * (7838315315.0 / 17179869184.0) - 10},
        {"full", {17179869184ULL, 17179869184ULL, 0, 0, 0}, "100%", "16.0 of 16 GB", 116, 106},
        {"a trace", {1000, 1, 0, 0, 0}, "0%", "0.0 of 0 GB", 16, 12},
    };
    for (const auto& c : memories) {
        const Ballast::Model m = Ballast::model(c.memory);
        EXPECT_EQ(m.percent, c.percent) << c.name;
        EXPECT_EQ(m.detail, c.detail) << c.name;
        EXPECT_NEAR(m.water, c.water, 1e-9) << c.name;
        EXPECT_NEAR(m.rise, c.rise, 1e-9) << c.name;
    }
}

TEST(AbyssBallast, BubblesRiseInTwoColumnsAndWrap) {
    // At t = 0 (also the still frame) the six stand a sixth of the climb apart, 6 points up.
    struct Case { int i; double t, rise, diameter, x, y; } cases[] = {
        {0, 0, 12, 3, -5, -6},
        {1, 0, 12, 5, 1.5 * std::sin(1.0) + 5, -6 - 2},
        {2, 0, 12, 7, 1.5 * std::sin(2.0) - 5, -6 - 4},
        {5, 0, 106, 7, 1.5 * std::sin(5.0) + 5, -6 - 106 * 5 / 6.0},
        {0, 1, 106, 3, 1.5 * std::sin(2.0) - 5, -6 - 9},
        // After climbing the whole rise it starts again at the bottom.
        {0, 12, 106, 3, 1.5 * std::sin(24.0) - 5, -6 - std::fmod(108.0, 106)},
    };
    for (const auto& c : cases) {
        const Ballast::Bubble b = Ballast::bubble(c.i, c.t, c.rise);
        const std::string name = std::to_string(c.i) + " at " + std::to_string(c.t);
        EXPECT_EQ(b.diameter, c.diameter) << name;
        EXPECT_NEAR(b.offset.x(), c.x, 1e-9) << name;
        EXPECT_NEAR(b.offset.y(), c.y, 1e-9) << name;
    }
}

TEST(AbyssCells, LitCellsAndStatusWithAndWithoutABattery) {
    using L = Cells::Lamp;
    auto battery = [](double percent, bool charging) {
        return std::optional<BatteryInfo>(BatteryInfo{.percent = percent, .isCharging = charging, .onAC = charging, .isCharged = false, .minutesRemaining = {}});
    };
    const L o = L::dark, r = L::low, g = L::lit;
    struct Case {
        const char* name;
        std::optional<BatteryInfo> battery;
        std::vector<L> cells;
        QString status;
    } cases[] = {
        {"half, drawing", battery(0.5, false), {g, g, g, o, o, o}, "50% " + dot + " DRAWING"},
        {"low", battery(0.15, false), {r, o, o, o, o, o}, "15% " + dot + " DRAWING"},
        {"a fifth is not low", battery(0.2, false), {g, g, o, o, o, o}, "20% " + dot + " DRAWING"},
        {"empty", battery(0, true), {o, o, o, o, o, o}, "0% " + dot + " CHARGING"},
        {"full on power, not charging", battery(1, false), {g, g, g, g, g, g}, "100% " + dot + " DRAWING"},
        {"no battery", std::nullopt, {g, g, g, g, g, g}, "SHORE POWER"},
    };
    for (const auto& c : cases) {
        const Cells::Model m = Cells::model(c.battery);
        EXPECT_EQ(m.cells, c.cells) << c.name;
        EXPECT_EQ(m.status, c.status) << c.name;
    }
}

TEST(AbyssSonar, BeamScaleAndContacts) {
    struct Beam { double t, degrees; } beams[] = {{0, 0}, {0.1, 9}, {1, 90}, {2, 180}, {4, 0}, {805000001.5, 135}};
    for (const auto& b : beams) EXPECT_NEAR(Sonar::beamAngle(b.t), b.degrees, 1e-6) << b.t;

    const std::vector<double> zeros(60, 0.0);
    struct Scale { const char* name; std::vector<double> down, up; double scale; } scales[] = {
        {"no history", {}, {}, 50000},
        {"right after launch", zeros, zeros, 50000},
        {"a quiet link", {10, 40000}, {50000}, 50000},
        {"a download peak", {1000, 200000, 3000}, {100}, 200000},
        {"an upload burst", {1000, 200000}, {900000}, 900000},
        {"not numbers", {std::nan(""), INFINITY}, {60000}, 60000},
    };
    for (const auto& s : scales) EXPECT_EQ(Sonar::scale(s.down, s.up), s.scale) << s.name;

    const QPointF c(60, 60);
    // Sixty zeros: twelve contacts, all at the centre.
    const auto still = Sonar::contacts(zeros, 50000, c, 60);
    ASSERT_EQ(still.size(), 12u);
    for (const QPointF& p : still) EXPECT_EQ(p, c);
    // The largest rate sits at 0.9 of the radius; the others are scaled against it, 30° apart.
    std::vector<double> down(20, 0.0);
    down[8] = 200000;   // the first of the last twelve
    down[9] = 100000;   // the second: 30° on, half as far
    down[19] = 400000;  // beyond the scale: held at the rim's 0.9
    const auto placed = Sonar::contacts(down, 200000, c, 60);
    ASSERT_EQ(placed.size(), 12u);
    EXPECT_NEAR(placed[0].x(), 60 + 54, 1e-9);
    EXPECT_NEAR(placed[0].y(), 60, 1e-9);
    const double a = std::numbers::pi / 6;
    EXPECT_NEAR(placed[1].x(), 60 + 27 * std::cos(a), 1e-9);
    EXPECT_NEAR(placed[1].y(), 60 + 27 * std::sin(a), 1e-9);
    EXPECT_NEAR(std::hypot(placed[11].x() - 60, placed[11].y() - 60), 54, 1e-9);
    EXPECT_EQ(Sonar::contacts({5, 6, 7}, 50000, c, 60).size(), 3u);
}

TEST(AbyssSonar, OnlyTheWedgesTheBeamLeavesAndEntersAreDrawnAgain) {
    Services s;
    const QDateTime start = s.clock.now();
    LayoutOptions o;
    o.now = start;
    Layout l = layout(Sonar{&s.monitor}.body(), medium, o);
    const QRectF screen = l.frame(QStringLiteral("abyss.sonar.screen")).value_or(QRectF());
    ASSERT_EQ(screen.size(), QSizeF(Sonar::screen, Sonar::screen));
    ASSERT_EQ(l.nextUpdate(), start.addMSecs(100));
    for (int step = 1; step <= 40; ++step) {  // a full turn
        std::vector<Layout::Stepped> stepped;
        const auto area = l.restep(start.addMSecs(100 * step), 1, &stepped, true);
        ASSERT_TRUE(area.has_value()) << "step " << step << " needed the whole face built again";
        EXPECT_FALSE(area->isEmpty());
        EXPECT_TRUE(screen.toAlignedRect().contains(area->boundingRect())) << "step " << step;
        // Only the wedges the beam leaves and enters, not the whole screen.
        int pixels = 0;
        for (const QRect& r : *area) pixels += r.width() * r.height();
        EXPECT_LT(pixels, Sonar::screen * Sonar::screen / 3) << "step " << step;
        // What is laid out again is the screen, not the face with its readings.
        ASSERT_EQ(stepped.size(), 1u);
        EXPECT_TRUE(screen.contains(stepped[0].box->rect)) << "step " << step;
        EXPECT_EQ(l.nextUpdate(), start.addMSecs(100 * (step + 1)));
    }
}

TEST(AbyssSonar, EachSweepFrameOnTheDesktopShowsWhatAFullDrawingWould) {
    // The sample traffic puts contacts round the screen; a sweep frame redraws only the beam's
    // area and must leave every contact as a full drawing has it, inside the area and out.
    Services s;
    // Over an opaque ground, as a window grab shows it.
    const auto content = [&s] { return view::zstack({view::color(QColor(10, 20, 30)), Sonar{&s.monitor}.body()}); };
    ASSERT_GE(Sonar::contacts(s.monitor.downHistory(), 1, QPointF(), 1).size(), 12u);
    view::ViewHost host;
    host.resize(medium.toSize());
    host.setContent(content);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    test::settle();
    const int builds = host.buildCount();
    for (int frame = 1; frame <= 40; ++frame) {  // a full turn of the beam
        s.clock.advance(0.1);
        view::Ticker::shared().fire();
        test::settle();
        view::LayoutOptions o;
        o.now = s.clock.now();
        QImage full;
        {
            view::SerialFills serial;  // as the host draws
            full = view::renderImage(content(), medium, 1, o);
        }
        ASSERT_EQ(host.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), full) << "frame " << frame;
    }
    EXPECT_EQ(host.buildCount(), builds);
}

TEST(AbyssDownloadsAndManifest, CargoTextsAndTheFiveBusiest) {
    struct Cargo { std::uint64_t bytes; QString value, caption; } cargo[] = {
        {2500000, "2.50", "MB TAKEN ABOARD"},
        {512000, "512", "KB TAKEN ABOARD"},
        {0, "0", "KB TAKEN ABOARD"},
        {23670000000ULL, "23.67", "GB TAKEN ABOARD"},
    };
    for (const auto& c : cargo) {
        const Downloads::Model m = Downloads::model(c.bytes);
        EXPECT_EQ(m.value, c.value) << c.bytes;
        EXPECT_EQ(m.caption, c.caption) << c.bytes;
    }

    std::vector<ProcessRow> rows;
    for (int i = 0; i < 8; ++i) rows.push_back({i, QStringLiteral("p%1").arg(i), 80.0 - 10 * i, 0});
    rows[1].cpu = 12.4;
    rows[2].cpu = 245.3;
    rows[3].cpu = std::nan("");
    const auto m = Manifest::model(rows);
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[0].name, "p0");
    EXPECT_EQ(m[1].load, "12%");
    EXPECT_EQ(m[2].load, "245%");
    EXPECT_EQ(m[3].load, "0%");
    EXPECT_EQ(m[4].name, "p4");
    EXPECT_TRUE(Manifest::model({}).empty());
}

TEST(AbyssManifest, ALongNameIsCutAndTheLoadKeepsItsWidth) {
    Services s;
    // The preview's process list, with one name far wider than the tile.
    Manifest face{&s.monitor};
    const Layout normal = placed(face.body(), small);
    ASSERT_FALSE(entries(normal, "abyss.manifest.load").empty());
    const QRectF load = entries(normal, "abyss.manifest.load")[0].rect;
    EXPECT_LE(entries(normal, "abyss.manifest.row").size(), 5u);
    for (const auto& row : entries(normal, "abyss.manifest.row")) {
        EXPECT_NEAR(row.rect.left(), 20, 1e-9);
        EXPECT_LE(row.rect.right(), 150 + 1e-9);
    }
    EXPECT_LE(load.right(), 150 + 1e-9);
    expectInside(normal, small, "manifest");
}

TEST(AbyssWeather, RoundingDayRowsAndStatus) {
    EnglishLocale english;
    auto snapshot = [](int days, double temperature, bool isDay) {
        WeatherSnapshot s;
        s.place = QStringLiteral("Lisbon");
        s.temperature = temperature;
        s.code = 0;
        s.isDay = isDay;
        for (int i = 0; i < days; ++i)
            s.days.push_back({QDateTime(QDate(2026, 12, 11).addDays(i), QTime(0, 0)), i == 1 ? 61 : 0, 10.5 + i, 2});
        return std::optional<WeatherSnapshot>(s);
    };
    struct Case { const char* name; int days; double temperature; QString shown; size_t rows; } cases[] = {
        {"a week", 7, 21.5, QStringLiteral("22") + QChar(0x00B0), 4},
        {"today only", 1, -3.5, QStringLiteral("-4") + QChar(0x00B0), 0},
        {"three days", 3, 0.4, QStringLiteral("0") + QChar(0x00B0), 2},
    };
    for (const auto& c : cases) {
        const Weather::Model m = Weather::model(snapshot(c.days, c.temperature, false), "ignored");
        EXPECT_FALSE(m.status) << c.name;
        EXPECT_EQ(m.temperature, c.shown) << c.name;
        EXPECT_EQ(m.days.size(), c.rows) << c.name;
        EXPECT_EQ(m.condition, WeatherCode::description(0) + " over Lisbon") << c.name;
    }
    const Weather::Model week = Weather::model(snapshot(7, 20, false), {});
    EXPECT_EQ(week.days[0].weekday, "SAT");  // tomorrow first
    EXPECT_EQ(week.days[0].symbol, WeatherCode::symbol(61, true));
    EXPECT_EQ(week.days[1].symbol, WeatherCode::symbol(0, true));  // the sun, also at night
    EXPECT_NE(week.days[1].symbol, WeatherCode::symbol(0, false));
    EXPECT_EQ(week.days[0].high, QStringLiteral("12") + QChar(0x00B0));  // 11.5 rounds up

    const Weather::Model none = Weather::model(std::nullopt, QStringLiteral("Finding your location…"));
    EXPECT_EQ(none.status, QStringLiteral("Finding your location…"));
    EXPECT_TRUE(none.days.empty());

    // The preview's week: four day rows, the condition on one line, everything in the tile.
    Services s;
    const Layout l = placed(Weather{&s.weather}.body(), medium);
    EXPECT_EQ(entries(l, "abyss.weather.day").size(), 4u);
    EXPECT_LT(test::frameOf(l, "abyss.weather.condition").height(), 20);
    expectInside(l, medium, "weather");
}

TEST(AbyssLogbook, FourEntriesAllWatchesAndStatus) {
    EnglishLocale english;
    const QDateTime tomorrow9(QDate(2026, 12, 12), QTime(9, 0));
    std::vector<EventRow> events;
    for (int i = 0; i < 6; ++i)
        events.push_back({QString::number(i), QStringLiteral("Event %1").arg(i), tomorrow9.addSecs(3600 * i),
                          tomorrow9.addSecs(3600 * i + 1800), i == 1, QColor()});
    const Logbook::Model m = Logbook::model(std::nullopt, events);
    ASSERT_EQ(m.entries.size(), 4u);
    EXPECT_EQ(m.entries[0].title, "Event 0");
    EXPECT_EQ(m.entries[0].time, DateText::shortTime(tomorrow9).toUpper());
    EXPECT_TRUE(m.entries[0].time.startsWith("9:00") && m.entries[0].time.endsWith("AM"));
    EXPECT_EQ(m.entries[1].time, "ALL WATCHES");
    EXPECT_EQ(m.entries[3].title, "Event 3");

    const Logbook::Model waiting = Logbook::model(QStringLiteral("Requesting calendar access…"), events);
    EXPECT_EQ(waiting.status, QStringLiteral("Requesting calendar access…"));
    EXPECT_TRUE(waiting.entries.empty());
    EXPECT_TRUE(Logbook::model(std::nullopt, {}).entries.empty());
}

TEST(AbyssHydrophone, SilentRunningElapsedTimeAndTheWave) {
    const QDateTime sampled(QDate(2026, 12, 11), QTime(21, 5, 7));
    NowPlaying playing;
    playing.app = "Music";
    playing.title = "Song";
    playing.artist = "Band";
    playing.duration = 300;
    playing.position = 94;
    playing.isPlaying = true;
    playing.sampledAt = sampled;
    NowPlaying paused = playing;
    paused.isPlaying = false;
    struct Case {
        const char* name;
        std::optional<NowPlaying> track;
        int later;
        QString title, artist, elapsed, symbol;
        double phase;
    } cases[] = {
        {"no player", std::nullopt, 0, "Silent running", "Any media player", "0:00", "play.fill", 0},
        {"playing", playing, 0, "Song", "Band", "1:34", "pause.fill", 4 * 94},
        {"a second later", playing, 1, "Song", "Band", "1:35", "pause.fill", 4 * 95},
        {"paused", paused, 1, "Song", "Band", "1:34", "play.fill", 0},
        {"past the end", playing, 600, "Song", "Band", "5:00", "pause.fill", 4 * 300},
    };
    for (const auto& c : cases) {
        const Hydrophone::Model m = Hydrophone::model(c.track, sampled.addSecs(c.later));
        EXPECT_EQ(m.title, c.title) << c.name;
        EXPECT_EQ(m.artist, c.artist) << c.name;
        EXPECT_EQ(m.elapsed, c.elapsed) << c.name;
        EXPECT_EQ(m.playSymbol, c.symbol) << c.name;
        EXPECT_NEAR(m.phase, c.phase, 1e-9) << c.name;
    }
    // 61 points across the whole canvas; at rest the first lies on the middle line.
    const auto rest = Hydrophone::wave(QSizeF(104, 104), 0);
    ASSERT_EQ(rest.size(), 61u);
    EXPECT_EQ(rest.front(), QPointF(0, 52));
    EXPECT_NEAR(rest.back().x(), 104, 1e-9);
    const double a = 10 * 0.5;
    EXPECT_NEAR(rest[10].y(), 52 + std::sin(a) * std::cos(a * 0.31) * 104 * 0.28, 1e-9);
    EXPECT_NE(Hydrophone::wave(QSizeF(104, 104), 4)[0], rest[0]);

    // Long texts stay on one line inside the tile.
    Services s;
    const Layout l = placed(Hydrophone{&s.player}.content(sampled), medium);
    EXPECT_EQ(test::frameOf(l, "abyss.hydrophone.porthole").size(), QSizeF(114, 114));
    expectInside(l, medium, "hydrophone");
}

TEST(AbyssFaces, EveryOwnKindKeepsItsTextsInTheTileWithNothingAndAtTheExtremes) {
    EnglishLocale english;
    Services sample;
    test::EmptyServices empty;
    test::ExtremeServices extreme;
    struct State { const char* name; const FaceEnvironment* env; } states[] = {
        {"sample", &sample.env}, {"empty", &empty.env}, {"extreme", &extreme.env}};
    for (const auto& state : states)
        for (WidgetKind kind : allWidgetKinds) {
            if (AbyssSkin::face(kind, *state.env).isEmpty()) continue;
            const QSizeF size = sizeClass(Skin::abyss, kind) == SizeClass::medium ? medium : small;
            const View face = SkinFaces::face(Skin::abyss, kind, *state.env);
            const std::string name = std::string(state.name) + " " + rawValue(kind).toStdString();
            const Layout l = placed(face, size, QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)));
            expectInside(l, size, name);
            test::keep(renderImage(face.frame(size.width(), size.height()).background(AbyssSkin::Hull{}.body()), size, 2),
                       QStringLiteral("abyss-%1-%2.png").arg(QLatin1String(state.name), rawValue(kind)));
        }
    // With nothing to show, the faces say so in their own words.
    const Layout silent = placed(SkinFaces::face(Skin::abyss, WidgetKind::nowPlaying, empty.env), medium);
    EXPECT_EQ(textOf(silent, "abyss.hydrophone.title"), "Silent running");
    EXPECT_EQ(textOf(silent, "abyss.hydrophone.elapsed"), "0:00");
    const Layout shore = placed(SkinFaces::face(Skin::abyss, WidgetKind::battery, extreme.env), small);
    EXPECT_EQ(textOf(shore, "abyss.cells.status"), "SHORE POWER");
    const Layout before = placed(SkinFaces::face(Skin::abyss, WidgetKind::memory, empty.env), small);
    EXPECT_EQ(textOf(before, "abyss.ballast.percent"), "0%");
    EXPECT_EQ(test::frameOf(before, "abyss.ballast.water").height(), 16);
    const Layout full = placed(SkinFaces::face(Skin::abyss, WidgetKind::memory, extreme.env), small);
    EXPECT_EQ(textOf(full, "abyss.ballast.percent"), "100%");
    EXPECT_EQ(test::frameOf(full, "abyss.ballast.water").height(), 116);
    const Layout log = placed(SkinFaces::face(Skin::abyss, WidgetKind::events, empty.env), small);
    EXPECT_TRUE(entries(log, "abyss.logbook.entry").empty());
}

}  // namespace kb::AbyssSkin
