// The glass faces over the services' preview data: the numbers they show and the measures of
// their parts (grid columns, rings, bars, rows).
#include "main/core/base/Color.h"
#include "main/core/ThemeAccent.h"
#include "main/core/base/Numeric.h"
#include "main/core/WidgetConfig.h"
#include "main/widgets/WidgetBody.h"
#include "tests/skins/FaceProbes.h"
#include "tests/support/FaceStates.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/glass/GlassChrome.h"
#include "main/skins/glass/GlassFaces.h"
#include "main/skins/glass/GlassPieces.h"
#include "platform/Clock.h"
#include "main/faces/kit/Charts.h"
#include "platform/view/Layout.h"

#include "tests/skins/SampleServices.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::GlassSkin {

namespace {

using Services = test::SampleServices;

using kb::test::entries;
using kb::test::placed;
using kb::test::textOf;

using kb::test::medium;
using kb::test::small;

}  // namespace

TEST(GlassCalendar, SevenColumnsOfFixedCellsAndTodaysDisc) {
    // CalendarView is handed no service and nothing below reads `s`, yet it must be built first
    // and outlive the layout: the expected December can only hold if the date comes from shared
    // state that the sample services set up.
    Services s;
    const Layout l = placed(GlassSkin::CalendarView{}.body(), small);
    const auto cells = entries(l, "glass.calendar.cell");
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.size() % 7, 0u);
    for (const auto& c : cells) EXPECT_EQ(c.rect.size(), QSizeF(19, 15));
    // Seven distinct column centres, evenly spread over the 146-point content width.
    std::set<int> xs;
    // Centres are compared in tenths of a point, so rounding noise between two rows does not count
    // one column twice, while columns further apart than that stay distinct.
    for (const auto& c : cells) xs.insert(qRound(c.rect.center().x() * 10));
    EXPECT_EQ(xs.size(), 7u);
    const auto today = entries(l, "glass.calendar.today");
    ASSERT_EQ(today.size(), 1u);
    // The disc is 4 points taller than the 15-point cell it marks. The cells are all checked at 15
    // above, so the disc may overhang its row but must not stretch it.
    EXPECT_EQ(today[0].rect.size(), QSizeF(19, 19));
    EXPECT_EQ(textOf(l, "glass.calendar.month"), "DECEMBER");
}

TEST(GlassEvents, StatusEmptyAndAtMostTwoRows) {
    Services s;
    Layout l = placed(GlassSkin::Events{&s.events}.body(), small);
    EXPECT_EQ(entries(l, "glass.events.row").size(), 2u);  // the preview has five
    EXPECT_EQ(textOf(l, "glass.events.weekday"), "FRIDAY");
    EXPECT_EQ(textOf(l, "glass.events.day"), "11");
    // The colour bar takes the height of the two lines beside it.
    const auto bars = entries(l, "glass.events.bar");
    const auto rows = entries(l, "glass.events.row");
    // A bar with a height of its own would drift from the text when the fonts change, so its
    // height is compared with the laid-out row and not with a number. Its width is fixed.
    EXPECT_NEAR(bars[0].rect.height(), rows[0].rect.height(), 0.01);
    EXPECT_EQ(bars[0].rect.width(), 3);
}

TEST(GlassWeather, SixForecastColumnsOfEqualWidth) {
    Services s;
    // The snapshot is dereferenced below to count the days, so the test has to stop here if there
    // is none.
    ASSERT_TRUE(s.weather.snapshot());
    const Layout l = placed(GlassSkin::Weather{&s.weather}.body(), medium);
    const auto days = entries(l, "glass.weather.day");
    // One day of the snapshot gets no column, and six is the cap: a snapshot of 7 days or more
    // gives 6 columns, one of 5 days gives 4.
    const size_t expected = std::min<size_t>(6, s.weather.snapshot()->days.size() - 1);
    ASSERT_EQ(days.size(), expected);
    // The columns share 318 points however many there are, so six of them are 53 points wide each.
    for (const auto& d : days) EXPECT_NEAR(d.rect.width(), 318.0 / expected, 0.01);
    EXPECT_FALSE(textOf(l, "glass.weather.range").isEmpty());
}

TEST(GlassBattery, Colours) {
    auto info = [](double percent, bool charging) {
        BatteryInfo b;
        b.percent = percent;
        b.isCharging = charging;
        return std::optional<BatteryInfo>(b);
    };
    // The cases sit on the borders: 20 % is still red, 35 % still yellow and 36 % already green.
    // Charging lifts 20 % from red to yellow, and a missing reading is green, so a computer
    // without a battery raises no alarm colour.
    struct Case { std::optional<BatteryInfo> b; QColor c; } cases[] = {
        {info(0.2, false), GlassSkin::red},   {info(0.2, true), GlassSkin::yellow}, {info(0.35, false), GlassSkin::yellow},
        {info(0.36, false), GlassSkin::green}, {info(1.0, false), GlassSkin::green}, {std::nullopt, GlassSkin::green},
    };
    for (const auto& c : cases) EXPECT_EQ(GlassSkin::Battery::color(c.b), c.c);
}

TEST(GlassSystemFaces, RingsBarsAndTexts) {
    Services s;
    {
        const Layout l = placed(GlassSkin::Battery{&s.monitor}.body(), small);
        EXPECT_EQ(l.frame("glass.battery.ring")->size(), QSizeF(84, 84));
        EXPECT_EQ(textOf(l, "glass.battery.text"), "73%");
        ASSERT_TRUE(l.frame("glass.battery.badge"));  // the preview battery charges
    }
    {
        const Layout l = placed(GlassSkin::CPU{&s.monitor}.body(), small);
        const auto bars = entries(l, "glass.cpu.bar");
        // The number of bars is fixed by the face. The accent test further down relies on it when
        // it takes index 15 as the last bar.
        EXPECT_EQ(bars.size(), 16u);
        EXPECT_EQ(l.frame("glass.cpu.bars")->height(), 40);
        EXPECT_EQ(textOf(l, "glass.cpu.average"), "Load 2.31");
        // A bar's height is its load's share of 40 points, held between 4 and 40. Half load gives
        // 20, an idle processor keeps a visible stub of 4, and a load of 1.2 stops at 40, the
        // height of the frame around the bars.
        EXPECT_EQ(GlassSkin::CPU::barHeight(0), 4);
        EXPECT_EQ(GlassSkin::CPU::barHeight(1.2), 40);
        EXPECT_EQ(GlassSkin::CPU::barHeight(0.5), 20);
    }
    {
        const Layout l = placed(GlassSkin::Memory{&s.monitor}.body(), small);
        EXPECT_EQ(l.frame("glass.memory.ring")->size(), QSizeF(78, 78));
        // Just the end of the text is pinned: the total is a fixed 16 GB, while the used part
        // before it is left open.
        EXPECT_TRUE(textOf(l, "glass.memory.detail").endsWith(" of 16 GB"));
    }
    {
        const Layout l = placed(GlassSkin::Disk{&s.monitor}.body(), small);
        EXPECT_EQ(textOf(l, "glass.disk.free"), "211 GB");
        EXPECT_EQ(textOf(l, "glass.disk.total"), "494 GB total");
        EXPECT_EQ(l.frame("glass.disk.bar")->height(), 8);
    }
}

TEST(GlassNetwork, SharedCeiling) {
    Services s;
    const Layout l = placed(GlassSkin::Network{&s.monitor}.body(), medium);
    const auto charts = entries(l, "glass.network.chart");
    // Both charts are indexed below, so a missing one has to end the test here. The checks that
    // follow are on geometry: the height of 50 points and the equal widths.
    ASSERT_EQ(charts.size(), 2u);
    EXPECT_EQ(charts[0].rect.height(), 50);
    EXPECT_NEAR(charts[0].rect.width(), charts[1].rect.width(), 0.01);
}

TEST(GlassDownloadsAndProcesses, TotalsBarsAndRows) {
    Services s;
    {
        const Layout l = placed(GlassSkin::Downloads{&s.monitor}.body(), small);
        EXPECT_EQ(textOf(l, "glass.downloads.value"), "23.67");
        EXPECT_EQ(textOf(l, "glass.downloads.unit"), "GB");
        const QRectF chart = *l.frame("glass.downloads.chart");
        EXPECT_EQ(chart.size(), QSizeF(138, 34));
        // A bar and its gap take 6.5 points, and the last bar needs no gap. 21 bars fill 21 × 4 +
        // 20 × 2.5 = 134 of the 138 points; a 22nd would need 140.5.
        EXPECT_EQ((BarChart{.barWidth = 4, .spacing = 2.5}.capacity(chart.width())), 21);
    }
    {
        const Layout l = placed(GlassSkin::Processes{&s.monitor}.body(), small);
        EXPECT_EQ(entries(l, "glass.processes.row").size(), 4u);
        // Hairlines stand between rows and not after the last one, hence one fewer than the rows.
        EXPECT_EQ(entries(l, "glass.processes.hairline").size(), 3u);
        // The four loads add up to 25.9, which the face shows rounded to a whole percentage.
        EXPECT_EQ(textOf(l, "glass.processes.total"), "26%");  // 13.2 + 5.1 + 4.6 + 3.0
        for (const auto& r : entries(l, "glass.processes.row")) EXPECT_EQ(r.rect.height(), 23);
    }
}

// The total reads whole beside the title at every value, up to the extremes' 51200 % (four
// processes, each busy on 128 processors): it shrinks to fit rather than wrap the title or be
// cut. With KB_RENDER_DIR set the widgets are kept (glass-top-apps-<total>.png).
TEST(GlassProcesses, TheTotalFitsBesideTheTitle) {
    test::EmptyServices empty;
    for (double cpu : {0.0, 5.0, 99.0, 100.0, 395.0, 400.0, 888.0, 999.0, 51200.0}) {
        // Each value gets a monitor of its own, so no earlier reading can mix into the total. It
        // must outlive the layout and the picture below, which read it through a pointer.
        test::SampledMonitor m;
        // One process carries the whole load and the others are idle, so the expected total is
        // simply `cpu`. Four rows are given so that the list is as full as the face shows it.
        m.src->rows = {test::process(1, "firefox-esr", cpu), test::process(2, "gnome-shell", 0), test::process(3, "Xorg", 0),
                       test::process(4, "nautilus", 0)};
        const SystemMonitor* monitor = &m.sample();
        const Layout l = placed(GlassSkin::Processes{monitor}.body(), small);
        const std::string name = std::to_string(int(cpu)) + " %";
        EXPECT_EQ(textOf(l, "glass.processes.total"), formatFixed(cpu, 0) + "%") << name;
        const QRectF title = kb::test::frameOf(l, "glass.processes.title"), total = kb::test::frameOf(l, "glass.processes.total");
        EXPECT_LE(title.right(), total.left()) << name;
        // The total may reach the right inset but not cross it; the 1e-9 absorbs floating-point
        // error in the sum of the widths.
        EXPECT_LE(total.right(), small.width() - inset + 1e-9) << name;
        // Up to three digits the total has to keep its full line height of 25. Without this check,
        // a face that shrank every figure would still pass the fit checks above. Five digits are
        // allowed to come out smaller.
        if (cpu < 1000) {
            EXPECT_EQ(total.height(), 25) << name << ": at full size";
        }
        EXPECT_EQ(entries(l, "glass.processes.row").size(), 4u) << name;

        // The picture goes through widgetBody, as a whole widget, and not through the bare face
        // measured above. The environment is a copy with just the monitor replaced, so the shared
        // `empty` stays as it was for the next value.
        FaceEnvironment env = empty.env;
        env.monitor = const_cast<SystemMonitor*>(monitor);
        const WidgetConfig config(WidgetKind::processes, Skin::glass, WidgetScale::medium, QPointF(0, 0));
        kb::test::keep(renderImage(widgetBody(config, false, env, false), config.size(), 2),
                       QStringLiteral("glass-top-apps-%1.png").arg(formatFixed(cpu, 0)));
    }
}

TEST(GlassPlayer, ElapsedTimeAndBarAdvanceWhilePlaying) {
    Services s;
    const GlassSkin::Player face{&s.player};
    // The face takes the moment as an argument, so ten seconds pass by asking for another layout;
    // the clock and the track are left untouched.
    const QDateTime t0 = s.clock.now();
    const Layout a = placed(face.content(t0), medium);
    const Layout b = placed(face.content(t0.addSecs(10)), medium);
    EXPECT_EQ(textOf(a, "glass.player.elapsed"), "1:34");
    EXPECT_EQ(textOf(b, "glass.player.elapsed"), "1:44");
    const double w = a.frame("glass.player.bar")->width();
    // The filled part is elapsed time over duration: 94 of 214 s is about 43.9 % of the bar, and
    // ten seconds later 104 of 214 s is about 48.6 %.
    EXPECT_NEAR(a.frame("glass.player.progress")->width(), w * 94 / 214, 0.01);
    EXPECT_NEAR(b.frame("glass.player.progress")->width(), w * 104 / 214, 0.01);
    EXPECT_EQ(a.frame("glass.player.cover")->size(), QSizeF(118, 118));
    // The button shows what a press would do, so a playing track has the pause symbol; the player
    // without a track, tested at the end, has the play symbol.
    EXPECT_TRUE(a.frame("glass.player.pause.fill"));
}

TEST(GlassSystemFaces, AccentOverrideReachesTheCpuBars) {
    test::ScopedDefaults defaults;
    // The accents live in one shared object, so they are read afresh before the test sets its own.
    ThemeAccent::reload();
    Services s;
    const QColor override(255, 0, 0);
    ThemeAccent::shared().set(override, Skin::glass);
    // Finds a bar by its place in the layout and returns the colour drawn there. The picture has
    // one pixel per point, so layout coordinates serve as pixel coordinates. The row sampled is
    // just under the centre, which even the shortest bar, 4 points high, still covers. An index
    // past the last bar throws.
    auto probe = [](const View& face, const QString& id, int index) {
        const Layout l = placed(face, small);
        const auto found = entries(l, id);
        const QPointF at = found.at(size_t(index)).rect.center();
        const QImage img = renderImage(face.frame(170, 170), small, 1);
        return img.pixelColor(int(at.x()), int(at.y()) + 1);
    };
    // Index 15 is the last of the 16 bars, the newest reading, and is drawn in the plain accent.
    // That is why its colour can be compared exactly, unlike the older bars.
    const QColor newest = probe(GlassSkin::CPU{&s.monitor}.body(), "glass.cpu.bar", 15);
    EXPECT_EQ(newest.rgb(), override.rgb());
    const QColor older = probe(GlassSkin::CPU{&s.monitor}.body(), "glass.cpu.bar", 3);
    EXPECT_GT(older.red(), 100);
    EXPECT_LT(older.alpha(), 255);  // at opacity 0.65 over the clear background
    // Clearing the override must bring back the default in the next body built, with no reload.
    ThemeAccent::shared().set(std::nullopt, Skin::glass);
    EXPECT_EQ(probe(GlassSkin::CPU{&s.monitor}.body(), "glass.cpu.bar", 15).rgb(), GlassSkin::blueDefault.rgb());
}

TEST(GlassFaces, WithoutDataTheServicesStatusOrTheEmptyForm) {
    FixedClock clock{QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7))};
    kb::Clock::setShared(&clock);
    // The services get null sources and are not asked to read, so the faces have just their
    // statuses and empty forms to show.
    WeatherService weather{nullptr, nullptr, nullptr};
    EventsService events{nullptr};
    NowPlayingService player;
    {
        const Layout l = placed(GlassSkin::Weather{&weather}.body(), medium);
        EXPECT_EQ(textOf(l, "glass.weather.status"), weather.status());
        EXPECT_EQ(l.frame("glass.weather.status")->topLeft(), QPointF(16, 16));
        EXPECT_FALSE(l.frame("glass.weather.temperature"));
    }
    {
        // The status is optional and dereferenced below, so it has to be present before the
        // comparison.
        ASSERT_TRUE(events.status());
        const Layout l = placed(GlassSkin::Events{&events}.body(), small);
        EXPECT_EQ(textOf(l, "glass.events.status").replace(QLatin1Char('\n'), QLatin1Char(' ')), *events.status());  // wrapped
        EXPECT_TRUE(entries(l, "glass.events.row").empty());
    }
    {
        const Layout l = placed(GlassSkin::Player{&player}.content(clock.now()), medium);
        EXPECT_EQ(textOf(l, "glass.player.title"), "Music");
        EXPECT_EQ(textOf(l, "glass.player.artist"), "Open a media player");
        EXPECT_EQ(textOf(l, "glass.player.elapsed"), "0:00");
        EXPECT_TRUE(l.frame("glass.player.play.fill"));
        // With no track the filled part must be exactly 0 wide. A zero position divided by a zero
        // duration would give NaN, which equals nothing and would fail here.
        EXPECT_EQ(l.frame("glass.player.progress")->width(), 0);
    }
    // The shared clock points at a local of this test, so it is reset before that local goes out
    // of scope.
    kb::Clock::setShared(nullptr);
}

}  // namespace kb::GlassSkin
