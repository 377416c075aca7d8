// The night faces on sample data at a fixed clock, measured from layout dumps.
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/night/NightSkins.h"
#include "main/skins/night/NightFaces.h"
#include "platform/Clock.h"
#include "platform/view/Layout.h"

#include "tests/skins/SampleServices.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::NightSkin {

namespace {

// The order matters: the corner radii in NightWeatherEventsPlayer.Measures are matched to these
// skins by index, so a skin added or moved here needs the same change there.
constexpr Skin kNight[] = {Skin::obsidian, Skin::midnight, Skin::pulse, Skin::prism, Skin::carbon, Skin::velvet};

// Sample data plus one way to lay out a face, so each test measures the dressed widget and not the
// bare face. The size comes from the skin's own size class for that kind, and serves both as the
// frame and as the space offered to the layout.
struct Services : test::SampleServices {
    Layout face(Skin skin, WidgetKind kind) const {
        const QSizeF size = kb::size(sizeClass(skin, kind));
        LayoutOptions o;
        o.pixelScale = 0;
        return layout(NightSkin::dress(kind, NightLook::original(skin), NightSkin::face(kind, NightLook::original(skin), env)).frame(size.width(), size.height()), size, o);
    }
};

// Matches keep the order of the dump, which is what lets callers index rings, lights and rows. An
// id that is absent gives an empty list, so front() or an index needs at least that many matches.
std::vector<DumpEntry> all(const Layout& l, const QString& id) {
    std::vector<DumpEntry> out;
    for (const DumpEntry& e : l.dump())
        if (e.identifier == id) out.push_back(e);
    return out;
}

}  // namespace

TEST(NightClock, ShiftLightsAndWeekNumbers) {
    // The cases fit a light for each started four seconds: second / 4 rounded up. So 4 still gives
    // 1, 5 gives 2, 56 gives 14, and 57 to 59 give the full 15. Second 0 is the one case with none
    // lit.
    const struct { int second, lit; } cases[] = {{0, 0}, {1, 1}, {4, 1}, {5, 2}, {56, 14}, {57, 15}, {59, 15}};
    for (const auto& c : cases) EXPECT_EQ(NightSkin::Clock::shiftLights(c.second), c.lit) << c.second;
    // The US rule (weeks from Sunday, the week of 1 January is week 1) against ISO's.
    EXPECT_EQ(NightSkin::Clock::weekOfYear(QDate(2026, 12, 31), QLocale(QLocale::English, QLocale::UnitedStates)), 1);
    // 31 December 2026 is a Thursday. The Sunday week holding it also holds 1 January 2027, hence
    // 1 above; ISO gives a week to the year of its Thursday, hence 53 here.
    EXPECT_EQ(NightSkin::Clock::weekOfYear(QDate(2026, 12, 31), QLocale(QLocale::German, QLocale::Germany)), 53);
}

TEST(NightClock, LayoutsPerSkin) {
    Services s;
    // Pulse: three rings on one centre, 118, 90 and 62 across.
    const Layout pulse = s.face(Skin::pulse, WidgetKind::clock);
    EXPECT_EQ(pulse.frame("night.clock.rings")->size(), QSizeF(118, 118));
    EXPECT_EQ(pulse.frame("night.clock.minute")->width(), 118);  // padded by 14 inside the square
    // Each ring sits 14 inside the one before on both sides: 118 - 28 = 90, and 90 - 28 = 62. The
    // dump lists them from the outside in.
    std::vector<DumpEntry> rings = all(pulse, "night.ring");
    ASSERT_EQ(rings.size(), 3u);
    EXPECT_EQ(rings[1].rect.width(), 90);
    EXPECT_EQ(rings[2].rect.width(), 62);
    EXPECT_EQ(rings[0].rect.center(), rings[2].rect.center());
    // Carbon: fifteen lights of 9, two lit at second 7, and the seconds box.
    const Layout carbon = s.face(Skin::carbon, WidgetKind::clock);
    const std::vector<DumpEntry> lights = all(carbon, "night.clock.light");
    // A fatal check, because the next lines index the first two lights.
    ASSERT_EQ(lights.size(), 15u);
    EXPECT_EQ(lights[0].rect.size(), QSizeF(9, 9));
    // With this gap between all fifteen, the row takes 15 × 9 + 14 × 4 = 191.
    EXPECT_DOUBLE_EQ(lights[1].rect.left() - lights[0].rect.right(), 4);
    EXPECT_EQ(all(carbon, "night.clock.seconds").front().text, "07");
    // Midnight: the 84 × 96 date tile with the week line.
    const Layout midnight = s.face(Skin::midnight, WidgetKind::clock);
    EXPECT_EQ(midnight.frame("night.clock.tile")->size(), QSizeF(84, 96));
    EXPECT_EQ(all(midnight, "night.clock.day").front().text, "11");
    // Only the prefix is matched here; how weeks are counted is pinned by the weekOfYear cases
    // above.
    EXPECT_TRUE(all(midnight, "night.clock.week").front().text.startsWith("Week "));
    // Display layouts: the bar's space is 3 high on velvet, 4 on obsidian and prism.
    EXPECT_EQ(s.face(Skin::velvet, WidgetKind::clock).frame("night.clock.bar")->height(), 3);
    EXPECT_EQ(s.face(Skin::obsidian, WidgetKind::clock).frame("night.clock.bar")->height(), 4);
    // Velvet's date keeps the formatter's case; obsidian's is in capitals.
    EXPECT_EQ(all(s.face(Skin::velvet, WidgetKind::clock), "night.clock.date").front().text, "December 11, 2026");
    // Obsidian also leaves out the year, which velvet shows.
    EXPECT_EQ(all(s.face(Skin::obsidian, WidgetKind::clock), "night.clock.date").front().text, "DECEMBER 11");
}

TEST(NightCalendar, CellsAndTodayPerSkin) {
    Services s;
    // The marker for today has its own size, apart from the cell height: on obsidian it is 21 high
    // against a cell of 15, while midnight's is wider than it is high.
    const struct { Skin skin; double cellHeight; QSizeF today; } cases[] = {
        {Skin::obsidian, 15, {21, 21}}, {Skin::prism, 15, {21, 21}}, {Skin::midnight, 14, {24, 15}},
        {Skin::pulse, 15, {20, 20}}, {Skin::carbon, 15, {21, 17}}, {Skin::velvet, 15, {21, 21}},
    };
    for (const auto& c : cases) {
        const Layout l = s.face(c.skin, WidgetKind::calendar);
        const std::string name = rawValue(c.skin).toStdString();
        const std::vector<DumpEntry> cells = all(l, "night.calendar.cell");
        // Has to come first: an empty list would pass the whole-weeks check, since 0 % 7 is 0, and
        // front() needs an entry.
        ASSERT_FALSE(cells.empty()) << name;
        EXPECT_EQ(cells.size() % 7, 0u) << name;
        EXPECT_EQ(cells.front().rect.height(), c.cellHeight) << name;
        EXPECT_EQ(l.frame("night.calendar.today")->size(), c.today) << name;
    }
}

TEST(NightStat, RingsOrBarsAndReadings) {
    Services s;
    for (Skin skin : kNight) {
        const NightLook look = NightLook::original(skin);
        const Layout cpu = s.face(skin, WidgetKind::cpu);
        const std::string name = rawValue(skin).toStdString();
        // The look decides which form is expected: a ring look must have the gauge and no chart,
        // while a bar look has a chart on cpu and a bar on memory.
        if (look.usesRings()) {
            EXPECT_EQ(cpu.frame("night.stat.gauge")->size(), QSizeF(104, 104)) << name;
            EXPECT_FALSE(cpu.frame("night.stat.chart")) << name;
        } else {
            EXPECT_EQ(cpu.frame("night.stat.chart")->height(), 22) << name;
            EXPECT_TRUE(s.face(skin, WidgetKind::memory).frame("night.bar")) << name;
        }
    }
    const NightLook obsidian = NightLook::original(Skin::obsidian);
    // Nothing is sampled into this monitor before it is read, so the downloads reading shows the
    // starting state: zero, already in KB rather than bytes, and a fraction of 0.
    SystemMonitor empty(SystemMonitor::procSources());
    const Stat::Reading disk = Stat::reading(WidgetKind::disk, s.monitor, obsidian);
    EXPECT_EQ(disk.caption, "Storage");
    EXPECT_EQ(disk.detail, "free");
    EXPECT_EQ(disk.color, obsidian.accent3);
    const Stat::Reading down = Stat::reading(WidgetKind::downloads, empty, obsidian);
    EXPECT_EQ(down.value, "0");
    EXPECT_EQ(down.unit, "KB");
    EXPECT_EQ(down.detail, "0 KB sent");
    EXPECT_EQ(down.fraction, 0);
}

TEST(NightNetworkAndProcesses, ScaleChartsAndRowCounts) {
    Services s;
    for (Skin skin : kNight) {
        const Layout net = s.face(skin, WidgetKind::network);
        const std::vector<DumpEntry> charts = all(net, "night.network.chart");
        ASSERT_EQ(charts.size(), 2u);
        EXPECT_EQ(charts[0].rect.height(), 46);
        // The two columns share the width.
        EXPECT_NEAR(net.frame("night.network.download")->width(), net.frame("night.network.upload")->width(), 1);
        const size_t rows = all(s.face(skin, WidgetKind::processes), "night.processes.row").size();
        // The look's row count is an upper limit, not a promise: a limit of 4 with 2 processes
        // listed gives 2 rows.
        EXPECT_EQ(rows, std::min<size_t>(NightLook::original(skin).processRows, s.monitor.processes().size()));
    }
    // The loop takes its expected count from the look itself, so it would follow a changed limit;
    // these two lines hold the numbers fixed.
    EXPECT_EQ(NightLook::original(Skin::midnight).processRows, 3u);
    EXPECT_EQ(NightLook::original(Skin::carbon).processRows, 4u);
}

TEST(NightWeatherEventsPlayer, Measures) {
    Services s;
    for (Skin skin : kNight) {
        const NightLook look = NightLook::original(skin);
        const Layout weather = s.face(skin, WidgetKind::weather);
        EXPECT_LE(all(weather, "night.weather.day").size(), 5u);
        const Layout player = s.face(skin, WidgetKind::nowPlaying);
        const double side = skin == Skin::midnight ? 96 : 104;
        EXPECT_EQ(player.frame("night.player.cover")->size(), QSizeF(side, side));
        const std::vector<DumpEntry> rows = all(s.face(skin, WidgetKind::events), "night.events.row");
        EXPECT_LE(rows.size(), 3u);
        // The gap can only be measured between two rows, and the check above sets only an upper
        // limit.
        if (rows.size() >= 2) {
            // Rows follow each other 5 apart on midnight, 7 elsewhere.
            EXPECT_DOUBLE_EQ(rows[1].rect.top() - rows[0].rect.bottom(), skin == Skin::midnight ? 5 : 7);
        }
        (void)look;
    }
    // One radius for each entry of kNight, in the same order: obsidian 14, midnight 8, pulse 22,
    // prism 16, then 3 for both carbon and velvet.
    const double corners[] = {14, 8, 22, 16, 3, 3};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ((Player{NightLook::original(kNight[i])}.coverCorner()), corners[i]);
}

TEST(NightWeatherEventsPlayer, WithoutData) {
    FixedClock clock{QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7))};
    kb::Clock::setShared(&clock);
    SystemMonitor monitor{SystemMonitor::procSources()};
    WeatherService weather{nullptr, nullptr, nullptr};
    EventsService events{nullptr};
    NowPlayingService player;
    // The environment holds the addresses of the locals above, and the lambda below captures it by
    // reference, so all of them must outlive the layouts made here.
    FaceEnvironment env;
    env.monitor = &monitor;
    env.weather = &weather;
    env.events = &events;
    env.nowPlaying = &player;
    auto face = [&env](WidgetKind kind) {
        LayoutOptions o;
        o.pixelScale = 0;
        const QSizeF size = kb::size(sizeClass(Skin::prism, kind));
        return layout(NightSkin::dress(kind, NightLook::original(Skin::prism), NightSkin::face(kind, NightLook::original(Skin::prism), env)).frame(size.width(), size.height()), size, o);
    };
    auto texts = [](const Layout& l) {
        QStringList out;
        for (const DumpEntry& e : l.dump())
            if (!e.text.isEmpty()) out << e.text;
        // The first of each text stays in its place, so front() is still the first text drawn.
        // Equal texts from different places also become one, so the sizes below count distinct
        // texts.
        out.removeDuplicates();  // an identified text is listed with its wrapper
        return out;
    };
    // The weather face shows only the status line at the top left, inset by the look's inset.
    const Layout w = face(WidgetKind::weather);
    EXPECT_EQ(all(w, "night.weather.status").front().text, weather.status());
    EXPECT_EQ(w.frame("night.weather.status")->topLeft(), QPointF(18, 18));
    // Events: the access text under "Up next".
    const QStringList e = texts(face(WidgetKind::events));
    EXPECT_EQ(e.front(), "UP NEXT");
    // The heading and one other text; the wording of the second is left open.
    EXPECT_EQ(e.size(), 2);
    // Player: the placeholders, 0:00 and the play symbol.
    const QStringList p = texts(face(WidgetKind::nowPlaying));
    EXPECT_TRUE(p.contains("Nothing playing"));
    EXPECT_TRUE(p.contains("Any media player"));
    EXPECT_TRUE(p.contains("0:00"));
    // A symbol appears in the dump with its name as its text.
    EXPECT_TRUE(p.contains("play.fill"));
    // Processes before the first listing: the caption alone.
    EXPECT_EQ(texts(face(WidgetKind::processes)), QStringList{"TOP APPS"});
    // The shared clock points at a local, so it must be reset before the test returns. The checks
    // above are all EXPECTs, which carry on after a failure; an ASSERT would return early and skip
    // this line.
    kb::Clock::setShared(nullptr);
}

}  // namespace kb::NightSkin
