// The chalk faces: the seeded hand-drawn strokes (point counts, seeds, ends), the frame, underline,
// hatching and tally built on them, what every face writes from its readings, the states with
// nothing to show and the extremes, and the accent reaching every mark that takes it.
#include "main/core/ThemeAccent.h"
#include "main/core/Units.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/chalk/ChalkFaces.h"
#include "main/skins/chalk/ChalkPieces.h"
#include "main/skins/chalk/ChalkSkins.h"
#include "platform/view/Layout.h"
#include "tests/support/FaceStates.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include "tests/skins/FaceProbes.h"
#include "tests/skins/SampleServices.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::ChalkSkin {

namespace {

using kb::test::battery;
using kb::test::entries;
using kb::test::frameOf;
using kb::test::paints;
using kb::test::placed;
using kb::test::process;
using kb::test::shownText;
using kb::test::small;
using kb::test::UsEnglish;

// Flattens a path to its element positions. The element type is dropped, so the result suits a
// single stroke; where a path has several subpaths, the starts must be told apart with isMoveTo(),
// as the box test does.
std::vector<QPointF> points(const QPainterPath& p) {
    std::vector<QPointF> out;
    for (int i = 0; i < p.elementCount(); ++i) out.push_back(p.elementAt(i));
    return out;
}

// How far `p` lies from the line through a and b, signed (positive to the left of a → b on screen).
double across(QPointF a, QPointF b, QPointF p) {
    // The cross product of the segment and the offset from a, divided by the segment's length, is
    // a distance in points: for a = (0, 0), b = (10, 0) and p = (5, 3) it is 30 / 10 = 3. The ends
    // must differ, or this divides by zero. The tests here use the magnitude, not the sign.
    const QPointF d = b - a;
    return (d.x() * (p.y() - a.y()) - d.y() * (p.x() - a.x())) / std::hypot(d.x(), d.y());
}

// The colour the first text under the view with the identifier is drawn in.
QColor textColour(const Layout& l, const QString& id) {
    // Depth-first search in child order. The flag `inside` is handed down once a box with the
    // identifier has been met, so a Text counts whether it carries the identifier itself or sits
    // anywhere below the view that does. It is a std::function because a lambda held in auto could
    // not call itself by name.
    std::function<const LayoutBox*(const LayoutBox&, bool)> find = [&](const LayoutBox& b, bool inside) -> const LayoutBox* {
        const bool here = inside || (b.node && b.node->identifier() == id);
        if (here && QLatin1String(b.node->kind()) == QLatin1String("Text")) return &b;
        for (const LayoutBox& c : b.children)
            if (const LayoutBox* t = find(c, here)) return t;
        return nullptr;
    };
    const LayoutBox* t = find(l.root(), false);
    // A missing text is reported with its identifier and gives an invalid colour, so the caller's
    // comparison fails too and the test runs on instead of dereferencing null.
    EXPECT_TRUE(t) << id.toStdString();
    return t ? t->env->foreground.representativeColor() : QColor();
}

}  // namespace

// The accent is shared state: a colour set on ThemeAccent::shared() shows at the next call of
// yellow(). The tests that depend on it therefore open with ScopedDefaults and reload(), in that
// order, before they expect the default yellow.
TEST(ChalkPalette, ColoursFontFloorAndTheBoxedKinds) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    EXPECT_EQ(yellow(), yellowDefault);
    EXPECT_EQ(yellowDefault, srgb(0.98, 0.91, 0.56));
    const QColor pick(0, 255, 0);
    ThemeAccent::shared().set(pick, Skin::chalk);
    EXPECT_EQ(yellow(), pick);
    EXPECT_EQ(Heading{QStringLiteral("x")}.color, pick);  // the accent when the heading is made
    // Setting no colour brings the default back. It also keeps the green pick from reaching tests
    // that run later in the same process.
    ThemeAccent::shared().set(std::nullopt, Skin::chalk);
    EXPECT_EQ(yellow(), yellowDefault);
    // Sizes under 10.5 are raised to 10.5 and the rest pass unchanged: 8 becomes 10.5, while 14
    // stays 14.
    const struct { double asked, size; } fonts[] = {{8, 10.5}, {10.5, 10.5}, {14, 14}, {68, 68}};
    for (const auto& f : fonts) {
        EXPECT_EQ(hand(f.asked).requestedName, "Chalkduster");
        EXPECT_EQ(hand(f.asked).size, f.size) << f.asked;
    }
    // The kinds are collected in the order of allWidgetKinds, so the joined string pins both which
    // faces are boxed and that order. Reordering the enumeration's list changes the expected text
    // as well.
    QStringList boxedKinds;
    for (WidgetKind kind : allWidgetKinds)
        if (boxed(kind)) boxedKinds << rawValue(kind);
    EXPECT_EQ(boxedKinds.join(','), "calendar,cpu,memory,disk,battery,downloads,weather,photo");
}

TEST(ChalkStrokes, PointCountsEndsAndOffsetsAcrossTheSegment) {
    // n + 1 points for n = max(2, length / 14 truncated).
    const struct { double length; int points; } counts[] = {
        {0.5, 3}, {10, 3}, {27.9, 3}, {28, 3}, {42, 4}, {139, 10}, {140, 11}, {1400, 101},
    };
    // The table sits on the steps of the formula: 27.9 / 14 truncates to 1 and is raised to 2
    // segments, 28 gives exactly 2, 139 gives 9 and 140 gives 10. Both the drawn path and
    // wobbleSegments() are checked, since other code uses the latter to find points in a path.
    for (const auto& c : counts) {
        const QPainterPath p = wobble({5, 5}, {5 + c.length, 5}, 3, 1.4);
        EXPECT_EQ(p.elementCount(), c.points) << c.length;
        EXPECT_EQ(wobbleSegments(c.length) + 1, c.points) << c.length;
    }
    // A slanted stroke: the ends exactly on the segment, every inner point at its share of the
    // way along and within the amount across it.
    const QPointF a(10, 20), b(130, 110);  // 150 long: 10 segments
    const std::vector<QPointF> pts = points(wobble(a, b, 17, 1.4));
    // An assertion, not an expectation: the loop below divides by a fixed 10, which is right only
    // for 11 points.
    ASSERT_EQ(pts.size(), 11u);
    EXPECT_EQ(pts.front(), a);
    EXPECT_EQ(pts.back(), b);
    double largest = 0;
    // The first and last points are left out because they carry no offset; they were compared with
    // a and b above.
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        const double off = across(a, b, pts[i]);
        largest = std::max(largest, std::abs(off));
        EXPECT_LE(std::abs(off), 1.4 + 1e-9) << i;
        const QPointF along = a + (b - a) * (double(i) / 10);
        // The distance to the evenly spaced point equals the distance across the line only if the
        // shift is purely sideways. Any slip along the stroke would make the left value larger
        // than the right one.
        EXPECT_NEAR(std::hypot(pts[i].x() - along.x(), pts[i].y() - along.y()), std::abs(off), 1e-9) << i;
    }
    EXPECT_GT(largest, 0.1);  // it does wobble

    // Amount 0: straight, still split into its segments. Zero length: two segments, every point
    // on the start (the path keeps only the first of equal points).
    EXPECT_EQ(wobble(a, b, 17, 0).elementCount(), 11);
    for (const QPointF& p : points(wobble(a, b, 17, 0))) EXPECT_NEAR(across(a, b, p), 0, 1e-9);
    EXPECT_EQ(wobbleSegments(0), 2);
    // Points are compared directly here, since across() has no direction to measure against when
    // both ends are the same.
    for (const QPointF& p : points(wobble(a, a, 17, 1.4))) EXPECT_EQ(p, a);
}

TEST(ChalkStrokes, ASeedAndItsNegationDrawTheSameStroke) {
    const QPointF a(0, 0), b(200, 30);
    // The last pair guards the edge of the type. The magnitude of the smallest 64-bit value is
    // 2^63, one more than the largest value, 2^63 − 1. Negating it as a signed number would
    // overflow, and clamping it would make the two strokes equal.
    const struct { std::int64_t one, other; bool same; } seeds[] = {
        {5, -5, true}, {5, 5, true}, {0, -1, false}, {5, 6, false}, {9, 40, false},
        {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), false},
    };
    for (const auto& s : seeds)
        EXPECT_EQ(wobble(a, b, s.one, 1) == wobble(a, b, s.other, 1), s.same) << s.one << " " << s.other;
    // Seed 0 starts the generator at 1, −1 at 2: the first offset of seed −1 is seed 1's.
    EXPECT_EQ(wobble(a, b, -1, 1), wobble(a, b, 1, 1));
}

TEST(ChalkStrokes, BoxSidesRunPastTheCornersAndTheUnderlineRises) {
    // The rectangle spans x 10 to 110 and y 20 to 70. With an overshoot of 4, the top side runs
    // from (10 − 4, 20 + 1) to (110 + 4, 20 − 1), so it passes both corners and tilts by 2. The
    // other expected points below are read off the same way.
    const QRectF r(10, 20, 100, 50);
    // The four sides as subpaths: each starts where its table row says and ends past the far corner.
    const QPainterPath box = WobblyBox{7, 4}.path(r);
    std::vector<QPointF> starts, ends;
    for (int i = 0; i < box.elementCount(); ++i) {
        // A move element opens each side, so the element just before it is the last point of the
        // previous side. The first move has nothing before it, and the last side has no move after
        // it, which is why its end is added after the loop.
        if (box.elementAt(i).isMoveTo()) {
            starts.push_back(box.elementAt(i));
            if (i > 0) ends.push_back(box.elementAt(i - 1));
        }
    }
    ends.push_back(box.elementAt(box.elementCount() - 1));
    const std::vector<QPointF> wantStarts{{6, 21}, {109, 16}, {114, 70}, {11, 74}};
    const std::vector<QPointF> wantEnds{{114, 19}, {111, 74}, {6, 71}, {10, 16}};
    // QPointF's equality is a fuzzy one, so rounding in the last digits of a coordinate does not
    // fail the comparison of the lists.
    EXPECT_EQ(starts, wantStarts);
    EXPECT_EQ(ends, wantEnds);
    // Each side is the stroke of its own seed: s, s + 1, s + 2, s + 3.
    QPainterPath sides;
    // addPath() keeps each stroke as its own subpath, so this builds the same sequence of elements
    // as the box. The order top, right, bottom, left and the amount 1.4 are part of what is
    // pinned.
    sides.addPath(wobble({6, 21}, {114, 19}, 7, 1.4));
    sides.addPath(wobble({109, 16}, {111, 74}, 8, 1.4));
    sides.addPath(wobble({114, 70}, {6, 71}, 9, 1.4));
    sides.addPath(wobble({11, 74}, {10, 16}, 10, 1.4));
    EXPECT_EQ(box, sides);
    EXPECT_EQ(WobblyBox{}.seed, 3);
    EXPECT_EQ(WobblyBox{}.overshoot, 4);
    // Without overshoot the tilted sides still cross: the top ends right of the right side's start.
    const QPainterPath tight = WobblyBox{7, 0}.path(r);
    // With no overshoot the top runs from (10, 21) to (110, 19), a length of about 100.02 and so 7
    // segments. Element 7 is then its end at x = 110, and element 8 is the start of the right side
    // at x = 109. A change to the tilt changes this length and with it the index.
    EXPECT_GT(tight.elementAt(wobbleSegments(100.02)).x, tight.elementAt(wobbleSegments(100.02) + 1).x);

    const QPainterPath line = Underline{}.path(QRectF(0, 0, 140, 10));
    // In a band 10 high the stroke goes from y = 6 on the left to y = 4 on the right; y grows
    // downwards, so it climbs by 2. The default seed is 9, and giving another seed changes nothing
    // but the wobble.
    EXPECT_EQ(line, wobble({0, 6}, {140, 4}, 9, 1.0));
    EXPECT_EQ(Underline{4}.path(QRectF(0, 0, 140, 10)), wobble({0, 6}, {140, 4}, 4, 1.0));
}

TEST(ChalkMarks, HatchPositionsAndSeeds) {
    // The positions start at −h and go on by the spacing while they stay below w: for 40 × 20 at 5
    // that is −20 up to 35, with 40 itself left out. They begin left of the frame so that slanted
    // lines also fill its left corner. A spacing that is zero, negative or not a number gives no
    // lines, as stepping by it would never reach the end.
    const struct { double w, h, spacing; std::vector<double> xs; } cases[] = {
        {40, 20, 5, {-20, -15, -10, -5, 0, 5, 10, 15, 20, 25, 30, 35}},
        {10, 6, 3.5, {-6, -2.5, 1, 4.5, 8}},
        {0, 0, 5, {}},
        {40, 20, 0, {}},
        {40, 20, -5, {}},
        {40, 20, NAN, {}},
        {NAN, 20, 5, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Hatch::positions(c.w, c.h, c.spacing), c.xs) << c.w << "x" << c.h << " " << c.spacing;
    // One point wider adds a line at most and keeps every other in place.
    const std::vector<double> wider = Hatch::positions(41, 20, 5);
    EXPECT_EQ(std::vector<double>(wider.begin(), wider.begin() + 12), Hatch::positions(40, 20, 5));
    // x truncated toward zero, plus 40.
    const struct { double x; std::int64_t seed; } seeds[] = {
        {-20, 20}, {-17.5, 23}, {-0.5, 40}, {0, 40}, {2.5, 42}, {35, 75}, {NAN, 40}, {1e300, 1'000'000'000'000'040},
    };
    for (const auto& s : seeds) EXPECT_EQ(Hatch::seed(s.x), s.seed) << s.x;

    // Two hatches of one size draw the same picture; lines only inside the frame.
    auto picture = [](double w) { return renderImage(Hatch{}.body().frame(w, 20).padding(4), QSizeF(w + 8, 28), 2); };
    const QImage one = picture(40), two = picture(40);
    EXPECT_EQ(one, two);
    int drawn = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) drawn += one.pixelColor(x, y).alpha() > 0;
    // Two blank pictures would be equal and have clear edges as well, so a minimum of marked
    // pixels gives the other checks their meaning.
    EXPECT_GT(drawn, 200);
    // Rows 2 and 53 lie in the padding above and below the frame. A line reaching past the frame
    // would colour at least one of their pixels.
    for (int x = 0; x < one.width(); ++x) {
        EXPECT_EQ(one.pixelColor(x, 2).alpha(), 0) << x;  // above the frame
        EXPECT_EQ(one.pixelColor(x, one.height() - 3).alpha(), 0) << x;
    }
}

TEST(ChalkMarks, TallyGroupsWrapAtTheWidth) {
    using G = Tally::Group;
    // Groups hold five marks, the last one the remainder, and step 30 points apart from (2, 2).
    // Twelve in 70 puts groups at x = 2 and 32; a third at 62 would not fit, so it starts a new
    // row at (2, 32). The same test applies to the first group, which leaves the top row empty
    // when the width is 31. Counts of zero or less give no groups.
    const struct { const char* name; int count; double width; std::vector<G> groups; } cases[] = {
        {"seven, wide", 7, 300, {{{2, 2}, 5}, {{32, 2}, 2}}},
        {"five in 31: the first group already wraps", 5, 31, {{{2, 32}, 5}}},
        {"twelve in 70", 12, 70, {{{2, 2}, 5}, {{32, 2}, 5}, {{2, 32}, 2}}},
        {"twenty in 134", 20, 134, {{{2, 2}, 5}, {{32, 2}, 5}, {{62, 2}, 5}, {{92, 2}, 5}}},
        {"twenty in 121: the fourth wraps", 20, 121, {{{2, 2}, 5}, {{32, 2}, 5}, {{62, 2}, 5}, {{2, 32}, 5}}},
        {"one", 1, 134, {{{2, 2}, 1}}},
        {"none", 0, 134, {}},
        {"negative", -5, 134, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Tally::groups(c.count, c.width), c.groups) << c.name;

    // Only a full group gets the slash in the accent.
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    auto picture = [](int n) { return renderImage(Tally{n}.body().frame(134, 54), QSizeF(134, 54), 2); };
    EXPECT_FALSE(paints(picture(4), yellowDefault));
    EXPECT_TRUE(paints(picture(5), yellowDefault));
    // Four marks paint no accent, so this comparison with an empty tally shows that they are drawn
    // at all.
    EXPECT_NE(picture(4), picture(0));
    const QColor pick(0, 255, 0);
    ThemeAccent::shared().set(pick, Skin::chalk);
    EXPECT_TRUE(paints(picture(5), pick));
    // The old yellow must be gone too: a slash that kept a stored colour, or was painted in both,
    // would fail here.
    EXPECT_FALSE(paints(picture(5), yellowDefault));
    ThemeAccent::shared().set(std::nullopt, Skin::chalk);
}

TEST(ChalkMarks, HeadingUnderlinedInItsOwnColour) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    // The frame is wider than the word, so the equal widths checked below show that the underline
    // follows the text and not the space on offer.
    const Layout l = placed(Heading{QStringLiteral("Memory")}.body().frame(170, 40, Alignment::topLeading), QSizeF(170, 40));
    const QRectF text = frameOf(l, "chalk.heading.text"), line = frameOf(l, "chalk.heading.line"),
                 whole = frameOf(l, "chalk.heading");
    EXPECT_EQ(textColour(l, "chalk.heading.text"), yellowDefault);
    // The underline lies over the 3-point band below the letters, moved 2 points down, as wide as
    // the padded text (the offset moves only the drawing).
    EXPECT_NEAR(whole.height(), text.height() + 3, 1e-9);
    EXPECT_NEAR(line.height(), 3, 1e-9);
    EXPECT_NEAR(line.bottom(), whole.bottom(), 1e-9);
    EXPECT_NEAR(line.width(), text.width(), 1e-9);
    // A colour given explicitly replaces the accent that a heading takes by default.
    const Layout pink_ = placed(Heading{QStringLiteral("Who's busy?"), pink}.body(), QSizeF(170, 40));
    EXPECT_EQ(textColour(pink_, "chalk.heading.text"), pink);
    const QImage img = renderImage(Heading{QStringLiteral("Now"), pink}.body().frame(80, 30), QSizeF(80, 30), 2);
    EXPECT_TRUE(paints(img, pink));
}

TEST(ChalkClock, TimeWeekdayAndDateInTheLocaleAndTheWidgetsZone) {
    // Friday 11 December 2026, 21:05:07.
    const QDateTime friday(QDate(2026, 12, 11), QTime(21, 5, 7));
    // The time follows each locale's 12- or 24-hour habit but leaves out AM and PM, hence "9:05"
    // for 21:05 in the United States. The order of day and month, and the dots in the German date,
    // come from the locale too.
    const struct { QLocale locale; Clock::Texts texts; } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), {"9:05", "Friday", "Dec 11"}},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), {"21:05", "Friday", "11 Dec"}},
        {QLocale(QLocale::German, QLocale::Germany), {"21:05", "Freitag", "11. Dez."}},
    };
    for (const auto& c : cases) EXPECT_EQ(Clock::texts(friday, c.locale), c.texts) << c.locale.name().toStdString();
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // Half past midnight reads 12:30 on a 12-hour clock, not 0:30.
    EXPECT_EQ(Clock::texts(QDateTime(QDate(2026, 12, 11), QTime(0, 30)), us).time, "12:30");

    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    // body() is given no locale, so the texts expected below rely on this object staying alive
    // until the end of the test.
    UsEnglish english;
    test::SampleServices s;
    const Layout here = placed(Clock{}.body(), kb::test::medium, s.clock.now());
    EXPECT_EQ(shownText(here, "chalk.clock.time"), "9:05");
    EXPECT_EQ(shownText(here, "chalk.clock.weekday"), "Friday");
    EXPECT_EQ(shownText(here, "chalk.clock.date"), "Dec 11");
    EXPECT_EQ(shownText(here, "chalk.clock.star"), "\u2736");
    EXPECT_EQ(textColour(here, "chalk.clock.weekday"), pink);
    EXPECT_EQ(textColour(here, "chalk.clock.star"), yellowDefault);
    // 24 points in; the second underline stops 20 short of the first.
    EXPECT_NEAR(frameOf(here, "chalk.clock.time").left(), 24, 1e-9);
    const auto lines = entries(here, "chalk.clock.underline");
    // Stops the test before the two elements are indexed if either underline is missing.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].rect.width() - lines[1].rect.width(), 20, 1e-9);
    EXPECT_LT(lines[0].rect.top(), lines[1].rect.top());
    // Fourteen hours ahead it is Saturday morning: every text follows the widget's zone.
    WidgetConfig config(WidgetKind::clock, Skin::chalk, WidgetScale::medium, QPointF());
    config.timeZone = QStringLiteral("Pacific/Kiritimati");
    // The same moment is handed to the layout as before; the configuration alone moves it. Friday
    // 21:05 plus fourteen hours is Saturday 11:05, so the weekday and the date change together
    // with the time.
    const QDateTime shifted = config.displayDate(s.clock.now());
    const Layout there = placed(Clock{config}.body(), kb::test::medium, s.clock.now());
    EXPECT_EQ(shownText(there, "chalk.clock.weekday"), "Saturday");
    EXPECT_EQ(shownText(there, "chalk.clock.time"), Units::time(shifted));
    EXPECT_EQ(shownText(there, "chalk.clock.date"), "Dec 12");
}

TEST(ChalkCalendar, InitialsBlankNeighboursAndTodaysRing) {
    UsEnglish english;
    // March 2026 starts on a Sunday; with Monday first, six blank cells lead and five trail.
    const MonthModel m(QDateTime(QDate(2026, 3, 14), QTime(9, 41)), MonthCalendar::gregorian(QLocale(), 2));
    const Layout l = placed(CalendarView{}.content(m), small);
    EXPECT_EQ(shownText(l, "chalk.heading.text"), "March");
    QString heads;
    for (const auto& h : entries(l, "chalk.calendar.weekday")) heads += h.text;
    EXPECT_EQ(heads, "MTWTFSS");
    EXPECT_EQ(textColour(l, "chalk.calendar.weekday"), blue);
    const auto days = entries(l, "chalk.calendar.day");
    // The grid has 6 + 31 + 5 = 42 cells. Today's cell carries its own identifier, which leaves 41
    // here, 11 of them blank.
    ASSERT_EQ(days.size(), 41u);
    EXPECT_EQ(std::count_if(days.begin(), days.end(), [](const DumpEntry& d) { return d.text.isEmpty(); }), 11);
    // Blank cells keep the full cell size. If they collapsed, the 1st would slide out of the
    // Sunday column.
    for (const auto& d : days) EXPECT_EQ(d.rect.size(), QSizeF(19, 15));
    // Today ringed by a 26 × 22 ring centred on its cell, past it on every side.
    const QRectF today = frameOf(l, "chalk.calendar.today"), ring = frameOf(l, "chalk.calendar.ring");
    // The ring is 7 points wider and 7 higher than the cell, so it reaches 3.5 past it on each
    // side. The cell still measures 19 × 15, which shows that the ring takes no room from the
    // neighbouring days.
    EXPECT_EQ(today.size(), QSizeF(19, 15));
    EXPECT_EQ(ring.size(), QSizeF(26, 22));
    EXPECT_EQ(ring.center(), today.center());
    // Everything within the chalk frame (9 points in, and its 1.6-point stroke).
    for (const DumpEntry& e : l.dump()) {
        // Blank neighbour cells are also Text boxes, but they draw nothing, so they are left out
        // of the check.
        if (e.kind == "Text" && !e.text.isEmpty()) {
            EXPECT_TRUE(QRectF(11, 11, 148, 148).contains(e.rect)) << e.text.toStdString();
        }
    }
    // The same ring on every redraw, in pink.
    const QImage one = renderImage(CalendarView{}.content(m).frame(170, 170), small, 2);
    EXPECT_EQ(one, renderImage(CalendarView{}.content(m).frame(170, 170), small, 2));
    EXPECT_TRUE(paints(one, pink));
}

TEST(ChalkSystemFaces, WhatEachFaceWritesFromItsReadings) {
    using C = CPU::Model;
    // One mark stands for 5 %, rounded to the nearest: 2 % is 0.4 of a mark and gives none, 3 % is
    // 0.6 and gives one, 42 % is 8.4 and gives eight. Shares outside 0 to 1 are clamped, so there
    // are at most 20 marks, and NaN counts as 0.
    const struct { double busy; C model; } cpu[] = {
        {0.02, {"2%", 0}}, {0.03, {"3%", 1}}, {0.025, {"3%", 1}}, {0.42, {"42%", 8}},
        {1.0, {"100%", 20}}, {1.3, {"100%", 20}}, {-0.2, {"0%", 0}}, {NAN, {"0%", 0}},
    };
    for (const auto& c : cpu) EXPECT_EQ(CPU::model(c.busy), c.model) << c.busy;

    MemoryInfo memory;
    memory.total = 16ULL << 30;
    // Memory is counted in binary units: 11.8 × 2^30 bytes reads "11.8 GB", and 11.8 / 16 = 0.7375
    // rounds to 74 %. The conversion drops the fraction of a byte, so the expected share is worked
    // out from the stored numbers and not from 0.7375.
    memory.used = std::uint64_t(11.8 * (1ULL << 30));
    EXPECT_EQ(Memory::model(memory), (Memory::Model{"74%", "11.8 GB", double(memory.used) / double(memory.total)}));
    // With no reading the total is 0, and the share must come out as 0 instead of 0 / 0.
    EXPECT_EQ(Memory::model({}), (Memory::Model{"0%", "0.0 GB", 0}));

    DiskInfo disk;
    // Disk space is counted in decimal units and whole gigabytes, unlike memory: 210.8 × 10^9
    // bytes reads "211 GB". The figure is the free space, while the bar's share is the used part.
    disk.total = 494'380'000'000;
    disk.free = 210'800'000'000;
    EXPECT_EQ(Disk::model(disk), (Disk::Model{"211 GB", disk.usedFraction()}));
    EXPECT_EQ(Disk::model(std::nullopt), (Disk::Model{"0 GB", 0}));

    using B = Battery::Model;
    // No battery means mains power, shown as "AC" with a full bar. This differs from a battery
    // whose level is NaN, which reads 0 % and has an empty bar. A level above 1 is held at 100 %.
    const struct { std::optional<BatteryInfo> b; B model; } batteries[] = {
        {std::nullopt, {"AC", false, 1}},
        {battery(0.73, true), {"73%", true, 0.73}},
        {battery(1.0), {"100%", false, 1}},
        {battery(1.4), {"100%", false, 1}},
        {battery(NAN), {"0%", false, 0}},
    };
    for (const auto& c : batteries) EXPECT_EQ(Battery::model(c.b), c.model) << c.model.figure.toStdString();
}

TEST(ChalkSystemFaces, TallySliceAndHatchedBarsOnTheTile) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    // A busy processor: four slashed groups on one row inside the 54-point frame.
    const Layout cpu = placed(CPU::content(CPU::model(1.0)), small);
    EXPECT_EQ(shownText(cpu, "chalk.cpu.percent"), "100%");
    const QRectF tally = frameOf(cpu, "chalk.cpu.tally");
    EXPECT_EQ(tally.height(), 54);
    EXPECT_NEAR(tally.left(), inset, 1e-9);
    // Four cells and the 2-point margin must fit across. In a narrower frame the fourth group
    // would wrap to a second row.
    EXPECT_GE(tally.width(), 2 + 4 * Tally::cell);
    EXPECT_LE(tally.bottom(), 170 - insetV + 1e-9);

    // Memory: a 72-point dial beside the figures, 12 apart.
    const Layout mem = placed(Memory::content(Memory::model({})), small);
    const QRectF dial = frameOf(mem, "chalk.memory.dial");
    EXPECT_EQ(dial.size(), QSizeF(72, 72));
    EXPECT_NEAR(frameOf(mem, "chalk.memory.percent").left() - dial.right(), 12, 1e-9);
    EXPECT_EQ(textColour(mem, "chalk.memory.used"), soft);
    // The slice on the picture: at 25 % the top-right quarter hatched in blue, the bottom-left bare.
    auto bluePixels = [](const QImage& img, QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += img.pixelColor(x, y).blue() > 150 && img.pixelColor(x, y).red() < 200;
        return n;
    };
    // At scale 2 the 72-point dial is 144 pixels across with its centre at (72, 72). The square
    // from (80, 20) lies in the top-right quarter and the one from (24, 84) in the bottom-left. A
    // quarter slice starting at the top and running clockwise covers just the first.
    const QImage quarter = renderImage(Memory::dial(0.25), QSizeF(72, 72), 2);
    EXPECT_GT(bluePixels(quarter, QRect(80, 20, 40, 40)), 20);
    EXPECT_EQ(bluePixels(quarter, QRect(24, 84, 40, 40)), 0);
    const QImage full = renderImage(Memory::dial(1), QSizeF(72, 72), 2);
    // The square that was bare at 25 % fills at 100 %, so the zero above was not caused by a badly
    // placed probe.
    EXPECT_GT(bluePixels(full, QRect(24, 84, 40, 40)), 20);

    // Disk and battery: the hatch as wide as the share, under the box across the whole bar.
    DiskInfo d;
    // 250 free of 1000 leaves 750 used, the share 0.75 expected for the fill.
    d.total = 1000;
    d.free = 250;
    const Layout disk = placed(Disk::content(Disk::model(d)), small);
    const QRectF bar = frameOf(disk, "chalk.disk.bar");
    EXPECT_EQ(bar.height(), 20);
    EXPECT_NEAR(bar.width(), 170 - 2 * inset, 1e-9);
    EXPECT_NEAR(bar.bottom(), 170 - insetV, 1e-9);
    EXPECT_NEAR(frameOf(disk, "chalk.disk.fill").width(), bar.width() * 0.75, 1e-9);
    EXPECT_EQ(frameOf(disk, "chalk.disk.box"), bar);
    // With no reading the fill still exists in the layout, at width 0.
    EXPECT_NEAR(frameOf(placed(Disk::content(Disk::model(std::nullopt)), small), "chalk.disk.fill").width(), 0, 1e-9);

    const Layout ac = placed(Battery::content(Battery::model(std::nullopt)), small);
    const QRectF body = frameOf(ac, "chalk.battery.body"), terminal = frameOf(ac, "chalk.battery.terminal");
    EXPECT_EQ(body.height(), 38);
    EXPECT_EQ(terminal.size(), QSizeF(6, 14));
    EXPECT_NEAR(terminal.left() - body.right(), 2, 1e-9);
    // The terminal, and not the body, ends at the tile's inset. The body therefore gets what is
    // left after the 6-point terminal and the 2-point gap.
    EXPECT_NEAR(terminal.right(), 170 - inset, 1e-9);
    EXPECT_EQ(frameOf(ac, "chalk.battery.fill").width(), body.width());
    EXPECT_EQ(shownText(ac, "chalk.battery.figure"), "AC");
    EXPECT_EQ(shownText(ac, "chalk.battery.charging"), "<none>");
    const Layout charging = placed(Battery::content(Battery::model(battery(0.73, true))), small);
    EXPECT_EQ(shownText(charging, "chalk.battery.figure"), "73%");
    // U+FE0E asks for the text form of the bolt. An emoji glyph would bring its own colours and
    // ignore the accent checked on the next line.
    EXPECT_EQ(shownText(charging, "chalk.battery.charging"), "\u26A1\uFE0E");
    EXPECT_EQ(textColour(charging, "chalk.battery.charging"), yellowDefault);
    // The body's width is taken from the AC layout above, which holds because neither the figure
    // nor the bolt changes the size of the bar.
    EXPECT_NEAR(frameOf(charging, "chalk.battery.fill").width(), body.width() * 0.73, 1e-9);
}

TEST(ChalkNetworkFaces, RatesTotalsAndScaledBars) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    test::SampleServices s;
    const Layout net = placed(Network{&s.monitor}.body(), kb::test::medium);
    // Values, units and labels are matched by index, download first and upload second, so the
    // order of the views in the body matters.
    const auto values = entries(net, "chalk.network.value"), units = entries(net, "chalk.network.unit");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].text + " " + units[0].text, Units::rate(s.monitor.downRate()).joined());
    EXPECT_EQ(values[1].text + " " + units[1].text, Units::rate(s.monitor.upRate()).joined());
    const auto labels = entries(net, "chalk.network.label");
    EXPECT_EQ(labels[0].text, "\u2193 down");
    EXPECT_EQ(labels[1].text, "\u2191 up");
    EXPECT_NEAR(frameOf(net, "chalk.network.up").left() - frameOf(net, "chalk.network.down").right(), 22, 1e-9);
    // Both lines and the chalk base line over the whole width, 50 high.
    const QRectF chart = frameOf(net, "chalk.network.chart");
    EXPECT_EQ(chart.height(), Network::chartHeight);
    EXPECT_NEAR(chart.left(), inset + 4, 1e-9);
    EXPECT_NEAR(chart.right(), 350 - inset - 4, 1e-9);
    // Both curves share one frame and are drawn over each other, not side by side.
    EXPECT_EQ(frameOf(net, "chalk.network.downChart"), frameOf(net, "chalk.network.upChart"));
    const QRectF base = frameOf(net, "chalk.network.baseline");
    EXPECT_EQ(base.height(), 3);
    // The base line takes the lowest 3 points of the chart itself and adds nothing to its height.
    EXPECT_EQ(base.bottom(), chart.bottom());

    // Sizes go up in steps of 1000 with two decimals: 4,120,000,000 bytes is 4.12 GB. Nothing sent
    // reads "0 KB", not "0 B".
    const struct { std::uint64_t bytes; const char* line; } sent[] = {
        {4'120'000'000, "sent 4.12 GB"}, {0, "sent 0 KB"}, {23'670'000, "sent 23.67 MB"},
    };
    for (const auto& c : sent) EXPECT_EQ(Downloads::sent(c.bytes), c.line) << c.bytes;
    const Layout dl = placed(Downloads{&s.monitor}.body(), small);
    EXPECT_EQ(shownText(dl, "chalk.downloads.value") + " " + shownText(dl, "chalk.downloads.unit"),
              Units::size(s.monitor.sessionDown()).joined());
    EXPECT_EQ(shownText(dl, "chalk.downloads.wow"), "wow!");
    EXPECT_EQ(textColour(dl, "chalk.downloads.unit"), pink);
    EXPECT_EQ(shownText(dl, "chalk.heading.text"), "Downloaded");
    EXPECT_NEAR(frameOf(dl, "chalk.downloads.sent").bottom(), 170 - insetV, 1e-9);

    using R = Processes::Row;
    // The busiest process gets the full 110 points and the rest their share of it: 7 / 35 × 110 =
    // 22 and 3.5 / 35 × 110 = 11. For 0.2 the share would be about 0.6, so it is raised to the
    // minimum of 6. The colours repeat after three rows, and the fifth process is dropped.
    const std::vector<R> rows = Processes::rows({process(1, "chromium", 35), process(2, "geary", 7), process(3, "idle", 0.2),
                                                 process(4, "rhythmbox", 3.5), process(5, "fifth", 1)});
    const std::vector<R> want{{"chromium", 110, blue}, {"geary", 22, yellowDefault}, {"idle", 6, pink}, {"rhythmbox", 11, blue}};
    EXPECT_EQ(rows, want);
    // Below 1 % the busiest is measured against 1 %; no list, no rows.
    const std::vector<R> quiet = Processes::rows({process(1, "a", 0.5), process(2, "b", 0.25), process(3, "c", NAN)});
    ASSERT_EQ(quiet.size(), 3u);
    EXPECT_DOUBLE_EQ(quiet[0].length, 55);
    EXPECT_DOUBLE_EQ(quiet[1].length, 27.5);
    EXPECT_DOUBLE_EQ(quiet[2].length, 6);
    EXPECT_TRUE(Processes::rows({}).empty());
    const Layout list = placed(Processes::content(rows), small);
    EXPECT_EQ(shownText(list, "chalk.heading.text"), "Who's busy?");
    EXPECT_EQ(textColour(list, "chalk.heading.text"), pink);
    const auto bars = entries(list, "chalk.processes.bar");
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_EQ(bars[0].rect.size(), QSizeF(110, 6));
    EXPECT_EQ(bars[2].rect.size(), QSizeF(6, 6));
    for (const auto& r : entries(list, "chalk.processes.row")) EXPECT_LE(r.rect.bottom(), 170 - insetV + 1e-9);
    const Layout empty = placed(Processes::content({}), small);
    EXPECT_TRUE(entries(empty, "chalk.processes.row").empty());
    // With no rows the heading stays at the top inset and does not drift to the middle of the
    // tile.
    EXPECT_NEAR(frameOf(empty, "chalk.heading").top(), insetV, 1e-9);
}

TEST(ChalkWeather, RoundingSymbolsForecastRowsAndStatus) {
    const struct { int code; bool day; const char* name; } symbols[] = {
        {0, true, "sun.max"}, {0, false, "moon.stars"}, {3, true, "cloud"}, {61, true, "cloud.rain"},
        {95, false, "cloud.bolt.rain"},
    };
    for (const auto& c : symbols) EXPECT_EQ(Weather::symbolName(c.code, c.day), c.name) << c.code << c.day;

    UsEnglish english;
    test::SampleServices s;
    // The snapshot is copied into a local, so the days, temperature and place changed below do not
    // touch the sample service.
    WeatherSnapshot snap = *s.weather.snapshot();
    const QDate today(2026, 12, 11);  // a Friday
    snap.days.clear();
    for (int i = 0; i < 7; ++i) snap.days.push_back({today.startOfDay().addDays(i), 3, 20.5 + i, 0});
    const std::vector<Weather::Day> days = Weather::forecast(snap, QLocale());
    // The first entry is today and is skipped, and at most four of the days after it are listed.
    // Their values 21.5 to 24.5 all end in a half and all round up; rounding halves to even would
    // turn 22.5 into 22 and 24.5 into 24.
    const std::vector<Weather::Day> want{{"Sat", "22°"}, {"Sun", "23°"}, {"Mon", "24°"}, {"Tue", "25°"}};
    EXPECT_EQ(days, want);
    // Only today is left, so there is nothing to forecast.
    snap.days.resize(1);
    EXPECT_TRUE(Weather::forecast(snap, QLocale()).empty());

    // Whole degrees, halves away from zero.
    const struct { double t; const char* text; } temperatures[] = {{-0.4, "0°"}, {-0.5, "-1°"}, {21.5, "22°"}, {64.2, "64°"}};
    for (const auto& c : temperatures) {
        snap.temperature = c.t;
        EXPECT_EQ(shownText(placed(Weather::content(snap, {}), kb::test::medium), "chalk.weather.temperature"),
                  QString::fromUtf8(c.text))
            << c.t;
    }
    snap.days.clear();
    for (int i = 0; i < 3; ++i) snap.days.push_back({today.startOfDay().addDays(i), 3, 10, 0});
    // A name far too long for the tile has to give way: it is cut with an ellipsis, while the
    // symbol keeps its 66 points and the forecast stays inside the right inset. With three days in
    // the snapshot, two rows remain after today.
    snap.place = QStringLiteral("Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch");
    const Layout l = placed(Weather::content(snap, {}), kb::test::medium);
    EXPECT_EQ(entries(l, "chalk.weather.day").size(), 2u);
    EXPECT_EQ(frameOf(l, "chalk.weather.symbol").width(), 66);
    EXPECT_TRUE(shownText(l, "chalk.weather.place").endsWith(QChar(0x2026)));
    EXPECT_EQ(textColour(l, "chalk.weather.description"), blue);
    EXPECT_LE(frameOf(l, "chalk.weather.forecast").right(), 350 - inset + 1e-9);
    // A fixed width for the weekday makes the temperatures line up whatever the letters of the day
    // are.
    for (const auto& w : entries(l, "chalk.weather.weekday")) EXPECT_EQ(w.rect.width(), 36);

    // Without a snapshot the status text stands in for the whole forecast.
    const Layout waiting = placed(Weather::content(std::nullopt, QStringLiteral("Finding your location…")), kb::test::medium);
    EXPECT_EQ(shownText(waiting, "chalk.weather.status"), "Finding your location…");
    EXPECT_GE(frameOf(waiting, "chalk.weather.status").left(), inset);
}

TEST(ChalkEvents, CheckBoxesTimesAllDayAndTheStatus) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EventRow allDay;
    allDay.allDay = true;
    allDay.start = QDateTime(QDate(2026, 3, 14), QTime(0, 0));
    EXPECT_EQ(Events::when(allDay, us), "all day");
    EventRow later = allDay;
    later.allDay = false;
    // The event is on another day than the one above, yet the text gives just its time. U+202F is
    // the narrow no-break space that the US locale data puts before PM; an ordinary space would
    // not compare equal.
    later.start = QDateTime(QDate(2026, 3, 15), QTime(14, 30));
    EXPECT_EQ(Events::when(later, us), "2:30\u202fPM");
    EXPECT_EQ(Events::when(later, QLocale(QLocale::German, QLocale::Germany)), "14:30");

    std::vector<EventRow> six;
    for (int i = 0; i < 6; ++i) {
        // The second event lasts all day, so the list mixes both kinds of time text, and the
        // numbered titles show which events were kept and in what order.
        EventRow e = i == 1 ? allDay : later;
        e.title = QStringLiteral("Event %1").arg(i);
        six.push_back(e);
    }
    UsEnglish english;
    const Layout l = placed(Events::content(std::nullopt, six), QSizeF(170, 240));
    EXPECT_EQ(shownText(l, "chalk.heading.text"), "Homework");
    // Six events go in and the first four are shown. The loop below indexes the boxes by row, so
    // each row needs its own box.
    ASSERT_EQ(entries(l, "chalk.events.row").size(), 4u);
    EXPECT_EQ(entries(l, "chalk.events.title")[3].text, "Event 3");
    EXPECT_EQ(entries(l, "chalk.events.time")[1].text, "all day");
    EXPECT_EQ(textColour(l, "chalk.events.time"), blue);
    const auto rows = entries(l, "chalk.events.row"), boxes = entries(l, "chalk.events.box");
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(boxes[i].rect.size(), QSizeF(10, 10));
        EXPECT_NEAR(boxes[i].rect.top(), rows[i].rect.top() + 3, 1e-9);
    }
    // The boxes are seeded by position: the same on every redraw.
    EXPECT_EQ(renderImage(Events::content(std::nullopt, six), QSizeF(170, 240), 2),
              renderImage(Events::content(std::nullopt, six), QSizeF(170, 240), 2));

    // A status wins over the events: six are passed along with it and none is drawn.
    const Layout refused = placed(Events::content(QStringLiteral("No access"), six), small);
    EXPECT_TRUE(entries(refused, "chalk.events.row").empty());
    EXPECT_EQ(shownText(refused, "chalk.events.status"), "No access");
    EXPECT_EQ(textColour(refused, "chalk.events.status"), soft);
    // Neither a status nor an event leaves the heading alone, at its usual place.
    const Layout none = placed(Events::content(std::nullopt, {}), small);
    EXPECT_TRUE(entries(none, "chalk.events.row").empty());
    EXPECT_NEAR(frameOf(none, "chalk.heading").top(), insetV, 1e-9);
}

TEST(ChalkPlayer, TextsProgressStarAndButtons) {
    const QDateTime tick(QDate(2026, 12, 11), QTime(21, 5, 7));
    const auto [track, paused, longAgo] = test::sampleTracks(tick);
    using M = Player::Model;
    // A playing track moves on from its last sample, a paused one does not: 94 + 3 = 97 s reads
    // 1:37, against 94 s at 1:34. A sample taken long ago would run past the end, so it stops at
    // the length of 214 s, or 3:34, with progress 1 and still marked as playing.
    const struct { const char* name; std::optional<NowPlaying> track; M want; } cases[] = {
        // 94 s of 214, sampled 3 s before the tick: 97 s played.
        {"playing", track, {"La Primavera", "Antonio Vivaldi", "1:37", 97.0 / 214, true}},
        {"paused", paused, {"La Primavera", "Antonio Vivaldi", "1:34", 94.0 / 214, false}},
        {"sampled long ago", longAgo, {"La Primavera", "Antonio Vivaldi", "3:34", 1, true}},
        {"no track", std::nullopt, {"Quiet time", "Start a media player", "0:00", 0, false}},
    };
    // The fields are compared one by one because the progress is a quotient and needs a tolerance.
    for (const auto& c : cases) {
        const M got = Player::model(c.track, tick);
        EXPECT_EQ(got.title, c.want.title) << c.name;
        EXPECT_EQ(got.artist, c.want.artist) << c.name;
        EXPECT_EQ(got.elapsed, c.want.elapsed) << c.name;
        EXPECT_NEAR(got.progress, c.want.progress, 1e-12) << c.name;
        EXPECT_EQ(got.playing, c.want.playing) << c.name;
    }
    // The offset is the clamped progress times the width, less 6: 0.5 × 300 − 6 = 144. Progress 2
    // is treated as 1, and a NaN in either argument gives −6, the place at the very start of the
    // line.
    const struct { double progress, width, x; } stars[] = {
        {0, 300, -6}, {0.5, 300, 144}, {1, 300, 294}, {2, 300, 294}, {NAN, 300, -6}, {0.5, NAN, -6},
    };
    for (const auto& s : stars) EXPECT_DOUBLE_EQ(Player::starOffset(s.progress, s.width), s.x) << s.progress;

    test::SampleServices s;
    NowPlayingService none;
    const Layout e = placed(Player{&none}.content(s.clock.now()), kb::test::medium);
    EXPECT_EQ(shownText(e, "chalk.player.title"), "Quiet time");
    EXPECT_EQ(shownText(e, "chalk.heading.text"), "Now playing");
    EXPECT_EQ(textColour(e, "chalk.heading.text"), pink);
    EXPECT_EQ(frameOf(e, "chalk.player.line").height(), 16);
    EXPECT_NEAR(frameOf(e, "chalk.player.line").left(), inset + 2, 1e-9);
    EXPECT_NEAR(frameOf(e, "chalk.player.played").width(), 0, 1e-9);
    for (const char* id : {"chalk.player.backward.end", "chalk.player.play", "chalk.player.forward.end"})
        EXPECT_EQ(frameOf(e, id).size(), QSizeF(22, 22)) << id;
    // With no track the middle button is the play symbol, and the pause symbol must not be in the
    // layout beside it.
    EXPECT_FALSE(e.frame("chalk.player.pause"));
    // Each button's whole square takes the click; pressing one without a track breaks nothing.
    for (const char* id : {"chalk.player.backward.end", "chalk.player.play", "chalk.player.forward.end"}) {
        // One point in from the corner is where the glyph is least likely to have ink, so a hit
        // there shows that the square and not the drawn shape takes the click. The pointer is
        // asserted before the action is run.
        const std::function<void()>* corner = e.tapAt(frameOf(e, id).topLeft() + QPointF(1, 1));
        ASSERT_TRUE(corner) << id;
        (*corner)();
    }
    const Layout playing = placed(Player{&s.player}.content(s.clock.now()), kb::test::medium);
    // These checks apply when the sample service reports a playing track. The progress is clamped
    // as in the model, so the played part cannot be expected to be longer than the line.
    if (s.player.track() && s.player.track()->isPlaying) {
        EXPECT_TRUE(playing.frame("chalk.player.pause"));
        const double p = std::clamp(s.player.track()->progressAt(s.clock.now()), 0.0, 1.0);
        EXPECT_NEAR(frameOf(playing, "chalk.player.played").width(), frameOf(playing, "chalk.player.line").width() * p, 1e-9);
    }
}

// Nothing to show yet, and every reading at its extreme: each face says so in its own words, and
// no text leaves the tile or loses a digit of a figure.
TEST(ChalkFaces, EmptyAndExtremeStatesStayOnTheTile) {
    test::EmptyServices empty;
    test::ExtremeServices extreme;
    UsEnglish english;
    // Each row names a face, one of its texts and what it must read. The figures must appear in
    // full, such as "5000000.00" for the network rate, since a shortened number would mislead.
    const struct { const char* state; const FaceEnvironment* env; WidgetKind kind; const char* id; const char* text; } cases[] = {
        {"empty", &empty.env, WidgetKind::cpu, "chalk.cpu.percent", "0%"},
        {"empty", &empty.env, WidgetKind::disk, "chalk.disk.free", "0 GB"},
        {"empty", &empty.env, WidgetKind::battery, "chalk.battery.figure", "AC"},
        {"empty", &empty.env, WidgetKind::downloads, "chalk.downloads.value", "0"},
        {"empty", &empty.env, WidgetKind::weather, "chalk.weather.status", "Finding your location…"},
        {"empty", &empty.env, WidgetKind::nowPlaying, "chalk.player.artist", "Start a media player"},
        {"extreme", &extreme.env, WidgetKind::cpu, "chalk.cpu.percent", "100%"},
        {"extreme", &extreme.env, WidgetKind::memory, "chalk.memory.used", "1024.0 GB"},
        {"extreme", &extreme.env, WidgetKind::disk, "chalk.disk.free", "0 GB"},
        {"extreme", &extreme.env, WidgetKind::downloads, "chalk.downloads.value", "5000.00"},
        {"extreme", &extreme.env, WidgetKind::network, "chalk.network.value", "5000000.00"},
    };
    for (const auto& c : cases) {
        const QSizeF size = kb::size(sizeClass(Skin::chalk, c.kind));
        // Both states are laid out at the extreme set's clock, so they differ in their readings
        // and not in the time.
        const Layout l = placed(face(c.kind, *c.env), size, extreme.clock.now());
        EXPECT_EQ(shownText(l, c.id), QString::fromUtf8(c.text)) << c.state << " " << rawValue(c.kind).toStdString();
    }
    for (const auto& [state, env] : {std::pair{"empty", &empty.env}, std::pair{"extreme", &extreme.env}}) {
        Views rows;
        for (WidgetKind kind : allWidgetKinds) {
            // Kinds declared after nowPlaying are left out, so the sweep depends on the order of
            // the enumeration.
            if (int(kind) > int(WidgetKind::nowPlaying)) continue;
            const QSizeF size = kb::size(sizeClass(Skin::chalk, kind));
            const std::string name = std::string(state) + " " + rawValue(kind).toStdString();
            const Layout l = placed(face(kind, *env), size, extreme.clock.now());
            // The listed words are parts of identifiers and pick out the figures, which are held
            // to more than staying inside the tile: they have to keep all their digits.
            test::expectTextsInside(l, QRectF(QPointF(), size), {"value", "percent", "free", "temperature", "time", "figure"},
                                    name);
            // The inner frame gives the dressed face its own size, and the outer one places it at
            // the left of a 350 × 170 row. Small and medium faces then stack evenly on the sheet.
            rows.push_back(dress(face(kind, *env)).frame(size.width(), size.height()).frame(350, 170, Alignment::leading));
        }
        LayoutOptions o;
        o.now = extreme.clock.now();
        const View sheet = vstack(HAlign::leading, 4, std::move(rows)).background(QColor(40, 52, 46));
        // The sheet has room for twelve rows of 170 points with 4 between them, so adding a kind
        // before nowPlaying means raising the 12. The dark background is there because the pale
        // chalk would hardly show on a light one.
        test::keep(renderImage(sheet, QSizeF(350, 12 * 174), 1, o), QStringLiteral("chalk-%1.png").arg(state));
    }
}

}  // namespace kb::ChalkSkin
