// The quest faces: the sprites' cells, the status bar's fill, the hop of the cursor, and what every
// face shows from its readings (day and night, day of the year, stamina, magic points, potions,
// hearts, experience levels, the party, the world map, the quest log and the music menu), its
// states with nothing to show and its extremes.
#include "main/core/ThemeAccent.h"
#include "main/core/Units.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/quest/QuestChrome.h"
#include "main/skins/quest/QuestFaces.h"
#include "main/skins/quest/QuestPalette.h"
#include "main/skins/quest/QuestPieces.h"
#include "main/skins/quest/QuestSkins.h"
#include "platform/view/Layout.h"
#include "tests/skins/FaceProbes.h"
#include "tests/skins/SampleServices.h"
#include "tests/support/FaceStates.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::QuestSkin {

namespace {

using kb::test::UsEnglish;
using kb::test::battery;
using kb::test::entries;
using kb::test::frameOf;
using kb::test::medium;
using kb::test::placed;
using kb::test::process;
using kb::test::small;
const auto shown = kb::test::shownText;

// The tests keep their own list of the five wide kinds, and every other kind is laid out on the
// small tile. A kind whose tile changes size has to be changed here too.
QSizeF tileOf(WidgetKind kind) {
    const bool wide = kind == WidgetKind::clock || kind == WidgetKind::network || kind == WidgetKind::weather ||
                      kind == WidgetKind::nowPlaying || kind == WidgetKind::quote;
    return wide ? medium : small;
}

// The title doubles as the id, so events in one list need different titles. Each one ends an hour
// after its start, the all-day ones included.
EventRow event(const QString& title, const QDateTime& start, bool allDay) {
    EventRow e;
    e.id = title;
    e.title = title;
    e.start = start;
    e.end = start.addSecs(3600);
    e.allDay = allDay;
    return e;
}

WeatherSnapshot snapshot(double temperature, int days) {
    WeatherSnapshot s;
    s.place = QStringLiteral("New York");
    s.temperature = temperature;
    s.code = 0;
    s.isDay = true;
    // Day 0 is the snapshot's own day, and the highs rise by one from 60. A row's high therefore
    // tells which day it shows: 61 is tomorrow.
    for (int i = 0; i < days; ++i) {
        WeatherDay d;
        d.date = QDateTime(QDate(2026, 12, 11).addDays(i), QTime(12, 0));
        d.high = 60 + i;
        d.low = 40;
        d.code = 3;
        s.days.push_back(d);
    }
    return s;
}

}  // namespace

// The cells of the tables at the pitch the frame allows, and the colours drawn at their centres.
TEST(QuestSprite, CellsByTheTablesAtTheFramesPitch) {
    // The pitch is the smaller of width by columns and height by rows, so cells stay square and
    // the sprite fits. For the heart in 140 × 60 that is the smaller of 20 and 10. An empty table,
    // a frame without width and a width that is not a number all give 0, which means nothing to
    // draw.
    const struct { const char* name; QStringList rows; QSizeF frame; double pitch; } pitches[] = {
        {"heart 7 × 6 in 70 × 60", heart, {70, 60}, 10},
        {"wider than its aspect", heart, {140, 60}, 10},
        {"taller than its aspect", heart, {70, 200}, 10},
        {"the clock's sun", sun, {56, 56}, 8},
        {"a potion slot", potion, {16, 16}, 16.0 / 6},
        {"no rows", {}, {50, 50}, 0},
        {"no room", heart, {0, 60}, 0},
        {"not a number", heart, {NAN, 60}, 0},
    };
    for (const auto& c : pitches) EXPECT_DOUBLE_EQ(Sprite::pitch(c.rows, c.frame), c.pitch) << c.name;
    EXPECT_TRUE(Sprite::cells({}, QSizeF(50, 50)).empty());
    // Every cell p + 0.3 square from the top-left corner; the extra width stays on the right.
    const auto cells = Sprite::cells(heart, QSizeF(140, 60));
    // This stops the test on an empty list, because front() below must not be called on one.
    ASSERT_FALSE(cells.empty());
    for (const auto& cell : cells) {
        // Each cell is 0.3 larger than the pitch and so overlaps its neighbours, which leaves no
        // hairline between them. The last of the seven columns therefore ends at 7 × 10 + 0.3 =
        // 70.3.
        EXPECT_EQ(cell.rect.size(), QSizeF(10.3, 10.3));
        EXPECT_LE(cell.rect.right(), 70.3);
    }
    // The first cell starts at x = 10: clear places in the table give no cell, and the heart's top
    // left corner is clear.
    EXPECT_EQ(cells.front(), (Sprite::Cell{QRectF(10, 0, 10.3, 10.3), QLatin1Char('o')}));
    // Rows shorter than the longest end early.
    EXPECT_EQ(Sprite::pitch({"#", "###"}, QSizeF(30, 20)), 10);
    // One cell in the first row and three in the second. The short row is not filled up to the
    // longest one.
    EXPECT_EQ(Sprite::cells({"#", "###"}, QSizeF(30, 20)).size(), 4u);

    // Drawn: the colour, outline and highlight at the cells' centres, clear cells left clear.
    auto probe = [](const QStringList& rows, const QColor& colour, QSizeF frame) {
        return renderImage(Sprite{rows, colour, Qt::black, Qt::white}.body().frame(frame.width(), frame.height()), frame, 1);
    };
    const QImage h = probe(heart, red, QSizeF(70, 60));
    // With a pitch of 10 at scale 1, the centre of a cell is its column and row times 10, plus 5.
    // Reading there keeps clear of the 0.3 overlap at the edges.
    const struct { int row, column; QColor colour; } heartCells[] = {
        {0, 0, Qt::transparent}, {0, 1, Qt::black}, {1, 1, Qt::white}, {1, 2, red}, {2, 3, red}, {5, 3, Qt::black}, {5, 0, Qt::transparent},
    };
    for (const auto& c : heartCells)
        EXPECT_EQ(h.pixelColor(c.column * 10 + 5, c.row * 10 + 5).rgba(), c.colour.rgba()) << c.row << "," << c.column;
    // The moon opens to the right: its right half is clear where its left is lit.
    const QImage m = probe(moon, moonlight, QSizeF(70, 70));
    // Of the seven columns, x = 5 reads the first and x = 45 the fifth, in the three middle rows.
    for (int row : {2, 3, 4}) {
        EXPECT_EQ(m.pixelColor(5, row * 10 + 5).rgb(), moonlight.rgb()) << row;
        EXPECT_EQ(m.pixelColor(45, row * 10 + 5).alpha(), 0) << row;
    }
    // The sun's one highlight in the centre of its fourth row.
    const QImage s = probe(sun, goldDefault, QSizeF(70, 70));
    // Pixel 35, 35 is the centre of the fourth column and row, and 25, 35 is the cell to its left,
    // which has the plain colour again.
    EXPECT_EQ(s.pixelColor(35, 35).rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(s.pixelColor(25, 35).rgb(), goldDefault.rgb());
}

// The fill 2 inside the track, (width − 4) × the clamped value, never negative; the cursor's hop.
TEST(QuestPieces, StatusBarWidthsAtTheEdgesAndTheCursorsHop) {
    // Half of 150 gives (150 − 4) × 0.5 = 73. A track 3 wide would leave −1, which is held at 0,
    // and a value that is not a number counts as 0 too.
    const struct { double width, value, fill; } bars[] = {
        {150, 0.5, 73}, {150, -0.2, 0}, {150, 1.3, 146}, {150, 0, 0}, {150, 1, 146}, {3, 0.5, 0}, {4, 1, 0}, {150, NAN, 0},
    };
    for (const auto& b : bars) EXPECT_DOUBLE_EQ(StatusBar::fillWidth(b.width, b.value), b.fill) << b.width << " " << b.value;
    const Layout l = placed(StatusBar{0.5, hp}.body().frame(150, 40), QSizeF(150, 40));
    // The track is 12 high and centred in 40, so it starts at 14. The fill begins 2 further in on
    // each side, at 16, and is 8 high.
    EXPECT_EQ(frameOf(l, "quest.bar.fill"), QRectF(2, 16, 73, 8));
    // A full bar's three bands: the middle one the colour itself, the frame white.
    const QImage full = renderImage(StatusBar{1, hp}.body().frame(150, 12), QSizeF(150, 12), 1);
    EXPECT_EQ(full.pixelColor(75, 6).rgb(), hp.rgb());
    EXPECT_EQ(full.pixelColor(75, 0).rgb(), QColor(Qt::white).rgb());

    // The hand stands 2 to the right while ⌊3t⌋ is odd. 0.34 gives 1.02 and so 1, 0.66 gives 1.98
    // and still 1, and 0.67 gives 2.01 and is back at rest. A time that is not a number leaves it
    // at rest.
    const struct { double t, x; } hops[] = {{0, 0}, {0.3, 0}, {0.34, 2}, {0.66, 2}, {0.67, 0}, {1.0, 2}, {NAN, 0}};
    for (const auto& h : hops) EXPECT_EQ(Cursor::hop(h.t), h.x) << h.t;
}

// Sun from 6:00 to 17:59, the day of the year, AM and PM on a 12-hour clock, the seconds in two digits.
TEST(QuestClock, SunOrMoonDayOfYearPeriodAndSeconds) {
    // Both sides of each change are listed: 5 and 6 for the sunrise, 17 and 18 for the sunset.
    const struct { int hour; bool sun; } hours[] = {{0, false}, {5, false}, {6, true}, {12, true}, {17, true}, {18, false}, {23, false}};
    for (const auto& h : hours) EXPECT_EQ(Clock::daytime(h.hour), h.sun) << h.hour;
    const QLocale us(QLocale::English, QLocale::UnitedStates), de(QLocale::German, QLocale::Germany);
    using T = Clock::Texts;
    // March 4 in a common year is 31 + 28 + 4 = day 63, and the last day of a leap year is 366.
    // Half past midnight reads 12:30 AM on the 12-hour clock and 0:30 with no period on the German
    // one.
    const struct { const char* name; QDateTime at; QLocale locale; T want; } cases[] = {
        {"new year", QDateTime(QDate(2026, 1, 1), QTime(0, 30, 0)), us, {"DAY 1", "12:30", "AM", "THU, JAN 1  \u00b7  00s"}},
        {"leap year's last", QDateTime(QDate(2024, 12, 31), QTime(12, 0, 59)), us, {"DAY 366", "12:00", "PM", "TUE, DEC 31  \u00b7  59s"}},
        {"march", QDateTime(QDate(2025, 3, 4), QTime(21, 41, 7)), us, {"DAY 63", "9:41", "PM", "TUE, MAR 4  \u00b7  07s"}},
        {"24-hour clock", QDateTime(QDate(2026, 1, 1), QTime(0, 30, 0)), de, {"DAY 1", "0:30", "", "DO., 1. JAN.  \u00b7  00s"}},
    };
    for (const auto& c : cases) {
        const T t = Clock::texts(c.at, c.locale);
        EXPECT_EQ(t.day, c.want.day) << c.name;
        EXPECT_EQ(t.time, c.want.time) << c.name;
        EXPECT_EQ(t.period, c.want.period) << c.name;
        // The whole date is compared for the American locale alone. For the other one the test
        // checks the ending, which holds the dot between date and seconds and the seconds
        // themselves, and leaves out the month and day names.
        if (c.locale == us) {
            EXPECT_EQ(t.date, c.want.date) << c.name;
        }
        EXPECT_TRUE(t.date.endsWith(c.want.date.right(9))) << c.name;
    }
    // On the face: the sprite 56 square at the right, sun by day and moon by night.
    UsEnglish english;
    const Layout day = placed(Clock{}.content(QDateTime(QDate(2026, 3, 14), QTime(9, 41, 37))), medium);
    EXPECT_EQ(frameOf(day, "quest.clock.sun").size(), QSizeF(56, 56));
    EXPECT_EQ(frameOf(day, "quest.clock.sun").right(), 350 - 24);
    EXPECT_TRUE(entries(day, "quest.clock.moon").empty());
    // The first minute of the night, when the sprite must change and the half of the day must
    // still be PM.
    const Layout night = placed(Clock{}.content(QDateTime(QDate(2026, 3, 14), QTime(18, 0))), medium);
    EXPECT_FALSE(entries(night, "quest.clock.moon").empty());
    EXPECT_EQ(shown(night, "quest.clock.period"), "PM");
}

// The half of the day stands beside a 12-hour time only; a 24-hour time stands alone, whole, with
// the sprite still at the right.
TEST(QuestClock, DayPeriodOnlyBesideATwelveHourTime) {
    for (const test::DayPeriodCase& c : test::dayPeriodCases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.time);
        const QLocale locale(QLatin1String(c.locale));
        const QDateTime at(QDate(2026, 3, 14), c.at);
        const Clock::Texts t = Clock::texts(at, locale);
        EXPECT_EQ(t.time, c.time);
        EXPECT_EQ(t.period, c.period);

        // The texts above get their locale as an argument, while the face reads the default one,
        // so the default has to be switched for the layout and the picture of this case.
        const test::DefaultLocale face(locale);
        const Layout l = placed(Clock{}.content(at), medium);
        EXPECT_EQ(shown(l, "quest.clock.time"), c.time);
        EXPECT_EQ(shown(l, "quest.clock.period"), *c.period ? c.period : "<none>");
        // This choice knows about the morning turn alone. A case at 18:00 or later would need the
        // moon as well, so a change to the shared table can call for a change here.
        const QString sprite = c.at.hour() < 6 ? QStringLiteral("quest.clock.moon") : QStringLiteral("quest.clock.sun");
        EXPECT_EQ(frameOf(l, sprite).right(), 350 - 24);
        // At least 18 points stay free between the time and the sprite, so a wide 24-hour time may
        // not run under it. The tiny allowance takes up rounding.
        EXPECT_LE(frameOf(l, "quest.clock.time").right(), frameOf(l, sprite).left() - 18 + 1e-9);
        test::keep(renderImage(dress(WidgetKind::clock, Clock{}.content(at)).frame(350, 170).background(DialogWindow{}.body()), medium, 2),
                   QStringLiteral("quest-clock-%1-%2.png").arg(c.locale, c.at.toString("HHmm")));
    }
}

// The month in capitals, blank neighbours, today alone in gold and framed 22 × 17.
TEST(QuestCalendar, TodayGoldAndFramedNeighboursBlank) {
    UsEnglish english;
    const MonthModel m(QDateTime(QDate(2026, 12, 11), QTime(9, 0)), MonthCalendar::gregorian(QLocale(), 1));
    const Layout l = placed(CalendarView{}.content(m), small);
    EXPECT_EQ(shown(l, "quest.calendar.month"), "DECEMBER");
    EXPECT_EQ(shown(l, "quest.calendar.year"), "2026");
    EXPECT_EQ(entries(l, "quest.calendar.today").size(), 1u);
    EXPECT_EQ(frameOf(l, "quest.calendar.box").size(), QSizeF(22, 17));
    int blank = 0, numbered = 0;
    // Blank neighbours keep the id of a day and have no text, so they are told apart by that.
    // Today has an id of its own, which leaves 30 of December's 31 days.
    for (const DumpEntry& e : entries(l, "quest.calendar.day")) (e.text.isEmpty() ? blank : numbered)++;
    EXPECT_EQ(numbered, 30);
    // Blanks and days must fill whole weeks. That gives 4 blanks for a grid of five weeks and 11
    // for one of six, and the check holds for both.
    EXPECT_EQ((blank + 31) % 7, 0);
    for (const DumpEntry& e : entries(l, "quest.calendar.weekday")) EXPECT_EQ(e.text.size(), 1) << e.text.toStdString();
}

// Stamina is the idle share, red above 80 % busy; magic points are the free memory.
TEST(QuestGauges, StaminaAndMagicPoints) {
    // The reading is what is left: 0.23 busy gives 77. Exactly 0.80 still has the normal colour
    // and 0.81 is red, so the limit itself is not a warning. A load that is not a number counts as
    // idle.
    const struct { double busy; const char* reading; const char* detail; double value; QColor colour; } cpu[] = {
        {0.23, "77", "CPU 23% IN USE", 0.77, hp}, {0.80, "20", "CPU 80% IN USE", 0.2, hp}, {0.81, "19", "CPU 81% IN USE", 0.19, red},
        {0, "100", "CPU 0% IN USE", 1, hp},       {1, "0", "CPU 100% IN USE", 0, red},      {NAN, "100", "CPU 0% IN USE", 1, hp},
    };
    for (const auto& c : cpu) {
        const GaugeModel m = CPU::model(c.busy);
        EXPECT_EQ(m.reading, c.reading) << c.busy;
        EXPECT_EQ(m.detail, c.detail) << c.busy;
        EXPECT_NEAR(m.value, c.value, 1e-9) << c.busy;
        EXPECT_EQ(m.color, c.colour) << c.busy;
    }
    const std::uint64_t gib = 1ULL << 30;
    // Free memory is total less used in units of 2^30 bytes: 16 − 12.5 = 3.5. The second case has
    // more used than there is; the sizes are unsigned, so a plain subtraction would wrap to a huge
    // number, and the reading must be 0.0.
    const struct { MemoryInfo memory; const char* reading; const char* detail; } memory[] = {
        {{16 * gib, 12 * gib + gib / 2, 0, 0, 0}, "3.5", "OF 16 GB FREE"},
        {{16 * gib, 17 * gib, 0, 0, 0}, "0.0", "OF 16 GB FREE"},
        {{0, 0, 0, 0, 0}, "0.0", "OF 0 GB FREE"},
    };
    for (const auto& c : memory) {
        const GaugeModel m = Memory::model(c.memory);
        EXPECT_EQ(m.reading, c.reading) << c.detail;
        EXPECT_EQ(m.detail, c.detail);
        EXPECT_EQ(m.color, mp);
    }
    // The gauge: the title at the top, the bar and detail at the bottom of the window's content.
    test::SampledMonitor sampled;
    // The source is filled before sample() is called, since the face reads the monitor and not the
    // source.
    sampled.src->cpu = {0.23, {0.23}};
    const Layout l = placed(CPU{&sampled.sample()}.body(), small);
    EXPECT_EQ(shown(l, "quest.gauge.title"), "STAMINA");
    EXPECT_EQ(frameOf(l, "quest.gauge.title").top(), insetV);
    EXPECT_EQ(frameOf(l, "quest.gauge.detail").bottom(), 170 - insetV);
    EXPECT_EQ(frameOf(l, "quest.gauge.bar").width(), 170 - 2 * inset);
}

// Inventory slots by the used twelfths, potions red, blue, green in turn; hearts by halves of life.
TEST(QuestInventoryAndLife, PotionsAndHearts) {
    auto disk = [](double usedFraction) {
        const std::int64_t total = 500'000'000'000LL;
        return std::optional<DiskInfo>(DiskInfo{"Root", "/", total, std::int64_t(double(total) * (1 - usedFraction)), true});
    };
    // Slots fill by whole twelfths, rounded down: 0.6 × 12 = 7.2 gives 7, and 0.08 × 12 = 0.96
    // gives none. No disk reads like an empty inventory with nothing free.
    const struct { std::optional<DiskInfo> disk; int filled; const char* free; } disks[] = {
        {std::nullopt, 0, "0 GB FREE"}, {disk(0.6), 7, "200 GB FREE"}, {disk(1), 12, "0 GB FREE"}, {disk(0.08), 0, "460 GB FREE"},
    };
    for (const auto& c : disks) {
        EXPECT_EQ(Disk::filled(c.disk), c.filled) << c.free;
        EXPECT_EQ(Disk::freeText(c.disk), c.free);
    }
    // Six entries go through the three colours twice, which shows that they repeat in the same
    // order.
    const QColor order[] = {red, mp, hp, red, mp, hp};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Disk::potionColour(i), order[i]) << i;
    test::SampledMonitor full;
    // Nothing free out of 1000 is a full disk, so each of the twelve slots must hold a potion and
    // the size check reads a real one.
    full.src->disks = {{"Root", "/", 1000, 0, true}};
    const Layout inventory = placed(Disk{&full.sample()}.body(), small);
    EXPECT_EQ(entries(inventory, "quest.disk.slot").size(), 12u);
    EXPECT_EQ(entries(inventory, "quest.disk.potion").size(), 12u);
    EXPECT_EQ(frameOf(inventory, "quest.disk.potion").size(), QSizeF(16, 16));

    enum H { F, Hf, E };
    // Life is counted in ten halves, rounded down: 0.73 gives 7, which is three whole hearts, one
    // half and one empty. 0.05 gives none even though 5% is printed. A missing battery shows full
    // life, and a charge above 1 is held at 100%.
    const struct { std::optional<BatteryInfo> battery; int halves; std::array<H, 5> hearts; const char* reading; const char* state; } lives[] = {
        {std::nullopt, 10, {F, F, F, F, F}, "AC", "AT THE INN"},
        {battery(0.73), 7, {F, F, F, Hf, E}, "73%", "ON THE ROAD"},
        {battery(0.15, true), 1, {Hf, E, E, E, E}, "15%", "RESTING AT INN\u2026"},
        {battery(0.05), 0, {E, E, E, E, E}, "5%", "ON THE ROAD"},
        {battery(1), 10, {F, F, F, F, F}, "100%", "ON THE ROAD"},
        {battery(1.2), 10, {F, F, F, F, F}, "100%", "ON THE ROAD"},
    };
    for (const auto& c : lives) {
        const Battery::Model m = Battery::model(c.battery);
        EXPECT_EQ(m.halves, c.halves) << c.reading;
        EXPECT_EQ(m.reading, c.reading);
        EXPECT_EQ(m.state, c.state);
        for (int i = 0; i < 5; ++i) {
            // Heart i is worked out from the count of halves alone, so the same count always gives
            // the same row. The sprite tables themselves are compared, which ties each state to
            // its drawing.
            const QStringList& want = c.hearts[size_t(i)] == F ? heart : c.hearts[size_t(i)] == Hf ? halfHeart : emptyHeart;
            EXPECT_EQ(Battery::heart(m.halves, i), want) << c.reading << " heart " << i;
        }
    }
}

// Levels double from 2 GB; the bar runs from the last threshold to the next.
TEST(QuestExperience, LevelsBarsAndTheRemainder) {
    // From level 2 on, level n starts at 2^(n − 1) GB. 3 GB is level 2, halfway from 2 to 4, with
    // 1.0 GB to go. 4.12 GB is level 3: 4.12 / 4 − 1 = 0.03, and 8 − 4.12 = 3.88 prints as 3.9.
    // The last case starts from 4,194,304 GB and checks that large totals keep their exact
    // remainder.
    const struct { std::uint64_t bytes; std::int64_t level; double bar; const char* next; } cases[] = {
        {0, 1, 0, "NEXT LV  2.0 GB"},
        {500'000'000, 1, 0.5, "NEXT LV  1.5 GB"},
        {1'500'000'000, 1, 1, "NEXT LV  0.5 GB"},
        {2'000'000'000, 2, 0, "NEXT LV  2.0 GB"},
        {3'000'000'000, 2, 0.5, "NEXT LV  1.0 GB"},
        {4'120'000'000, 3, 0.03, "NEXT LV  3.9 GB"},
        {5'000'000'000'000'000ULL, 23, 5e6 / 4194304.0 - 1, "NEXT LV  3388608.0 GB"},
    };
    for (const auto& c : cases) {
        const Downloads::Model m = Downloads::model(c.bytes);
        EXPECT_EQ(m.level, c.level) << c.bytes;
        EXPECT_NEAR(m.bar, c.bar, 1e-9) << c.bytes;
        EXPECT_EQ(m.next, c.next) << c.bytes;
    }
    EXPECT_EQ(Downloads::model(4'120'000'000).gained, "4.12 GB GAINED");
}

// Stats over bars on one scale of both histories, never below 50,000 bytes a second.
TEST(QuestCommunications, RatesOnOneScale) {
    // A monitor without any traffic: the chart keeps its height and both fills have no width. The
    // lower limit on the scale also keeps it from being zero here.
    test::SampledMonitor idle;
    const Layout quiet = placed(Network{&idle.sample()}.body(), medium);
    const auto labels = entries(quiet, "quest.stat.label");
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "RECV");
    EXPECT_EQ(labels[1].text, "SEND");
    EXPECT_EQ(frameOf(quiet, "quest.network.chart").height(), Network::chartHeight);
    for (const DumpEntry& e : entries(quiet, "quest.bar.fill")) EXPECT_EQ(e.rect.width(), 0);
    // A rate equal to the largest sample of either history fills its bar.
    test::ExtremeServices extreme;
    const Layout busy = placed(Network{&extreme.monitor}.body(), medium, extreme.clock.now());
    const auto fills = entries(busy, "quest.bar.fill");
    ASSERT_EQ(fills.size(), 2u);
    const QRectF recv = frameOf(busy, "quest.network.recv");
    // The received rate is the largest sample there is, so its fill takes the whole track less the
    // 2 points of frame on each side. Any scale larger than that sample would leave it short.
    EXPECT_NEAR(fills[0].rect.width(), recv.width() - 4, 1e-9);
}

// At most five of the party, the hand only on the first, levels at least 1.
TEST(QuestParty, RowsLevelsAndTheCursor) {
    // The share is rounded, with halves up, and then raised to 1 at least: 12.4 gives 12, 12.5
    // gives 13 and 0.3 gives 1. 1e30 does not fit in 64 bits and is held at the largest signed
    // value, because converting it directly would be undefined.
    const struct { double cpu; const char* level; } levels[] = {{0.3, "LV1"}, {0, "LV1"}, {12.4, "LV12"}, {12.5, "LV13"}, {NAN, "LV1"}, {1e30, "LV9223372036854775807"}};
    for (const auto& c : levels) EXPECT_EQ(Processes::level(c.cpu), c.level) << c.cpu;
    test::SampledMonitor sampled;
    // Seven processes for five rows, with names too long for the tile, so the limit and the
    // one-line names are tested together.
    for (int i = 0; i < 7; ++i) sampled.src->rows.push_back(process(i + 1, QStringLiteral("app-with-a-rather-long-name-%1").arg(i), 30 - i));
    const Layout l = placed(Processes{&sampled.sample()}.body(), small);
    EXPECT_EQ(entries(l, "quest.processes.row").size(), 5u);
    EXPECT_EQ(entries(l, "quest.cursor").size(), 1u);
    const auto names = entries(l, "quest.processes.name");
    ASSERT_EQ(names.size(), 5u);
    EXPECT_TRUE(names[0].text.startsWith(QStringLiteral("APP-WITH")));
    // The first row has the hand and the fifth has none. Equal left edges mean that its place is
    // kept free in rows without it.
    EXPECT_EQ(names[0].rect.left(), names[4].rect.left());
    EXPECT_EQ(names[0].rect.height(), names[4].rect.height());
    test::SampledMonitor none;
    const Layout empty = placed(Processes{&none.sample()}.body(), small);
    EXPECT_TRUE(entries(empty, "quest.processes.row").empty());
    EXPECT_EQ(shown(empty, "quest.caption"), "PARTY");
}

// The world map: four days after today at most, temperatures rounded away from zero, the place in
// capitals on one line, the status in capitals without a forecast.
TEST(QuestWorldMap, TitleTemperaturesForecastAndStatus) {
    UsEnglish english;
    // The first day is today and is left out, and at most four of the rest are shown: 7 days give
    // 4 rows, 2 give 1, and both 1 and 0 give none. The temperature is shown in each case,
    // forecast or not.
    const struct { double temperature; int days; const char* shownTemperature; size_t rows; } cases[] = {
        {71.5, 7, "72°", 4}, {-0.5, 2, "-1°", 1}, {20, 1, "20°", 0}, {20, 0, "20°", 0},
    };
    for (const auto& c : cases) {
        const Layout l = placed(Weather::content(snapshot(c.temperature, c.days), {}), medium);
        EXPECT_EQ(shown(l, "quest.weather.temperature"), QString::fromUtf8(c.shownTemperature));
        EXPECT_EQ(entries(l, "quest.weather.day").size(), c.rows) << c.days;
        EXPECT_EQ(shown(l, "quest.weather.title"), "WORLD MAP \u00b7 NEW YORK");
    }
    const Layout week = placed(Weather::content(snapshot(20, 7), {}), medium);
    const auto highs = entries(week, "quest.weather.high");
    ASSERT_EQ(highs.size(), 4u);
    EXPECT_EQ(highs[0].text, "61°");
    EXPECT_EQ(highs[3].text, "64°");
    WeatherSnapshot far = snapshot(20, 3);
    // A name too long for the title line. It has to end in an ellipsis, and the title must be as
    // high as the short one, so it was cut and not wrapped.
    far.place = QStringLiteral("Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch");
    const Layout cut = placed(Weather::content(far, {}), medium);
    EXPECT_TRUE(shown(cut, "quest.weather.title").endsWith(QChar(0x2026)));
    EXPECT_EQ(frameOf(cut, "quest.weather.title").height(), frameOf(week, "quest.weather.title").height());
    const Layout waiting = placed(Weather::content(std::nullopt, QStringLiteral("Finding your location…")), medium);
    EXPECT_EQ(shown(waiting, "quest.weather.status"), "FINDING YOUR LOCATION…");
    EXPECT_EQ(frameOf(waiting, "quest.weather.status").topLeft(), QPointF(inset, inset));
}

// The quest log: the first four events, all-day ones as ALL DAY, others by their time alone.
TEST(QuestLog, FourEntriesTimesAndStatus) {
    UsEnglish english;
    const QDateTime today(QDate(2026, 12, 11), QTime(9, 0));
    // The third event is tomorrow's and must still read as a time alone, with no word for the day.
    const struct { EventRow event; const char* when; } rows[] = {
        {event("Standup", today, false), "9:00 AM"},
        {event("Holiday", today.addDays(3), true), "ALL DAY"},
        {event("Tomorrow", today.addDays(1), false), "9:00 AM"},
    };
    // The locale may set its day period off with a narrow space.
    for (const auto& r : rows)
        EXPECT_EQ(Events::when(r.event, QLocale(QLocale::English, QLocale::UnitedStates)).replace(QChar(0x202f), QLatin1Char(' ')), r.when);
    // Eight events half an hour apart. The list must keep the order it was given and stop after
    // the fourth, whose title is "Event 3" since they count from 0.
    std::vector<EventRow> eight;
    for (int i = 0; i < 8; ++i) eight.push_back(event(QStringLiteral("Event %1").arg(i), today.addSecs(1800 * i), false));
    const Layout l = placed(Events::content(std::nullopt, eight), small);
    const auto titles = entries(l, "quest.events.title");
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_EQ(titles[3].text, "Event 3");
    EXPECT_EQ(entries(l, "quest.events.bullet").size(), 4u);
    const Layout none = placed(Events::content(std::nullopt, {}), small);
    EXPECT_TRUE(entries(none, "quest.events.entry").empty());
    EXPECT_EQ(shown(none, "quest.caption"), "QUEST LOG");
    // The message replaces the entries although eight are passed in. It may wrap on the small
    // tile, so newlines are turned into spaces before comparing.
    const Layout status = placed(Events::content(QStringLiteral("Reading your calendar files…"), eight), small);
    EXPECT_EQ(shown(status, "quest.events.status").replace(QLatin1Char('\n'), QLatin1Char(' ')), "Reading your calendar files…");
    EXPECT_TRUE(entries(status, "quest.events.entry").empty());
}

// The music menu: the track, its time and progress, PAUSE only while playing, the cursor before it.
TEST(QuestPlayer, TrackTimeProgressAndTheMenu) {
    const QDateTime tick(QDate(2026, 12, 11), QTime(21, 5, 7));
    const auto [track, paused, longAgo] = kb::test::sampleTracks(tick);
    using M = Player::Model;
    // A playing track moves on with the time passed in: 97 seconds at the tick. A paused one stays
    // at 94 although five more seconds have gone by. One started long ago stops at its length, 214
    // seconds or 3:34, with a progress of 1, and still offers PAUSE.
    const struct { const char* name; std::optional<NowPlaying> track; QDateTime at; M want; } cases[] = {
        {"playing", track, tick, {"La Primavera", "Antonio Vivaldi", "1:37", "PAUSE", 97.0 / 214}},
        {"paused", paused, tick.addSecs(5), {"La Primavera", "Antonio Vivaldi", "1:34", "PLAY", 94.0 / 214}},
        {"run to its end", longAgo, tick, {"La Primavera", "Antonio Vivaldi", "3:34", "PAUSE", 1}},
        {"no track", std::nullopt, tick, {"SILENCE\u2026", "Open a media player", "0:00", "PLAY", 0}},
    };
    for (const auto& c : cases) {
        const M m = Player::model(c.track, c.at);
        EXPECT_EQ(m.title, c.want.title) << c.name;
        EXPECT_EQ(m.artist, c.want.artist) << c.name;
        EXPECT_EQ(m.elapsed, c.want.elapsed) << c.name;
        EXPECT_EQ(m.play, c.want.play) << c.name;
        EXPECT_NEAR(m.progress, c.want.progress, 1e-9) << c.name;
    }
    // The menu is laid out from a ready model without a service, so nothing here depends on a
    // player.
    const Layout l = placed(Player::content(Player::model(track, tick), nullptr), medium);
    const auto labels = entries(l, "quest.player.label");
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].text, "\u25c0\u25c0");
    EXPECT_EQ(labels[1].text, "PAUSE");
    EXPECT_EQ(labels[2].text, "\u25b6\u25b6");
    const auto cursor = entries(l, "quest.cursor");
    ASSERT_EQ(cursor.size(), 1u);
    // The hand must stand between the first label and the play entry, so that it points at PAUSE.
    EXPECT_LT(cursor[0].rect.right(), labels[1].rect.left());
    EXPECT_GT(cursor[0].rect.left(), labels[0].rect.right());
    const QRectF bar = frameOf(l, "quest.player.bar");
    // The fill is measured inside the frame, so 2 points on each side come off the bar's width
    // before the share of 97 / 214 is taken.
    EXPECT_NEAR(frameOf(l, "quest.bar.fill").width(), (bar.width() - 4) * 97 / 214, 1e-9);
    // With motion off the cursor rests, whatever the time; with it on, it hops a third of a second on.
    auto cursorAt = [](const QDateTime& at, bool motion) {
        // The helper needs its namespace here, because the lambda's own parameter has the same
        // name and hides it.
        LayoutOptions o = test::at(at);
        o.environment.motionActive = motion;
        return renderImage(Cursor{}.body().frame(16, 12, Alignment::leading), QSizeF(16, 12), 2, o);
    };
    const QDateTime even = Schedule::atReference(3000 * 1000);  // ⌊3t⌋ even
    // 400 ms on, ⌊3t⌋ has gone up by one and the hand would have moved. With motion off the two
    // pictures must be the same.
    EXPECT_EQ(cursorAt(even.addMSecs(400), false), cursorAt(even, false));
    // Two points right: four pixels at scale 2.
    const QImage rest = cursorAt(even, true), hopped = cursorAt(even.addMSecs(400), true);
    EXPECT_NE(hopped, rest);
    // The moved picture without its first four columns must equal the resting one without its last
    // four: 32 − 4 = 28 columns over the full height of 24. This shows that the hand moves as a
    // whole and does not change its shape.
    EXPECT_EQ(hopped.copy(4, 0, 28, 24), rest.copy(0, 0, 28, 24));
    // After 700 ms, 3 × 0.7 = 2.1, so two thirds have passed and the hand is back where it began.
    EXPECT_EQ(cursorAt(even.addMSecs(700), true), cursorAt(even, true));
}

// Nothing to show yet, and every reading at its extreme: each face says so, no text leaves the
// window, and no figure loses a digit.
TEST(QuestFaces, EmptyAndExtremeStatesStayInTheWindow) {
    test::EmptyServices empty;
    test::ExtremeServices extreme;
    UsEnglish english;
    // Each face is dressed as the skin shows it, so positions are measured with the chrome's
    // insets applied and can be compared with the window's frame.
    auto faceOf = [](WidgetKind kind, const FaceEnvironment& env) { return dress(kind, face(kind, env)); };
    const struct { const char* state; const FaceEnvironment* env; WidgetKind kind; const char* id; const char* text; } cases[] = {
        {"empty", &empty.env, WidgetKind::cpu, "quest.gauge.reading", "100"},
        {"empty", &empty.env, WidgetKind::disk, "quest.disk.free", "0 GB FREE"},
        {"empty", &empty.env, WidgetKind::battery, "quest.battery.reading", "AC"},
        {"empty", &empty.env, WidgetKind::downloads, "quest.downloads.next", "NEXT LV  2.0 GB"},
        {"empty", &empty.env, WidgetKind::processes, "quest.caption", "PARTY"},
        {"empty", &empty.env, WidgetKind::weather, "quest.weather.status", "FINDING YOUR LOCATION…"},
        {"empty", &empty.env, WidgetKind::nowPlaying, "quest.player.title", "SILENCE…"},
        {"extreme", &extreme.env, WidgetKind::cpu, "quest.gauge.reading", "0"},
        {"extreme", &extreme.env, WidgetKind::memory, "quest.gauge.detail", "OF 1024 GB FREE"},
        {"extreme", &extreme.env, WidgetKind::downloads, "quest.downloads.level", "LV 13"},
        {"extreme", &extreme.env, WidgetKind::disk, "quest.disk.free", "0 GB FREE"},
        {"extreme", &extreme.env, WidgetKind::network, "quest.stat.value", "5000000.00 MB/s"},
    };
    for (const auto& c : cases) {
        const Layout l = placed(faceOf(c.kind, *c.env), tileOf(c.kind), extreme.clock.now());
        EXPECT_EQ(shown(l, c.id), QString::fromUtf8(c.text)) << c.state << " " << rawValue(c.kind).toStdString();
    }
    for (const auto& [state, env] : {std::pair{"empty", &empty.env}, std::pair{"extreme", &extreme.env}}) {
        Views rows;
        for (WidgetKind kind : allWidgetKinds) {
            // A kind for which this skin has no face gives an empty view and is passed over, so
            // the loop does not depend on the order of the kinds.
            if (face(kind, *env).isEmpty()) continue;
            const QSizeF size = tileOf(kind);
            const std::string name = std::string(state) + " " + rawValue(kind).toStdString();
            const Layout l = placed(faceOf(kind, *env), size, extreme.clock.now());
            // The area allowed for texts is the window less 3 points on each side, so a text that
            // touches the border fails as well.
            const QRectF window = DialogWindow::frame(size).adjusted(3, 3, -3, -3);
            test::expectTextsInside(
                l, window, {"reading", "level", "temperature", "high", "elapsed", "time", "free", "next", "gained", "value"},
                name);
            // Small tiles are set at the left of a slot as wide as the large ones, so that all
            // rows on the sheet share one left edge.
            rows.push_back(faceOf(kind, *env).frame(size.width(), size.height()).background(DialogWindow{}.body())
                               .frame(350, 170, Alignment::leading));
        }
        LayoutOptions o;
        // Both sheets use the same clock, so the faces that show a time do not differ between them
        // for that reason.
        o.now = extreme.clock.now();
        test::keep(renderImage(vstack(HAlign::leading, 4, std::move(rows)).background(srgb(0.1, 0.1, 0.15)), QSizeF(350, 12 * 174), 1, o),
                   QStringLiteral("quest-%1.png").arg(state));
    }
}

}  // namespace kb::QuestSkin
