// The cork faces: the scrap and tilt tables, the receipt's zigzag and the ticket's notches, the
// index card's ruling and the graph paper's grid, the font makers, and what every face shows
// from its readings, its states with nothing to show and its extremes.
#include "main/core/ThemeAccent.h"
#include "main/core/Units.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/cork/CorkChrome.h"
#include "main/skins/cork/CorkSkins.h"
#include "main/skins/cork/CorkFaces.h"
#include "main/skins/cork/CorkPalette.h"
#include "main/skins/cork/CorkPieces.h"
#include "platform/view/Layout.h"
#include "tests/support/FaceStates.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include "tests/skins/FaceProbes.h"
#include "tests/skins/SampleServices.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::CorkSkin {

namespace {

using kb::test::UsEnglish;
using kb::test::entries;
using kb::test::frameOf;
using kb::test::medium;
using kb::test::placed;
using kb::test::small;
// A using-declaration cannot give a function a shorter name, so this constant does; auto only
// works here while shownText is a single function and not a set of overloads.
const auto shown = kb::test::shownText;

// cpu is in percentage points and may pass 100, as in the receipt cases where 1234.5 prints as
// "1234.5%". Sticky::cpu differs: it takes a fraction from 0 to 1.
ProcessRow process(int id, const QString& name, double cpu) { return {id, name, cpu, 0}; }

// percent is a fraction in spite of its name: 0.42 reads "42%" on the sticky note and 1 reads
// "100%". Fields not set here keep BatteryInfo's defaults.
BatteryInfo battery(double percent, bool charging) {
    BatteryInfo b;
    b.percent = percent;
    b.isCharging = charging;
    return b;
}

}  // namespace

// Both tables are pinned value by value, so a new colour or angle in the skin needs the same
// change here. The doubles are compared exactly, which works because both sides are meant to be
// the same literals.
TEST(CorkTables, ScrapAndTiltOfEveryKind) {
    using S = Scrap;
    // Only the sticky scraps carry a colour; the other rows leave it at its default, and the
    // comparison still covers it. The last row pins what a missing kind gets: a clipping, hung
    // straight.
    const struct { std::optional<WidgetKind> kind; S scrap; double tilt; } cases[] = {
        {WidgetKind::clock, {S::page}, -1.5},
        {WidgetKind::calendar, {S::index}, 2},
        {WidgetKind::cpu, {S::sticky, srgb(1.0, 0.92, 0.45)}, -2.5},
        {WidgetKind::memory, {S::sticky, srgb(1.0, 0.7, 0.78)}, 1.5},
        {WidgetKind::disk, {S::sticky, srgb(0.62, 0.86, 1.0)}, -1},
        {WidgetKind::battery, {S::sticky, srgb(0.7, 0.93, 0.6)}, 2.5},
        {WidgetKind::network, {S::graph}, -2},
        {WidgetKind::downloads, {S::sticky, srgb(1.0, 0.78, 0.48)}, 1},
        {WidgetKind::processes, {S::receipt}, 3},
        {WidgetKind::weather, {S::polaroid}, -1.8},
        {WidgetKind::events, {S::index}, 1.2},
        {WidgetKind::nowPlaying, {S::ticket}, -0.8},
        {WidgetKind::photo, {S::polaroid}, 1.6},
        {WidgetKind::focus, {S::sticky, srgb(1.0, 0.8, 0.62)}, -2.2},
        {WidgetKind::reminders, {S::index}, -1.5},
        {WidgetKind::countdown, {S::sticky, srgb(0.72, 0.95, 0.85)}, 2},
        {WidgetKind::sky, {S::clipping}, -2.5},
        {WidgetKind::activity, {S::graph}, 1.5},
        {WidgetKind::quote, {S::clipping}, -1},
        {WidgetKind::devices, {S::clipping}, 2.5},
        {std::nullopt, {S::clipping}, 0},
    };
    for (const auto& c : cases) {
        // The kind is tested before it is dereferenced, since the last case has none and reading
        // an empty optional is undefined.
        const std::string name = c.kind ? rawValue(*c.kind).toStdString() : "none";
        EXPECT_EQ(scrap(c.kind), c.scrap) << name;
        EXPECT_EQ(tilt(c.kind), c.tilt) << name;
    }
}

// The floor is a minimum and not a scale: a request for 9 comes back as 10.5, while 44 stays 44.
TEST(CorkFonts, FiveMakersNeverBelowTheFloor) {
    // Each maker is held as a plain function pointer from size to Font, so one loop can put them
    // all through the same three checks.
    const struct { Font (*maker)(double); const char* name; } makers[] = {
        {hand, "Noteworthy-Bold"}, {marker, "MarkerFelt-Wide"}, {typed, "AmericanTypewriter"},
        {typedBold, "AmericanTypewriter-Bold"}, {till, "Courier-Bold"},
    };
    for (const auto& m : makers) {
        EXPECT_EQ(m.maker(9).size, 10.5) << m.name;
        EXPECT_EQ(m.maker(44).size, 44) << m.name;
        EXPECT_EQ(m.maker(12).requestedName, m.name);
    }
}

// The zigzag's points from the right edge leftwards, alternating between the bottom edge and
// 5 points above it, the last pulled in to the left edge.
TEST(CorkReceiptShape, ZigzagPointsByWidth) {
    // Points start 5 in from the right and step 5 to the left, the first on the bottom. Width 170
    // runs from 165 to 0 in 34 points, and the 34th is a raised one, at y 95. Width 172 runs from
    // 167 to 2 and needs one more. Width 7 gives x 2 on the bottom, then −3 moved to 0 and raised.
    // Width 5 reaches the edge with its first point, and with no width there are no points.
    const struct { double width; size_t count; QPointF last; } cases[] = {
        {170, 34, {0, 95}},   // even count: the last is 5 above the bottom, exactly at the left edge
        {172, 35, {0, 100}},  // from −3 pulled in to the edge, on the bottom
        {7, 2, {0, 95}},
        {5, 1, {0, 100}},
        {0, 0, {}},
        {-10, 0, {}},
    };
    for (const auto& c : cases) {
        // A height of 100 makes the two levels easy to read: 100 is the bottom edge and 95 the
        // notch between teeth.
        const QRectF r(0, 0, c.width, 100);
        const auto pts = ReceiptShape::zigzag(r);
        // This has to stop the test and not just record a failure, because back() and front()
        // below are undefined on an empty list.
        ASSERT_EQ(pts.size(), c.count) << c.width;
        if (c.count == 0) continue;
        EXPECT_EQ(pts.back(), c.last) << c.width;
        // At width 5 the first and the last point are the same one, (0, 100), so both checks look
        // at it.
        EXPECT_EQ(pts.front(), QPointF(c.width - 5, 100)) << c.width;
        // 5 apart, but for the last one pulled in to the edge.
        for (size_t i = 0; i + 2 < pts.size(); ++i) EXPECT_EQ(pts[i].x() - pts[i + 1].x(), 5) << c.width << " " << i;
    }
    // Zero width: top edge, the right edge down to 5 above the bottom, closed straight back.
    EXPECT_EQ(ReceiptShape::path(QRectF(10, 10, 0, 40)).boundingRect(), QRectF(10, 10, 0, 35));
    // Lower than a tooth: built all the same.
    EXPECT_FALSE(ReceiptShape::path(QRectF(0, 0, 60, 3)).isEmpty());
    // Inside and outside the torn edge of a 170 × 100 receipt.
    const QPainterPath p = ReceiptShape::path(QRectF(0, 0, 170, 100));
    // The first tooth runs from (170, 95) down to (165, 100) and up to (160, 95). At y 98 it is
    // still 2 points wide to either side of 165, but at x 160 the edge has already climbed to 95,
    // so the same height lies outside.
    const struct { QPointF at; bool inside; } probes[] = {
        {{85, 50}, true}, {{165, 98}, true},   // a tooth's tip reaches the bottom at x 165
        {{160, 98}, false},                     // between two teeth
        {{85, 101}, false}, {{171, 50}, false}, {{1, 1}, true},
    };
    for (const auto& pr : probes) EXPECT_EQ(p.contains(pr.at), pr.inside) << pr.at.x() << "," << pr.at.y();
    // NaN compares false with everything, so a check such as width <= 0 would not stop it by
    // itself. The path must come back empty rather than carry NaN coordinates to the painter.
    EXPECT_TRUE(ReceiptShape::path(QRectF(0, 0, NAN, 10)).isEmpty());
}

TEST(CorkTicketShape, NotchesCutIntoEachSideAndNothingStandsOut) {
    const QRectF r(10, 10, 330, 150);  // the medium tile's ticket, 10 in from the edges
    const QPainterPath p = TicketShape::path(r);
    // The ticket spans x 10 to 340 and y 10 to 160, so its middle is y 85. The probes fit a half
    // circle of radius 9 round (10, 85): on the middle line it ends at x 19, between 18.5 and
    // 19.5. At x 12 it reaches √(81 − 4), about 8.8, below the middle, so y 93 is cut away and y
    // 95 is paper.
    const struct { QPointF at; bool inside; const char* what; } probes[] = {
        {{175, 85}, true, "middle"},
        {{12, 85}, false, "left notch"},
        {{18.5, 85}, false, "left notch, near its depth"},
        {{19.5, 85}, true, "past the left notch"},
        {{338, 85}, false, "right notch"},
        {{6, 85}, false, "no bulge beyond the left side"},
        {{344, 85}, false, "no bulge beyond the right side"},
        {{12, 30}, true, "the left side above the notch"},
        {{12, 140}, true, "below it"},
        {{10.3, 10.3}, false, "the rounded corner"},
        {{12, 93}, false, "the notch reaches 9 below the middle"},
        {{12, 95}, true, "and no further"},
    };
    for (const auto& pr : probes) EXPECT_EQ(p.contains(pr.at), pr.inside) << pr.what;
    // A ticket narrower than its two notches still gives an outline, if a thin one.
    const QPainterPath narrow = TicketShape::path(QRectF(0, 0, 12, 60));
    // Two notches 9 deep need 18 points and the ticket has 12, so they overlap at mid-height and
    // leave nothing at x 6. Near the top, at y 5, neither notch reaches and the full width
    // remains.
    EXPECT_FALSE(narrow.contains(QPointF(6, 30)));
    EXPECT_TRUE(narrow.contains(QPointF(6, 5)));
}

TEST(CorkRuling, IndexCardLinesAndGraphGrid) {
    // Lines start at 48 and follow 16 apart, and each needs some room under it. At height 52 there
    // are 4 points below y 48 and no line is drawn; at 68.5 the 4.5 points below y 64 are enough.
    // A height of 154 ends with 144, since 160 would fall off the card.
    const struct { double height; std::vector<double> ys; } cards[] = {
        {60, {48}}, {52, {}}, {53, {48}}, {68.5, {48, 64}}, {154, {48, 64, 80, 96, 112, 128, 144}}, {0, {}},
    };
    for (const auto& c : cards) {
        const QSizeF size(154, c.height);
        // The header rule does not depend on the height: it is expected even on a card of height
        // 0, where no ruled line is.
        EXPECT_EQ(IndexRuling::header(size), QRectF(0, 30, 154, 1.2));
        std::vector<double> ys;
        for (const QRectF& line : IndexRuling::lines(size)) {
            ys.push_back(line.y());
            EXPECT_EQ(line.size(), QSizeF(154, 0.8));
        }
        // Comparing the whole vectors checks the number of lines and their order along with their
        // positions.
        EXPECT_EQ(ys, c.ys) << c.height;
    }
    // A grid line is drawn at each multiple of 10 strictly below the size: 20 gives 0 and 10,
    // while 21 adds the one at 20. For 334 the last is at 330, making 34. Each direction counts by
    // its own dimension only, so a height of −1 stops the horizontal lines and still leaves three
    // vertical ones.
    const struct { QSizeF size; size_t across, down; } grids[] = {
        {{20, 20}, 2, 2}, {{21, 10}, 3, 1}, {{334, 154}, 34, 16}, {{0, 30}, 0, 3}, {{30, -1}, 3, 0},
    };
    for (const auto& g : grids) {
        const auto v = GraphGrid::vertical(g.size), h = GraphGrid::horizontal(g.size);
        EXPECT_EQ(v.size(), g.across) << g.size.width();
        EXPECT_EQ(h.size(), g.down) << g.size.height();
        for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i], QRectF(10.0 * i, 0, 0.6, g.size.height()));
        for (size_t i = 0; i < h.size(); ++i) EXPECT_EQ(h[i], QRectF(0, 10.0 * i, g.size.width(), 0.6));
    }
}

TEST(CorkClock, NoteByHourDateBlockAndTheWidgetsZone) {
    // The month and weekday names expected below are English, so this is set up before the first
    // model is made.
    UsEnglish english;
    // Only the hour decides the note, and it changes at noon: 11:59 is still morning and 12:00 is
    // not. The half hour after midnight counts as morning too, so 0:30 and 23:59 differ.
    const struct { int h, m; const char* note; } notes[] = {
        {11, 59, "in the morning"}, {12, 0, "\u2014 keep going!"}, {0, 30, "in the morning"}, {23, 59, "\u2014 keep going!"},
    };
    for (const auto& n : notes) {
        const Clock::Model m = Clock::model(QDateTime(QDate(2026, 3, 7), QTime(n.h, n.m)));
        EXPECT_EQ(m.note, QString::fromUtf8(n.note)) << n.h << ":" << n.m;
        EXPECT_EQ(m.day, "7");
        EXPECT_EQ(m.month, "MARCH");
        EXPECT_EQ(m.weekday, "Saturday");
    }
    // Friday 11 December 2026, 21:05:07 here; fourteen hours ahead it is Saturday morning.
    test::SampleServices s;
    // A default Clock has no time zone set, so it shows the given time as it stands.
    const Layout here = placed(Clock{}.body(), medium, s.clock.now());
    EXPECT_EQ(shown(here, "cork.clock.month"), "DECEMBER");
    EXPECT_EQ(shown(here, "cork.clock.day"), "11");
    EXPECT_EQ(shown(here, "cork.clock.weekday"), "Friday");
    // The expected text comes from the same formatter as the face's, so the test checks which time
    // is shown without fixing how times are written.
    EXPECT_EQ(shown(here, "cork.clock.time"), Units::time(s.clock.now()));
    EXPECT_EQ(shown(here, "cork.clock.note"), "\u2014 keep going!");
    EXPECT_EQ(frameOf(here, "cork.clock.date").width(), 120);
    EXPECT_EQ(frameOf(here, "cork.clock.rule").width(), 1);
    WidgetConfig config(WidgetKind::clock, Skin::cork, WidgetScale::medium, QPointF());
    // This zone is far enough ahead to turn several fields at once: 21:05 on the 11th becomes
    // 11:05 on the 12th, which changes the day, the weekday and the note. A face that converted
    // only its time line would fail here.
    config.timeZone = QStringLiteral("Pacific/Kiritimati");
    const Layout there = placed(Clock{config}.body(), medium, s.clock.now());
    EXPECT_EQ(shown(there, "cork.clock.day"), "12");
    EXPECT_EQ(shown(there, "cork.clock.weekday"), "Saturday");
    EXPECT_EQ(shown(there, "cork.clock.note"), "in the morning");
    // displayDate moves the time into the widget's zone, so the digits must agree with the day and
    // weekday checked above.
    EXPECT_EQ(shown(there, "cork.clock.time"), Units::time(config.displayDate(s.clock.now())));
}

TEST(CorkCalendar, TitleRedLettersBlankNeighboursAndOneRingRoundToday) {
    UsEnglish english;
    // A fixed day is used because the title, the blanks and the place of the ring below are all
    // counted out for it by hand.
    const MonthModel m(QDateTime(QDate(2026, 3, 14), QTime(9, 41)), MonthCalendar::gregorian(QLocale(), 2));
    const Layout l = placed(CalendarView{}.content(m), small);
    EXPECT_EQ(shown(l, "cork.calendar.title"), "March 2026");
    const auto heads = entries(l, "cork.calendar.head");
    ASSERT_EQ(heads.size(), 7u);
    QString row;
    for (const auto& h : heads) row += h.text;
    EXPECT_EQ(row, "MTWTFSS");
    // March 2026 starts on a Sunday: six blanks before it on a Monday-first week, five after.
    const auto days = entries(l, "cork.calendar.day");
    // Six weeks of seven cells: 6 blanks, 31 days and 5 blanks. The size is asserted because the
    // checks below index into the list.
    ASSERT_EQ(days.size(), 42u);
    EXPECT_EQ(std::count_if(days.begin(), days.end(), [](const DumpEntry& d) { return d.text.isEmpty(); }), 11);
    // A day's index is the six leading blanks plus the day less one: the 1st is at 6 and the 14th
    // at 19. 19 modulo 7 is 5, the sixth column, Saturday on this week.
    EXPECT_EQ(days[6].text, "1");
    // Blank cells are measured as well: they must keep the full 18 × 14, or the days in their rows
    // would slide out of their columns.
    for (const auto& d : days) EXPECT_EQ(d.rect.size(), QSizeF(18, 14));
    const auto rings = entries(l, "cork.calendar.ring");
    ASSERT_EQ(rings.size(), 1u);
    // The ring is 3 points larger than the day's cell on each side and shares its centre, so it
    // runs over the neighbouring cells evenly.
    EXPECT_EQ(rings[0].rect.size(), QSizeF(24, 20));
    EXPECT_EQ(rings[0].rect.center(), days[19].rect.center());  // the 14th, a Saturday
    EXPECT_EQ(days[19].text, "14");
    // A heading is the first letter of the weekday's name, and an empty name must give an empty
    // heading and not read past its end.
    EXPECT_EQ(CalendarView::head(QStringLiteral("Sa")), "S");
    EXPECT_EQ(CalendarView::head(QString()), "");
}

TEST(CorkSticky, TitleFigureAndNoteByKind) {
    MemoryInfo memory;
    // Memory counts in binary gigabytes, so 16 << 30 bytes reads as 16 GB and 11.2 of them as 70%.
    // The disk counts in decimal ones: 210.8 thousand million bytes left is 210.8 GB and rounds to
    // 211.
    memory.total = 16ULL << 30;
    memory.used = uint64_t(11.2 * (1ULL << 30));
    DiskInfo disk;
    disk.total = 494'000'000'000;
    disk.free = 210'800'000'000;
    using M = Sticky::Model;
    // The CPU note changes strictly above 0.7, so 0.7 is still "chillin'" and 0.71 is "busy!!".
    // NaN reads as 0%, and an empty MemoryInfo gives 0% although its total is zero and cannot be
    // divided by. With no battery the figure is "AC". Downloads move up by thousands, with two
    // decimals from megabytes on; zero stays a bare "0" in KB.
    const struct { M got, want; } cases[] = {
        {Sticky::cpu(0.7), {"CPU", "70%", "chillin'"}},
        {Sticky::cpu(0.71), {"CPU", "71%", "busy!!"}},
        {Sticky::cpu(0), {"CPU", "0%", "chillin'"}},
        {Sticky::cpu(1), {"CPU", "100%", "busy!!"}},
        {Sticky::cpu(NAN), {"CPU", "0%", "chillin'"}},
        {Sticky::memory(memory), {"memory", "70%", "11.2 of 16 GB"}},
        {Sticky::memory({}), {"memory", "0%", "0.0 of 0 GB"}},
        {Sticky::disk(disk), {"disk space", "211", "GB left \u2014 clean up?"}},
        {Sticky::disk(std::nullopt), {"disk space", "0", "GB left \u2014 clean up?"}},
        {Sticky::battery(std::nullopt), {"battery", "AC", "unplugged"}},
        {Sticky::battery(battery(0.42, true)), {"battery", "42%", "charging \u26a1\ufe0e"}},
        {Sticky::battery(battery(1, false)), {"battery", "100%", "unplugged"}},
        {Sticky::downloads(1'500'000), {"downloaded", "1.50", "MB so far"}},
        {Sticky::downloads(0), {"downloaded", "0", "KB so far"}},
        {Sticky::downloads(23'670'000'000), {"downloaded", "23.67", "GB so far"}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.want.figure.toStdString() << " " << c.want.note.toStdString();

    // On the note: the title underlined at the top, the figure and the note at the bottom.
    const Layout l = placed(Sticky::content(Sticky::cpu(0.25)), small);
    const QRectF title = frameOf(l, "cork.sticky.title"), line = frameOf(l, "cork.sticky.underline");
    EXPECT_EQ(title.topLeft(), QPointF(22, 24));
    EXPECT_EQ(line.width(), title.width());
    EXPECT_EQ(line.height(), 1);
    // The underline starts inside the title's box and not below it, so it sits close under the
    // letters.
    EXPECT_LT(line.top(), title.bottom());
    // The note is measured from the foot of the 170-point tile, 20 up, so it holds its place
    // whatever the figure above it does.
    EXPECT_NEAR(frameOf(l, "cork.sticky.note").bottom(), 170 - 20, 1e-9);
    EXPECT_EQ(shown(l, "cork.sticky.figure"), "25%");
}

TEST(CorkNetwork, ReadingsInPenAndRedOverTwoChartsOnOneScale) {
    test::SampleServices s;
    const Layout l = placed(Network{&s.monitor}.body(), medium);
    const auto values = entries(l, "cork.network.value"), units = entries(l, "cork.network.unit");
    ASSERT_EQ(values.size(), 2u);
    ASSERT_EQ(units.size(), 2u);
    // The face sets the number and its unit as two texts, so they are joined by a space again to
    // match the formatter. Download comes first, upload second.
    EXPECT_EQ(values[0].text + " " + units[0].text, Units::rate(s.monitor.downRate()).joined());
    EXPECT_EQ(values[1].text + " " + units[1].text, Units::rate(s.monitor.upRate()).joined());
    const QRectF down = frameOf(l, "cork.network.downChart"), up = frameOf(l, "cork.network.upChart");
    // The two charts have the same frame, so they lie over each other and not side by side.
    EXPECT_EQ(down, up);
    EXPECT_EQ(down.height(), 50);
    EXPECT_EQ(frameOf(l, "cork.network.down").left(), 24);
}

TEST(CorkReceipt, FiveRowsCutNamesAndTheTotal) {
    std::vector<ProcessRow> six;
    for (int i = 0; i < 6; ++i) six.push_back(process(i + 1, QStringLiteral("proc%1").arg(i), 10));
    // The total adds up the rows on the paper and not the whole list: six processes at 10 give
    // five lines and 50.0%. A row whose reading is NaN keeps its line but adds nothing, so NaN and
    // 2 come to 2.0%. Nothing is capped at 100, as several cores can exceed it together.
    const struct { const char* name; std::vector<ProcessRow> rows; size_t lines; const char* total; } cases[] = {
        {"six at 10 %", six, 5, "50.0%"},
        {"none", {}, 0, "0.0%"},
        {"one", {process(1, "firefox-esr", 12.56)}, 1, "12.6%"},
        {"not a number", {process(1, "x", NAN), process(2, "y", 2)}, 2, "2.0%"},
        {"many cores", {process(1, "make", 1234.5)}, 1, "1234.5%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Receipt::lines(c.rows).size(), c.lines) << c.name;
        EXPECT_EQ(Receipt::total(c.rows), c.total) << c.name;
    }
    // Names are printed in capitals and this one is cut from twelve characters to nine. Figures
    // are rounded to one decimal, 3.27 to 3.3 and 0.04 to 0.0, and carry no percent sign, which
    // only the total has.
    const auto cut = Receipt::lines({process(1, "ksoftirqd/12", 3.27), process(2, "geary", 0.04)});
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0], (Receipt::Line{"KSOFTIRQD", "3.3"}));
    EXPECT_EQ(cut[1], (Receipt::Line{"GEARY", "0.0"}));

    // On the paper: the header, two rules of eighteen hyphens and the total, rows between them.
    const Layout l = placed(Receipt::content(six), small);
    EXPECT_EQ(shown(l, "cork.receipt.header"), "** CPU MART **");
    const auto rules = entries(l, "cork.receipt.rule");
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].text, QString(18, QLatin1Char('-')));
    ASSERT_EQ(entries(l, "cork.receipt.row").size(), 5u);
    EXPECT_EQ(shown(l, "cork.receipt.total"), "50.0%");
    // Lines at the till's pitch from 18 points down: the header and a rule above the rows.
    const auto rows = entries(l, "cork.receipt.row");
    for (size_t i = 0; i < rows.size(); ++i) {
        // Each line takes the pitch plus 1 point. The header and the first rule fill the first
        // two, so row 0 starts two steps below 18 and row 4 six steps below it.
        EXPECT_NEAR(rows[i].rect.top(), 18 + (2.0 + double(i)) * (Receipt::linePitch + 1), 1e-9) << i;
        EXPECT_EQ(rows[i].rect.width(), 170 - 64);
    }
    // Without processes the receipt keeps its header, both rules and a zero total; only the rows
    // go.
    const Layout empty = placed(Receipt::content({}), small);
    EXPECT_TRUE(entries(empty, "cork.receipt.row").empty());
    EXPECT_EQ(entries(empty, "cork.receipt.rule").size(), 2u);
    EXPECT_EQ(shown(empty, "cork.receipt.total"), "0.0%");
}

TEST(CorkPolaroid, SkyByCodeTemperatureCaptionAndThreeDays) {
    UsEnglish english;
    const QColor blue = srgb(0.35, 0.65, 0.95), grey = srgb(0.45, 0.5, 0.58);
    // Codes 0 and 1 get the blue sky and those from 2 up the grey one. An unknown code such as −1
    // must fall to grey too, so a plain "less than 2" test would be wrong.
    const struct { int code; QColor top; } skies[] = {{0, blue}, {1, blue}, {2, grey}, {3, grey}, {61, grey}, {-1, grey}};
    for (const auto& c : skies) EXPECT_EQ(Polaroid::sky(c.code).first, c.top) << c.code;
    EXPECT_EQ(Polaroid::sky(0).second, srgb(0.75, 0.88, 1.0));
    EXPECT_EQ(Polaroid::sky(3).second, srgb(0.75, 0.78, 0.82));
    EXPECT_EQ(Polaroid::caption(2, QStringLiteral("Lisbon")), "partly cloudy in Lisbon");

    WeatherSnapshot snap;
    snap.place = QStringLiteral("Lisbon");
    snap.code = 0;
    snap.isDay = false;
    const QDateTime today(QDate(2026, 3, 14), QTime(0, 0));  // a Saturday
    // Day i has a high of 63.4 + i, so the forecast's rounding shows: tomorrow's 64.4 reads 64°.
    for (int i = 0; i < 7; ++i) snap.days.push_back({today.addDays(i), 61, 63.4 + i, 50});
    // The first entry is today and is left out, then at most three follow: seven days give three,
    // two give one, and one or none give an empty list.
    const struct { size_t days; std::vector<QString> forecast; } lists[] = {
        {7, {"Sun 64°", "Mon 65°", "Tue 66°"}}, {2, {"Sun 64°"}}, {1, {}}, {0, {}},
    };
    for (const auto& c : lists) {
        std::vector<WeatherDay> days(snap.days.begin(), snap.days.begin() + long(c.days));
        EXPECT_EQ(Polaroid::forecast(days), c.forecast) << c.days;
    }
    // Halves round away from zero, 21.5 to 22 and −0.5 to −1. A value such as −0.4 rounds to zero
    // and must lose its minus sign, or the face would read "-0°".
    const struct { double temperature; const char* shown; } temperatures[] = {{21.5, "22°"}, {-0.4, "0°"}, {-0.5, "-1°"}};
    for (const auto& t : temperatures) {
        snap.temperature = t.temperature;
        EXPECT_EQ(shown(placed(Polaroid::content(snap, {}), medium), "cork.polaroid.temperature"), QString::fromUtf8(t.shown));
    }
    // By night a clear sky shows the moon; the photo is a 104-point square 22 points in.
    const Layout l = placed(Polaroid::content(snap, {}), medium);
    EXPECT_EQ(entries(l, "cork.polaroid.symbol")[0].text, "moon.stars.fill");
    // The photo is centred in the tile's height: (170 − 104) / 2 is 33.
    EXPECT_EQ(frameOf(l, "cork.polaroid.photo"), QRectF(22, 33, 104, 104));
    EXPECT_EQ(entries(l, "cork.polaroid.day").size(), 3u);
    // A long place stays on one line inside the tile.
    snap.place = QStringLiteral("Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch");
    const Layout longPlace = placed(Polaroid::content(snap, {}), medium);
    // The caption must end in an ellipsis, which shows it was shortened and not wrapped or left to
    // run over the edge.
    EXPECT_TRUE(shown(longPlace, "cork.polaroid.caption").endsWith(QChar(0x2026)));
    EXPECT_LE(frameOf(longPlace, "cork.polaroid.caption").right(), 350 - 16 + 1e-9);
    // With no snapshot the status text takes the place of the photo, so no photo frame may be left
    // in the layout.
    const Layout waiting = placed(Polaroid::content(std::nullopt, QStringLiteral("Finding your location…")), medium);
    EXPECT_EQ(shown(waiting, "cork.polaroid.status"), "Finding your location…");
    EXPECT_TRUE(entries(waiting, "cork.polaroid.photo").empty());
}

TEST(CorkEvents, ToDoOnTheHeaderRuleRowsOnTheLinesAtMostFive) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EventRow standup;
    standup.title = QStringLiteral("Standup");
    standup.start = QDateTime(QDate(2026, 3, 15), QTime(9, 30));
    EventRow allDay = standup;
    allDay.allDay = true;
    allDay.title = QStringLiteral("Holiday");
    // The space before AM is U+202F, a narrow no-break space, as the locale's time format writes
    // it; an ordinary space here would not match.
    EXPECT_EQ(Events::line(standup, us), "9:30\u202fAM \u2013 Standup");
    EXPECT_EQ(Events::line(allDay, us), "all day \u2013 Holiday");
    // A title that looks like a format stays as it is.
    standup.title = QStringLiteral("%1 and %2");
    // Filling a pattern with chained arg() calls can take a marker inside inserted text for a
    // place of its own, so a title holding %1 and %2 shows whether the line is put together
    // without that.
    EXPECT_EQ(Events::line(standup, us), "9:30\u202fAM \u2013 %1 and %2");

    std::vector<EventRow> eight;
    for (int i = 0; i < 8; ++i) {
        EventRow e = allDay;
        e.id = QString::number(i);
        e.title = QStringLiteral("Event %1").arg(i);
        eight.push_back(e);
    }
    const Layout l = placed(Events::content(std::nullopt, eight), small);
    const auto rows = entries(l, "cork.events.row");
    ASSERT_EQ(rows.size(), 5u);
    // The time and the title are separate texts in a row. The fifth row holding Event 4 shows that
    // the first five are kept, in the order given.
    EXPECT_EQ(entries(l, "cork.events.when")[4].text + " " + entries(l, "cork.events.title")[4].text, "all day \u2013 Event 4");
    // With the card 8 points in, the heading's band ends level with the header rule (30 down the
    // card, 38 down the tile) and the rows' bands follow 16 apart, as the card's lines do.
    const QRectF heading = frameOf(l, "cork.events.heading");
    EXPECT_EQ(heading.left(), 18);
    EXPECT_NEAR(heading.bottom(), 38, 1e-9);
    // The first row ends at 54 and the fifth at 118. The card's first line is 48 down the card, 56
    // down the tile, so each row's band ends 2 points above its line.
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_NEAR(rows[i].rect.bottom(), 38 + 16.0 * double(i + 1), 1e-9) << i;

    // A message takes precedence over the rows: eight events are passed along with it and none may
    // show.
    const Layout refused = placed(Events::content(QStringLiteral("No access"), eight), small);
    EXPECT_TRUE(entries(refused, "cork.events.row").empty());
    EXPECT_EQ(shown(refused, "cork.events.status"), "No access");
    const Layout none = placed(Events::content(std::nullopt, {}), small);
    EXPECT_EQ(shown(none, "cork.events.heading"), "TO DO");
    EXPECT_TRUE(entries(none, "cork.events.row").empty());
}

TEST(CorkTicket, TitleArtistElapsedPlayButtonAndTheStubsDay) {
    const QDateTime tick(QDate(2026, 12, 11), QTime(21, 5, 7));
    const auto [track, paused, longAgo] = kb::test::sampleTracks(tick);
    using M = Ticket::Model;
    // A playing track's time runs on with the clock, while the paused one stays at 1:34 five
    // seconds later and also past midnight. The symbol is what a press would do, so a playing
    // track shows pause. With no track the time is 0:00 and the button offers play.
    const struct { const char* name; std::optional<NowPlaying> track; QDateTime at; M want; } cases[] = {
        {"playing", track, tick, {"La Primavera", "Antonio Vivaldi", "1:37", "pause.fill", "11"}},
        {"paused", paused, tick.addSecs(5), {"La Primavera", "Antonio Vivaldi", "1:34", "play.fill", "11"}},
        {"no track", std::nullopt, tick, {"No show tonight", "Any media player", "0:00", "play.fill", "11"}},
        // The stub's day turns at midnight, whatever the track.
        {"after midnight", paused, QDateTime(QDate(2026, 12, 12), QTime(0, 0, 1)),
         {"La Primavera", "Antonio Vivaldi", "1:34", "play.fill", "12"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Ticket::model(c.track, c.at), c.want) << c.name;

    // On the ticket: the heading in the accent, three 20-point buttons, the stub 72 square.
    test::SampleServices s;
    const Layout l = placed(Ticket{&s.player}.content(s.clock.now()), medium);
    EXPECT_EQ(shown(l, "cork.ticket.heading"), "ADMIT ONE \u00b7 NOW PLAYING");
    // The middle button is not in this list because its id follows its symbol, play.fill or
    // pause.fill, and so depends on the player's state.
    for (const char* id : {"cork.ticket.backward.fill", "cork.ticket.forward.fill"}) EXPECT_EQ(frameOf(l, id).size(), QSizeF(20, 20)) << id;
    EXPECT_EQ(frameOf(l, "cork.ticket.stub").size(), QSizeF(72, 72));
    EXPECT_EQ(frameOf(l, "cork.ticket.stub").right(), 350 - 22);
    EXPECT_EQ(frameOf(l, "cork.ticket.perforation").height(), 170 - 28);
    // A service that has been given no track stands for an idle player: the title falls back, but
    // the stub still shows the day, which comes from the clock.
    NowPlayingService none;
    const Layout e = placed(Ticket{&none}.content(s.clock.now()), medium);
    EXPECT_EQ(shown(e, "cork.ticket.title"), "No show tonight");
    EXPECT_EQ(shown(e, "cork.ticket.day"), "11");
    EXPECT_TRUE(e.frame("cork.ticket.play.fill"));
    EXPECT_FALSE(e.frame("cork.ticket.pause.fill"));
    // A long title stays on one line.
    M longTitle = cases[0].want;
    longTitle.title = QStringLiteral("An Extraordinarily Long Title For A Piece Of Music That Never Ends");
    // The model is passed in directly with no player behind it, which is enough to lay the ticket
    // out.
    const Layout lt = placed(Ticket::content(longTitle, nullptr, {}), medium);
    EXPECT_TRUE(shown(lt, "cork.ticket.title").endsWith(QChar(0x2026)));
    EXPECT_LE(frameOf(lt, "cork.ticket.title").right(), frameOf(lt, "cork.ticket.perforation").left());
}

// Nothing to show yet, and every reading at its extreme: each face says so in its own words, no
// text leaves its scrap, and no figure loses a digit.
TEST(CorkFaces, EmptyAndExtremeStatesStayOnTheirScraps) {
    // Both sets of services live to the end of the test, as the tables below keep pointers to
    // their environments.
    test::EmptyServices empty;
    test::ExtremeServices extreme;
    UsEnglish english;
    auto faceOf = [](WidgetKind kind, const FaceEnvironment& env) { return dress(kind, face(kind, env)); };
    const struct { const char* state; const FaceEnvironment* env; WidgetKind kind; const char* id; const char* text; } cases[] = {
        {"empty", &empty.env, WidgetKind::cpu, "cork.sticky.figure", "0%"},
        {"empty", &empty.env, WidgetKind::disk, "cork.sticky.figure", "0"},
        {"empty", &empty.env, WidgetKind::battery, "cork.sticky.figure", "AC"},
        {"empty", &empty.env, WidgetKind::battery, "cork.sticky.note", "unplugged"},
        {"empty", &empty.env, WidgetKind::downloads, "cork.sticky.note", "KB so far"},
        {"empty", &empty.env, WidgetKind::processes, "cork.receipt.total", "0.0%"},
        {"empty", &empty.env, WidgetKind::weather, "cork.polaroid.status", "Finding your location…"},
        {"empty", &empty.env, WidgetKind::nowPlaying, "cork.ticket.title", "No show tonight"},
        {"extreme", &extreme.env, WidgetKind::cpu, "cork.sticky.figure", "100%"},
        {"extreme", &extreme.env, WidgetKind::memory, "cork.sticky.note", "1024.0 of 1024 GB"},
        {"extreme", &extreme.env, WidgetKind::downloads, "cork.sticky.figure", "5000.00"},
        {"extreme", &extreme.env, WidgetKind::network, "cork.network.value", "5000000.00"},
        {"extreme", &extreme.env, WidgetKind::processes, "cork.receipt.total", "64000.0%"},
    };
    for (const auto& c : cases) {
        // Only the wide kinds that occur in the table above are named; a clock case added there
        // would need its kind added here too.
        const QSizeF size = c.kind == WidgetKind::network || c.kind == WidgetKind::weather || c.kind == WidgetKind::nowPlaying
                                ? medium : small;
        // Both states are laid out at the same fixed time, so no result depends on when the test
        // runs.
        const Layout l = placed(faceOf(c.kind, *c.env), size, extreme.clock.now());
        EXPECT_EQ(shown(l, c.id), QString::fromUtf8(c.text)) << c.state << " " << rawValue(c.kind).toStdString();
    }
    for (const auto& [state, env] : {std::pair{"empty", &empty.env}, std::pair{"extreme", &extreme.env}}) {
        Views rows;
        for (WidgetKind kind : allWidgetKinds) {
            // Kinds for which this skin has no face of its own are skipped, since there is nothing
            // to lay out.
            if (face(kind, *env).isEmpty()) continue;
            const bool wide = kind == WidgetKind::clock || kind == WidgetKind::network || kind == WidgetKind::weather ||
                              kind == WidgetKind::nowPlaying;
            const QSizeF size = wide ? medium : small;
            const std::string name = std::string(state) + " " + rawValue(kind).toStdString();
            const Layout l = placed(faceOf(kind, *env), size, extreme.clock.now());
            // The paper is smaller than the tile by its scrap's own padding, so the area the texts
            // must stay in is worked out for each kind.
            const EdgeInsets in = Paper::padding(scrap(kind).kind);
            const QRectF paper = QRectF(QPointF(), size).adjusted(in.leading, in.top, -in.trailing, -in.bottom);
            // The words are the last parts of the ids that hold figures, as in cork.sticky.figure.
            // A face that names its figure otherwise needs its word added here.
            test::expectTextsInside(l, paper, {"figure", "value", "temperature", "total", "share", "time", "day"}, name);
            // Only the picture is tilted. The texts were checked on the upright layout, where they
            // can be compared with an upright rectangle. The outer frame is as wide as a medium
            // tile and aligned to the left, so small tiles line up with wide ones.
            rows.push_back(turned(faceOf(kind, *env).frame(size.width(), size.height()).background(Paper{kind}.body()), kind)
                               .frame(350, 170, Alignment::leading));
        }
        LayoutOptions o;
        o.now = extreme.clock.now();
        // The height leaves room for twelve rows of 170 points with a gap of 4 each; more faces
        // than that need a taller picture.
        test::keep(renderImage(vstack(HAlign::leading, 4, std::move(rows)).background(srgb(0.72, 0.55, 0.38)),
                               QSizeF(350, 12 * 174), 1, o),
                   QStringLiteral("cork-%1.png").arg(state));
    }
}

}  // namespace kb::CorkSkin
