// The paper faces: what each story prints from its readings (edition, battery precedence, the disk
// without a volume, rates and totals, shares), their measures, the states without data, the
// accent reaching the kickers, and the front page the ornament lays around the widgets.
#include "main/core/ThemeAccent.h"
#include "main/skins/SkinChrome.h"
#include "main/themes/DesktopCanvas.h"
#include "main/skins/SkinFaces.h"
#include "main/skins/paper/PaperFaces.h"
#include "main/skins/paper/PaperOrnament.h"
#include "main/skins/paper/PaperPieces.h"
#include "main/skins/paper/PaperSkins.h"
#include "platform/view/Layout.h"
#include "tests/support/FaceStates.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include "tests/skins/FaceProbes.h"
#include "tests/skins/SampleServices.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::PaperSkin {
using kb::test::entries;
using kb::test::frameOf;
using kb::test::placed;

namespace {

using kb::test::UsEnglish;
using kb::test::paints;
using Services = test::SampleServices;
using kb::test::medium;
using kb::test::small;

QString shown(const Layout& l, const QString& id) { return kb::test::textOf(l, id, QStringLiteral("<none>")); }

// The percent is a fraction, so 0.73 stands for 73%, and empty minutes mean that there is no
// estimate. The two flags may both be true, which lets the story test check which of them wins.
std::optional<BatteryInfo> battery(double percent, bool charging, bool charged, std::optional<int> minutes) {
    BatteryInfo b;
    b.percent = percent;
    b.isCharging = charging;
    b.isCharged = charged;
    b.minutesRemaining = minutes;
    return b;
}

// The font sizes of the texts under `box`, in drawing order.
std::vector<double> textSizes(const LayoutBox& box) {
    std::vector<double> out;
    // The kinds are compared as text through QLatin1String; comparing two plain character pointers
    // would compare addresses instead.
    if (QLatin1String(box.node->kind()) == QLatin1String("Text")) out.push_back(box.env->font.size);
    // A box adds its own size before those of its children, and a box that is not a text is still
    // descended into, so texts are found at any depth.
    for (const LayoutBox& c : box.children)
        for (double p : textSizes(c)) out.push_back(p);
    return out;
}

}  // namespace

TEST(PaperClock, EditionTurnsAtNoon) {
    // The four times stand on both sides of the two turning points: the first and last second of
    // the morning, then the first and last second of the evening. Noon itself already belongs to
    // the evening.
    const struct { QTime time; const char* edition; } cases[] = {
        {QTime(0, 0, 0), "Morning edition"},   {QTime(11, 59, 59), "Morning edition"},
        {QTime(12, 0, 0), "Evening edition"},  {QTime(23, 59, 59), "Evening edition"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaperSkin::Clock::edition(QDateTime(QDate(2026, 3, 14), c.time)), c.edition) << c.time.toString().toStdString();
}

TEST(PaperClock, TimeKickerDateAndEditionFollowTheWidgetsZone) {
    Services s;
    // The expected words, such as FRIDAY and December, are English, so the locale has to be set
    // before the face is laid out and kept until the last check.
    UsEnglish english;
    const Layout here = placed(PaperSkin::Clock{}.body(), medium, s.clock.now());
    EXPECT_EQ(shown(here, "paper.clock.weekday"), "FRIDAY");
    // The 112-point column wraps a long date rather than shrinking it.
    EXPECT_EQ(shown(here, "paper.clock.date").replace('\n', ' '), "December 11, 2026");
    EXPECT_EQ(shown(here, "paper.clock.edition"), "Evening edition");
    EXPECT_EQ(frameOf(here, "paper.clock.dateline").width(), PaperSkin::Clock::datelineWidth);
    // Fourteen hours ahead of the sample's 21:05 local evening: the next morning, all together.
    WidgetConfig config(WidgetKind::clock, Skin::paper, WidgetScale::medium, QPointF());
    config.timeZone = QStringLiteral("Pacific/Kiritimati");
    const QDateTime shifted = config.displayDate(s.clock.now());
    // The shift must cross midnight. If both dates were the same, the weekday below would match
    // even for a face that ignored its zone, so the test stops here instead of passing for
    // nothing.
    ASSERT_NE(shifted.date(), s.clock.now().date());
    // The layout still gets the unshifted time. The face has to apply the zone from its config
    // itself, and the checks below compare it with the time shifted by that same config.
    const Layout there = placed(PaperSkin::Clock{config}.body(), medium, s.clock.now());
    EXPECT_EQ(shown(there, "paper.clock.time"), Units::time(shifted));
    // The expected weekday is worked out from the shifted date, in the locale set above, so this
    // check holds for whatever date the sample clock gives.
    EXPECT_EQ(shown(there, "paper.clock.weekday"), QLocale().dayName(shifted.date().dayOfWeek(), QLocale::LongFormat).toUpper());
    EXPECT_EQ(shown(there, "paper.clock.edition"), PaperSkin::Clock::edition(shifted));
}

// No card: the clock is printed straight onto the desktop, which shows through nearly everywhere.
TEST(PaperClock, TheTileIsTransparentOverMostOfItsArea) {
    Services s;
    // The face goes through the tile chrome as well, because a card or background added there
    // would cover the desktop just as one in the face would.
    const View tile = TileChrome::skinTile(SkinFaces::face(Skin::paper, WidgetKind::clock, s.env).frame(350, 170), Skin::paper,
                                           WidgetKind::clock, true, std::nullopt);
    LayoutOptions o;
    o.now = s.clock.now();
    const QImage img = renderImage(tile, medium, 2, o);
    // A pixel counts as clear at alpha 0 exactly, so the soft edges of the letters count as
    // covered. The comparison yields 0 or 1, which is what gets added.
    qint64 clear = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) clear += img.pixelColor(x, y).alpha() == 0;
    // The cast comes before the division: dividing two integers would give 0 for any image that is
    // not clear throughout. At scale 2 the tile has 700 × 340 = 238,000 pixels, so at least
    // 166,600 must be clear.
    EXPECT_GE(double(clear) / (img.width() * img.height()), 0.7);
    // A tile with nothing drawn on it would pass the check above, so some ink must be found too.
    EXPECT_TRUE(paints(img, PaperSkin::ink));
}

TEST(PaperCalendar, BlankNeighboursTodaysDiscAndTheYearInRed) {
    Services s;
    UsEnglish english;
    // The 2 asks for a week that starts on Monday. This is not Qt's numbering, where Monday is 1,
    // so a Qt::DayOfWeek value must not be passed here.
    const MonthModel m(QDateTime(QDate(2026, 3, 14), QTime(9, 41)), MonthCalendar::gregorian(QLocale(), 2));
    const Layout l = placed(PaperSkin::CalendarView{}.content(m), small);
    EXPECT_EQ(shown(l, "paper.calendar.month"), "March");
    EXPECT_EQ(shown(l, "paper.calendar.year"), "2026");
    // March 2026 starts on a Sunday: six blank cells before it on a Monday-first week, five after.
    EXPECT_EQ(entries(l, "paper.calendar.blank").size(), 11u);
    // Today's cell has an id of its own, so the 31 days of March leave 30 here. With the 11 blanks
    // that makes 42 cells, six whole weeks.
    EXPECT_EQ(entries(l, "paper.calendar.day").size(), 30u);
    const auto weekdays = entries(l, "paper.calendar.weekday");
    ASSERT_EQ(weekdays.size(), 7u);
    EXPECT_EQ(weekdays[0].text, m.weekdays[0].toUpper());
    // The check above takes its expected text from the model and would follow it to a wrong first
    // weekday. The letter M ties the first column to Monday on its own.
    EXPECT_TRUE(weekdays[0].text.startsWith('M'));
    // Blank, ordinary and current cells must have one size, or the columns would not line up from
    // week to week.
    for (const char* id : {"paper.calendar.blank", "paper.calendar.day", "paper.calendar.today"})
        for (const auto& c : entries(l, id)) EXPECT_EQ(c.rect.size(), QSizeF(19, 15)) << id;
    const QRectF today = frameOf(l, "paper.calendar.today"), disc = frameOf(l, "paper.calendar.disc");
    // The disc is 19 high in a cell of 15, so it reaches 2 points beyond the cell above and below.
    // It must do so without making the cell larger, which the size check above covers.
    EXPECT_EQ(disc.size(), QSizeF(19, 19));
    EXPECT_EQ(disc.center(), today.center());
}

TEST(PaperStories, WhatEachSystemStoryPrints) {
    using PaperSkin::Story;
    DiskInfo disk;
    disk.name = QStringLiteral("Data");
    // Disk sizes are counted in decimal units: 211,000,000,000 bytes print as 211 GB. The share is
    // what is used: 1 − 211 / 494 = 0.573, shown as 57%.
    disk.total = 494'000'000'000;
    disk.free = 211'000'000'000;
    MemoryInfo memory;
    // Memory is counted in binary units, unlike the disk: 6.1 × 2^30 bytes print as 6.1, and 6.1 /
    // 16 = 0.381 gives 38%. The ULL suffix matters, because 16 << 30 does not fit in a 32-bit int.
    memory.total = 16ULL << 30;
    memory.used = uint64_t(6.1 * (1ULL << 30));
    // For the battery, no reading at all means the adapter, and charged wins over charging, so the
    // zero minutes of a full battery are not printed. An estimate is printed as hours and minutes:
    // 95 becomes 1:35. The processor's share is held between 0 and 1 before it is printed, so 1.4
    // gives 100% and −0.2 gives 0%, while its load average is rounded to two decimals, from 2.314
    // to 2.31.
    const struct { Story got; const char* figure; const char* caption; } cases[] = {
        {PaperSkin::Battery::story(std::nullopt), "AC", "On the power adapter"},
        {PaperSkin::Battery::story(battery(1, true, true, 0)), "100%", "Fully charged"},
        {PaperSkin::Battery::story(battery(0.73, true, false, 95)), "73%", "Charging \u00b7 1:35"},
        {PaperSkin::Battery::story(battery(0.4, false, false, std::nullopt)), "40%", "On battery"},
        {PaperSkin::Battery::story(battery(0.4, false, false, 30)), "40%", "On battery \u00b7 0:30"},
        {PaperSkin::Disk::story(std::nullopt), "0%", "\u2014"},
        {PaperSkin::Disk::story(disk), "57%", "211 GB free on Data"},
        {PaperSkin::CPU::story(0, {0, 0, 0}, {}), "0%", "Load average 0.00"},
        {PaperSkin::CPU::story(1.4, {2.314, 1, 1}, {}), "100%", "Load average 2.31"},
        {PaperSkin::CPU::story(-0.2, {0, 0, 0}, {}), "0%", "Load average 0.00"},
        {PaperSkin::Memory::story({}, {}), "0%", "0.0 of 0 GB in use"},
        {PaperSkin::Memory::story(memory, {}), "38%", "6.1 of 16 GB in use"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got.figure, c.figure) << c.caption;
        EXPECT_EQ(c.got.caption, c.caption);
    }
    EXPECT_EQ(PaperSkin::Battery::story(std::nullopt).trend, std::nullopt);
    EXPECT_EQ(PaperSkin::Disk::story(disk).trend, std::nullopt);
    // An empty history still counts as a trend. What decides is whether the optional holds a
    // value, not whether the series has samples, so the processor has a trend from its first
    // moment.
    EXPECT_TRUE(PaperSkin::CPU::story(0, {0, 0, 0}, {}).trend);
}

TEST(PaperStories, RatesTotalsAndShares) {
    using Column = PaperSkin::Network::Column;
    EXPECT_EQ(PaperSkin::Network::received(2'400'000), (Column{"\u2193 2.40", "MB/s received"}));
    // The unit is chosen from the bytes before rounding. 999,999 is below a million and stays in
    // KB, and 999.999 with two decimals then becomes 1000.00.
    EXPECT_EQ(PaperSkin::Network::received(999'999), (Column{"\u2193 1000.00", "KB/s received"}));
    EXPECT_EQ(PaperSkin::Network::sent(1'000'000), (Column{"\u2191 1.00", "MB/s sent"}));
    // Totals follow the same steps of a thousand as the rates, but KB are printed without decimals
    // and MB and GB with two. Zero is given in KB.
    const struct { std::uint64_t bytes; const char* headline; } totals[] = {
        {0, "0 KB downloaded"}, {999'999, "1000 KB downloaded"}, {1'000'000, "1.00 MB downloaded"},
        {23'670'000'000, "23.67 GB downloaded"},
    };
    for (const auto& t : totals) EXPECT_EQ(PaperSkin::Downloads::headline(t.bytes), t.headline);
    // Here the reading is already in percent, not a fraction as in the processor's story. It may
    // pass 100 and is not cut there, so 140.4 prints 140%, and a value that is not a number prints
    // 0%.
    const struct { double cpu; const char* share; } shares[] = {{12, "12%"}, {140.4, "140%"}, {0, "0%"}, {NAN, "0%"}};
    for (const auto& c : shares) EXPECT_EQ(PaperSkin::Processes::share(c.cpu), c.share);
}

TEST(PaperFigure, KickerInCapitalsTrendOnlyWhenGivenCaptionCutAtTwoLines) {
    const QString longCaption = QStringLiteral("One line of caption, then another line of it, and a third that never shows on the tile");
    const Layout bare = placed(PaperSkin::Figure{{"Storage", "57%", longCaption}}.body(), small);
    EXPECT_EQ(shown(bare, "paper.figure.trend"), "<none>");
    // Wrapped lines are joined by newlines in the dumped text, so at most one newline means at
    // most two lines on the tile.
    EXPECT_LE(shown(bare, "paper.figure.caption").count(QLatin1Char('\n')), 1);
    // Sixty zeros make a flat series. The chart must take its full size even so, because its place
    // depends on a trend being given and not on the values in it.
    const Layout charted = placed(PaperSkin::Figure{{"Processor", "29%", "Load", std::vector<double>(60, 0.0)}}.body(), small);
    const QRectF chart = frameOf(charted, "paper.figure.trend");
    EXPECT_EQ(chart.size(), QSizeF(170 - 2 * PaperSkin::inset, 16));
    // The story sits at the top of the tile.
    EXPECT_EQ(frameOf(charted, "paper.figure.kicker").top(), PaperSkin::insetV);
}

TEST(PaperFigure, KickersTakeTheAccentOverride) {
    test::ScopedDefaults defaults;
    // The reload comes after the scoped defaults, so that the shared accent starts from them. The
    // first check needs the default red, whatever a test that ran earlier has set.
    ThemeAccent::reload();
    // Each call renders afresh, so the image shows the accent in force at that moment. Scale 4
    // makes the thin strokes wide enough to cover whole pixels with the plain colour, not just
    // with blended edges.
    auto kicker = [] { return renderImage(PaperSkin::Kicker{"Processor"}.body().frame(170, 20), QSizeF(170, 20), 4); };
    EXPECT_TRUE(paints(kicker(), PaperSkin::redDefault));
    const QColor pick(20, 90, 200);
    ThemeAccent::shared().set(pick, Skin::paper);
    EXPECT_TRUE(paints(kicker(), pick));
    EXPECT_FALSE(paints(kicker(), PaperSkin::redDefault));
    // Clearing the override must bring the default back. It also matters to other tests, since the
    // accent is shared by the whole process.
    ThemeAccent::shared().set(std::nullopt, Skin::paper);
    EXPECT_TRUE(paints(kicker(), PaperSkin::redDefault));
    const Layout l = placed(PaperSkin::Kicker{"Processor"}.body().id("k"), QSizeF(170, 20));
    EXPECT_EQ(shown(l, "k"), "PROCESSOR");
}

TEST(PaperFaces, NetworkDownloadsAndProcessesMeasures) {
    Services s;
    {
        const Layout l = placed(PaperSkin::Network{&s.monitor}.body(), medium);
        const auto charts = entries(l, "paper.network.chart");
        ASSERT_EQ(charts.size(), 2u);
        EXPECT_EQ(charts[0].rect.height(), 26);
        // The width comes from sharing out what the divider and the gaps leave, so it is compared
        // within a small tolerance.
        EXPECT_NEAR(charts[0].rect.width(), charts[1].rect.width(), 0.01);
        // The divider stands between the columns, 14 points clear of each, as tall as they are.
        const QRectF divider = frameOf(l, "paper.network.divider");
        EXPECT_EQ(divider.width(), 1);
        EXPECT_NEAR(divider.left() - charts[0].rect.right(), 14, 0.01);
        EXPECT_NEAR(charts[1].rect.left() - divider.right(), 14, 0.01);
        EXPECT_NEAR(divider.bottom(), charts[1].rect.bottom(), 0.01);
    }
    {
        const Layout l = placed(PaperSkin::Downloads{&s.monitor}.body(), medium);
        EXPECT_EQ(shown(l, "paper.downloads.headline"), "23.67 GB downloaded");
        EXPECT_EQ(frameOf(l, "paper.downloads.chart").size(), QSizeF(350 - 2 * PaperSkin::inset, 34));
    }
    {
        const Layout l = placed(PaperSkin::Processes{&s.monitor}.body(), small);
        // With fewer than five processes the row count below would say nothing about the limit, so
        // the sample has to hold enough of them.
        ASSERT_GE(s.monitor.processes().size(), 5u);
        EXPECT_EQ(entries(l, "paper.processes.row").size(), 5u);
        // A long name gives way: the leader shrinks and the share keeps its whole text.
        for (const auto& share : entries(l, "paper.processes.share")) EXPECT_TRUE(share.text.endsWith('%'));
    }
}

TEST(PaperWeather, ForecastColumnTemperaturesAndOutlineSymbols) {
    WeatherSnapshot snap;
    snap.place = QStringLiteral("New York");
    snap.code = 0;
    const QDateTime today(QDate(2026, 3, 14), QTime(0, 0));
    // Halves round away from zero: 21.5 gives 22 and −0.5 gives −1. −0.4 rounds to zero and must
    // be printed without a minus sign.
    const struct { double temperature; const char* shown; } temperatures[] = {{21.5, "22°"}, {-0.5, "-1°"}, {-0.4, "0°"}};
    for (const auto& t : temperatures) {
        snap.temperature = t.temperature;
        // Day 1 alone has code 0 and a high of 10 + 1 = 11, and the others have code 61. The first
        // forecast row must therefore show 11° and sun.max; a list that began with today would
        // show 10° and rain.
        for (int i = 0; i < 7; ++i) snap.days.push_back({today.addDays(i), i == 1 ? 0 : 61, 10.0 + i, 0});
        const Layout l = placed(PaperSkin::Weather::content(snap, {}), medium);
        EXPECT_EQ(shown(l, "paper.weather.temperature"), QString::fromUtf8(t.shown));
        EXPECT_EQ(shown(l, "paper.weather.conditions"), "Clear in New York");
        EXPECT_EQ(entries(l, "paper.weather.day").size(), 4u);  // the second to the fifth day
        EXPECT_EQ(shown(l, "paper.weather.high"), "11°");
        EXPECT_EQ(shown(l, "paper.weather.symbol"), "sun.max");
        // The snapshot is used again in the next pass, so its days are emptied here; otherwise
        // they would pile up to fourteen and then twenty-one.
        snap.days.clear();
    }
    snap.days = {{today, 0, 10, 0}};
    const Layout onlyToday = placed(PaperSkin::Weather::content(snap, {}), medium);
    EXPECT_TRUE(entries(onlyToday, "paper.weather.day").empty());
    // The column and its divider keep their widths without any rows, so the left part of the face
    // does not move when the forecast is short.
    EXPECT_EQ(frameOf(onlyToday, "paper.weather.forecast").width(), PaperSkin::Weather::forecastWidth);
    EXPECT_EQ(frameOf(onlyToday, "paper.weather.divider").width(), 1);

    const struct { int code; const char* symbol; } symbols[] = {
        {0, "sun.max"}, {2, "cloud.sun"}, {3, "cloud"}, {45, "cloud.fog"}, {61, "cloud.rain"}, {95, "cloud.bolt.rain"}};
    for (const auto& c : symbols) EXPECT_EQ(PaperSkin::Weather::forecastSymbol(c.code), c.symbol);

    // Without a snapshot the message takes the place of the whole face and starts at its top left
    // corner.
    const Layout waiting = placed(PaperSkin::Weather::content(std::nullopt, QStringLiteral("Finding your location…")), medium);
    EXPECT_EQ(shown(waiting, "paper.weather.status"), "Finding your location…");
    EXPECT_EQ(frameOf(waiting, "paper.weather.status").topLeft(), QPointF(16, 16));
}

TEST(PaperEvents, StatusInPlaceOfTheListAtMostFourRows) {
    Services s;
    // A fifth event is needed to show that the list is cut at four.
    ASSERT_GE(s.events.events().size(), 5u);
    const Layout l = placed(PaperSkin::Events::content(std::nullopt, s.events.events()), small);
    EXPECT_EQ(entries(l, "paper.events.row").size(), 4u);
    for (const auto& t : entries(l, "paper.events.time")) EXPECT_EQ(t.rect.width(), 52);
    // The events are passed along with the message on purpose: the message must win even when
    // there are rows to show.
    const Layout refused = placed(PaperSkin::Events::content(QStringLiteral("No access"), s.events.events()), small);
    EXPECT_TRUE(entries(refused, "paper.events.row").empty());
    EXPECT_EQ(shown(refused, "paper.events.status"), "No access");
    EventRow allDay;
    allDay.allDay = true;
    allDay.start = QDateTime(QDate(2026, 3, 14), QTime(0, 0));
    EXPECT_EQ(PaperSkin::Events::when(allDay), "All day");
    EventRow started = allDay;
    started.allDay = false;
    started.start = QDateTime(QDate(2026, 3, 14), QTime(9, 30));
    // The expected text has a narrow no-break space, U+202F, before AM, as Qt's locale data writes
    // it. An ordinary space there would not compare equal.
    EXPECT_EQ(PaperSkin::Events::when(started, QLocale(QLocale::English, QLocale::UnitedStates)), "9:30\u202fAM");
}

TEST(PaperPlayer, EmptyAndPlayingStates) {
    Services s;
    const QDateTime t0 = s.clock.now();
    {
        const PaperSkin::Player face{&s.player};
        const Layout a = placed(face.content(t0), medium);
        // The same face is laid out for a time ten seconds later. Elapsed time must come from the
        // moment passed in, so 1:34 becomes 1:44 without any real waiting.
        const Layout b = placed(face.content(t0.addSecs(10)), medium);
        EXPECT_EQ(shown(a, "paper.player.elapsed"), "1:34");
        EXPECT_EQ(shown(b, "paper.player.elapsed"), "1:44");
        const double w = frameOf(a, "paper.player.bar").width();
        // 1:34 is 94 seconds and the sample track lasts 214, so the progress covers 94 / 214 of
        // the bar.
        EXPECT_NEAR(frameOf(a, "paper.player.progress").width(), w * 94 / 214, 0.01);
        EXPECT_EQ(frameOf(a, "paper.player.progress").height(), 2);
        EXPECT_TRUE(a.frame("paper.player.pause.fill"));
        for (const char* id : {"paper.player.backward.end.fill", "paper.player.pause.fill", "paper.player.forward.end.fill"})
            EXPECT_EQ(frameOf(a, id).size(), QSizeF(20, 20)) << id;
        EXPECT_EQ(shown(a, "paper.player.byline"), "by " + s.player.track()->artist);
    }
    // A service without a track is the empty state: the title and byline turn into hints, the time
    // stands at zero and the button offers play instead of pause.
    NowPlayingService none;
    const Layout l = placed(PaperSkin::Player{&none}.content(t0), medium);
    EXPECT_EQ(shown(l, "paper.player.title"), "Nothing playing");
    EXPECT_EQ(shown(l, "paper.player.byline"), "Start something in a media player");
    EXPECT_EQ(shown(l, "paper.player.elapsed"), "0:00");
    EXPECT_TRUE(l.frame("paper.player.play.fill"));
    EXPECT_EQ(frameOf(l, "paper.player.progress").width(), 0);
    // The transport row stands on the bottom edge of the padded face.
    EXPECT_NEAR(frameOf(l, "paper.player.bar").bottom(), 170 - PaperSkin::insetV, 4.01);
}

TEST(PaperFront, RulesAndTextsAroundTheWidgets) {
    using ornament::Item;
    const auto rules = [](const std::vector<Item>& items) { return PaperSkin::Front::page(items).columnRules; };
    {
        // Everything is measured from the box around the widgets, here from y = 300 to 470. The
        // heavy rule lies 50 above its top, the three dateline texts 42 above, the light rule 24
        // above, and the closing rule 12 below its bottom. Texts are anchored at the left edge
        // 100, the centre 275 and the right edge 450.
        const PaperSkin::Front::Page p = PaperSkin::Front::page({{WidgetKind::clock, QRectF(100, 300, 350, 170)}});
        EXPECT_EQ(p.masthead, QPointF(275, 196));
        EXPECT_EQ(p.heavyRule, QRectF(100, 250, 350, 2));
        EXPECT_EQ(p.issue, QPointF(100, 258));
        EXPECT_EQ(p.date, QPointF(275, 258));
        EXPECT_EQ(p.edition, QPointF(450, 258));
        EXPECT_EQ(p.lightRule, QRectF(100, 276, 350, 0.75));
        EXPECT_EQ(p.closingRule, QRectF(100, 482, 350, 0.75));
        EXPECT_TRUE(p.columnRules.empty());
    }
    // A widget gets a rule 10 points to its left, 6 shorter at each end, when it stands more than
    // 10 points in from the group's left edge. For the last case that gives x = 10.5 − 10 = 0.5,
    // from 200 + 6 to 300 − 6. The widget on the edge itself gets none.
    const struct { std::vector<Item> items; std::vector<QLineF> rules; } cases[] = {
        // Side by side, the right one 200 points on: one rule 10 points left of it.
        {{{WidgetKind::cpu, QRectF(0, 0, 170, 170)}, {WidgetKind::memory, QRectF(200, 0, 170, 170)}},
         {QLineF(190, 6, 190, 164)}},
        // Exactly 10 points in from the group's edge is still the edge (the test is strict).
        {{{WidgetKind::cpu, QRectF(0, 0, 170, 170)}, {WidgetKind::memory, QRectF(10, 200, 170, 170)}}, {}},
        {{{WidgetKind::cpu, QRectF(0, 0, 170, 170)}, {WidgetKind::memory, QRectF(10.5, 200, 170, 100)}},
         {QLineF(0.5, 206, 0.5, 294)}},
    };
    for (const auto& c : cases) EXPECT_EQ(rules(c.items), c.rules);
}

TEST(PaperFront, TextsAndTheAccentOnTheEditionOnly) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    UsEnglish english;
    EXPECT_EQ(PaperSkin::Front::issue(QDate(2026, 1, 1)).string, "VOL. I \u00b7 NO. 1");
    // The number is the day of the year: 31 days of January and 11 of February make 42.
    EXPECT_EQ(PaperSkin::Front::issue(QDate(2026, 2, 11)).string, "VOL. I \u00b7 NO. 42");
    EXPECT_EQ(PaperSkin::Front::dateline(QDate(2024, 3, 5)).string, "TUESDAY, MARCH 5, 2024");
    EXPECT_EQ(PaperSkin::Front::masthead().font.size, 38);
    const QColor pick(20, 90, 200);
    ThemeAccent::shared().set(pick, Skin::paper);
    EXPECT_EQ(PaperSkin::Front::edition().color, pick);
    // The accent is still set to the blue pick here, so ink on these three shows that they do not
    // follow it.
    for (const ornament::Text& t : {PaperSkin::Front::masthead(), PaperSkin::Front::issue(QDate(2026, 1, 1)),
                                    PaperSkin::Front::dateline(QDate(2026, 1, 1))})
        EXPECT_EQ(t.color, PaperSkin::ink) << t.string.toStdString();
    // Drawn: the heavy rule is solid ink across the group, the closing rule lies 12 points below it.
    QImage img(600, 500, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it is cleared before the alpha checks below can mean
    // anything.
    img.fill(Qt::transparent);
    {
        // The painter lives in a block of its own, so that it has finished with the image before
        // the pixels are read.
        QPainter p(&img);
        PaperSkin::Front::draw(p, {{WidgetKind::clock, QRectF(100, 200, 350, 170)}}, QDate(2026, 3, 14));
    }
    // The widget's top is 200, so the heavy rule covers y = 150 to 152, and row 151 lies fully
    // inside it. Column 99 is the first one left of the group.
    EXPECT_EQ(img.pixelColor(275, 151).rgba(), PaperSkin::ink.rgba());
    EXPECT_EQ(img.pixelColor(99, 151).alpha(), 0);
    // The closing rule starts at 370 + 12 = 382 and is 0.75 thick. It covers its row of pixels in
    // part, so the check asks for some alpha, not for plain ink.
    EXPECT_GT(img.pixelColor(275, 382).alpha(), 0);
    EXPECT_EQ(img.pixelColor(275, 280).alpha(), 0);  // nothing inside the widget
    ThemeAccent::shared().set(std::nullopt, Skin::paper);
}

// The paper preset's desktop with the page laid under its widgets, as the decoration shows it: the
// masthead and the dateline fit above the widgets inside the canvas.
TEST(PaperFront, ThePresetDesktopHasRoomForThePage) {
    Services s;
    UsEnglish english;
    DesktopCanvas canvas = DesktopCanvas::preset(Skin::paper);
    ASSERT_GE(canvas.widgets.size(), 5u);
    const QPointF origin = DesktopCanvas::visible().topLeft();
    std::vector<ornament::Item> items;
    // Widget frames are relative to the visible area, while the page is drawn in canvas
    // coordinates, so each frame is moved by the origin first.
    for (const PlacedWidget& w : canvas.widgets) items.push_back({w.config.kind, w.frame.translated(origin)});
    const PaperSkin::Front::Page page = PaperSkin::Front::page(items);
    EXPECT_GE(ornament::labelBox(PaperSkin::Front::masthead(), page.masthead, ornament::Anchor::top).top(), origin.y());
    QImage under(DesktopCanvas::size().toSize(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&under);
        // The wallpaper goes down first and the page over it. The result then becomes the canvas's
        // wallpaper, so that rendering puts the widgets on top of both.
        p.drawImage(QRectF(QPointF(), DesktopCanvas::size()), canvas.wallpaper);
        PaperSkin::Front::draw(p, items, s.clock.now().date());
    }
    canvas.wallpaper = under;
    test::keep(canvas.render(1, s.env), QStringLiteral("paper-front.png"));
}

// Nothing to show yet, and every reading at its extreme: the stories say so in their own words.
TEST(PaperStories, EmptyAndExtremeServices) {
    test::EmptyServices empty;
    test::ExtremeServices extreme;
    const struct { const char* state; const FaceEnvironment* env; WidgetKind kind; const char* figure; const char* caption; } cases[] = {
        {"empty", &empty.env, WidgetKind::cpu, "0%", "Load average 0.00"},
        {"empty", &empty.env, WidgetKind::memory, "0%", "0.0 of 0 GB in use"},
        {"empty", &empty.env, WidgetKind::disk, "0%", "\u2014"},
        {"empty", &empty.env, WidgetKind::battery, "AC", "On the power adapter"},
        {"extreme", &extreme.env, WidgetKind::cpu, "100%", "Load average 999.99"},
        {"extreme", &extreme.env, WidgetKind::memory, "100%", "1024.0 of 1024 GB in use"},
        {"extreme", &extreme.env, WidgetKind::battery, "AC", "On the power adapter"},
    };
    for (const auto& c : cases) {
        // The faces are fetched by skin and kind from an environment, so this also checks that
        // each kind is wired to its story and its service, which the direct calls above do not.
        const Layout l = placed(SkinFaces::face(Skin::paper, c.kind, *c.env), small);
        const std::string name = std::string(c.state) + " " + rawValue(c.kind).toStdString();
        EXPECT_EQ(shown(l, "paper.figure.figure"), c.figure) << name;
        EXPECT_EQ(shown(l, "paper.figure.caption"), c.caption) << name;
    }
    // A sheet of the twelve own faces in both states, for a look.
    for (const auto& [state, env] : {std::pair{"empty", &empty.env}, std::pair{"extreme", &extreme.env}}) {
        Views rows;
        for (WidgetKind kind : allWidgetKinds) {
            // The loop relies on the order of the kinds: it stops at photo, and a kind listed
            // after it would not appear on the sheet.
            if (kind == WidgetKind::photo) break;
            const QSizeF size = kb::size(sizeClass(Skin::paper, kind));
            rows.push_back(SkinFaces::face(Skin::paper, kind, *env).frame(size.width(), size.height())
                               .overlay(rectangle().strokeBorder(QColor(0, 0, 0, 40), 1)));
        }
        LayoutOptions o;
        o.now = extreme.clock.now();
        // Each row takes at most 170 points and a gap of 4, which gives the 12 × 174 of the
        // sheet's height.
        test::keep(renderImage(vstack(HAlign::leading, 4, std::move(rows)).background(QColor(240, 236, 226)),
                               QSizeF(350, 12 * 174), 1, o),
                   QStringLiteral("paper-%1.png").arg(state));
    }
}

// The wordmark at the card, settings and chip sizes: "Paper" and its full stop in one clamped
// black serif, the stop in the accent, the name white whatever the accent.
TEST(PaperWordmark, ClampedSerifAndTheAccentOnTheFullStop) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    // The text is 0.95 of the asked size but not below 10.5 points: 13.44 gives 12.768, while
    // 10.92 would give 10.374 and is raised to 10.5.
    const struct { double size, points; } sizes[] = {{20, 19}, {13.44, 12.768}, {10.92, 10.5}};
    for (const auto& c : sizes) {
        const Layout l = placed(PaperSkin::wordmark(c.size).id("mark"), QSizeF(200, 40));
        EXPECT_EQ(shown(l, "paper.wordmark.name"), "Paper");
        EXPECT_EQ(shown(l, "paper.wordmark.stop"), ".");
        const std::vector<double> points = textSizes(l.root());
        // Exactly two sizes, for the name and its stop. The stop must be clamped along with the
        // name, or the two would differ at the smallest size.
        ASSERT_EQ(points.size(), 2u);
        for (double p : points) EXPECT_NEAR(p, c.points, 1e-9) << "at " << c.size;
        // The stop follows the word directly.
        EXPECT_NEAR(frameOf(l, "paper.wordmark.stop").left(), frameOf(l, "paper.wordmark.name").right(), 1e-9);
    }
    auto mark = [] { return renderImage(PaperSkin::wordmark(30).frame(200, 50), QSizeF(200, 50), 2); };
    EXPECT_TRUE(paints(mark(), PaperSkin::redDefault));
    const QColor pick(20, 90, 200);
    ThemeAccent::shared().set(pick, Skin::paper);
    EXPECT_TRUE(paints(mark(), pick));
    // Checked while the accent is blue, so the white cannot have come from it.
    EXPECT_TRUE(paints(mark(), QColor(Qt::white)));
    ThemeAccent::shared().set(std::nullopt, Skin::paper);
}

}  // namespace kb::PaperSkin
