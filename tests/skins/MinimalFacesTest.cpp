// The faces of the minimal skins: their readings and texts, and the measures the layouts state
// (paddings, rows, columns, cut-offs), read from layout dumps with sample data and a fixed clock.
#include "main/core/base/Color.h"
#include "main/core/Units.h"
#include "main/faces/kit/MonthModel.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/minimal/MinimalLook.h"
#include "main/skins/minimal/MinimalFaces.h"
#include "platform/Clock.h"
#include "platform/view/Layout.h"

#include "platform/mpris/MprisClient.h"
#include "tests/skins/FaceProbes.h"
#include "tests/support/FaceStates.h"
#include "tests/support/LayoutSupport.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThreadPool>
#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::MinimalSkin {

namespace {

// The per-skin loops below walk this list, so a skin added here is measured by the network,
// weather, clock and calendar tests at once. The tables that pair a skin with an expected value
// name their skins themselves and need their own new row.
constexpr Skin kSkins[] = {Skin::polar, Skin::mono, Skin::slate, Skin::lumen, Skin::field, Skin::fieldDark};

using FakeSources = test::FakeSources;
using Monitor = test::SampledMonitor;

// The shared clock and the default locale belong to the whole process, so the constructor sets
// both and the destructor resets both. Tests that depend on the date, the time of day or locale
// texts need this fixture; the two plain TEST cases below run without it.
struct FacesTest : ::testing::Test {
    // As a member, the clock is built before the constructor body publishes its address and
    // destroyed after the destructor body has withdrawn it, so the shared pointer does not outlive
    // its target.
    FixedClock clock{QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7))};
    FacesTest() {
        kb::Clock::setShared(&clock);
        // United States English fixes the 12-hour time and the English day and month names that
        // the expected texts spell out, whatever the machine's own settings are.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    ~FacesTest() override {
        // The reset goes to null and the C locale, not to the values found before, and it also
        // undoes a locale that a test switched halfway through.
        kb::Clock::setShared(nullptr);
        QLocale::setDefault(QLocale::c());
    }
};

using kb::test::entries;
using kb::test::placed;

using kb::test::shownText;

// The first text drawn inside the view with this identifier.
QString textInside(const Layout& l, const QString& id, int nth = 0) {
    // The dump is a flat list with each entry's depth, parents before their children, so a view's
    // contents are the run of deeper entries that follows it.
    const auto entries = l.dump();
    for (size_t i = 0; i < entries.size(); ++i) {
        // The count drops only on matching entries, because the comparison short-circuits on the
        // others. With nth 1, the first match turns 1 into 0 and is skipped, and the second match
        // is searched.
        if (entries[i].identifier != id || nth-- > 0) continue;
        // The entry itself is admitted by j == i, which lets an identifier placed directly on a
        // text work; the walk then stops at the first entry that is not deeper, a sibling or an
        // ancestor's sibling.
        for (size_t j = i; j < entries.size() && (j == i || entries[j].depth > entries[i].depth); ++j)
            if (entries[j].kind == "Text") return entries[j].text;
    }
    // Reached when no match from the nth onward holds a text. A match without any text does not
    // end the search: the outer loop moves on to the next view with the same identifier.
    return QStringLiteral("<none>");
}

using kb::test::medium;
using kb::test::small;

}  // namespace

// Pins the reading of each kind on both sides of its alert limit, straight from the sampled
// numbers and without any layout.
TEST(MinimalStat, ReadingsPerKind) {
    using R = Stat::Reading;
    struct Case {
        const char* name;
        std::function<void(FakeSources&)> setup;
        WidgetKind kind;
        QString figure, unit, detail;
        // The used share from 0 to 1, except for the battery, where it is the charge left. Disk
        // inverts its source: 1000 in total with 100 free gives 0.9. The cpu row expects 0 here
        // although its figure is 25, since that kind carries a history instead.
        double level;
        // Memory alerts strictly above 0.85 and disk strictly above 0.9, so the exact limits stay
        // calm; the battery alerts at 19 % but not at 20 %, even while charging. The limit is
        // tested on the unrounded level: 0.851 alerts though the figure still reads 85.
        bool alert;
        int index;
    } cases[] = {
        {"memory", [](FakeSources&) {}, WidgetKind::memory, "77", "%", "12.3 of 16 GB", 13207024435.0 / 17179869184.0, false, 4},
        {"memory at 0.85", [](FakeSources& s) { s.memory = {1000, 850, 0, 0, 0}; }, WidgetKind::memory, "85", "%", "0.0 of 0 GB", 0.85, false, 4},
        {"memory at 0.851", [](FakeSources& s) { s.memory = {1000, 851, 0, 0, 0}; }, WidgetKind::memory, "85", "%", "0.0 of 0 GB", 0.851, true, 4},
        {"memory of total 0", [](FakeSources& s) { s.memory = {0, 0, 0, 0, 0}; }, WidgetKind::memory, "0", "%", "0.0 of 0 GB", 0, false, 4},
        {"disk", [](FakeSources&) {}, WidgetKind::disk, "211", "GB", "Free of 494 GB", (494.38 - 210.8) / 494.38, false, 5},
        {"disk 90 %", [](FakeSources& s) { s.disks = {{"R", "/", 1000, 100, true}}; }, WidgetKind::disk, "0", "GB", "Free of 0 GB", 0.9, false, 5},
        {"disk 90.1 %", [](FakeSources& s) { s.disks = {{"R", "/", 1000, 99, true}}; }, WidgetKind::disk, "0", "GB", "Free of 0 GB", 0.901, true, 5},
        {"no disk", [](FakeSources& s) { s.disks.clear(); }, WidgetKind::disk, "0", "GB", "Free of 0 GB", 0, false, 5},
        {"battery 19 % charging", [](FakeSources& s) { s.battery = BatteryInfo{.percent = 0.19, .isCharging = true, .onAC = true, .isCharged = false, .minutesRemaining = {}}; }, WidgetKind::battery, "19", "%", "Charging", 0.19, true, 6},
        {"battery 20 %", [](FakeSources& s) { s.battery = BatteryInfo{.percent = 0.20, .isCharging = false, .onAC = false, .isCharged = false, .minutesRemaining = {}}; }, WidgetKind::battery, "20", "%", "On battery", 0.20, false, 6},
        {"no battery", [](FakeSources&) {}, WidgetKind::battery, "AC", "", "Power adapter", 1, false, 6},
        {"cpu", [](FakeSources&) {}, WidgetKind::cpu, "25", "%", "Load 2.20", 0, false, 3},
    };
    for (const auto& c : cases) {
        // A fresh monitor for each case keeps one setup from leaking into the next; the setup has
        // to change the source before sample() is called.
        Monitor m;
        c.setup(*m.src);
        const R r = Stat::reading(c.kind, m.sample());
        EXPECT_EQ(r.figure, c.figure) << c.name;
        EXPECT_EQ(r.unit, c.unit) << c.name;
        EXPECT_EQ(r.detail, c.detail) << c.name;
        EXPECT_NEAR(r.level, c.level, 1e-9) << c.name;
        EXPECT_EQ(r.alert, c.alert) << c.name;
        EXPECT_EQ(r.index, c.index) << c.name;
        // Among the kinds in this table only cpu has a history; downloads, tested separately, has
        // one too.
        EXPECT_EQ(r.history.has_value(), c.kind == WidgetKind::cpu) << c.name;
    }
    Monitor m;
    const R cpu = Stat::reading(WidgetKind::cpu, m.sample());
    // The cpu history comes with a fixed top of 1.0, while the downloads reading leaves its
    // ceiling empty.
    EXPECT_EQ(cpu.ceiling, 1.0);
    EXPECT_EQ(cpu.title, "CPU");
}

// The figure keeps two decimals here, unlike disk, which shows whole gigabytes.
TEST(MinimalStat, DownloadsAndOtherKinds) {
    SystemMonitor monitor(SystemMonitor::procSources());
    monitor.loadPreviewData();  // 23.67 GB received, 4.12 GB sent
    const Stat::Reading r = Stat::reading(WidgetKind::downloads, monitor);
    EXPECT_EQ(r.figure, "23.67");
    EXPECT_EQ(r.unit, "GB");
    EXPECT_EQ(r.detail, "4.12 GB sent");
    EXPECT_EQ(r.title, "Downloaded");
    EXPECT_EQ(r.index, 8);
    EXPECT_FALSE(r.ceiling.has_value());
    ASSERT_TRUE(r.history.has_value());
    EXPECT_EQ(Stat::reading(WidgetKind::weather, monitor), r);  // every other kind reads as downloads
}

// Checks the stat face against paddings derived from each look's inset, then forces a figure far
// too wide for the small tile.
TEST_F(FacesTest, StatPaddingCaptionsAndFigureCutOff) {
    SystemMonitor monitor(SystemMonitor::procSources());
    monitor.loadPreviewData();
    struct Case { Skin skin; QString memoryCaption; } cases[] = {
        {Skin::polar, "MEMORY"}, {Skin::mono, "MEMORY"}, {Skin::slate, "Memory"},
        {Skin::lumen, "Memory"}, {Skin::field, "MEMORY"}, {Skin::fieldDark, "MEMORY"},
    };
    for (const auto& c : cases) {
        const MinimalLook look = MinimalLook::original(c.skin);
        // The small tile is 170 points square, which is where the 170 in the measures below comes
        // from.
        const Layout l = placed(Stat{look, WidgetKind::memory, &monitor}.body(), small);
        const std::string name = rawValue(c.skin).toStdString();
        EXPECT_EQ(shownText(l, "minimal.label.caption"), c.memoryCaption) << name;
        EXPECT_EQ(shownText(l, "minimal.label.number"), look.numbered ? "04" : "<none>") << name;
        const QRectF bar = *l.frame("minimal.hairline");
        // The sides use the full inset, the bottom 2 points less. For an inset of 18 the hairline
        // runs from 18 to 152 and ends at 154.
        EXPECT_DOUBLE_EQ(bar.left(), look.inset) << name;
        EXPECT_DOUBLE_EQ(bar.right(), 170 - look.inset) << name;
        EXPECT_DOUBLE_EQ(bar.bottom(), 170 - (look.inset - 2)) << name;
        // The caption heads the face at the top padding (mono's rule first).
        const QRectF top = *l.frame(c.skin == Skin::mono ? "minimal.label.rule" : "minimal.label.caption");
        EXPECT_NEAR(top.top(), look.inset - 2, 1e-9) << name;
        // The detail ends 8 points above the hairline.
        EXPECT_NEAR(bar.top() - l.frame("minimal.stat.detail")->bottom(), 8 + 2, 1e-9) << name;
    }

    // A figure too wide shrinks and never wraps; the detail stays on one line.
    FakeSources* src = new FakeSources;
    // Sizes are in bytes and the figure divides by a thousand million: 8,888,888,888,888,888 free
    // gives 8,888,888.9, shown as the seven digits 8888889.
    src->disks = {{"R", "/", 9'000'000'000'000'000LL, 8'888'888'888'888'888LL, true}};
    // The monitor takes ownership of the source here, so the source is filled in first and the raw
    // pointer is not used or deleted afterwards.
    SystemMonitor big{std::unique_ptr<SystemMonitor::Sources>(src)};
    // The events are processed between the tick and the layout so that anything the tick left in
    // the queue has been delivered before the face reads the monitor.
    big.tick();
    QCoreApplication::processEvents();
    const Layout l = placed(Stat{MinimalLook::original(Skin::mono), WidgetKind::disk, &big}.body(), small);
    // All digits must still be there: the figure gets smaller instead of being cut with an
    // ellipsis.
    EXPECT_EQ(shownText(l, "minimal.stat.figure"), "8888889");
    // 18 is mono's side padding, so the shrunk figure has to end at 152 or before.
    EXPECT_LE(l.frame("minimal.stat.figure")->right(), 170 - 18);
    EXPECT_FALSE(shownText(l, "minimal.stat.detail").contains('\n'));
}

// The columns split what remains after the paddings and the gap. For an inset of 18 that is 350 -
// 2 × 20 - 22 = 288, or 144 points each.
TEST_F(FacesTest, NetworkColumnsShareTheWidth) {
    SystemMonitor monitor(SystemMonitor::procSources());
    monitor.loadPreviewData();
    for (Skin skin : kSkins) {
        const MinimalLook look = MinimalLook::original(skin);
        const Layout l = placed(Network{look, &monitor}.body(), medium);
        const QRectF down = *l.frame("minimal.network.download"), up = *l.frame("minimal.network.upload");
        const std::string name = rawValue(skin).toStdString();
        EXPECT_NEAR(down.width(), up.width(), 1e-9) << name;
        EXPECT_NEAR(up.left() - down.right(), 22, 1e-9) << name;
        EXPECT_NEAR(down.left(), look.inset + 2, 1e-9) << name;
        EXPECT_NEAR(up.right(), 350 - look.inset - 2, 1e-9) << name;
        // The first text in the column is the number where the look is numbered, and the caption
        // otherwise.
        EXPECT_EQ(textInside(l, "minimal.network.download", 0), look.numbered ? "07" : look.caption("Download")) << name;
    }
}

TEST_F(FacesTest, ProcessesRowsAndShares) {
    // Shares are rounded to whole percent and not capped at 100.
    EXPECT_EQ(Processes::share(123.4), "123%");
    EXPECT_EQ(Processes::share(0.4), "0%");
    // The counts cover a list longer than the five rows shown, one shorter, and an empty one.
    for (int count : {8, 2, 0}) {
        Monitor m;
        // The loads fall from 10.0 in steps of 1, so the rows are already in descending order and
        // process 0 must come out on top.
        for (int i = 0; i < count; ++i) m.src->rows.push_back({i, QStringLiteral("process %1").arg(i), 10.0 - i, 1});
        const SystemMonitor& monitor = m.sample();
        const MinimalLook look = MinimalLook::original(Skin::field);
        const Layout l = placed(Processes{look, &monitor}.body(), small);
        const auto rows = entries(l, "minimal.processes.row");
        const auto separators = entries(l, "minimal.processes.separator");
        // An ASSERT, because the checks below index into these rows.
        ASSERT_EQ(rows.size(), size_t(std::min(count, 5))) << count;
        // Separators stand only between rows. The empty case is split off because rows.size() is
        // unsigned, and 0 - 1 would wrap to a huge number.
        EXPECT_EQ(separators.size(), rows.empty() ? 0 : rows.size() - 1) << count;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_DOUBLE_EQ(rows[i].rect.height(), 20);
            EXPECT_DOUBLE_EQ(rows[i].rect.left(), 16);
            EXPECT_DOUBLE_EQ(rows[i].rect.right(), 170 - 16);
            if (i > 0) {
                EXPECT_DOUBLE_EQ(separators[i - 1].rect.height(), 0.5);
            }
        }
        if (!rows.empty()) {
            EXPECT_EQ(textInside(l, "minimal.processes.row", 0), "process 0");
        }
        // The heading is checked for every count, so it has to stay even when there is nothing to
        // list.
        EXPECT_EQ(shownText(l, "minimal.label.caption"), "TOP APPS");
        EXPECT_EQ(shownText(l, "minimal.label.number"), "09");
    }
    // A long name is cut with an ellipsis on its one line.
    Monitor m;
    // The dump gives the text as drawn, after the cut, so the ellipsis can be looked for in the
    // string itself.
    m.src->rows = {{1, QStringLiteral("A very long process name that cannot fit"), 5, 1}};
    const SystemMonitor& monitor = m.sample();
    const Layout l = placed(Processes{MinimalLook::original(Skin::polar), &monitor}.body(), small);
    EXPECT_TRUE(textInside(l, "minimal.processes.row").endsWith(QStringLiteral("…")));
}

TEST_F(FacesTest, WeatherSampleStatusAndDays) {
    // Code 0 has separate day and night symbols, chosen by the second argument.
    EXPECT_EQ(Weather::symbolName(0, true), "sun.max");
    EXPECT_EQ(Weather::symbolName(0, false), "moon.stars");
    EXPECT_EQ(Weather::symbolName(2, true), "cloud.sun");

    // Without sample data the service has no forecast, so the face shows its status line. This
    // layout must be made before loadPreviewData() fills the same service.
    WeatherService service(nullptr, nullptr, nullptr);
    const MinimalLook slate = MinimalLook::original(Skin::slate);
    const Layout waiting = placed(Weather{slate, &service}.body(), medium);
    EXPECT_EQ(shownText(waiting, "minimal.weather.status"), "Finding your location…");
    EXPECT_EQ(waiting.frame("minimal.weather.status")->topLeft(), QPointF(20, 20));

    service.loadPreviewData();
    for (Skin skin : kSkins) {
        const MinimalLook look = MinimalLook::original(skin);
        const Layout l = placed(Weather{look, &service}.body(), medium);
        const std::string name = rawValue(skin).toStdString();
        // Expected captions go through look.caption(), since some skins use capitals and others
        // keep the text as written.
        EXPECT_EQ(shownText(l, "minimal.label.caption"), look.caption("New York")) << name;
        EXPECT_EQ(shownText(l, "minimal.weather.temperature"), "64°") << name;
        EXPECT_EQ(shownText(l, "minimal.weather.symbol"), "sun.max") << name;
        EXPECT_EQ(shownText(l, "minimal.weather.word"), look.caption("Clear")) << name;
        const auto days = entries(l, "minimal.weather.day");
        ASSERT_EQ(days.size(), 5u) << name;  // days 2 to 6 of seven
        // The day columns share the width inside a padding of inset + 2. For an inset of 18 that
        // is 350 - 40 = 310, or 62 points a column.
        const double width = 350 - 2 * (look.inset + 2);
        for (const auto& d : days) EXPECT_NEAR(d.rect.width(), width / 5, 1e-9) << name;
        EXPECT_NEAR(days.front().rect.left(), look.inset + 2, 1e-9) << name;
        // The day row sits on the bottom padding (mono's taller figures overflow it by a fraction).
        EXPECT_NEAR(days.back().rect.bottom(), 170 - (look.inset - 2), 0.5) << name;
    }
    // Tomorrow is the first column: the sample starts on Friday 11 December 2026.
    const Layout l = placed(Weather{MinimalLook::original(Skin::polar), &service}.body(), medium);
    // Column 0 is Saturday the 12th, so column 4 is Wednesday the 16th.
    EXPECT_EQ(textInside(l, "minimal.weather.day", 0), "SAT");
    EXPECT_EQ(textInside(l, "minimal.weather.day", 4), "WED");
}

// The small tile has room for three events; the status takes their place until data arrives, while
// the number and caption stay.
TEST_F(FacesTest, EventsThreeRowsOrTheStatus) {
    EventsService service(nullptr);
    const MinimalLook field = MinimalLook::original(Skin::field);
    const Layout waiting = placed(Events{field, &service}.body(), small);
    EXPECT_EQ(shownText(waiting, "minimal.events.status").replace('\n', ' '), "Reading your calendar files…");
    EXPECT_EQ(shownText(waiting, "minimal.label.number"), "11");
    EXPECT_EQ(shownText(waiting, "minimal.label.caption"), "UP NEXT");

    service.loadPreviewData();  // five events, the first at 22:05
    const Layout l = placed(Events{field, &service}.body(), small);
    const auto rows = entries(l, "minimal.events.row");
    // The sample holds five events, so this also proves the cut to three. It is an ASSERT because
    // the checks below read those rows.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(textInside(l, "minimal.events.row", 0), "Meeting with Anna");
    const auto entries = l.dump();
    // The time is one of several texts in a row, so all texts are collected and searched. Locale
    // data may put a narrow no-break space (U+202F) before PM; it is turned into a plain space so
    // that either form matches.
    QStringList texts;
    for (const auto& e : entries)
        if (e.kind == "Text") texts << QString(e.text).replace(QChar(0x202F), ' ');
    EXPECT_TRUE(texts.contains("10:05 PM")) << texts.join(" | ").toStdString();
    // The long second title is cut on its one line, inside the padding.
    const QString second = textInside(l, "minimal.events.row", 1);
    EXPECT_TRUE(second.endsWith(QStringLiteral("…"))) << second.toStdString();
    for (const auto& r : rows) {
        EXPECT_GE(r.rect.left(), 16 - 1e-9);
        EXPECT_LE(r.rect.right(), 170 - 16 + 1e-9);
    }
}

TEST_F(FacesTest, PlayerIdleAndPlaying) {
    // A service that has been given no track, which is the idle state of the face.
    NowPlayingService idle;
    const MinimalLook mono = MinimalLook::original(Skin::mono);
    const Layout l0 = placed(Player{mono, &idle}.content(clock.now()), medium);
    EXPECT_EQ(shownText(l0, "minimal.player.title"), "Nothing playing");
    EXPECT_EQ(shownText(l0, "minimal.player.artist"), "Any media player");
    EXPECT_EQ(shownText(l0, "minimal.player.elapsed"), "0:00");
    EXPECT_TRUE(l0.frame("minimal.player.play.fill").has_value());
    // With no progress the fill keeps its minimum width of 3 points instead of vanishing.
    EXPECT_EQ(l0.frame("minimal.hairline.fill")->width(), 3);

    NowPlayingService playing;
    playing.loadPreviewData();  // 94 s of 214, playing, sampled now
    const Layout l1 = placed(Player{mono, &playing}.content(clock.now()), medium);
    EXPECT_EQ(shownText(l1, "minimal.player.elapsed"), "1:34");
    EXPECT_TRUE(l1.frame("minimal.player.pause.fill").has_value());
    const QRectF bar = *l1.frame("minimal.hairline");
    // The fill follows the position over the length: 94 of 214 seconds is about 44 % of the bar.
    EXPECT_NEAR(l1.frame("minimal.hairline.fill")->width(), bar.width() * 94 / 214, 1e-9);
    // The same service is drawn for an instant ten seconds later: the face adds the time passed
    // since the sample, 94 + 10 = 104 seconds, without a new reading.
    EXPECT_EQ(shownText(Layout(placed(Player{mono, &playing}.content(clock.now().addSecs(10)), medium)), "minimal.player.elapsed"),
              "1:44");

    // Cover: 104 × 104 at the leading padding; controls 20 × 20.
    const QRectF cover = *l1.frame("minimal.player.cover");
    EXPECT_EQ(cover.size(), QSizeF(104, 104));
    EXPECT_NEAR(cover.left(), 18, 1e-9);
    EXPECT_EQ(l1.frame("minimal.player.forward.fill")->size(), QSizeF(20, 20));

    struct Case { Skin skin; double corner; } corners[] = {
        {Skin::polar, 14}, {Skin::mono, 10}, {Skin::slate, 18}, {Skin::lumen, 18}, {Skin::field, 2}, {Skin::fieldDark, 2},
    };
    // The extra parentheses keep the comma inside the braces from being read by the macro as an
    // argument separator.
    for (const auto& c : corners) EXPECT_EQ((Player{MinimalLook::original(c.skin), &idle}.coverCorner()), c.corner);
}

TEST_F(FacesTest, ClockTextsSizesAndPadding) {
    const QDateTime at(QDate(2026, 12, 11), QTime(21, 5, 7));
    for (Skin skin : kSkins) {
        const MinimalLook look = MinimalLook::original(skin);
        // content() takes the instant to draw, so the test can pick times without moving the
        // shared clock.
        const Layout l = placed(MinimalSkin::Clock{look}.content(at), medium);
        const std::string name = rawValue(skin).toStdString();
        EXPECT_EQ(shownText(l, "minimal.clock.seconds"), "07") << name;
        EXPECT_EQ(shownText(l, "minimal.label.caption"), look.caption("Friday")) << name;
        EXPECT_EQ(shownText(l, "minimal.label.number"), look.numbered ? "01" : "<none>") << name;
        EXPECT_EQ(shownText(l, "minimal.clock.date"), look.caption("December 11, 2026")) << name;
        // The expected zone is computed, not written out, because it depends on the machine
        // running the test.
        EXPECT_EQ(shownText(l, "minimal.clock.zone"), QTimeZone::systemTimeZone().abbreviation(clock.now())) << name;
        const QRectF bar = *l.frame("minimal.hairline");
        // The clock pads more than the stat face: 4 points beyond the inset at the sides and the
        // full inset at the bottom.
        EXPECT_NEAR(bar.left(), look.inset + 4, 1e-9) << name;
        EXPECT_NEAR(bar.right(), 350 - look.inset - 4, 1e-9) << name;
        EXPECT_NEAR(bar.bottom(), 170 - look.inset, 1e-9) << name;
        // The fill shows the seconds of the minute. For an inset of 18 the bar is 306 points wide,
        // so second 7 gives 35.7.
        EXPECT_NEAR(l.frame("minimal.hairline.fill")->width(), bar.width() * 7 / 60, 1e-9) << name;
    }
    // 12-hour clock: no day period; 24-hour clock in German.
    EXPECT_EQ(shownText(placed(MinimalSkin::Clock{MinimalLook::original(Skin::polar)}.content(at), medium), "minimal.clock.time"), "9:05");
    // Half past midnight reads 12:30 and not 0:30 in the 12-hour form.
    EXPECT_EQ(shownText(placed(MinimalSkin::Clock{MinimalLook::original(Skin::polar)}.content(QDateTime(QDate(2026, 12, 11), QTime(0, 30))), medium),
                        "minimal.clock.time"),
              "12:30");
    // The locale stays German for the rest of this test, which is why the narrow tile below
    // expects 21:05; the fixture's destructor resets it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(shownText(placed(MinimalSkin::Clock{MinimalLook::original(Skin::polar)}.content(at), medium), "minimal.clock.time"), "21:05");

    // Second 0: the hairline's 3-point minimum and "00".
    const Layout zero = placed(MinimalSkin::Clock{MinimalLook::original(Skin::slate)}.content(QDateTime(QDate(2026, 12, 11), QTime(21, 5, 0))), medium);
    EXPECT_EQ(shownText(zero, "minimal.clock.seconds"), "00");
    EXPECT_EQ(zero.frame("minimal.hairline.fill")->width(), 3);

    // mono's time is 84 points, the others' 72: same fonts, heights in that ratio.
    MinimalLook mono = MinimalLook::original(Skin::mono), notMono = mono;
    // Only the skin differs between the two looks, so the fonts are equal and the heights differ
    // by the point size alone.
    notMono.skin = Skin::polar;
    // The 600 × 400 tile leaves enough room that the time is not shrunk, which would spoil the
    // ratio.
    const double big = placed(MinimalSkin::Clock{mono}.content(at), QSizeF(600, 400)).frame("minimal.clock.time")->height();
    const double normal = placed(MinimalSkin::Clock{notMono}.content(at), QSizeF(600, 400)).frame("minimal.clock.time")->height();
    // 84 / 72 is about 1.167; the tolerance allows for font heights that do not scale exactly.
    EXPECT_NEAR(big / normal, 84.0 / 72.0, 0.03);

    // A tile too narrow: the time shrinks (not below 60 %) and stays on one line.
    const Layout narrow = placed(MinimalSkin::Clock{mono}.content(at), QSizeF(230, 170));
    EXPECT_EQ(shownText(narrow, "minimal.clock.time"), "21:05");
    // The padding is 22 points a side for mono, its inset of 18 plus 4, which leaves 186 points
    // for the time.
    EXPECT_LE(narrow.frame("minimal.clock.time")->width(), 230 - 2 * 22 + 1e-9);

    EXPECT_DOUBLE_EQ(MinimalSkin::Clock::dotOpacity(0), 0.675);
    EXPECT_DOUBLE_EQ(MinimalSkin::Clock::dotOpacity(M_PI / 4), 1.0);
}

TEST_F(FacesTest, CalendarGridColumnsRowsAndToday) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // firstWeekday counts from 1 for Sunday, so 2 is Monday, unlike Qt's own numbering. The weeks
    // follow from leading blanks plus days: 1 + 31 = 32 cells need 5 rows, 6 + 31 = 37 need 6, and
    // 0 + 28 fill exactly 4.
    struct Case { QDate day; int firstWeekday; int weeks; QString initials; int leading; } cases[] = {
        {QDate(2026, 12, 11), 2, 5, "MTWTFSS", 1},  // Tuesday the 1st, weeks from Monday
        {QDate(2026, 8, 20), 1, 6, "SMTWTFS", 6},   // Saturday the 1st, weeks from Sunday: six weeks
        {QDate(2026, 2, 3), 1, 4, "SMTWTFS", 0},    // Sunday the 1st, 28 days: four weeks, no blank cell
    };
    for (const auto& c : cases) {
        const MonthModel month(QDateTime(c.day, QTime(9, 0)), MonthCalendar::gregorian(english, c.firstWeekday));
        for (Skin skin : kSkins) {
            const MinimalLook look = MinimalLook::original(skin);
            const Layout l = placed(CalendarView{look}.content(month), small);
            const std::string name = rawValue(skin).toStdString() + " " + c.day.toString(Qt::ISODate).toStdString();
            const auto cells = entries(l, "minimal.calendar.cell");
            // Rows are always full, so blank cells after the last day count as well: December has
            // 32 cells in use and 35 in the grid. The ASSERT protects the indexing below.
            ASSERT_EQ(cells.size(), size_t(7 * c.weeks)) << name;
            const QRectF grid = *l.frame("minimal.calendar.grid");
            // The grid reaches 4 points further out than the inset. For an inset of 18 it is 142
            // points wide and a column about 20.3, just enough for a 19-point cell.
            EXPECT_NEAR(grid.left(), look.inset - 4, 1e-9) << name;
            EXPECT_NEAR(grid.width(), 170 - 2 * (look.inset - 4), 1e-9) << name;
            const double column = grid.width() / 7;
            for (size_t i = 0; i < cells.size(); ++i) {
                EXPECT_EQ(cells[i].rect.size(), QSizeF(19, 15)) << name;
                // Centred in its column.
                EXPECT_NEAR(cells[i].rect.center().x(), grid.left() + column * (double(i % 7) + 0.5), 1e-6) << name;
            }
            // Rows 1 point apart.
            EXPECT_NEAR(cells[7].rect.top() - cells[0].rect.bottom(), 1, 1e-9) << name;
            // Blank leading cells; the first day in its column.
            for (int i = 0; i < c.leading; ++i) EXPECT_EQ(textInside(l, "minimal.calendar.cell", i), "") << name;
            // This also relies on blank cells holding an empty text; without one, textInside()
            // would run on to the next cell that has a text.
            EXPECT_EQ(textInside(l, "minimal.calendar.cell", c.leading), "1") << name;
            // One disc, on today's cell, 20 × 20.
            const auto today = entries(l, "minimal.calendar.today");
            ASSERT_EQ(today.size(), 1u) << name;
            EXPECT_EQ(today[0].rect.size(), QSizeF(20, 20));
            // Days count from 1 and cells from 0. 11 December is cell 1 + 11 - 1 = 11, the second
            // row and fifth column, a Friday in a week from Monday.
            const QRectF todayCell = cells[size_t(c.leading + c.day.day() - 1)].rect;
            EXPECT_EQ(today[0].rect.center(), todayCell.center()) << name;
            // The block has no spacer: it sits centred vertically in the tile.
            const QRectF top = *l.frame(skin == Skin::mono ? "minimal.label.rule" : "minimal.label.caption");
            // Equal gaps above the first element and below the last cell mean the block is
            // centred; a difference of up to 1 point is accepted.
            EXPECT_NEAR(top.top() - 0, 170 - cells.back().rect.bottom(), 1.0) << name;
            EXPECT_EQ(shownText(l, "minimal.label.caption"), look.caption(english.monthName(c.day.month()))) << name;
            EXPECT_EQ(shownText(l, "minimal.label.number"), look.numbered ? "02" : "<none>") << name;
        }
        // Weekday initials: the first character of each header.
        const Layout l = placed(CalendarView{MinimalLook::original(Skin::polar)}.content(month), small);
        QString initials;
        // A single letter can only be a weekday initial here: day numbers are digits and the month
        // caption is longer. The texts come in drawing order, so they spell the week from its
        // first day.
        for (const DumpEntry& e : l.dump())
            if (e.kind == "Text" && e.text.size() == 1 && e.text[0].isLetter()) initials += e.text;
        EXPECT_EQ(initials, c.initials);
    }
}

TEST_F(FacesTest, CalendarTodayNumberColour) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const MonthModel month(QDateTime(QDate(2026, 12, 11), QTime(9, 0)), MonthCalendar::gregorian(english, 2));
    struct Case { Skin skin; bool white; } cases[] = {
        {Skin::polar, false}, {Skin::mono, true}, {Skin::slate, false}, {Skin::lumen, false}, {Skin::field, true}, {Skin::fieldDark, true},
    };
    for (const auto& c : cases) {
        MinimalLook look = MinimalLook::original(c.skin);
        // Every skin gets the same green, so whether the number is black or white follows from the
        // look and not from the accent.
        look.accent = QColor(0, 160, 0);  // a changed accent recolours the disc
        // One view with a fixed size is both laid out and rendered, so the frames from the layout
        // can be used to find pixels in the image.
        const View face = CalendarView{look}.content(month).frame(170, 170);
        const Layout l = placed(face, small);
        const QRectF cell = entries(l, "minimal.calendar.today")[0].rect;
        // Four pixels per point, hence the factor 4 wherever a layout coordinate becomes a pixel.
        const QImage img = renderImage(face, small, 4);
        // The disc's rim is the accent; somewhere inside, the number's ink is white or black.
        EXPECT_EQ(img.pixelColor(int(cell.center().x() * 4), int((cell.top() + 1) * 4)).rgb(), QColor(0, 160, 0).rgb());
        bool white = false, black = false;
        // A margin of 16 pixels, or 4 points, leaves the middle 12 × 12 points of the 20-point
        // disc. The square's corners lie about 8.5 points from the centre, inside the radius of
        // 10, so nothing beyond the disc is scanned.
        for (int y = int(cell.top() * 4) + 16; y < int(cell.bottom() * 4) - 16; ++y)
            for (int x = int(cell.left() * 4) + 16; x < int(cell.right() * 4) - 16; ++x) {
                const QColor p = img.pixelColor(x, y);
                white |= p.red() > 230 && p.green() > 230 && p.blue() > 230;
                // Opacity is required as well, because a fully transparent pixel also reads as
                // zero in all three colours.
                black |= p.red() < 25 && p.green() < 25 && p.blue() < 25 && p.alpha() > 230;
            }
        EXPECT_EQ(white, c.white) << rawValue(c.skin).toStdString();
        // Together with the check above, exactly one of the two inks has to be found.
        EXPECT_EQ(black, !c.white) << rawValue(c.skin).toStdString();
    }
}

TEST_F(FacesTest, ClockFollowsTheWidgetsZoneButNamesTheComputersOwn) {
    WidgetConfig config(WidgetKind::clock, Skin::polar, WidgetScale::medium, QPointF());
    config.timeZone = QStringLiteral("Pacific/Kiritimati");  // UTC+14: another day than most zones
    // On a computer set to UTC, 21:05 on Friday becomes 11:05 on Saturday here, so both the time
    // and the day name differ from the local ones.
    const QDateTime shown = config.displayDate(clock.now());
    LayoutOptions o;
    o.pixelScale = 0;
    // body() is given no instant as content() is, so the time to draw comes in through the layout
    // options.
    o.now = clock.now();
    const MinimalLook look = MinimalLook::original(Skin::polar);
    const Layout l = layout(MinimalSkin::Clock{look, config}.body().frame(350, 170), medium, o);
    EXPECT_EQ(shownText(l, "minimal.clock.time"), Units::time(shown));
    EXPECT_EQ(shownText(l, "minimal.label.caption"), QLocale().dayName(shown.date().dayOfWeek()).toUpper());
    EXPECT_EQ(shownText(l, "minimal.clock.zone"), QTimeZone::systemTimeZone().abbreviation(clock.now()));
    // The face ticks once a second.
    ASSERT_TRUE(l.nextUpdate().has_value());
    // The next update may come sooner than a full second, since the seconds change on the second
    // and not one second after the drawing.
    EXPECT_LE(clock.now().msecsTo(*l.nextUpdate()), 1000);
}

TEST_F(FacesTest, PlayerMeasuresThePositionInRealTime) {
    // A widget following a zone hours away still shows the track's real position.
    WidgetConfig config(WidgetKind::nowPlaying, Skin::mono, WidgetScale::medium, QPointF());
    config.timeZone = QStringLiteral("Pacific/Kiritimati");
    NowPlayingService playing;
    playing.loadPreviewData();
    LayoutOptions o;
    o.pixelScale = 0;
    // Ten seconds after the sample, so 94 + 10 = 104 seconds reads 1:44. If the zone's offset
    // entered the sum, the position would be hours off.
    o.now = clock.now().addSecs(10);
    const Layout l = layout(Player{MinimalLook::original(Skin::mono), &playing, config}.body().frame(350, 170), medium, o);
    EXPECT_EQ(shownText(l, "minimal.player.elapsed"), "1:44");
}

TEST_F(FacesTest, TransportButtonsSendTheirCommands) {
    // The backend is shared between the service and the test, which reads the recorded commands
    // from it at the end.
    auto backend = std::make_shared<test::RecordingBackend>();
    NowPlayingService player(backend);
    player.loadPreviewData();
    const Layout l = placed(Player{MinimalLook::original(Skin::slate), &player}.content(clock.now()), medium);
    // The sample is playing, so the middle button is drawn as pause. All three taps use the one
    // layout made above, which is not redrawn in between.
    for (const char* id : {"minimal.player.backward.fill", "minimal.player.pause.fill", "minimal.player.forward.fill"}) {
        const auto* tap = l.tapAt(l.frame(id)->center());
        ASSERT_NE(tap, nullptr) << id;
        (*tap)();
        // Waiting after each tap, not once at the end, keeps the order of the recorded commands
        // the same as the order of the taps.
        QThreadPool::globalInstance()->waitForDone();  // commands go out from a worker
    }
    // The list is written from worker threads, so it is read under the same mutex.
    QMutexLocker lock(&backend->mutex);
    EXPECT_EQ(backend->sent, (std::vector<MprisCommand>{MprisCommand::Previous, MprisCommand::PlayPause, MprisCommand::Next}));
}

}  // namespace kb::MinimalSkin
