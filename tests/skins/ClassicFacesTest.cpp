// The classic faces: what each shows for its readings (clock texts by locale, kilobytes, disk,
// battery, rates, stripes, shares, temperatures, note-pad lines, the slider), where their marks
// sit, and that every kind keeps its texts in its window with nothing to show and at the extremes.
#include "main/core/DateText.h"
#include "main/faces/SharedWidgets.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/SkinChrome.h"
#include "main/skins/SkinFaces.h"
#include "main/skins/classic/ClassicChrome.h"
#include "main/skins/classic/ClassicFaces.h"
#include "main/skins/classic/ClassicPalette.h"
#include "main/skins/classic/ClassicSkins.h"
#include "platform/view/Layout.h"
#include "platform/view/TextService.h"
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

namespace kb::ClassicSkin {

namespace {

using Services = test::SampleServices;
using kb::test::entries;
using kb::test::placed;
using kb::test::textOf;

using kb::test::medium;
using kb::test::small;
// Passed to the functions that take a locale as an argument; faces that are laid out get none
// here, so those tests also change the default locale.
const QLocale english(QLocale::English, QLocale::UnitedStates);

// Makes US English the process-wide default for as long as the object lives. It must be
// constructed before the layout it is meant for. The destructor sets the C locale, not whatever
// was the default before, so two of these don't nest: the inner one's end would also end the outer
// one's effect.
struct EnglishLocale {
    EnglishLocale() { QLocale::setDefault(english); }
    ~EnglishLocale() { QLocale::setDefault(QLocale::c()); }
};

// Every text of the layout lies inside the window, clear of its frame and shadow.
void expectInside(const Layout& l, QSizeF size, const std::string& name) {
    // The window depends on the tile's size alone, so `size` must be the one the layout was placed
    // in.
    const QRectF window = ClassicSkin::Window::frame(size);
    for (const DumpEntry& e : l.dump()) {
        // Empty texts are passed over: a blank calendar cell, for one, has a text entry but shows
        // nothing.
        if (e.kind != "Text" || e.text.isEmpty()) continue;
        // A text may overhang the window by up to half a point on each side and still pass. This
        // is an EXPECT, so one run reports each stray text with its position.
        EXPECT_TRUE(window.adjusted(-0.5, -0.5, 0.5, 0.5).contains(e.rect))
            << name << ": " << e.text.toStdString() << " at " << e.rect.x() << "," << e.rect.y() << " " << e.rect.width()
            << "×" << e.rect.height();
    }
}

// The font sizes of the texts under `box`, in drawing order.
std::vector<double> textSizes(const LayoutBox& box) {
    // A box adds its own size before those of its children, and children are visited in order, so
    // the list reads like the layout: for the clock that is time, seconds, day period, date.
    std::vector<double> out;
    if (QLatin1String(box.node->kind()) == QLatin1String("Text")) out.push_back(box.env->font.size);
    for (const LayoutBox& c : box.children)
        for (double p : textSizes(c)) out.push_back(p);
    return out;
}

// A sample event of one hour. The length is the same for an all-day event, where only the flag
// differs.
EventRow event(const QString& title, const QDateTime& start, bool allDay) {
    EventRow e;
    // Title and start together form the id, so events that share a title but not a start time stay
    // distinct.
    e.id = title + QString::number(start.toSecsSinceEpoch());
    e.title = title;
    e.start = start;
    e.end = start.addSecs(3600);
    e.allDay = allDay;
    return e;
}

}  // namespace

TEST(ClassicClock, TimeSecondsPeriodAndDateInTwelveAndTwentyFourHourLocales) {
    const QLocale german(QLocale::German, QLocale::Germany);
    // The same evening time reads 9:05 with PM in English and 21:05 with an empty period in
    // German. Midnight is the edge of the 12-hour clock: hour 0 has to read 12:00 AM, not 0:00.
    struct Case { QTime at; QLocale locale; ClassicSkin::Clock::Texts texts; } cases[] = {
        {QTime(9, 5, 7), english, {"9:05", ":07", "AM", "Friday, December 11, 2026"}},
        {QTime(21, 5, 7), english, {"9:05", ":07", "PM", "Friday, December 11, 2026"}},
        {QTime(21, 5, 7), german, {"21:05", ":07", "", "Freitag, 11. Dezember 2026"}},
        {QTime(0, 0, 0), english, {"12:00", ":00", "AM", "Friday, December 11, 2026"}},
        {QTime(12, 59, 59), german, {"12:59", ":59", "", "Freitag, 11. Dezember 2026"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassicSkin::Clock::texts(QDateTime(QDate(2026, 12, 11), c.at), c.locale), c.texts)
            << c.at.toString().toStdString() << " " << c.locale.name().toStdString();

    // Laid out: the three texts share a baseline, centred over the rule and the date.
    EnglishLocale locale;
    // `content` is given only the moment, so the English texts here depend on the default locale
    // set just above.
    const Layout l = placed(ClassicSkin::Clock{}.content(QDateTime(QDate(2026, 12, 11), QTime(9, 5, 7))), medium);
    EXPECT_EQ(textOf(l, "classic.clock.time"), "9:05");
    const auto time = entries(l, "classic.clock.time"), seconds = entries(l, "classic.clock.seconds");
    ASSERT_FALSE(time.empty() || seconds.empty());
    // Four sizes and no more: 64 for the time, 26 for the seconds, 16 for AM, 13 for the date. An
    // additional text anywhere in the face would fail this.
    EXPECT_EQ(textSizes(l.root()), (std::vector<double>{64, 26, 16, 13}));
    // One baseline: the smaller texts stand lower than the top of the time.
    EXPECT_GT(seconds[0].rect.top(), time[0].rect.top());
    // The rule runs from 14 to 336, which leaves 14 points on either side of the 350-point tile.
    const QRectF rule = test::frameOf(l, "classic.clock.rule");
    EXPECT_EQ(rule.left(), 14);
    EXPECT_EQ(rule.width(), 322);
    EXPECT_EQ(rule.height(), 1);
    EXPECT_GE(time[0].rect.top(), 34);
    expectInside(l, medium, "clock");
}

// The day period belongs to a 12-hour time only: a 24-hour time ends with its seconds, the row
// still centred over the rule.
TEST(ClassicClock, DayPeriodOnlyBesideATwelveHourTime) {
    // Each case is checked twice: first the texts computed for an explicit locale, then the face
    // laid out with that locale as the default.
    for (const test::DayPeriodCase& c : test::dayPeriodCases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.time);
        const QLocale locale(QLatin1String(c.locale));
        const QDateTime at(QDate(2026, 12, 11), c.at);
        const ClassicSkin::Clock::Texts t = ClassicSkin::Clock::texts(at, locale);
        EXPECT_EQ(t.time, c.time);
        EXPECT_EQ(t.seconds, ":07");
        EXPECT_EQ(t.period, c.period);

        const test::DefaultLocale face(locale);
        const Layout l = placed(ClassicSkin::Clock{}.content(at), medium);
        EXPECT_EQ(textOf(l, "classic.clock.time"), c.time);
        const auto period = entries(l, "classic.clock.period");
        const QRectF time = test::frameOf(l, "classic.clock.time"), seconds = test::frameOf(l, "classic.clock.seconds");
        // The row ends with the period if there is one and otherwise with the seconds; the
        // centring check below needs the real last text.
        const QRectF last = period.empty() ? seconds : period[0].rect;
        // A 24-hour time must have no period entry at all. An empty text left in the row could
        // still take up spacing and push the time off centre.
        EXPECT_EQ(period.empty(), QString(c.period).isEmpty());
        if (!period.empty()) {
            EXPECT_EQ(period[0].text, c.period);
        }
        const QRectF rule = test::frameOf(l, "classic.clock.rule");
        // Centred means equal gaps: from the rule's left end to the time, and from the last text
        // to the rule's right end, within one point.
        EXPECT_NEAR(time.left() - rule.left(), rule.right() - last.right(), 1);
        expectInside(l, medium, c.locale);
        const View tile = TileChrome::skinTile(ClassicSkin::Clock{}.content(at).frame(medium.width(), medium.height()), Skin::classic,
                                               WidgetKind::clock, true);
        test::keep(renderImage(tile, medium, 2), QStringLiteral("classic-clock-%1-%2.png").arg(c.locale, c.at.toString("HHmm")));
    }
}

TEST(ClassicCalendar, TodayInvertedBlanksKeepTheColumns) {
    EnglishLocale locale;
    // The first weekday is fixed at 1, which gives a row starting S, M (Sunday first), so the
    // column positions below don't depend on the machine's settings.
    const MonthModel month(QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)), MonthCalendar::gregorian(english, 1));
    const Layout l = placed(CalendarView{}.content(month), small);
    EXPECT_EQ(textOf(l, "classic.calendar.heading"), "December 2026");
    const auto today = entries(l, "classic.calendar.today");
    ASSERT_EQ(today.size(), 1u);
    EXPECT_EQ(today[0].rect.size(), QSizeF(CalendarView::cellWidth, CalendarView::cellHeight));
    const auto weekdays = entries(l, "classic.calendar.weekday");
    ASSERT_EQ(weekdays.size(), 7u);
    EXPECT_EQ(weekdays[0].text, "S");
    EXPECT_EQ(weekdays[1].text, "M");
    // December 2026 starts on a Tuesday: two blank cells before day 1, all cells 19 × 14.
    const auto days = entries(l, "classic.calendar.day");
    // Today's cell has a name of its own, so the ordinary day cells are one fewer than the cells
    // of the month. Blank cells count as ordinary ones.
    EXPECT_EQ(days.size() + 1, size_t(month.days.size()));
    for (const DumpEntry& d : days) EXPECT_EQ(d.rect.size(), QSizeF(19, 14));
    const auto numbers = entries(l, "classic.calendar.number");
    // Each cell has a number entry, blank ones included, so an index here is a cell's position in
    // the grid. With two blanks in front, day n sits at index n + 1: day 1 at 2, day 11 at 12.
    ASSERT_EQ(numbers.size(), month.days.size());
    EXPECT_EQ(numbers[0].text, "");
    EXPECT_EQ(numbers[2].text, "1");
    EXPECT_EQ(numbers[12].text, "11");
    EXPECT_EQ(today[0].rect.center(), numbers[12].rect.center()) << "today is the 11th";
    expectInside(l, small, "calendar");
}

TEST(ClassicProcessorAndMemory, PercentLoadKilobytesAndRows) {
    // The busy share is held to 0 to 100%, so 1.4 reads 100%, while the load has no such limit and
    // is only rounded to two decimals. Not-a-number reads as zero in both.
    struct Cpu { double busy, load; const char* percent; const char* figure; } cpus[] = {
        {0.374, 2.456, "37%", "2.46"}, {0, 0, "0%", "0.00"}, {1.4, 999.994, "100%", "999.99"}, {std::nan(""), std::nan(""), "0%", "0.00"}};
    for (const auto& c : cpus)
        EXPECT_EQ(CPU::model(c.busy, {c.load, 0, 0}), (CPU::Model{c.percent, c.figure})) << c.percent;

    // Bytes are divided by 1024 and the remainder dropped, never rounded up: 1023 bytes are 0K and
    // 1536 are 1K. 16 GiB gives 16 × 1,048,576 = 16,777,216K.
    struct Kb { std::uint64_t bytes; const char* text; } kbs[] = {
        {0, "0K"}, {1023, "0K"}, {1024, "1K"}, {1536, "1K"}, {17179869184ULL, "16,777,216K"}, {10737418240ULL, "10,485,760K"}};
    for (const auto& k : kbs) EXPECT_EQ(Memory::kilobytes(k.bytes, english), k.text) << k.bytes;
    EXPECT_EQ(Memory::kilobytes(17179869184ULL, QLocale(QLocale::German, QLocale::Germany)), "16.777.216K");

    const std::uint64_t gib = 1ULL << 30;
    // The counts go in by position: total 16, in use 10, then applications 6, system 3 and
    // compressed 1, which add up to the 10 in use.
    const Memory::Model m = Memory::model({16 * gib, 10 * gib, 6 * gib, 3 * gib, 1 * gib}, english);
    EXPECT_EQ(m.total, "Total Memory:  16,777,216K");
    // 10 of 16 is 62.5%, and the half rounds up to 63%.
    EXPECT_EQ(m.inUse, "In Use:  10,485,760K  (63%)");
    EXPECT_EQ(m.rows[0], (Memory::Row{"Applications", "6,291,456K", 6.0 / 16}));
    EXPECT_EQ(m.rows[1], (Memory::Row{"System", "3,145,728K", 3.0 / 16}));
    EXPECT_EQ(m.rows[2], (Memory::Row{"Compressed", "1,048,576K", 1.0 / 16}));
    // With a total of zero there is nothing to divide by; each fraction must come out as 0 rather
    // than not-a-number.
    const Memory::Model none = Memory::model({}, english);
    EXPECT_EQ(none.total, "Total Memory:  0K");
    EXPECT_EQ(none.inUse, "In Use:  0K  (0%)");
    for (const auto& r : none.rows) EXPECT_EQ(r.fraction, 0);
    // A count larger than the total fills its bar without overflowing it.
    EXPECT_EQ(Memory::model({1024, 1024, 4096, 0, 0}, english).rows[0].fraction, 4);
}

TEST(ClassicSystemFaces, DiskBatteryRatesAndScale) {
    const DiskInfo disk{"Root", "/", 494380000000LL, 210800000000LL, true};
    // Sizes are in decimal gigabytes, rounded to whole ones: 494.38 − 210.8 = 283.58 used reads
    // 284 GB, and 210.8 free reads 211 GB. The bar's fraction uses the exact figures.
    EXPECT_EQ(Disk::model(disk), (Disk::Model{"284 GB", (494.38 - 210.8) / 494.38, "211 GB available"}));
    EXPECT_EQ(Disk::model(std::nullopt), (Disk::Model{"0 GB", 0, "0 GB available"}));

    auto battery = [](double percent, bool charging, bool onAC) {
        return std::optional<BatteryInfo>(BatteryInfo{.percent = percent, .isCharging = charging, .onAC = onAC, .isCharged = false, .minutesRemaining = {}});
    };
    // The percentage is rounded for the text only: 0.004 shows 0% and 0.995 shows 100%, while the
    // level keeps its exact value. No battery at all gives a full level of 1 with the adapter's
    // texts.
    struct Case { const char* name; std::optional<BatteryInfo> battery; Battery::Model model; } cases[] = {
        {"charging", battery(0.73, true, true), {0.73, "73%", "Charging"}},
        {"on the adapter, not charging", battery(0.73, false, true), {0.73, "73%", "On battery"}},
        {"almost empty", battery(0.004, false, false), {0.004, "0%", "On battery"}},
        {"almost full", battery(0.995, false, false), {0.995, "100%", "On battery"}},
        {"no battery", std::nullopt, {1, "AC Power", "Plugged in"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Battery::model(c.battery), c.model) << c.name;

    const std::vector<double> zeros(60, 0.0);
    std::vector<double> burst(60, 1000.0);
    burst[20] = 5000000;  // forty samples ago: no longer drawn, still the scale
    // The scale is the largest sample of both directions over the whole history, but at least
    // 50000. That minimum keeps an empty or all-zero history from giving a scale of zero.
    struct Scale { const char* name; std::vector<double> down, up; double scale; } scales[] = {
        {"no history", {}, {}, 50000},
        {"right after launch", zeros, zeros, 50000},
        {"the upload sets both", {2000000}, {3000000}, 3000000},
        {"an old burst", burst, zeros, 5000000},
    };
    for (const auto& s : scales) EXPECT_EQ(Network::scale(s.down, s.up), s.scale) << s.name;
    // The unit is chosen before rounding: 999999 is still below a million, so it stays in KB/s and
    // then rounds to 1000.00.
    EXPECT_EQ(Units::rate(999999).joined(), "1000.00 KB/s");
    EXPECT_EQ(Units::rate(1000000).joined(), "1.00 MB/s");
}

TEST(ClassicCopyAndApplications, StripesSharesAndRows) {
    // A small tile's bar, 142 × 12: twenty stripes from −12 to 140, one every 8.
    const std::vector<double> stripes = Downloads::stripes(142, 12);
    // From −12, one bar height before the left end, to 140 is 152 points, or 19 steps of 8, hence
    // 20 stripes. The next one, at 148, would lie past the width of 142.
    ASSERT_EQ(stripes.size(), 20u);
    EXPECT_EQ(stripes.front(), -12);
    EXPECT_EQ(stripes[1], -4);
    EXPECT_EQ(stripes.back(), 140);
    // A width that is not a number must give an empty list, not a loop whose end is never properly
    // defined.
    EXPECT_TRUE(Downloads::stripes(std::nan(""), 12).empty());
    EXPECT_EQ(Units::size(999999).joined(), "1000 KB");
    EXPECT_EQ(Units::size(1500000000).joined(), "1.50 GB");

    // One decimal, and no cap at 100: 187.26 reads 187.3. An infinite share reads as 0.0.
    struct Share { double cpu; const char* text; } shares[] = {{12.34, "12.3"}, {0.04, "0.0"}, {187.26, "187.3"}, {INFINITY, "0.0"}};
    for (const auto& s : shares) EXPECT_EQ(Processes::share(s.cpu), s.text) << s.cpu;

    EnglishLocale locale;
    test::EmptyServices empty;
    test::ExtremeServices extreme;
    const Layout none = placed(SkinFaces::face(Skin::classic, WidgetKind::processes, empty.env), small);
    EXPECT_TRUE(entries(none, "classic.processes.row").empty());
    const Layout full = placed(SkinFaces::face(Skin::classic, WidgetKind::processes, extreme.env), small);
    const auto rows = entries(full, "classic.processes.row");
    EXPECT_EQ(rows.size(), 6u) << "eight processes, six rows";
    // A name too long for the row is cut; its share stays at the trailing edge.
    const auto shares2 = entries(full, "classic.processes.share");
    ASSERT_FALSE(shares2.empty());
    EXPECT_EQ(shares2[0].text, "12800.0");
    // The share's right edge is at 158, 12 points inside the small tile, however long the name
    // beside it is.
    EXPECT_NEAR(shares2[0].rect.right(), 170 - 12, 0.5);
    const Layout copy = placed(SkinFaces::face(Skin::classic, WidgetKind::downloads, empty.env), small);
    EXPECT_EQ(textOf(copy, "classic.downloads.received"), "0 KB");
    EXPECT_EQ(textOf(copy, "classic.downloads.sent"), "Sent 0 KB");
    // Worked upwards from a bottom edge at 156: the height of the sent line, a gap of 6, then the
    // bar's own 12. The line's height is measured because it depends on the font.
    EXPECT_EQ(test::frameOf(copy, "classic.downloads.bar"), QRectF(14, 156 - 6 - test::frameOf(copy, "classic.downloads.sent").height() - 12, 142, 12));
}

TEST(ClassicWeather, StatusTemperaturesOutlineSymbolsAndTheBoxTable) {
    EnglishLocale locale;
    const Layout waiting = placed(Weather::content(std::nullopt, QStringLiteral("Finding your location\u2026")), medium);
    EXPECT_EQ(textOf(waiting, "classic.weather.status"), QStringLiteral("Finding your location\u2026"));
    EXPECT_EQ(test::frameOf(waiting, "classic.weather.status").topLeft(), QPointF(14, 34));

    // Halves round away from zero, so 63.5 gives 64 and −2.5 gives −3. A value that rounds to zero
    // from below must read 0° without a minus sign.
    struct Degrees { double t; const char* text; } degrees[] = {{63.5, "64°"}, {-0.4, "0°"}, {-2.5, "-3°"}};
    for (const auto& d : degrees) EXPECT_EQ(Units::degrees(d.t), QString::fromUtf8(d.text)) << d.t;
    EXPECT_FALSE(Weather::symbol(0, false).contains(".fill"));
    EXPECT_EQ(Weather::symbol(0, false), WeatherCode::symbol(0, false).remove(".fill"));
    EXPECT_NE(Weather::symbol(0, false), Weather::symbol(0, true));

    // Day i has a high of 60 + i and a constant low of 40, so a high shown on the face tells which
    // day it came from.
    auto snapshot = [](int days) {
        WeatherSnapshot s;
        s.place = QStringLiteral("Cupertino");
        s.temperature = 63.5;
        for (int i = 0; i < days; ++i)
            s.days.push_back({QDateTime(QDate(2026, 12, 11).addDays(i), QTime(0, 0)), 0, 60.0 + i, 40});
        return s;
    };
    // The first day gets no box and at most four of the following days do: 7 and 5 days both give
    // four boxes, 2 give one, and 1 or 0 give none.
    struct Boxes { int days; size_t boxes; } boxes[] = {{7, 4}, {5, 4}, {2, 1}, {1, 0}, {0, 0}};
    for (const auto& b : boxes) {
        const Layout l = placed(Weather::content(snapshot(b.days), QString()), medium);
        const auto days = entries(l, "classic.weather.day");
        EXPECT_EQ(days.size(), b.boxes) << b.days;
        EXPECT_EQ(textOf(l, "classic.weather.temperature"), "64°");
        for (size_t i = 0; i < days.size(); ++i) {
            EXPECT_EQ(days[i].rect.size(), QSizeF(72, 18)) << i;
            // Neighbours share their dividing line: each box starts one point above the last's end.
            if (i > 0) {
                EXPECT_EQ(days[i].rect.top(), days[i - 1].rect.bottom() - 1) << i;
            }
        }
        if (!days.empty()) {
            EXPECT_EQ(days[0].rect.right(), 350 - 14);
            // 61 is the high of the second day, 60 + 1, which confirms that the table starts after
            // the first.
            EXPECT_EQ(textOf(l, "classic.weather.high"), "61°");
        }
        expectInside(l, medium, "weather " + std::to_string(b.days));
    }
}

TEST(ClassicEvents, DottedLinesCornerAndFourLinesOnThem) {
    // Lines start at 48 and follow every 16 points as long as they stay above the height less 10.
    // At 170 that limit is 160, so 144 is the last; at 58 it is 48 and shuts out even the first,
    // while 59 lets it in.
    EXPECT_EQ(Events::lines(170), (std::vector<double>{48, 64, 80, 96, 112, 128, 144}));
    EXPECT_TRUE(Events::lines(58).empty());
    EXPECT_EQ(Events::lines(59), (std::vector<double>{48}));
    // An unbounded height must still end: the number of lines is capped rather than growing
    // without limit.
    EXPECT_TRUE(Events::lines(INFINITY).size() <= 1001);
    // The corner's points hang on the bottom edge: 24 and 6 points above it, so 146 and 164 for a
    // height of 170.
    EXPECT_EQ(Events::corner(170), QPolygonF({QPointF(4, 146), QPointF(24, 164), QPointF(4, 164)}));

    const QDateTime nine(QDate(2026, 12, 11), QTime(9, 30));
    EXPECT_EQ(Events::line(event("Standup", nine, false), english), DateText::shortTime(nine, english) + "  Standup");
    EXPECT_TRUE(DateText::shortTime(nine, english).startsWith("9:30"));
    EXPECT_EQ(Events::line(event("Holiday", nine, true), english), "All day  Holiday");
    EXPECT_TRUE(Events::line(event("Later", nine.addDays(3), false), english).startsWith("9:30")) << "no date for a later day";

    EnglishLocale locale;
    std::vector<EventRow> six;
    for (int i = 0; i < 6; ++i)
        six.push_back(event(i == 0 ? QStringLiteral("A meeting with a title far longer than the note pad is wide") : QStringLiteral("Event %1").arg(i),
                            nine.addSecs(3600 * i), false));
    const Layout l = placed(Events::content(std::nullopt, six), small);
    const auto lines = entries(l, "classic.events.line");
    ASSERT_EQ(lines.size(), 4u);
    // Each row ends two points below its dotted line: 50 for the line at 48, then 66, 82 and 98.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(lines[i].rect.bottom(), 50 + 16 * double(i)) << i;
    EXPECT_EQ(lines[0].rect.left(), 12);
    // A long title gives way; its time stays whole.
    EXPECT_TRUE(textOf(l, "classic.events.title").endsWith(QChar(0x2026)));
    EXPECT_EQ(textOf(l, "classic.events.when"), DateText::shortTime(nine, english));
    EXPECT_TRUE(textOf(l, "classic.events.title").startsWith("A meeting"));
    // Two spaces between them.
    const QRectF when = test::frameOf(l, "classic.events.when"), title = test::frameOf(l, "classic.events.title");
    // The gap is compared with the width of two spaces in the same 11-point font, so time and
    // title, though separate texts, are spaced like the single string from `Events::line`.
    EXPECT_NEAR(title.left() - when.right(), TextService::shared().advance("  ", ClassicSkin::geneva(11)), 1e-9);
    EXPECT_GT(title.left() - when.right(), 4);
    expectInside(l, small, "events");

    // A status text takes the place of the events even when there are some: six are passed in and
    // no line appears.
    const Layout denied = placed(Events::content(EventsService::kDeniedText, six), small);
    EXPECT_TRUE(entries(denied, "classic.events.line").empty());
    const QString wrapped = textOf(denied, "classic.events.status");
    EXPECT_GT(wrapped.count(QLatin1Char('\n')), 1) << "wrapped onto several lines";
    // Wrapping puts line breaks into the text, so both sides are compared without breaks and
    // spaces. What remains shows that no letter was lost or cut off.
    auto letters = [](QString t) { return t.remove(QLatin1Char('\n')).remove(QLatin1Char(' ')).toStdString(); };
    EXPECT_EQ(letters(wrapped), letters(EventsService::kDeniedText));

    // The page: dotted lines from 10 to 158 and the white corner with its black outline.
    const QImage page = renderImage(Events::content(std::nullopt, {}), small, 2);
    test::keep(page, "classic-notepad.png");
    int dotted = 0;
    // The picture has two pixels per point, so this is the pixel row just above y = 48, read
    // across all 340 pixels.
    for (int x = 0; x < 340; ++x) dotted += qAlpha(page.pixel(x, 2 * 48 - 1)) > 0;
    EXPECT_GT(dotted, 60);
    // A solid line from 10 to 158 would fill 2 × 148 = 296 pixels. Fewer than that shows there are
    // gaps, and the lower bound of 60 shows there is a line.
    EXPECT_LT(dotted, 2 * 148);
    EXPECT_EQ(qAlpha(page.pixel(2 * 5 - 1, 2 * 48 - 1)), 0) << "left of the lines";
    EXPECT_EQ(qAlpha(page.pixel(2 * 160, 2 * 48 - 1)), 0) << "right of the lines";
    EXPECT_EQ(page.pixelColor(2 * 8, 2 * 160).rgb(), qRgb(255, 255, 255)) << "inside the corner";
}

TEST(ClassicPlayer, NoTrackPlayingPausedAndTheThumb) {
    const QDateTime t0(QDate(2026, 12, 11), QTime(21, 5, 7));
    EXPECT_EQ(Player::model(std::nullopt, t0), (Player::Model{"Nothing playing", "Open a media player", "0:00", "play.fill", 0}));
    NowPlaying track;
    track.title = QStringLiteral("Song");
    track.artist = QStringLiteral("Band");
    track.duration = 214;
    track.position = 94;
    track.isPlaying = true;
    track.sampledAt = t0;
    // While playing, the position is carried on from the moment it was sampled: 94 + 10 seconds is
    // 104, or 1:44.
    const Player::Model later = Player::model(track, t0.addSecs(10));
    EXPECT_EQ(later.elapsed, "1:44");
    EXPECT_EQ(later.playSymbol, "pause.fill");
    EXPECT_NEAR(later.progress, 104.0 / 214, 1e-12);
    // The thumb is 12 wide, so its left edge travels 322 − 12 = 310 points, not the whole track.
    EXPECT_NEAR(Player::thumbX(later.progress, 322), 104.0 / 214 * 310, 1e-9);
    EXPECT_EQ(Player::model(track, t0.addSecs(1000)).elapsed, "3:34") << "capped at the duration";
    EXPECT_EQ(Player::thumbX(1, 322), 310);
    EXPECT_EQ(Player::thumbX(0, 322), 0);
    // A track of 4 points is narrower than the thumb. The travel would be negative, so the thumb
    // stays at 0.
    EXPECT_EQ(Player::thumbX(0.5, 4), 0);
    track.isPlaying = false;
    // When paused, the time since the sample doesn't count: ten seconds later it is still 94
    // seconds, 1:34.
    EXPECT_EQ(Player::model(track, t0.addSecs(10)).elapsed, "1:34");
    EXPECT_EQ(Player::model(track, t0.addSecs(10)).playSymbol, "play.fill");

    // Laid out without a player: the thumb at the leading end, the three buttons 36 × 18.
    test::EmptyServices empty;
    const Layout l = placed(SkinFaces::face(Skin::classic, WidgetKind::nowPlaying, empty.env), medium, t0);
    EXPECT_EQ(textOf(l, "classic.player.title"), "Nothing playing");
    EXPECT_EQ(textOf(l, "classic.player.elapsed"), "0:00");
    const QRectF thumb = test::frameOf(l, "classic.player.thumb");
    EXPECT_EQ(thumb.left(), 14);
    EXPECT_EQ(thumb.size(), QSizeF(12, 14));
    EXPECT_EQ(test::frameOf(l, "classic.player.track").height(), 6);
    EXPECT_EQ(test::frameOf(l, "classic.player.play.fill").size(), QSizeF(36, 18));
    EXPECT_EQ(test::frameOf(l, "classic.player.forward.end.fill").right(), 350 - 14);
    EXPECT_EQ(test::frameOf(l, "classic.player.cover").size(), QSizeF(40, 40));
}

TEST(ClassicFaces, EveryKindKeepsItsTextsInTheWindowWithNothingAndAtTheExtremes) {
    EnglishLocale locale;
    Services sample;
    test::EmptyServices empty;
    test::ExtremeServices extreme;
    struct State { const char* name; const FaceEnvironment* env; } states[] = {
        {"sample", &sample.env}, {"empty", &empty.env}, {"extreme", &extreme.env}};
    for (const auto& state : states)
        for (WidgetKind kind : allWidgetKinds) {
            // The tile size follows the kind's size class in this skin; a medium face placed in a
            // small tile would fail for the wrong reason.
            const QSizeF size = sizeClass(Skin::classic, kind) == SizeClass::medium ? medium : small;
            const View face = SkinFaces::face(Skin::classic, kind, *state.env);
            const std::string name = std::string(state.name) + " " + rawValue(kind).toStdString();
            const Layout l = placed(face, size, QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)));
            // Shared kinds and the photo are not held to the classic window, so only their
            // pictures are kept; the classic faces must also pass the bounds check in each of the
            // three states.
            if (!SharedWidgets::isShared(kind) && kind != WidgetKind::photo) expectInside(l, size, name);
            test::keep(renderImage(TileChrome::skinTile(face.frame(size.width(), size.height()), Skin::classic, kind, true), size, 2),
                       QStringLiteral("classic-%1-%2.png").arg(QLatin1String(state.name), rawValue(kind)));
        }
    // With nothing to show, the faces say so.
    const Layout power = placed(SkinFaces::face(Skin::classic, WidgetKind::battery, extreme.env), small);
    // The extreme services lead to the same texts as a missing battery, so this checks through the
    // whole face what the model test checks on its own.
    EXPECT_EQ(textOf(power, "classic.battery.reading"), "AC Power");
    EXPECT_EQ(textOf(power, "classic.battery.state"), "Plugged in");
    const Layout before = placed(SkinFaces::face(Skin::classic, WidgetKind::memory, empty.env), medium);
    EXPECT_EQ(textOf(before, "classic.memory.inUse"), "In Use:  0K  (0%)");
    const Layout cpu = placed(SkinFaces::face(Skin::classic, WidgetKind::cpu, empty.env), small);
    EXPECT_EQ(textOf(cpu, "classic.cpu.percent"), "0%");
    EXPECT_EQ(textOf(cpu, "classic.cpu.load"), "0.00");
}

}  // namespace kb::ClassicSkin
