// The grove faces: the palette and type, the leaf, sprig, specimen and bloom, the clock's ordinal
// date line and still sprigs, the month with today's dot, what every face shows from its readings
// (the memory sprig's leaves, the storage rule's leaf, the battery leaf's fill, the bloom's turn),
// the states with nothing to show and the extremes, and the accent reaching every mark that takes it.
#include "main/core/ThemeAccent.h"
#include "main/core/Units.h"
#include "main/faces/kit/Motion.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/grove/GroveChrome.h"
#include "main/skins/grove/GroveFaces.h"
#include "main/skins/grove/GrovePieces.h"
#include "main/skins/grove/GroveSkins.h"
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

namespace kb::GroveSkin {

namespace {

using kb::test::battery;
using kb::test::distance;
using kb::test::entries;
using kb::test::frameOf;
using kb::test::medium;
using kb::test::paints;
using kb::test::placed;
using kb::test::process;
using kb::test::shownText;
using kb::test::small;
using kb::test::textColour;
using kb::test::textFont;
using kb::test::UsEnglish;
using kb::test::tileOf;

// A face with ink as default foreground on its pane, framed to its tile.
View onPane(const View& face, QSizeF size) { return dress(face).frame(size.width(), size.height()).background(Pane{}.body()); }

}  // namespace

// The accent is shared state that gold() reads afresh at each call: the default gold, then the
// picked green, then the default again. The scoped defaults come before reload(), so the accent is
// read with them in place, and the last set() with no colour takes the pick away before the next
// test runs.
TEST(GrovePalette, AccentOverrideAndTheFontFloor) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    EXPECT_EQ(gold(), srgb(0.87, 0.73, 0.4));
    const QColor pick(0, 255, 0);
    ThemeAccent::shared().set(pick, Skin::grove);
    EXPECT_EQ(gold(), pick);
    ThemeAccent::shared().set(std::nullopt, Skin::grove);
    EXPECT_EQ(gold(), goldDefault);
    // Each entry pairs a font asked for with the name and size it must come out with. Sizes 8, 4
    // and 10 are raised to the floor of 10.5, one for each of the three helpers, while 20 and 17
    // pass through unchanged. The second argument of didot() chooses the bold cut.
    const struct { Font font; const char* name; double size; } fonts[] = {
        {didot(20, true), "Didot-Bold", 20}, {didot(8), "Didot", 10.5},          {hoefler(4), "HoeflerText-Italic", 10.5},
        {hoefler(17), "HoeflerText-Italic", 17}, {smallCaps(10), "AvenirNext-DemiBold", 10.5},
    };
    for (const auto& f : fonts) {
        EXPECT_EQ(f.font.requestedName, f.name);
        EXPECT_EQ(f.font.size, f.size) << f.name;
    }
}

// The rectangle's corner is at (10, 20) rather than at the origin, so a path that forgot the
// rectangle's offset would fail. Tip to tip it spans x 10 to 50, the rectangle's full width, while
// its height stays short of the rectangle's.
TEST(GroveLeaf, LensTipToTipWidestATenthInside) {
    const QRectF r(10, 20, 40, 20);
    const QPainterPath p = Leaf::path(r);
    // boundingRect() gives the bounds of the curve itself, where controlPointRect() would take in
    // the control points too. With the midline at y = 30 and the upper control point at 20 - 0.3 *
    // 20 = 14, the curve's top is half way between them, at 22.
    const QRectF b = p.boundingRect();
    EXPECT_NEAR(b.left(), 10, 1e-9);
    EXPECT_NEAR(b.right(), 50, 1e-9);
    // The curves bulge to half way towards their control points, 0.3 h outside: 0.1 h inside the edges.
    EXPECT_NEAR(b.top(), 20 + 0.1 * 20, 1e-9);
    EXPECT_NEAR(b.bottom(), 40 - 0.1 * 20, 1e-9);
    EXPECT_TRUE(p.contains(QPointF(30, 30)));
    // The point (12, 23) is inside the rectangle but outside the lens: 2 points from the left tip
    // the leaf has hardly opened, and y = 23 is 7 points above the midline. It tells a lens from
    // an ellipse or a box with the same bounds.
    EXPECT_FALSE(p.contains(QPointF(12, 23)));
}

// The geometry is checked first from the numbers places() returns, then on a rendered picture, and
// last through the number of leaves the memory card asks for. The formulas in the loop are written
// for the size of 60 by 30 and do not hold for another.
TEST(GroveSprig, LeavesAlongTheStemAlternatingAndNoneForZero) {
    const QSizeF size(60, 30);
    const auto five = Sprig::places(5, size);
    ASSERT_EQ(five.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // Five leaves split the stem into six equal steps of t, so no leaf sits on either end. The
        // third leaf (i = 2) has t = 0.5 and its anchor at x = 30, y = 18 + 4.5 - 2.25 = 20.25:
        // the stem starts at y = 18, sags in the middle and ends higher, at 13.5.
        const double t = (i + 1) / 6.0;
        EXPECT_NEAR(five[i].anchor.x(), t * 60, 1e-9) << i;
        EXPECT_NEAR(five[i].anchor.y(), 18 + 18 * t * (1 - t) - 4.5 * t, 1e-9) << i;
        // Even leaves turn to -50 degrees and odd ones to 40, a right angle apart, which puts
        // neighbours on opposite sides of the stem.
        EXPECT_EQ(five[i].angle, i % 2 == 0 ? -50 : 40) << i;
    }
    // A count of zero or below gives an empty list rather than an error, so a sprig with no leaves
    // is still a valid sprig and draws its bare stem, as the picture below relies on.
    EXPECT_TRUE(Sprig::places(0, size).empty());
    EXPECT_TRUE(Sprig::places(-3, size).empty());
    // The leaf's rectangle starts at x = 0 and is centred on y = 0, from -2.268 to 2.268. A turn
    // about the origin therefore swings the leaf around its base, the end that sits at the anchor
    // on the stem.
    EXPECT_EQ(Sprig::leafRect(size), QRectF(0, -0.18 * 12.6, 12.6, 0.36 * 12.6));
    // On the picture: the stem alone covers far less than the stem with its leaves.
    auto covered = [&](int leaves) {
        // Counts the pixels more than half covered, so the faint pixels along smoothed edges do
        // not add to the sum. At scale 2 the picture is 120 by 60 pixels, and the view has no
        // background that could be counted as well.
        const QImage img = renderImage(Sprig{.leaves = leaves, .color = QColor(Qt::white)}.body(), size, 2);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += qAlpha(img.pixel(x, y)) > 128;
        return n;
    };
    const int stem = covered(0), leafy = covered(5);
    EXPECT_GT(stem, 0);
    EXPECT_GT(leafy, 2 * stem);
    // Memory: a leaf for every eighth, rounded half away from zero.
    const struct { double fraction; int leaves; } memory[] = {
        {0.06, 0}, {0.0625, 1}, {0.5, 4}, {1.0, 8}, {1.7, 8}, {-0.2, 0}, {NAN, 0},
    };
    // The count is the fraction times 8, rounded and kept within 0 to 8: 0.06 gives 0.48 and no
    // leaf, 0.0625 gives exactly 0.5 and one leaf. A reading of 1.7 stops at 8, and both a
    // negative one and NaN give none.
    for (const auto& m : memory) EXPECT_EQ(Memory::leaves(m.fraction), m.leaves) << m.fraction;
}

TEST(GroveBloom, SixPetalsRadiatingAndTurnedByTheAngle) {
    EXPECT_EQ(Bloom::petalTurn(0), 0);
    // The petals are 60 degrees apart and counted from 0, so the sixth has index 5 and stands at
    // 300.
    EXPECT_EQ(Bloom::petalTurn(5), 300);
    const Layout l = placed(Bloom{}.body(), QSizeF(96, 96));
    EXPECT_EQ(entries(l, "grove.bloom.petal").size(), 6u);
    EXPECT_EQ(frameOf(l, "grove.bloom.heart").size(), QSizeF(12, 12));
    // The petals reach from 2 to 32 points out: the one at 0° covers (25, 0) from the centre, the
    // turned bloom carries it round.
    auto petalAt = [](double angle, double degrees) {
        // Reads one pixel 25 points from the centre in the given direction and asks whether it has
        // the petal's colour, give or take 8. At 0 degrees that is the point (73, 48), pixel (146,
        // 96) at scale 2. Since y grows downwards, positive degrees run clockwise on the picture.
        const QImage img = renderImage(Bloom{.angle = angle}.body(), QSizeF(96, 96), 2);
        const double a = degrees * M_PI / 180;
        const QPointF at = QPointF(48, 48) + 25 * QPointF(std::cos(a), std::sin(a));
        return distance(img.pixelColor(int(at.x() * 2), int(at.y() * 2)), terracotta) <= 8;
    };
    EXPECT_TRUE(petalAt(0, 0));
    EXPECT_TRUE(petalAt(0, 120));
    // 30 degrees lies half way between the petals at 0 and 60, so the point falls in a gap.
    // Turning the bloom by 30 swaps the two answers: the petal moves into the gap, and the gap
    // comes round to 0.
    EXPECT_FALSE(petalAt(0, 30));
    EXPECT_TRUE(petalAt(30, 30));
    EXPECT_FALSE(petalAt(30, 0));
}

TEST(GroveSpecimen, NameFigureUnitNoteAndTheShrinkingFigure) {
    const Layout l = placed(Specimen{.name = QStringLiteral("Memory"), .figure = QStringLiteral("64"),
                                     .note = QStringLiteral("10.3 of 16 GB")}
                                .body(),
                            small);
    // The specimen above names no unit, so the percent sign is its default; the second one passes
    // GB instead. The note is given in mixed case and shown in capitals, so tests that read a note
    // from a layout must expect capitals.
    EXPECT_EQ(shownText(l, "grove.specimen.unit"), "%");
    EXPECT_EQ(shownText(l, "grove.specimen.note"), "10.3 OF 16 GB");
    EXPECT_EQ(textColour(l, "grove.specimen.name"), goldDefault);
    EXPECT_EQ(textColour(l, "grove.specimen.note"), sage);
    EXPECT_EQ(textFont(l, "grove.specimen.figure").size, 46);
    EXPECT_NEAR(frameOf(l, "grove.specimen.name").left(), inset, 1e-9);
    // A figure wider than the card shrinks to half its size and is then cut on its one line.
    const Layout wide = placed(Specimen{.name = QStringLiteral("Storage"), .figure = QStringLiteral("123456789012"),
                                        .unit = QStringLiteral("GB"), .note = {}}
                                   .body(),
                               small);
    const QString cut = shownText(wide, "grove.specimen.figure");
    EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    // Even with a figure that had to be cut, the unit beside it stays within the card's right-hand
    // inset: the figure gives way, not the unit. The small allowance is for rounding in the sums
    // of the layout.
    EXPECT_LE(frameOf(wide, "grove.specimen.unit").right(), 170 - inset + 1e-6);
}

TEST(GroveClock, OrdinalDateLineAndTheWidgetsZone) {
    const struct { int day; const char* word; } ordinals[] = {
        {1, "1ST"}, {2, "2ND"}, {3, "3RD"}, {11, "11TH"}, {12, "12TH"}, {13, "13TH"},
        {21, "21ST"}, {22, "22ND"}, {23, "23RD"}, {31, "31ST"},
    };
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The days 11, 12 and 13 are the trap: they end in 1, 2 and 3 but take TH, while 21, 22, 23
    // and 31 go back to ST, ND and RD. A rule that looked at the last digit alone would give 11ST.
    for (const auto& o : ordinals) EXPECT_EQ(Clock::ordinalWord(o.day, us), o.word) << o.day;
    EXPECT_EQ(Clock::dateLine(QDate(2026, 12, 11), us), "THE 11TH OF DECEMBER");
    // Another language keeps its own ordinal form and month name.
    EXPECT_EQ(Clock::dateLine(QDate(2026, 12, 11), QLocale(QLocale::German, QLocale::Germany)), "THE 11. OF DEZEMBER");

    UsEnglish english;
    test::SampleServices s;
    // The moment is passed in with the layout rather than read from the system clock, so the words
    // checked below are the same on each run. The date and weekday are written out in English,
    // which is why the English locale is set up first.
    const Layout here = placed(dress(Clock{}.body()), medium, s.clock.now());
    EXPECT_EQ(shownText(here, "grove.clock.weekday"), "Friday");
    EXPECT_EQ(shownText(here, "grove.clock.time"), "9:05");
    EXPECT_EQ(shownText(here, "grove.clock.date"), "THE 11TH OF DECEMBER");
    EXPECT_EQ(textColour(here, "grove.clock.weekday"), goldDefault);
    EXPECT_EQ(textColour(here, "grove.clock.date"), sage);
    EXPECT_EQ(textColour(here, "grove.clock.time"), ink);
    // A sprig either side of the weekday, 10 points from it.
    const auto sprigs = entries(here, "grove.clock.sprig");
    ASSERT_EQ(sprigs.size(), 2u);
    const QRectF weekday = frameOf(here, "grove.clock.weekday");
    EXPECT_EQ(sprigs[0].rect.size(), QSizeF(46, 22));
    // The sprigs come back in the order left, right, so the first gap is measured from the left
    // sprig's right edge to the weekday and the second from the weekday's right edge onwards.
    EXPECT_NEAR(weekday.left() - sprigs[0].rect.right(), 10, 1e-9);
    EXPECT_NEAR(sprigs[1].rect.left() - weekday.right(), 10, 1e-9);
    // Fourteen hours ahead it is Saturday the twelfth.
    WidgetConfig config(WidgetKind::clock, Skin::grove, WidgetScale::medium, QPointF());
    config.timeZone = QStringLiteral("Pacific/Kiritimati");
    // The expected time comes from the same zone shift the widget's configuration offers, so it
    // follows the locale's format; the weekday and the date are spelled out, because the change of
    // day is the point here.
    const QDateTime shifted = config.displayDate(s.clock.now());
    const Layout there = placed(Clock{config}.body(), medium, s.clock.now());
    EXPECT_EQ(shownText(there, "grove.clock.weekday"), "Saturday");
    EXPECT_EQ(shownText(there, "grove.clock.time"), Units::time(shifted));
    EXPECT_EQ(shownText(there, "grove.clock.date"), "THE 12TH OF DECEMBER");
}

TEST(GroveClock, SprigsSwayWithTimeAndStandStillWithMotionOff) {
    // The two sprigs feed the wobble different arguments: the right one takes the time as it is,
    // the left one half of it (3 s becomes 1.5) with another second argument. So they do not swing
    // in step. The factor 4 is the widest swing in degrees.
    EXPECT_NEAR(Clock::sway(0, false), 4 * Wave::wobble(0, 4), 1e-12);
    EXPECT_NEAR(Clock::sway(3, true), 4 * Wave::wobble(1.5, 1), 1e-12);
    for (double t : {0.0, 1.3, 77.7, 1e9}) {
        for (bool left : {true, false}) {
            EXPECT_LE(std::abs(Clock::sway(t, left)), 4.0);
            // A frame shows the sway to the nearest fifth of a degree.
            const double stepped = Clock::steppedSway(t, left);
            // Rounding to steps of 0.2 can move a value by at most half a step, hence 0.1: 1.37
            // becomes 1.4. The next check divides by the step and asks for a whole number, which
            // would fail if the raw sway were passed through.
            EXPECT_NEAR(stepped, Clock::sway(t, left), 0.1 + 1e-9);
            EXPECT_NEAR(stepped / 0.2, std::round(stepped / 0.2), 1e-9);
        }
    }
    // The sprigs lie at the strip's ends, the left one mirrored: its stem starts at its right end,
    // beside the weekday, as the right one's starts at its left end.
    const QSizeF strip(200, 30);
    // The stem's start is given in the sprig's own coordinates, before it is placed or mirrored: x
    // = 0 and 0.6 of the height, 13.2 of 22, the same share as 18 of 30 in the sprig's own test.
    // The right sprig fills x 154 to 200 of the strip, so its start lands on 154.
    const QPointF stemStart(0, 0.6 * 22);
    EXPECT_NEAR(Clock::sprigPlacement(strip, 0, false).map(stemStart).x(), 200 - 46, 1e-9);
    EXPECT_NEAR(Clock::sprigPlacement(strip, 0, true).map(stemStart).x(), 46, 1e-9);
    // The far end of the stem, x = 46 before mirroring, lands on the strip's left edge. Together
    // with the check before it this proves a mirror: a plain shift could not bring x = 0 to 46 and
    // x = 46 to 0.
    EXPECT_NEAR(Clock::sprigPlacement(strip, 0, true).map(QPointF(46, 0.45 * 22)).x(), 0, 1e-9);
    // Turned about the stem's end by the weekday: that end stays, the far end swings.
    const QPointF pivotRight(0, 11), pivotLeft(46, 11);
    EXPECT_NEAR(QLineF(Clock::sprigPlacement(strip, 4, false).map(pivotRight), Clock::sprigPlacement(strip, 0, false).map(pivotRight)).length(), 0, 1e-9);
    EXPECT_NEAR(QLineF(Clock::sprigPlacement(strip, -4, true).map(pivotLeft), Clock::sprigPlacement(strip, 0, true).map(pivotLeft)).length(), 0, 1e-9);
    // The two moments are 21:05:07.0 and 21:05:07.7, in the same minute, so the time, weekday and
    // date read alike in both. A difference between two pictures can then come from the sprigs
    // alone.
    const QDateTime a(QDate(2026, 12, 11), QTime(21, 5, 7, 0)), b = a.addMSecs(700);
    auto picture = [](const QDateTime& at, bool motion) {
        LayoutOptions o;
        o.now = at;
        return renderImage(dress(Clock{}.body()).motionActive(motion), medium, 1, o);
    };
    // The time is the same minute: only the sprigs can differ.
    EXPECT_NE(picture(a, true), picture(b, true));
    EXPECT_EQ(picture(a, false), picture(b, false));
    // Still, the sprigs keep the pose of t = 0 (not the pose of the moment drawn).
    EXPECT_NE(picture(a, false), picture(a, true));
    // The same instant draws the same frame.
    EXPECT_EQ(picture(b, true), picture(b, true));
}

TEST(GroveCalendar, HeadsBlankNeighboursAndTodaysDot) {
    UsEnglish english;
    // March 2026 starts on a Sunday; with Monday first, six blank cells lead and five trail.
    const MonthModel m(QDateTime(QDate(2026, 3, 14), QTime(9, 41)), MonthCalendar::gregorian(QLocale(), 2));
    const Layout l = placed(dress(CalendarView{}.content(m)), small);
    EXPECT_EQ(shownText(l, "grove.calendar.month"), "March");
    EXPECT_EQ(shownText(l, "grove.calendar.year"), "2026");
    EXPECT_EQ(textColour(l, "grove.calendar.year"), goldDefault);
    QString heads;
    for (const auto& h : entries(l, "grove.calendar.weekday")) heads += h.text;
    EXPECT_EQ(heads, "MTWTFSS");
    const auto days = entries(l, "grove.calendar.day");
    // The grid has 6 + 31 + 5 = 42 cells, six weeks. Today's cell goes by an id of its own, which
    // leaves 41 under the day's id, and 11 of those are the blank ones, 6 before the month and 5
    // after it.
    ASSERT_EQ(days.size(), 41u);
    EXPECT_EQ(std::count_if(days.begin(), days.end(), [](const DumpEntry& d) { return d.text.isEmpty(); }), 11);
    const QRectF today = frameOf(l, "grove.calendar.today"), dot = frameOf(l, "grove.calendar.dot");
    EXPECT_EQ(today.size(), QSizeF(19, 15));
    // The dot is larger than the cell it marks, 20 by 20 on 19 by 15, so it reaches 0.5 points
    // beyond the sides and 2.5 beyond the top and bottom. Comparing the centres shows that it
    // overlaps evenly and does not push the number aside.
    EXPECT_EQ(dot.size(), QSizeF(20, 20));
    EXPECT_EQ(dot.center(), today.center());
    EXPECT_EQ(textColour(l, "grove.calendar.today"), forest);
    EXPECT_TRUE(textFont(l, "grove.calendar.today").requestedName == "Didot-Bold");
    EXPECT_EQ(textColour(l, "grove.calendar.day"), ink);
    // Every month, five weeks or six, stays inside the pane's inner border.
    for (const QDate month : {QDate(2026, 3, 14), QDate(2026, 8, 31), QDate(2027, 2, 1)}) {
        const MonthModel mm(QDateTime(month, QTime(9, 41)), MonthCalendar::gregorian(QLocale(), 2));
        const Layout ml = placed(CalendarView{}.content(mm), small);
        for (const DumpEntry& e : ml.dump()) {
            if (e.kind == "Text" && !e.text.isEmpty()) {
                // The allowed square starts 9 points in from the tile's edges and ends at 161,
                // which is 170 - 9. Blank cells are passed over, since they have no text that
                // could cross the border.
                EXPECT_TRUE(QRectF(9, 9, 152, 152).contains(e.rect)) << month.toString().toStdString() << " " << e.text.toStdString();
            }
        }
    }
}

TEST(GroveSpecimens, WhatEachCardShowsFromItsReadings) {
    // Storage counts in decimal gigabytes and shows the free space as its figure: 210.8 becomes
    // 211, out of 494. Memory counts in binary ones: 17179869184 bytes are exactly 16 GB, and 10.3
    // of them make 64 %, cut down from 64.375 by rounding.
    DiskInfo disk{"Root", "/", 494380000000LL, 210800000000LL, true};
    MemoryInfo memory{17179869184ULL, 11059540787ULL, 0, 0, 0};
    const struct { const char* face; Reading got, want; } cases[] = {
        {"cpu", CPU::reading(0.42, {1.234, 1, 1}), {"Processor", "42", "%", "Load 1.23"}},
        {"cpu, no load", CPU::reading(0, {NAN, 0, 0}), {"Processor", "0", "%", "Load 0.00"}},
        {"memory", Memory::reading(memory), {"Memory", "64", "%", "10.3 of 16 GB"}},
        {"disk", Disk::reading(disk), {"Storage", "211", "GB", "Free of 494 GB"}},
        {"no disk", Disk::reading(std::nullopt), {"Storage", "0", "GB", "Free of 0 GB"}},
        {"downloads", Downloads::reading(23670000000ULL, 4120000000ULL), {"The harvest", "23.67", "GB", "4.12 GB sent"}},
    };
    // Whole readings are compared, so a wrong name, figure, unit or note each fails its case.
    // Missing input must still give something to show: a load of NaN reads 0.00, and no disk reads
    // 0 GB free of 0.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.face;
    // The storage rule's leaf: moved along the used bar, then turned about its unmoved frame.
    const struct { double used, width; QRectF frame; } leaves[] = {
        {0, 130, {-2, -5, 14, 7}}, {0.5, 130, {63, -5, 14, 7}}, {1, 130, {128, -5, 14, 7}},
        {2, 130, {128, -5, 14, 7}}, {NAN, 130, {-2, -5, 14, 7}},
    };
    // The leaf's left edge is the used share times the bar's width, less 2: half of 130 is 65,
    // which gives 63. A share of 2 is held at 1 and gives 128, and NaN counts as 0 and gives -2.
    for (const auto& c : leaves) EXPECT_EQ(Disk::leafFrame(c.used, c.width), c.frame) << c.used;
    EXPECT_EQ(Disk::used(std::nullopt), 0);
    // The used share is worked out from the free space, 1 - 210.8 / 494.38, about 0.57. With no
    // disk it is 0, so the bar stays empty and there is no division by a missing total.
    EXPECT_NEAR(Disk::used(disk), 1 - 210.8 / 494.38, 1e-9);
}

TEST(GroveBattery, StatesAndTheUprightLeafFillingFromTheBottom) {
    using M = Battery::Model;
    // Without a battery the model reads AC, drops the percent sign and shows a full leaf, so a
    // machine on mains power does not look drained. A charge of 1.4 is held at 1, in the figure as
    // well as in the fill.
    const struct { const char* name; std::optional<BatteryInfo> battery; M want; } cases[] = {
        {"no battery", std::nullopt, {"AC", false, "On power", 1}},
        {"charging", battery(0.73, true), {"73", true, "Charging", 0.73}},
        {"on battery", battery(0.2), {"20", true, "On battery", 0.2}},
        {"over full", battery(1.4), {"100", true, "On battery", 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(Battery::model(c.battery), c.want) << c.name;

    UsEnglish english;
    test::SampledMonitor sampled;
    // The source has to be changed before sample() is called, since the face reads the monitor's
    // last sample. The second half repeats this order with no battery, and a layout made without a
    // new sample would still show 73.
    sampled.src->battery = battery(0.73, true);
    const Layout l = placed(dress(Battery{&sampled.sample()}.body()), small);
    EXPECT_EQ(shownText(l, "grove.battery.figure"), "73");
    EXPECT_EQ(shownText(l, "grove.battery.unit"), "%");
    EXPECT_EQ(shownText(l, "grove.battery.state"), "CHARGING");
    EXPECT_EQ(frameOf(l, "grove.battery.leaf").size(), QSizeF(34, 92));
    sampled.src->battery = std::nullopt;
    const Layout ac = placed(Battery{&sampled.sample()}.body(), small);
    EXPECT_EQ(shownText(ac, "grove.battery.figure"), "AC");
    EXPECT_EQ(shownText(ac, "grove.battery.unit"), "<none>");
    EXPECT_EQ(shownText(ac, "grove.battery.state"), "ON POWER");
    // The leaf stands upright: filled along its midline up to 73 % of its length from the bottom.
    const QImage img = renderImage(Battery::leaf(0.73), QSizeF(34, 92), 2);
    // Looks at the leaf at x = 13, a little to the left of its middle, with y counted from the
    // top. A fill of 73 % ends at y = 24.84: the point 70 % up is at 27.6, inside the fill, and
    // the one 78 % up is at 20.24, above it.
    auto sageAt = [&](double y) { return distance(img.pixelColor(int(13 * 2), int(y * 2)), sage) <= 10; };
    EXPECT_TRUE(sageAt(92 - 0.2 * 92));
    EXPECT_TRUE(sageAt(92 - 0.7 * 92));
    EXPECT_FALSE(sageAt(92 - 0.78 * 92));
    EXPECT_FALSE(sageAt(92 - 0.9 * 92));
}

TEST(GroveNetwork, InboundOutboundOnOneScale) {
    UsEnglish english;
    test::SampleServices s;
    const Layout l = placed(dress(Network{&s.monitor}.body()), medium);
    const auto titles = entries(l, "grove.network.title");
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0].text, "Inbound");
    EXPECT_EQ(titles[1].text, "Outbound");
    // Both halves show a value under the same id, and the first found is compared with the
    // download rate, so the inbound half has to come first in the layout.
    EXPECT_EQ(shownText(l, "grove.network.value"), Units::rate(s.monitor.downRate()).value);
    const QRectF in = frameOf(l, "grove.network.inbound"), out = frameOf(l, "grove.network.outbound"),
                 divider = frameOf(l, "grove.network.divider");
    EXPECT_NEAR(in.width(), out.width(), 1e-9);
    EXPECT_NEAR(divider.width(), 33, 1e-9);
    EXPECT_NEAR(in.left(), inset + 4, 1e-9);
    for (const auto& c : entries(l, "grove.network.curve")) EXPECT_EQ(c.rect.height(), 34);
}

TEST(GroveProcesses, FiveRowsAtMostLeadersAndCutNames) {
    test::SampledMonitor sampled;
    // Puts new rows into the source, takes a fresh sample and lays the face out again. Each layout
    // therefore shows its own rows and nothing left over from the call before it.
    auto rowsWith = [&](std::vector<ProcessRow> rows) {
        sampled.src->rows = std::move(rows);
        return placed(dress(Processes{&sampled.sample()}.body()), small);
    };
    std::vector<ProcessRow> seven;
    // The shares fall from 70 to 10 in steps of 10, so the rows arrive with the busiest first. Of
    // the seven, five are laid out, and the first share read back is 70.
    for (int i = 0; i < 7; ++i) seven.push_back(process(i + 1, QStringLiteral("app%1").arg(i), 70 - 10 * i));
    const Layout full = rowsWith(seven);
    EXPECT_EQ(shownText(full, "grove.processes.title"), "Busiest");
    EXPECT_EQ(entries(full, "grove.processes.row").size(), 5u);
    EXPECT_EQ(shownText(full, "grove.processes.share"), "70");
    EXPECT_EQ(entries(rowsWith({process(1, QStringLiteral("one"), 3), process(2, QStringLiteral("two"), 1)}), "grove.processes.row").size(), 2u);
    const Layout none = rowsWith({});
    EXPECT_TRUE(entries(none, "grove.processes.row").empty());
    EXPECT_EQ(shownText(none, "grove.processes.title"), "Busiest");
    // A long name squeezes the leader away and is cut; the share stays whole.
    const Layout cut = rowsWith({process(1, QStringLiteral("an-application-with-a-very-long-name"), 1234.4)});
    EXPECT_TRUE(shownText(cut, "grove.processes.name").endsWith(QChar(0x2026)));
    // The share 1234.4 is shown without decimals and with all four digits. When the row is too
    // narrow, it is the name that gives up its width, and the share must still end within the
    // card's inset.
    EXPECT_EQ(shownText(cut, "grove.processes.share"), "1234");
    EXPECT_LE(frameOf(cut, "grove.processes.share").right(), 170 - inset + 1e-6);
}

TEST(GroveWeather, ReadingSunLineForecastAndStatus) {
    UsEnglish english;
    WeatherSnapshot snap;
    snap.place = QStringLiteral("Lisbon");
    snap.code = 0;
    snap.isDay = false;
    const QDateTime today(QDate(2026, 3, 14), QTime(0, 0));  // a Saturday
    // Seven days from today on, each with a high one degree above the last. The forecast leaves
    // out today and shows the next four, so the first high to appear is tomorrow's: 64.4, shown as
    // 64°.
    for (int i = 0; i < 7; ++i) snap.days.push_back({today.addDays(i), 61, 63.4 + i, 0});
    // Temperatures are rounded half away from zero, on both sides: 71.5 becomes 72 and -0.5
    // becomes -1. The case of 63.4 shows that it is not simply rounded up.
    const struct { double temperature; const char* shown; } temperatures[] = {{71.5, "72°"}, {-0.5, "-1°"}, {63.4, "63°"}};
    for (const auto& t : temperatures) {
        snap.temperature = t.temperature;
        EXPECT_EQ(shownText(placed(Weather::content(snap, {}), medium), "grove.weather.temperature"), QString::fromUtf8(t.shown));
    }
    const Layout l = placed(dress(Weather::content(snap, {})), medium);
    EXPECT_EQ(textColour(l, "grove.weather.place"), goldDefault);
    EXPECT_EQ(shownText(l, "grove.weather.description"), WeatherCode::description(0));
    // The large symbol follows the night; the forecast always shows the day's.
    EXPECT_EQ(shownText(l, "grove.weather.symbol"), WeatherCode::symbol(0, false));
    EXPECT_EQ(shownText(l, "grove.weather.daySymbol"), WeatherCode::symbol(61, true));
    QString row;
    for (const auto& w : entries(l, "grove.weather.weekday")) row += w.text + " ";
    EXPECT_EQ(row, "Sun Mon Tue Wed ");
    EXPECT_EQ(entries(l, "grove.weather.high")[0].text, "64°");
    EXPECT_EQ(shownText(l, "grove.weather.sun"), "<none>");
    // Both sun times, or no line.
    snap.sunrise = QDateTime(QDate(2026, 3, 14), QTime(7, 2));
    // With the sunrise alone there is no line at all, rather than a line with one half empty. Once
    // the sunset is set too, both times appear.
    EXPECT_FALSE(Weather::sunLine(snap).has_value());
    snap.sunset = QDateTime(QDate(2026, 3, 14), QTime(18, 51));
    // (ICU versions differ in the space before the day period.)
    EXPECT_EQ(Weather::sunLine(snap)->replace(QChar(0x202f), ' '), QStringLiteral("RISE 7:02 AM \u00b7 SET 6:51 PM"));
    EXPECT_EQ(textColour(placed(dress(Weather::content(snap, {})), medium), "grove.weather.sun"), sage);
    // With fewer days than the forecast has room for, it shows what there is: three days leave two
    // after today, and today on its own leaves none.
    snap.days.resize(3);
    EXPECT_EQ(entries(placed(Weather::content(snap, {}), medium), "grove.weather.day").size(), 2u);
    snap.days.resize(1);
    EXPECT_TRUE(entries(placed(Weather::content(snap, {}), medium), "grove.weather.day").empty());
    // A long place is cut on its one line.
    snap.place = QStringLiteral("Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch");
    EXPECT_TRUE(shownText(placed(Weather::content(snap, {}), medium), "grove.weather.place").endsWith(QChar(0x2026)));
    const Layout none = placed(Weather::content(std::nullopt, QStringLiteral("Finding your location…")), medium);
    EXPECT_EQ(shownText(none, "grove.weather.status"), "Finding your location…");
}

TEST(GroveEvents, CaptionSubtitlesInCapitalsStatusAndAtMostFour) {
    UsEnglish english;
    const QDateTime now(QDate(2026, 3, 14), QTime(9, 41));
    std::vector<EventRow> events;
    for (int i = 0; i < 8; ++i) {
        EventRow e;
        e.id = QString::number(i);
        e.title = QStringLiteral("Event %1").arg(i);
        // The first event began ten minutes ago, at 9:31, and ends at 10:01, so it is running at
        // 9:41 and its subtitle must start with NOW. The others follow an hour apart, from 10:31
        // on.
        e.start = now.addSecs(-600 + 3600 * i);
        e.end = e.start.addSecs(1800);
        events.push_back(e);
    }
    const Layout l = placed(dress(Events::content(std::nullopt, events, now, 170)), small);
    EXPECT_EQ(shownText(l, "grove.events.caption"), "Engagements");
    const auto rows = entries(l, "grove.events.row");
    EXPECT_GE(rows.size(), 2u);
    EXPECT_LE(rows.size(), 4u);
    // The number of rows comes from the tile's height, so the content is given 170, the same
    // height rowsShown() is asked about. The two must agree, or the face would lay out rows that
    // the count does not expect.
    EXPECT_EQ(rows.size(), Events::rowsShown(8, 170));
    EXPECT_EQ(shownText(l, "grove.events.subtitle"), events[0].subtitle(now).toUpper());
    EXPECT_TRUE(shownText(l, "grove.events.subtitle").startsWith("NOW"));
    EXPECT_EQ(textColour(l, "grove.events.subtitle"), terracotta);
    // A tall tile shows four, never more; an empty list only the caption; a status replaces the list.
    EXPECT_EQ(Events::rowsShown(8, 1000), 4u);
    // The limit of four is an upper bound and not a fixed number: with room to spare, two events
    // give two rows.
    EXPECT_EQ(Events::rowsShown(2, 1000), 2u);
    EXPECT_TRUE(entries(placed(Events::content(std::nullopt, {}, now), small), "grove.events.row").empty());
    const Layout status = placed(Events::content(QStringLiteral("Calendar access was refused."), events, now), small);
    EXPECT_TRUE(entries(status, "grove.events.row").empty());
    EXPECT_EQ(shownText(status, "grove.events.status"), "Calendar access was refused.");
    // Rows stay on the pane.
    for (const auto& r : rows) EXPECT_LE(r.rect.bottom(), 170 - 4);
}

TEST(GrovePlayer, BloomTurnLeafOnTheLineAndTheButtons) {
    const QDateTime tick(QDate(2026, 12, 11), QTime(21, 5, 7));
    const auto [track, paused, longAgo] = test::sampleTracks(tick);
    using M = Player::Model;
    // While a track plays, the time since its sample is added to the sampled position, up to the
    // track's length; the bloom turns 6 degrees for each second played. The angle is not brought
    // back below 360: 97 s give 582, and a full 214 s give 1284. A paused track stays at 94 s even
    // 5 s later.
    const struct { const char* name; std::optional<NowPlaying> track; int later; M want; } cases[] = {
        // 94 s of 214, sampled 3 s before the tick: 97 s played, 582° (222° on screen).
        {"playing", track, 0, {"La Primavera", "Antonio Vivaldi", "1:37", 97.0 / 214, 582, true}},
        {"a second on", track, 1, {"La Primavera", "Antonio Vivaldi", "1:38", 98.0 / 214, 588, true}},
        {"paused", paused, 5, {"La Primavera", "Antonio Vivaldi", "1:34", 94.0 / 214, 564, false}},
        {"sampled long ago", longAgo, 0, {"La Primavera", "Antonio Vivaldi", "3:34", 1, 214 * 6, true}},
        {"no track", std::nullopt, 0, {"Silence", "Any media player", "0:00", 0, 0, false}},
    };
    for (const auto& c : cases) {
        const M got = Player::model(c.track, tick.addSecs(c.later));
        EXPECT_EQ(got.title, c.want.title) << c.name;
        EXPECT_EQ(got.artist, c.want.artist) << c.name;
        EXPECT_EQ(got.elapsed, c.want.elapsed) << c.name;
        EXPECT_NEAR(got.progress, c.want.progress, 1e-12) << c.name;
        EXPECT_NEAR(got.angle, c.want.angle, 1e-9) << c.name;
        EXPECT_EQ(got.playing, c.want.playing) << c.name;
    }
    const struct { double progress, width, x; } leaves[] = {
        {0, 200, -6}, {1, 200, 194}, {0.5, 200, 94}, {2, 200, 194}, {NAN, 200, -6},
    };
    // The leaf's offset is the progress times the line's width, less 6: 0.5 * 200 - 6 = 94.
    // Progress above 1 is held at the end, and NaN counts as the start.
    for (const auto& c : leaves) EXPECT_DOUBLE_EQ(Player::leafOffset(c.progress, c.width), c.x) << c.progress;

    test::SampleServices s;
    const Layout l = placed(dress(Player{&s.player}.content(s.clock.now())), medium);
    EXPECT_EQ(frameOf(l, "grove.bloom").size(), QSizeF(96, 96));
    EXPECT_EQ(frameOf(l, "grove.player.progress").height(), 10);
    EXPECT_EQ(textColour(l, "grove.player.caption"), goldDefault);
    NowPlayingService none;
    const Layout e = placed(dress(Player{&none}.content(s.clock.now())), medium);
    EXPECT_EQ(shownText(e, "grove.player.title"), "Silence");
    EXPECT_EQ(shownText(e, "grove.player.artist"), "ANY MEDIA PLAYER");
    EXPECT_EQ(shownText(e, "grove.player.elapsed"), "0:00");
    // With no track the middle button is play, and pause is not in the layout at all, so the two
    // never stand side by side here.
    EXPECT_FALSE(e.frame("grove.player.pause"));
    // Half the leaf hangs before the start of an empty line.
    EXPECT_NEAR(frameOf(e, "grove.player.leaf").left(), frameOf(e, "grove.player.progress").left(), 1e-9);
    for (const char* id : {"grove.player.backward.end", "grove.player.play", "grove.player.forward.end"}) {
        const QRectF r = frameOf(e, id);
        EXPECT_EQ(r.size(), QSizeF(20, 20)) << id;
        // A tap one point inside the corner must find the button, which shows that the whole 20 by
        // 20 square takes the tap and not just the drawn sign. The action is then run with no
        // player behind it, where it must do nothing harmful.
        const std::function<void()>* corner = e.tapAt(r.topLeft() + QPointF(1, 1));
        ASSERT_TRUE(corner) << id;
        (*corner)();
    }
}

TEST(GroveAccent, AnOverrideReachesNamesWeekdayYearAndTheBloomsHeart) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    UsEnglish english;
    test::SampleServices s;
    const MonthModel month(QDateTime(QDate(2026, 3, 14), QTime(9, 41)), MonthCalendar::gregorian(QLocale(), 1));
    // The pictures and the layouts are made by functions, not kept in variables, because the
    // accent has to be in place before a face is built and drawn. Each call gives a fresh set in
    // the colour of the moment.
    auto pictures = [&] {
        return std::vector<QImage>{
            renderImage(Bloom{}.body(), QSizeF(96, 96), 2),
            renderImage(dress(CPU{&s.monitor}.body()), small, 2),
        };
    };
    auto layouts = [&] {
        return std::vector<std::pair<Layout, const char*>>{
            {placed(dress(CalendarView{}.content(month)), small), "grove.calendar.year"},
            {placed(dress(Clock{}.body()), medium, s.clock.now()), "grove.clock.weekday"},
            {placed(dress(Events::content(std::nullopt, {}, s.clock.now())), small), "grove.events.caption"},
        };
    };
    for (const QImage& img : pictures()) EXPECT_TRUE(paints(img, goldDefault));
    const QColor pick(0, 255, 0);
    ThemeAccent::shared().set(pick, Skin::grove);
    for (const QImage& img : pictures()) {
        EXPECT_TRUE(paints(img, pick));
        // Finding the picked colour is not enough: a mark that still used the default gold
        // directly would show up here as a leftover of the old colour.
        EXPECT_FALSE(paints(img, goldDefault));
    }
    for (const auto& [l, id] : layouts()) EXPECT_EQ(textColour(l, id), pick) << id;
    ThemeAccent::shared().set(std::nullopt, Skin::grove);
    // After the override is taken away the same marks must return to the default, which also
    // leaves the shared accent as the test found it.
    for (const auto& [l, id] : layouts()) EXPECT_EQ(textColour(l, id), goldDefault) << id;
}

// Nothing to show yet, and every reading at its extreme: each face says so in its own words, and
// no text leaves the pane or loses a digit of a figure.
TEST(GroveFaces, EmptyAndExtremeStatesStayOnThePane) {
    test::EmptyServices empty;
    test::ExtremeServices extreme;
    UsEnglish english;
    // Each row names a state, a kind of widget, the id of a text in its face and the words it must
    // show. The extremes check that long figures come out in full, such as 5000000.00 for the
    // network, with no digit cut.
    const struct { const char* state; const FaceEnvironment* env; WidgetKind kind; const char* id; const char* text; } cases[] = {
        {"empty", &empty.env, WidgetKind::cpu, "grove.specimen.figure", "0"},
        {"empty", &empty.env, WidgetKind::disk, "grove.specimen.note", "FREE OF 0 GB"},
        {"empty", &empty.env, WidgetKind::battery, "grove.battery.figure", "AC"},
        {"empty", &empty.env, WidgetKind::battery, "grove.battery.state", "ON POWER"},
        {"empty", &empty.env, WidgetKind::downloads, "grove.specimen.figure", "0"},
        {"empty", &empty.env, WidgetKind::weather, "grove.weather.status", "Finding your location…"},
        {"empty", &empty.env, WidgetKind::nowPlaying, "grove.player.title", "Silence"},
        {"extreme", &extreme.env, WidgetKind::cpu, "grove.specimen.figure", "100"},
        {"extreme", &extreme.env, WidgetKind::cpu, "grove.specimen.note", "LOAD 999.99"},
        {"extreme", &extreme.env, WidgetKind::memory, "grove.specimen.note", "1024.0 OF 1024 GB"},
        {"extreme", &extreme.env, WidgetKind::downloads, "grove.specimen.figure", "5000.00"},
        {"extreme", &extreme.env, WidgetKind::network, "grove.network.value", "5000000.00"},
    };
    for (const auto& c : cases) {
        // Both states are laid out at the extreme services' moment, so the clock, calendar and
        // events faces do not depend on when the test is run.
        const Layout l = placed(dress(face(c.kind, *c.env)), tileOf(c.kind), extreme.clock.now());
        EXPECT_EQ(shownText(l, c.id), QString::fromUtf8(c.text)) << c.state << " " << rawValue(c.kind).toStdString();
    }
    for (const auto& [state, env] : {std::pair{"empty", &empty.env}, std::pair{"extreme", &extreme.env}}) {
        Views rows;
        for (WidgetKind kind : allWidgetKinds) {
            // A kind for which this skin has no face of its own comes back empty and is passed
            // over; there would be nothing to measure or to put in the picture.
            if (face(kind, *env).isEmpty()) continue;
            const QSizeF size = tileOf(kind);
            const std::string name = std::string(state) + " " + rawValue(kind).toStdString();
            const Layout l = placed(dress(face(kind, *env)), size, extreme.clock.now());
            // Inside the pane's border: 5 points in from the tile's edges.
            const QRectF inner = QRectF(QPointF(), size).adjusted(5, 5, -5, -5);
            // The names listed are the parts whose text counts as a figure and has to be shown
            // whole; a title or a place may be cut to its line. The last argument tells which
            // state and kind a failure belongs to.
            test::expectTextsInside(l, inner, {"figure", "value", "temperature", "share", "time", "elapsed"}, name);
            rows.push_back(onPane(face(kind, *env), size).frame(350, 170, Alignment::leading));
        }
        LayoutOptions o;
        o.now = extreme.clock.now();
        // The picture's height allows 174 points for each of twelve rows, 170 for the tile and 4
        // for the gap below it. A skin with more faces would need a larger number here, or the
        // last rows would not fit.
        test::keep(renderImage(vstack(HAlign::leading, 4, std::move(rows)).background(srgb(0.2, 0.3, 0.25)), QSizeF(350, 12 * 174), 1, o),
                   QStringLiteral("grove-%1.png").arg(state));
    }
}

}  // namespace kb::GroveSkin
