// The atlas faces: the palette and type, the figure caption, the compass rose's geometry, the
// clock's zone line and sweeping needle, the month with today ringed, what every face shows from its
// readings (the scale bar's blocks and labels, the canister's water, the network scale, the route
// and flag, the waypoints, the truncated temperatures, the itinerary, the recording's marker), the
// states with nothing to show and the extremes, and the accent reaching every mark that takes it.
#include "main/core/ThemeAccent.h"
#include "main/core/Units.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/atlas/AtlasChrome.h"
#include "main/skins/atlas/AtlasFaces.h"
#include "main/skins/atlas/AtlasPieces.h"
#include "main/skins/atlas/AtlasSkins.h"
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

namespace kb::AtlasSkin {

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

// A face with ink as default foreground on its legend card, framed to its tile.
View onCard(const View& face, QSizeF size) { return dress(face).frame(size.width(), size.height()).background(Legend{}.body()); }

// Takes a position in points and multiplies it by the scale the picture was rendered at, so the
// two scales must agree. The default of 2 matches the pictures rendered at 2 below: the point
// (45.2, 34) reads the pixel (90, 68), as the conversion to int drops the fraction.
QColor pixel(const QImage& img, QPointF at, double scale = 2) { return img.pixelColor(int(at.x() * scale), int(at.y() * scale)); }

// Every event lasts half an hour (1800 s), an all-day one too, so only the flag tells the two
// kinds apart. The number becomes the id, and also the title when none is given, as in "Event 3".
EventRow event(int i, const QDateTime& start, bool allDay = false, const QString& title = {}) {
    EventRow e;
    e.id = QString::number(i);
    e.title = title.isEmpty() ? QStringLiteral("Event %1").arg(i) : title;
    e.start = start;
    e.end = start.addSecs(1800);
    e.allDay = allDay;
    return e;
}

}  // namespace

// The accent is held in shared state outside the test, and route() follows it: the default, then
// the pick, then the default again once the override is cleared. The reload comes before the first
// check, because that check already expects the default.
TEST(AtlasPalette, AccentOverrideAndTheFontFloor) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    EXPECT_EQ(route(), srgb(0.82, 0.20, 0.14));
    const QColor pick(0, 255, 0);
    ThemeAccent::shared().set(pick, Skin::atlas);
    EXPECT_EQ(route(), pick);
    ThemeAccent::shared().set(std::nullopt, Skin::atlas);
    EXPECT_EQ(route(), routeDefault);
    // caps(9) and note(10) both come out at 10.5, the smallest size allowed, while caps(11) and
    // figure(64) are above it and keep the size they ask for.
    const struct { Font font; const char* name; double size; } fonts[] = {
        {caps(9), "AvenirNextCondensed-DemiBold", 10.5}, {caps(11), "AvenirNextCondensed-DemiBold", 11},
        {figure(64), "AvenirNextCondensed-Bold", 64},     {note(10), "AvenirNextCondensed-Medium", 10.5},
    };
    for (const auto& f : fonts) {
        // The name compared is the one the font asks for, not the one a machine resolves it to.
        EXPECT_EQ(f.font.requestedName, f.name);
        EXPECT_EQ(f.font.size, f.size) << f.name;
    }
}

TEST(AtlasHeading, FigureNumberRuleAndTitleInCapitals) {
    // The heading is dressed so that its title, which is expected in ink, has that default to
    // inherit. The number takes the accent instead.
    const Layout l = placed(dress(Heading{12, QStringLiteral("Local time")}.body()), QSizeF(200, 20), std::nullopt,
                            Alignment::leading);
    EXPECT_EQ(shownText(l, "atlas.heading.number"), "FIG. 12");
    EXPECT_EQ(shownText(l, "atlas.heading.title"), "LOCAL TIME");
    EXPECT_EQ(textColour(l, "atlas.heading.number"), routeDefault);
    EXPECT_EQ(textColour(l, "atlas.heading.title"), ink);
    EXPECT_EQ(textFont(l, "atlas.heading.title").requestedName, "AvenirNextCondensed-DemiBold");
    const QRectF number = frameOf(l, "atlas.heading.number"), rule = frameOf(l, "atlas.heading.rule"),
                 title = frameOf(l, "atlas.heading.title");
    EXPECT_EQ(rule.size(), QSizeF(10, 1));
    // The row is evenly spaced: 5 points from the number to the 10 point rule, and 5 more from the
    // rule to the title.
    EXPECT_NEAR(rule.left() - number.right(), 5, 1e-9);
    EXPECT_NEAR(title.left() - rule.right(), 5, 1e-9);
    // The number is written without digit grouping, whatever its length.
    EXPECT_EQ(Heading::figure(1234567), "FIG. 1234567");
    // One line: a long title is cut.
    const Layout cut = placed(Heading{10, QStringLiteral("Conditions · Llanfairpwllgwyngyllgogerychwyrndrobwll")}.body(),
                              QSizeF(150, 20));
    // 0x2026 is the ellipsis character that ends a cut text. Looking for it shows that the title
    // was shortened rather than wrapped or left to run on.
    EXPECT_TRUE(shownText(cut, "atlas.heading.title").endsWith(QChar(0x2026)));
}

TEST(AtlasCompass, GeometryCentredAndSizedByTheShorterSide) {
    const struct { QSizeF size; QPointF centre; double radius; } frames[] = {
        {{92, 92}, {46, 46}, 46}, {{120, 80}, {60, 40}, 40}, {{80, 120}, {40, 60}, 40},
    };
    // The radius is half the shorter side, so a frame that isn't square leaves its spare room
    // evenly on both sides. For 120 by 80 the radius is 40 around (60, 40), and the ring is 2 * 40
    // - 12 = 68 across, 6 points in from the circle.
    for (const auto& f : frames) {
        const CompassRose::Geometry g = CompassRose::geometry(f.size);
        EXPECT_EQ(g.centre, f.centre);
        EXPECT_EQ(g.radius, f.radius);
        EXPECT_EQ(g.ring.size(), QSizeF(2 * f.radius - 12, 2 * f.radius - 12));
        EXPECT_EQ(g.ring.center(), f.centre);
    }
    const CompassRose::Geometry g = CompassRose::geometry(QSizeF(92, 92));
    // The ring has radius 40; ticks reach it from 32 (the four cardinal ones) or 37 (the rest).
    for (int i = 0; i < 36; ++i) {
        // The 36 ticks stand 10 degrees apart, so each ninth one (0, 9, 18, 27) falls on a
        // cardinal direction. In each line p1 is the inner end and p2 the end on the ring.
        const QLineF t = g.ticks[size_t(i)];
        EXPECT_NEAR(QLineF(g.centre, t.p2()).length(), 40, 1e-9) << i;
        EXPECT_NEAR(QLineF(g.centre, t.p1()).length(), i % 9 == 0 ? 32 : 37, 1e-9) << i;
    }
    // Tick 0 points north. As y grows downwards, its inner end lies above the centre, at 46 - 32 =
    // 14. The lengths checked in the loop would be the same for a dial turned to another angle, so
    // this pins the direction.
    EXPECT_NEAR(g.ticks[0].p1().x(), 46, 1e-9);
    EXPECT_NEAR(g.ticks[0].p1().y(), 14, 1e-9);
    // The arrows point N, E, S, W, 0.62 r out; the letters 0.78 r out.
    const QPointF tips[] = {{46, 46 - 0.62 * 46}, {46 + 0.62 * 46, 46}, {46, 46 + 0.62 * 46}, {46 - 0.62 * 46, 46}};
    // Each arrow is a triangle in a fixed order: the centre, a shoulder 0.22 r out (10.12 points
    // here) and the tip. The tip of the north arrow is at 46 - 28.52 = 17.48 down. The drawing and
    // these checks both depend on the index order north, east, south, west.
    for (size_t k = 0; k < 4; ++k) {
        ASSERT_EQ(g.arrows[k].size(), 3);
        EXPECT_EQ(g.arrows[k][0], g.centre);
        EXPECT_NEAR(QLineF(g.arrows[k][1], g.centre).length(), 0.22 * 46, 1e-9);
        EXPECT_NEAR(g.arrows[k][2].x(), tips[k].x(), 1e-9) << k;
        EXPECT_NEAR(g.arrows[k][2].y(), tips[k].y(), 1e-9) << k;
        EXPECT_NEAR(QLineF(g.letters[k], g.centre).length(), 0.78 * 46, 1e-9);
    }
    // The needle: north at second 0, east at 15, south at 30, west at 45, half the radius long.
    const struct { int second; QPointF tip; } needle[] = {{0, {46, 23}}, {15, {69, 46}}, {30, {46, 69}}, {45, {23, 46}}};
    for (const auto& n : needle) {
        // Sixty seconds share 360 degrees, so each is worth 6. Second 15 gives a heading of 90,
        // and with half the radius as its length the needle ends at (46 + 23, 46).
        EXPECT_EQ(Clock::heading(n.second), n.second * 6.0);
        const QPointF tip = CompassRose::needleTip(QSizeF(92, 92), Clock::heading(n.second));
        EXPECT_NEAR(tip.x(), n.tip.x(), 1e-9) << n.second;
        EXPECT_NEAR(tip.y(), n.tip.y(), 1e-9) << n.second;
    }
    // On the picture: the north arrow in the accent, the others in ink, the needle in water blue.
    const QImage img = renderImage(CompassRose{.heading = 90}.body(), QSizeF(92, 92), 2);
    // (Each arrow is a thin wedge on the anticlockwise side of its direction.)
    EXPECT_LE(distance(pixel(img, {45.2, 34}), routeDefault), 12);
    // For the south arrow the anticlockwise side is the east, so here the probe moves to the right
    // of the centre line.
    EXPECT_LE(distance(pixel(img, {46.6, 58}), ink), 12);
    // With the heading at 90 the needle runs east for 23 points, and the probe is 18.4 points
    // along it. The tolerance is wider than for the arrows.
    EXPECT_LE(distance(pixel(img, {46 + 0.4 * 46, 46}), water), 24);
    test::keep(img, "atlas-rose.png");
}

TEST(AtlasClock, ZoneLineWholeHoursTheMinusSignAndTheDayOfTheYear) {
    // Offsets lose their minutes towards zero: Kolkata's +5:30 reads +5, and St John's -3:30 reads
    // -3, not -4. The minus is U+2212 rather than a hyphen. The dates bring in summer time (Berlin
    // is +2 in June), and December 31 of a leap year, which is day 366 of 366. March 14 is 31 + 28
    // + 14 = 73.
    const struct { const char* zone; QDateTime at; const char* line; } cases[] = {
        {"UTC", QDateTime(QDate(2026, 3, 14), QTime(9, 41), Qt::UTC), "GMT+0 · DAY 73 OF 365"},
        {"America/New_York", QDateTime(QDate(2026, 1, 10), QTime(12, 0), Qt::UTC), "GMT\u22125 · DAY 10 OF 365"},
        {"Asia/Kolkata", QDateTime(QDate(2026, 3, 14), QTime(9, 41), Qt::UTC), "GMT+5 · DAY 73 OF 365"},
        {"America/St_Johns", QDateTime(QDate(2026, 1, 10), QTime(12, 0), Qt::UTC), "GMT\u22123 · DAY 10 OF 365"},
        {"Europe/Berlin", QDateTime(QDate(2026, 6, 12), QTime(14, 5, 30), Qt::UTC), "GMT+2 · DAY 163 OF 365"},
        {"UTC", QDateTime(QDate(2024, 12, 31), QTime(23, 0), Qt::UTC), "GMT+0 · DAY 366 OF 366"},
    };
    for (const auto& c : cases) {
        const QTimeZone zone(QByteArray(c.zone));
        // A zone the system's time zone data lacks would make the comparison meaningless, so the
        // assertion ends the test there and names the zone.
        ASSERT_TRUE(zone.isValid()) << c.zone;
        // The line takes three separate inputs: the instant and the zone give the offset, and the
        // date gives the day count. The date is passed on its own because a widget may show
        // another day than the instant's own date.
        EXPECT_EQ(Clock::zoneLine(c.at, c.at.date(), zone), QString::fromUtf8(c.line)) << c.zone;
    }
    // The day counts are the shown date's, whatever the instant.
    EXPECT_EQ(Clock::zoneLine(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC), QDate(2024, 2, 29), QTimeZone::utc()),
              QStringLiteral("GMT+0 \u00b7 DAY 60 OF 366"));

    UsEnglish english;
    test::SampleServices s;
    const Layout l = placed(dress(Clock{}.body()), medium, s.clock.now());
    EXPECT_EQ(shownText(l, "atlas.heading.number"), "FIG. 1");
    EXPECT_EQ(shownText(l, "atlas.heading.title"), "LOCAL TIME");
    // The expected text is made with the same formatter as the face, so this checks which instant
    // is shown and leaves the format itself to Units.
    EXPECT_EQ(shownText(l, "atlas.clock.time"), Units::time(s.clock.now()));
    EXPECT_EQ(shownText(l, "atlas.clock.date"), "FRIDAY, DECEMBER 11");
    // Only the two ends of the line are compared, which leaves the offset open here; the table
    // above covers it. December 11 is day 345, as the eleven months before it have 334 days in a
    // common year.
    EXPECT_TRUE(shownText(l, "atlas.clock.zone").startsWith("GMT"));
    EXPECT_TRUE(shownText(l, "atlas.clock.zone").endsWith("DAY 345 OF 365"));
    EXPECT_EQ(textColour(l, "atlas.clock.zone"), soft);
    EXPECT_EQ(textFont(l, "atlas.clock.time").size, 64);
    const QRectF rose = frameOf(l, "atlas.rose");
    EXPECT_EQ(rose.size(), QSizeF(92, 92));
    // Time and rose keep the same margin of 6 points within the inset, one at the left and the
    // other at the right of the 350 point tile.
    EXPECT_NEAR(rose.right(), 350 - inset - 6, 1e-9);
    EXPECT_NEAR(frameOf(l, "atlas.clock.time").left(), inset + 6, 1e-9);
    // A widget in another zone shows that zone's time and date; the counts follow the shown date.
    WidgetConfig config(WidgetKind::clock, Skin::atlas, WidgetScale::medium, QPointF());
    // Kiritimati is 14 hours ahead of UTC, which carries the sample instant into the next day. The
    // weekday, the date and the day count must all move on together, to Saturday the 12th and day
    // 346.
    config.timeZone = QStringLiteral("Pacific/Kiritimati");
    const QDateTime shifted = config.displayDate(s.clock.now());
    const Layout there = placed(Clock{config}.body(), medium, s.clock.now());
    EXPECT_EQ(shownText(there, "atlas.clock.time"), Units::time(shifted));
    EXPECT_EQ(shownText(there, "atlas.clock.date"), "SATURDAY, DECEMBER 12");
    EXPECT_TRUE(shownText(there, "atlas.clock.zone").endsWith("DAY 346 OF 365"));
    // Within a minute only the needle moves.
    auto picture = [](const QDateTime& at) { return renderImage(dress(Clock{}.body()), medium, 1, test::at(at)); };
    const QDateTime a(QDate(2026, 12, 11), QTime(21, 5, 7)), b = a.addSecs(1);
    // From second 7 to second 8 the needle turns from 42 to 48 degrees, which has to change the
    // picture even at scale 1.
    EXPECT_NE(picture(a), picture(b));
    // 400 ms later it is still second 7. The needle moves in whole seconds, so the two pictures
    // must match pixel for pixel.
    EXPECT_EQ(picture(a), picture(a.addMSecs(400)));
}

TEST(AtlasCalendar, HeadsBlankNeighboursAndOneRingToday) {
    UsEnglish english;
    // March 2026 starts on a Sunday; with Monday first, six blank cells lead and five trail.
    const MonthModel m(QDateTime(QDate(2026, 3, 14), QTime(9, 41)), MonthCalendar::gregorian(QLocale(), 2));
    const Layout l = placed(dress(CalendarView{}.content(m)), small);
    EXPECT_EQ(shownText(l, "atlas.heading.number"), "FIG. 2");
    EXPECT_EQ(shownText(l, "atlas.heading.title"), "MARCH 2026");
    QString heads;
    // The seven heads share one id, and joining them in layout order checks their letters and
    // their order at once.
    for (const auto& h : entries(l, "atlas.calendar.weekday")) heads += h.text;
    EXPECT_EQ(heads, "MTWTFSS");
    EXPECT_EQ(textColour(l, "atlas.calendar.weekday"), soft);
    const auto days = entries(l, "atlas.calendar.day");
    // The grid has 6 + 31 + 5 = 42 cells, but today's carries the id atlas.calendar.today instead,
    // which leaves 41 here.
    ASSERT_EQ(days.size(), 41u);
    // Blank cells are laid out as empty texts, not left out, so that the days keep their columns:
    // 6 leading and 5 trailing make 11.
    EXPECT_EQ(std::count_if(days.begin(), days.end(), [](const DumpEntry& d) { return d.text.isEmpty(); }), 11);
    ASSERT_EQ(entries(l, "atlas.calendar.ring").size(), 1u);
    const QRectF today = frameOf(l, "atlas.calendar.today"), ring = frameOf(l, "atlas.calendar.ring");
    // The ring is larger than the cell it marks, by 1 point on each side and 3 above and below. It
    // reaches over the neighbours' space without making the row or column of today any bigger.
    EXPECT_EQ(today.size(), QSizeF(19, 15));
    EXPECT_EQ(ring.size(), QSizeF(21, 21));
    EXPECT_EQ(ring.center(), today.center());
    // Every month, five weeks or six, stays inside the card's inner border.
    for (const QDate month : {QDate(2026, 3, 14), QDate(2026, 8, 31), QDate(2027, 2, 1)}) {
        const MonthModel mm(QDateTime(month, QTime(9, 41)), MonthCalendar::gregorian(QLocale(), 2));
        const Layout ml = placed(CalendarView{}.content(mm), small);
        for (const DumpEntry& e : ml.dump()) {
            if (e.kind == "Text" && !e.text.isEmpty()) {
                // The allowed square runs from 9 to 161, the same 9 points in from each side of
                // the 170 point tile. Blank cells are passed over, as they draw nothing.
                EXPECT_TRUE(QRectF(9, 9, 152, 152).contains(e.rect)) << month.toString().toStdString() << " " << e.text.toStdString();
            }
        }
    }
}

TEST(AtlasProfile, ModesFiguresContoursAndTheGroundLine) {
    using M = Profile::Model;
    const std::uint64_t gib = 1ULL << 30;
    // Percentages are rounded: 42.6 gives 43, and 7.34 of 16 is 45.875, which gives 46. A reading
    // that is not a number and a memory total of zero both give 0, so neither NaN nor a division
    // by zero reaches the text. The memory note counts in units of 2^30 bytes, although it is
    // labelled GB.
    const struct { const char* name; M got, want; } cases[] = {
        {"cpu", Profile::cpuModel(0.426), {3, "Processor", "43", "ELEV."}},
        {"cpu idle", Profile::cpuModel(NAN), {3, "Processor", "0", "ELEV."}},
        {"memory", Profile::memoryModel({16 * gib, std::uint64_t(7.34 * double(gib)), 0, 0, 0}), {4, "Memory", "46", "7.3 GB"}},
        {"no memory", Profile::memoryModel({0, 0, 0, 0, 0}), {4, "Memory", "0", "0.0 GB"}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;

    test::SampledMonitor sampled;
    const Layout l = placed(dress(Profile{WidgetKind::memory, &sampled.sample()}.body()), small);
    EXPECT_EQ(shownText(l, "atlas.heading.number"), "FIG. 4");
    EXPECT_EQ(shownText(l, "atlas.profile.unit"), "%");
    EXPECT_EQ(textColour(l, "atlas.profile.note"), soft);
    const QRectF chart = frameOf(l, "atlas.profile.chart"), ground = frameOf(l, "atlas.profile.ground");
    EXPECT_EQ(chart.height(), 38);
    EXPECT_NEAR(chart.left(), inset, 1e-9);
    EXPECT_NEAR(chart.width(), 170 - 2 * inset, 1e-9);
    // The ground line is the last point of the chart's height, so it lies within the chart and
    // adds nothing to the layout.
    EXPECT_EQ(ground, QRectF(chart.left(), chart.bottom() - 1, chart.width(), 1));
    // Four contour lines 8 points apart in the profile's lower 25 points, with an empty history too.
    const QRectF contours = frameOf(l, "atlas.profile.contours");
    EXPECT_EQ(contours.height(), 25);
    EXPECT_EQ(contours.bottom(), chart.bottom());
    // A load of zero with no history is the case with no curve to draw. The source is changed
    // before sample() is called, so the face built on the next line sees the new values.
    sampled.src->cpu = {0, {}};
    const Layout idle = placed(Profile{WidgetKind::cpu, &sampled.sample()}.body(), small);
    EXPECT_EQ(frameOf(idle, "atlas.profile.contours").height(), 25);
    EXPECT_EQ(shownText(idle, "atlas.profile.note"), "ELEV.");
}

TEST(AtlasScaleBar, FilledBlocksLabelsAndNoDisk) {
    // DiskInfo takes the free bytes, so the used share is turned round: 0.501 used of 10^12 leaves
    // about 499 * 10^9 free.
    auto disk = [](std::int64_t total, double used) {
        return DiskInfo{"Root", "/", total, std::int64_t(double(total) * (1 - used)), true};
    };
    using M = ScaleBar::Model;
    // The model holds the free figure, the label for the half, the label for the total and the
    // number of filled blocks. A block that is partly used counts as filled: 0.5 * 8 is exactly 4,
    // while 0.501 * 8 = 4.008 gives 5. Without a disk all of them are zero, so nothing is divided
    // by a missing total.
    const struct { const char* name; std::optional<DiskInfo> disk; M want; } cases[] = {
        {"no disk", std::nullopt, {"0", "0", "0 GB", 0}},
        {"empty", disk(1'000'000'000'000, 0), {"1000", "500", "1000 GB", 0}},
        {"half", disk(1'000'000'000'000, 0.5), {"500", "500", "1000 GB", 4}},
        {"just over half", disk(1'000'000'000'000, 0.501), {"499", "500", "1000 GB", 5}},
        {"full", disk(1'000'000'000'000, 1), {"0", "500", "1000 GB", 8}},
        // The half is taken in bytes before rounding to whole gigabytes.
        {"494 GB", DiskInfo{"Root", "/", 494'380'000'000, 210'800'000'000, true}, {"211", "247", "494 GB", 5}},
    };
    for (const auto& c : cases) EXPECT_EQ(ScaleBar::model(c.disk), c.want) << c.name;
    // Unfilled blocks alternate ink and paper from the left, ink first.
    const QColor expected[] = {ink, paper, ink, paper, ink, paper, ink, paper};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ScaleBar::blockColour(i, 0), expected[i]) << i;
    // Filling covers the pattern from the left and does not restart it. With three blocks filled,
    // block 3 is still paper, as it is on an unfilled bar.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ScaleBar::blockColour(i, 3), i < 3 ? routeDefault : expected[i]) << i;

    test::SampledMonitor sampled;
    const Layout l = placed(dress(ScaleBar{&sampled.sample()}.body()), small);
    EXPECT_EQ(shownText(l, "atlas.heading.number"), "FIG. 5");
    EXPECT_EQ(shownText(l, "atlas.scale.free"), "211");
    EXPECT_EQ(shownText(l, "atlas.scale.unit"), "GB FREE");
    EXPECT_EQ(shownText(l, "atlas.scale.zero"), "0");
    EXPECT_EQ(shownText(l, "atlas.scale.half"), "247");
    EXPECT_EQ(shownText(l, "atlas.scale.total"), "494 GB");
    const QRectF bar = frameOf(l, "atlas.scale.bar");
    EXPECT_EQ(bar.height(), 7);
    EXPECT_NEAR(bar.width(), 170 - 2 * inset, 1e-9);
    const auto blocks = entries(l, "atlas.scale.block");
    ASSERT_EQ(blocks.size(), 8u);
    // Eight equal widths add up to the whole bar, so there is no room for gaps between the blocks.
    for (const auto& b : blocks) EXPECT_NEAR(b.rect.width(), bar.width() / 8, 1e-9);
    // The scale sits at the bottom of the face.
    EXPECT_NEAR(frameOf(l, "atlas.scale.total").bottom(), 170 - 14, 1e-6);
}

TEST(AtlasBattery, StatesAndTheWaterLevel) {
    using M = Battery::Model;
    // The last value of the model is the water level as a share from 0 to 1. A reading of 1.4 is
    // held at 1, and one that is not a number becomes 0. Having no battery is not the same as
    // having no charge: it shows AC with a full canister.
    const struct { const char* name; std::optional<BatteryInfo> battery; M want; } cases[] = {
        {"no battery", std::nullopt, {"AC", "BASE CAMP", 1}},
        {"full, charging", battery(1.0, true), {"100", "RESUPPLYING", 1}},
        {"low", battery(0.05), {"5", "IN THE FIELD", 0.05}},
        {"over full", battery(1.4), {"100", "IN THE FIELD", 1}},
        {"no reading", battery(NAN), {"0", "IN THE FIELD", 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(Battery::model(c.battery), c.want) << c.name;
    // The height is the level times the canister's height, 0.05 * 84 = 4.2, with the level held
    // between 0 and 1 so that the water can neither overflow nor turn negative.
    EXPECT_NEAR(Battery::waterHeight(0.05, 84), 4.2, 1e-12);
    EXPECT_EQ(Battery::waterHeight(1, 84), 84);
    EXPECT_EQ(Battery::waterHeight(-1, 84), 0);

    test::SampledMonitor sampled;
    sampled.src->battery = battery(0.73, true);
    const Layout l = placed(dress(Battery{&sampled.sample()}.body()), small);
    EXPECT_EQ(shownText(l, "atlas.heading.number"), "FIG. 6");
    EXPECT_EQ(shownText(l, "atlas.battery.figure"), "73");
    EXPECT_EQ(shownText(l, "atlas.battery.status"), "RESUPPLYING");
    const QRectF can = frameOf(l, "atlas.battery.canister"), water = frameOf(l, "atlas.battery.water");
    EXPECT_EQ(can.size(), QSizeF(30, 84));
    EXPECT_NEAR(can.right(), 170 - inset, 1e-9);
    EXPECT_NEAR(water.height(), 0.73 * 84, 1e-9);
    // The water shares its bottom edge with the canister, so a change in level moves only its top.
    EXPECT_NEAR(water.bottom(), can.bottom(), 1e-9);
    // Five ticks on the left edge, a fifth of the height apart, from the top.
    const auto ticks = entries(l, "atlas.battery.tick");
    ASSERT_EQ(ticks.size(), 5u);
    for (size_t i = 0; i < ticks.size(); ++i) {
        // Each tick's frame is 84 / 5 = 16.8 high, which puts the tops at 0, 16.8, 33.6, 50.4 and
        // 67.2. The five frames together fill the canister exactly.
        EXPECT_NEAR(ticks[i].rect.top(), can.top() + 84.0 * double(i) / 5, 1e-9) << i;
        EXPECT_EQ(ticks[i].rect.left(), can.left());
    }
    for (const auto& t : entries(l, "atlas.battery.tick")) EXPECT_NEAR(t.rect.height(), 84.0 / 5, 1e-9);
    // On the picture: water below the level, paper above it.
    const QImage img = renderImage(Battery::canisterView(0.5), QSizeF(30, 84), 2);
    // The expected water is three parts water colour to one part paper, mixed channel by channel,
    // because the paper shows through it. The colour is written with its namespace because the
    // rectangle above is also called water and would hide it.
    const QColor dry = AtlasSkin::paper, wet = QColor::fromRgbF(0.25f * dry.redF() + 0.75f * AtlasSkin::water.redF(),
                                                                0.25f * dry.greenF() + 0.75f * AtlasSkin::water.greenF(),
                                                                0.25f * dry.blueF() + 0.75f * AtlasSkin::water.blueF());
    // At a level of 0.5 the surface is 42 points down, so one probe lies 28 points below it and
    // the other 22 above, both clear of the smoothed edge.
    EXPECT_LE(distance(pixel(img, {15, 70}), wet), 10);
    EXPECT_LE(distance(pixel(img, {15, 20}), paper), 4);
}

TEST(AtlasNetwork, ReadingsOneScaleAndTheRule) {
    UsEnglish english;
    test::SampleServices s;
    const Layout l = placed(dress(Network{&s.monitor}.body()), medium);
    EXPECT_EQ(shownText(l, "atlas.heading.number"), "FIG. 7");
    EXPECT_EQ(shownText(l, "atlas.heading.title"), "CURRENTS · NETWORK");
    const auto labels = entries(l, "atlas.network.label");
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "↓ INBOUND");
    EXPECT_EQ(labels[1].text, "↑ OUTBOUND");
    EXPECT_EQ(textColour(l, "atlas.network.label"), water);
    const auto values = entries(l, "atlas.network.value");
    ASSERT_EQ(values.size(), 2u);
    // Inbound comes first and outbound second, in the same order as the labels. The expected texts
    // go through Units::rate, so swapped readings would fail here while a change of format would
    // not.
    EXPECT_EQ(values[0].text, Units::rate(s.monitor.downRate()).value);
    EXPECT_EQ(values[1].text, Units::rate(s.monitor.upRate()).value);
    EXPECT_EQ(textColour(l, "atlas.network.unit"), soft);
    const QRectF chart = frameOf(l, "atlas.network.chart");
    EXPECT_EQ(chart.height(), 40);
    EXPECT_NEAR(chart.left(), inset + 2, 1e-9);
    EXPECT_NEAR(chart.width(), 350 - 2 * (inset + 2), 1e-9);
    // Both lines on one scale: an upload peak of 60,000 leaves the download's 40,000 below the top.
    const std::vector<double> down(60, 40'000.0);
    std::vector<double> up(60, 0.0);
    // The peak is at index 5 of sixty, and the last forty samples begin at index 20. The scale is
    // therefore taken over all the samples kept, not just the visible ones.
    up[5] = 60'000;  // among the kept sixty, though not among the forty drawn
    const QImage img = renderImage(Network::chart(down, up), QSizeF(300, 40), 2);
    // This is the reference picture: a flat download at 60,000 with no upload sets its own peak,
    // so its line runs at the top of the scale.
    const QImage full = renderImage(Network::chart(std::vector<double>(60, 60'000.0), {}), QSizeF(300, 40), 2);
    // Walks down one pixel column, x = 400 of 600, and returns the first row that is close to the
    // water colour and nearly opaque. The alpha limit skips fainter pixels above the line. A
    // column without a match gives the height of the picture.
    auto topmostWater = [](const QImage& im) {
        for (int y = 0; y < im.height(); ++y)
            if (distance(im.pixelColor(400, y), water) <= 40 && im.pixelColor(400, y).alpha() > 200) return y;
        return im.height();
    };
    // 40,000 on a scale of 60,000 is two thirds of the way up, so the line lies about a third of
    // the 80 pixel height lower than in the reference. A scale of its own for each line would put
    // both at the same row.
    EXPECT_GT(topmostWater(img), topmostWater(full) + 10);
}

TEST(AtlasDistance, TotalCaptionAndTheRouteToTheFlag) {
    const Distance::Drawing d = Distance::drawing(QSizeF(138, 30));
    // A QPainterPath stores one cubic curve as four elements: the move to the start, two control
    // points and the end. The curve doesn't pass through the control points, which is why they may
    // lie at 36 and -6, outside the 30 point height.
    ASSERT_EQ(d.route.elementCount(), 4);
    EXPECT_EQ(QPointF(d.route.elementAt(0)), QPointF(4, 24));
    EXPECT_EQ(QPointF(d.route.elementAt(1)), QPointF(0.4 * 138, 36));
    EXPECT_EQ(QPointF(d.route.elementAt(2)), QPointF(0.5 * 138, -6));
    // The route stops 10 points short of the right edge, and the pennant, 10 points wide, uses
    // exactly that room: 128 + 10 = 138.
    EXPECT_EQ(QPointF(d.route.elementAt(3)), QPointF(128, 8));
    EXPECT_EQ(d.start, QRectF(0, 20, 8, 8));
    EXPECT_EQ(d.start.center(), QPointF(4, 24));
    // The pole rises 14 points from the route's end; the pennant points right, 6 above the top.
    ASSERT_EQ(d.flag.elementCount(), 4);
    const QPointF flag[] = {{128, 8}, {128, -6}, {138, -2}, {128, 2}};
    // The flag is a single stroke: up the pole from the route's end, out to the pennant's point
    // and back to the pole 8 points below its top.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(QPointF(d.flag.elementAt(i)), flag[i]) << i;
    EXPECT_EQ(d.pennant.boundingRect(), QRectF(128, -6, 10, 8));
    // The drawing only stretches with the width.
    EXPECT_EQ(QPointF(Distance::drawing(QSizeF(300, 30)).route.elementAt(3)), QPointF(290, 8));

    EXPECT_EQ(Distance::caption(0), "DOWNLOADED · 0 KB SENT");
    // Sizes in the caption are decimal, so 12,340,000 bytes are 12.34 MB. Zero is written as 0 KB,
    // not in bytes.
    EXPECT_EQ(Distance::caption(12'340'000), "DOWNLOADED · 12.34 MB SENT");
    test::SampleServices s;
    const Layout l = placed(dress(Distance{&s.monitor}.body()), small);
    EXPECT_EQ(shownText(l, "atlas.heading.number"), "FIG. 8");
    EXPECT_EQ(shownText(l, "atlas.distance.value"), Units::size(s.monitor.sessionDown()).value);
    EXPECT_EQ(shownText(l, "atlas.distance.unit"), Units::size(s.monitor.sessionDown()).unit);
    EXPECT_EQ(frameOf(l, "atlas.distance.route").height(), 30);
    EXPECT_EQ(textColour(l, "atlas.distance.caption"), soft);
}

TEST(AtlasWaypoints, FiveRowsAtMostTheFirstInTheAccent) {
    // Shares arrive as percentages, not as fractions like the processor's load, and are rounded to
    // whole numbers. A value that is not a number reads as 0%.
    const struct { double cpu; const char* shown; } shares[] = {{12.4, "12%"}, {99.6, "100%"}, {0.4, "0%"}, {NAN, "0%"}};
    for (const auto& c : shares) EXPECT_EQ(Waypoints::share(c.cpu), c.shown) << c.cpu;
    test::SampledMonitor sampled;
    // Builds n processes with falling loads of 70, 60, 50 and so on, hands them to the source and
    // only then samples, so that the layout it returns shows them. The last set remains in the
    // monitor afterwards.
    auto rowsWith = [&](size_t n) {
        std::vector<ProcessRow> rows;
        for (size_t i = 0; i < n; ++i) rows.push_back(process(int(i) + 1, QStringLiteral("app%1").arg(i), 70 - 10.0 * double(i)));
        sampled.src->rows = std::move(rows);
        return placed(dress(Waypoints{&sampled.sample()}.body()), small);
    };
    const struct { size_t processes, rows; } counts[] = {{0, 0}, {3, 3}, {5, 5}, {8, 5}};
    // Up to five processes there is a row for each; beyond that the list is cut, so eight still
    // give five.
    for (const auto& c : counts) EXPECT_EQ(entries(rowsWith(c.processes), "atlas.waypoints.row").size(), c.rows) << c.processes;
    // Besides the layout, this call leaves eight processes in the monitor, and the picture below
    // depends on them, as it reads the monitor without taking a new sample.
    const Layout l = rowsWith(8);
    EXPECT_EQ(shownText(l, "atlas.heading.number"), "FIG. 9");
    // All rows share the same ids, and a lookup by id gives the first, here the process with the
    // highest load. Its name "app0" is shown in capitals.
    EXPECT_EQ(shownText(l, "atlas.waypoints.name"), "APP0");
    EXPECT_EQ(shownText(l, "atlas.waypoints.share"), "70%");
    const auto numbers = entries(l, "atlas.waypoints.number");
    ASSERT_EQ(numbers.size(), 5u);
    for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i].text, QString::number(i + 1));
    EXPECT_EQ(textColour(l, "atlas.waypoints.number"), paper);
    const auto markers = entries(l, "atlas.waypoints.marker");
    ASSERT_EQ(markers.size(), 5u);
    EXPECT_EQ(markers[0].rect.size(), QSizeF(16, 14));
    // Only the first marker is filled with the accent: probe low in each triangle, beside its number.
    const QImage img = renderImage(onCard(Waypoints{&sampled.monitor}.body(), small), small, 2);
    for (size_t i = 0; i < markers.size(); ++i) {
        // A marker is 16 by 14 points and widest at its foot. A probe 3 points in and 1.5 up
        // therefore lands in the filled corner and misses the paper-coloured number in the middle.
        const QPointF probe(markers[i].rect.left() + 3, markers[i].rect.bottom() - 1.5);
        EXPECT_LE(distance(pixel(img, probe), i == 0 ? routeDefault : ink), 20) << i;
    }
    // A long name is cut; the share stays whole and on the card.
    sampled.src->rows = {process(1, QStringLiteral("an-application-with-a-very-long-name"), 1234.4)};
    const Layout cut = placed(Waypoints{&sampled.sample()}.body(), small);
    EXPECT_TRUE(shownText(cut, "atlas.waypoints.name").endsWith(QChar(0x2026)));
    EXPECT_EQ(shownText(cut, "atlas.waypoints.share"), "1234%");
    EXPECT_LE(frameOf(cut, "atlas.waypoints.share").right(), 170 - inset + 1e-6);
}

TEST(AtlasWeather, TruncatedTemperaturesOutlineSymbolAndForecastRows) {
    // Temperatures are cut towards zero, not rounded: 21.9 gives 21 and -3.7 gives -3. For -0.4
    // the sign goes too, so that "-0°" never appears. A huge value is held at 9999, which keeps
    // the conversion to a whole number within range, and one that is not a number becomes a dash.
    const struct { double t; const char* shown; } temperatures[] = {
        {21.9, "21°"}, {-3.7, "-3°"}, {-0.4, "0°"}, {18.7, "18°"}, {9.2, "9°"}, {1e300, "9999°"}, {NAN, "—°"},
    };
    for (const auto& c : temperatures) EXPECT_EQ(Weather::degrees(c.t), QString::fromUtf8(c.shown)) << c.t;
    EXPECT_EQ(Weather::outline(QStringLiteral("cloud.sun.fill")), "cloud.sun");
    // Only the ending ".fill" is removed; a name without it comes back unchanged.
    EXPECT_EQ(Weather::outline(QStringLiteral("cloud.sun.rain")), "cloud.sun.rain");

    UsEnglish english;
    WeatherSnapshot snap;
    snap.place = QStringLiteral("Berlin");
    snap.temperature = 21.9;
    snap.code = 0;
    snap.isDay = true;
    const QDateTime today(QDate(2026, 3, 14), QTime(0, 0));  // a Saturday
    // The first of the seven days is today itself. They all have the same values, so the rows
    // differ only in their weekday.
    for (int i = 0; i < 7; ++i) snap.days.push_back({today.addDays(i), 61, 18.7, 9.2});
    const Layout l = placed(dress(Weather::content(snap, {})), medium);
    EXPECT_EQ(shownText(l, "atlas.heading.number"), "FIG. 10");
    EXPECT_EQ(shownText(l, "atlas.heading.title"), "CONDITIONS · BERLIN");
    EXPECT_EQ(shownText(l, "atlas.weather.temperature"), "21°");
    EXPECT_EQ(shownText(l, "atlas.weather.symbol"), Weather::outline(WeatherCode::symbol(0, true)));
    EXPECT_FALSE(shownText(l, "atlas.weather.symbol").contains(".fill"));
    EXPECT_EQ(shownText(l, "atlas.weather.conditions"), WeatherCode::description(0).toUpper());
    EXPECT_EQ(textColour(l, "atlas.weather.conditions"), water);
    QString row;
    for (const auto& w : entries(l, "atlas.weather.weekday")) row += w.text + " ";
    // The forecast leaves out today, a Saturday, and starts with the next day. Five rows from
    // Sunday end on Thursday, and the seventh day is not shown.
    EXPECT_EQ(row, "SUN MON TUE WED THU ");
    EXPECT_EQ(shownText(l, "atlas.weather.range"), "18° / 9°");
    // The number of rows is the days after today, at most five: 7 days give 5, 3 give 2 and 1
    // gives none. An empty list must give none as well, rather than count down below zero.
    const struct { size_t days, rows; } counts[] = {{7, 5}, {3, 2}, {1, 0}, {0, 0}};
    for (const auto& c : counts) {
        // The counts run downwards, so each resize only drops days from the end and today stays
        // first for as long as there is one.
        snap.days.resize(c.days);
        EXPECT_EQ(entries(placed(Weather::content(snap, {}), medium), "atlas.weather.day").size(), c.rows) << c.days;
    }
    // Ordinary city names are read whole beside the forecast, and the heading stays in its column.
    snap.days.resize(7);
    for (const char* place : {"New York", "Los Angeles", "Buenos Aires"}) {
        snap.place = QString::fromUtf8(place);
        const Layout named = placed(dress(Weather::content(snap, {})), medium);
        EXPECT_EQ(shownText(named, "atlas.heading.title"), "CONDITIONS · " + snap.place.toUpper()) << place;
        EXPECT_LE(frameOf(named, "atlas.heading").right(), frameOf(named, "atlas.weather.forecast").left() + 1e-6) << place;
    }
    // Without a snapshot the status is all the face has to say. It is shown in capitals in the
    // middle of the 350 by 170 tile, at (175, 85).
    const Layout none = placed(Weather::content(std::nullopt, QStringLiteral("Finding your location…")), medium);
    const QRectF status = frameOf(none, "atlas.weather.status");
    EXPECT_EQ(shownText(none, "atlas.weather.status"), "FINDING YOUR LOCATION…");
    EXPECT_NEAR(status.center().x(), 175, 1e-6);
    EXPECT_NEAR(status.center().y(), 85, 1e-6);
}

TEST(AtlasItinerary, LeadersStartTimesAtMostFourAndTheStatus) {
    UsEnglish english;
    const QDateTime now(QDate(2026, 3, 14), QTime(9, 30));
    std::vector<EventRow> events{event(0, now, true)};
    // Five hourly events follow the all-day one, the first at 10:30. That makes six, two more than
    // the face lists.
    for (int i = 1; i < 6; ++i) events.push_back(event(i, now.addSecs(3600 * i)));
    EXPECT_EQ(Itinerary::when(events[0]), "ALL DAY");
    // Some versions of the locale data put a narrow no-break space (U+202F) before AM. Replacing
    // it with a plain space lets the check hold with either.
    EXPECT_EQ(Itinerary::when(events[1]).replace(QChar(0x202f), ' '), "10:30 AM");
    const Layout l = placed(dress(Itinerary::content(std::nullopt, events)), small);
    EXPECT_EQ(shownText(l, "atlas.heading.number"), "FIG. 11");
    EXPECT_EQ(entries(l, "atlas.itinerary.row").size(), 4u);
    EXPECT_EQ(shownText(l, "atlas.itinerary.when"), "ALL DAY");
    EXPECT_EQ(textColour(l, "atlas.itinerary.when"), routeDefault);
    // The leader takes what the title leaves, up to the time at the right edge.
    const auto whens = entries(l, "atlas.itinerary.when");
    // Times differ in width, so it is their right edges that have to line up, on the inset at the
    // tile's right.
    for (const auto& w : whens) EXPECT_NEAR(w.rect.right(), 170 - inset, 1e-6);
    // Both lookups give the first row, the all-day event, which is why they are compared with
    // whens[0]. A gap of 3 points is kept at each end of the leader.
    const QRectF leader = frameOf(l, "atlas.itinerary.leader"), title = frameOf(l, "atlas.itinerary.title");
    EXPECT_NEAR(leader.left() - title.right(), 3, 1e-6);
    EXPECT_NEAR(whens[0].rect.left() - leader.right(), 3, 1e-6);
    // A long title is cut to one line; the time stays whole.
    const Layout cut = placed(Itinerary::content(std::nullopt, {event(0, now, false, QStringLiteral("Quarterly planning with the whole field team"))}), small);
    EXPECT_TRUE(shownText(cut, "atlas.itinerary.title").endsWith(QChar(0x2026)));
    EXPECT_FALSE(shownText(cut, "atlas.itinerary.when").endsWith(QChar(0x2026)));
    // With nothing to list, the caption stays at the leading edge.
    const Layout none = placed(Itinerary::content(std::nullopt, {}), small);
    EXPECT_TRUE(entries(none, "atlas.itinerary.row").empty());
    EXPECT_NEAR(frameOf(none, "atlas.heading").left(), inset, 1e-9);
    // A status takes the place of the list even though events are passed with it. Unlike the
    // weather's status, it keeps its own capitals and small letters.
    const Layout refused = placed(dress(Itinerary::content(QStringLiteral("Calendar access was refused."), events)), small);
    EXPECT_TRUE(entries(refused, "atlas.itinerary.row").empty());
    EXPECT_EQ(shownText(refused, "atlas.itinerary.status"), "Calendar access was refused.");
    EXPECT_EQ(textColour(refused, "atlas.itinerary.status"), soft);
}

TEST(AtlasRecording, ModelMarkerPlaceholderAndTheButtons) {
    const QDateTime tick(QDate(2026, 12, 11), QTime(21, 5, 7));
    const auto [track, paused, longAgo] = test::sampleTracks(tick);
    NowPlaying stream = track;
    // A duration of zero stands for a stream without a known length. It must not be used as a
    // divisor, so the table expects a progress of 0 and an elapsed time of 0:00 although the track
    // is playing.
    stream.duration = 0;
    using M = Recording::Model;
    // The position moves on only while playing: 94 + 3 = 97 s is 1:37, and a second later 1:38.
    // Paused, it stays at 94 s, which is 1:34, even 5 s later. A track sampled long ago is held at
    // its length, 214 s or 3:34, with a progress of 1.
    const struct { const char* name; std::optional<NowPlaying> track; int later; M want; } cases[] = {
        // 94 s of 214, sampled 3 s before the tick.
        {"playing", track, 0, {"La Primavera", "Antonio Vivaldi", "1:37", 97.0 / 214, true}},
        {"a second on", track, 1, {"La Primavera", "Antonio Vivaldi", "1:38", 98.0 / 214, true}},
        {"paused", paused, 5, {"La Primavera", "Antonio Vivaldi", "1:34", 94.0 / 214, false}},
        {"at the end", longAgo, 0, {"La Primavera", "Antonio Vivaldi", "3:34", 1, true}},
        {"a stream", stream, 0, {"La Primavera", "Antonio Vivaldi", "0:00", 0, true}},
        {"no track", std::nullopt, 0, {"No signal", "Any media player", "0:00", 0, false}},
    };
    for (const auto& c : cases) {
        const M got = Recording::model(c.track, tick.addSecs(c.later));
        EXPECT_EQ(got.title, c.want.title) << c.name;
        EXPECT_EQ(got.artist, c.want.artist) << c.name;
        EXPECT_EQ(got.elapsed, c.want.elapsed) << c.name;
        EXPECT_NEAR(got.progress, c.want.progress, 1e-12) << c.name;
        EXPECT_EQ(got.playing, c.want.playing) << c.name;
    }
    // The offset is progress * width less 4, half of the marker's 8 points, so that its centre
    // marks the position: 0.5 * 200 - 4 = 96. Progress is held at 1 at most, and a value that is
    // not a number counts as 0.
    const struct { double progress, width, x; } markers[] = {{0, 200, -4}, {1, 200, 196}, {0.5, 200, 96}, {2, 200, 196}, {NAN, 200, -4}};
    for (const auto& c : markers) EXPECT_DOUBLE_EQ(Recording::markerOffset(c.progress, c.width), c.x) << c.progress;
    // The placeholder's rings shrink by 16 points and drift right by 1.5 each.
    const double diameters[] = {98, 82, 66, 50, 34, 18};
    // Ring 5 is 98 - 5 * 16 = 18 across, with its centre at 49 + 7.5 = 56.5. Each radius shrinks
    // by 8 while the centre moves only 1.5, so every ring stays inside the one before it.
    for (int i = 0; i < 6; ++i) {
        const QRectF r = Recording::ring(i, 98);
        EXPECT_EQ(r.width(), diameters[i]) << i;
        EXPECT_NEAR(r.center().x(), 49 + 1.5 * i, 1e-9) << i;
        EXPECT_EQ(r.center().y(), 49) << i;
    }

    test::SampleServices s;
    NowPlayingService none;
    // The instant is passed in rather than read from the running clock, so the elapsed time shown
    // does not depend on when the test runs.
    const Layout e = placed(dress(Recording{&none}.content(s.clock.now())), medium);
    EXPECT_EQ(shownText(e, "atlas.heading.number"), "FIG. 12");
    EXPECT_EQ(shownText(e, "atlas.heading.title"), "FIELD RECORDING");
    EXPECT_EQ(shownText(e, "atlas.recording.title"), "No signal");
    // The artist is put in capitals by the face, while the title above keeps its own letters. The
    // model holds both as they are.
    EXPECT_EQ(shownText(e, "atlas.recording.artist"), "ANY MEDIA PLAYER");
    EXPECT_EQ(shownText(e, "atlas.recording.elapsed"), "0:00");
    EXPECT_EQ(entries(e, "atlas.recording.ring").size(), 6u);
    EXPECT_EQ(frameOf(e, "atlas.recording.cover").size(), QSizeF(98, 98));
    EXPECT_EQ(frameOf(e, "atlas.recording.progress").height(), 10);
    // With no track only the play button is laid out. Play and pause have different ids, so this
    // also shows that there is just one of them.
    EXPECT_FALSE(e.frame("atlas.recording.pause"));
    // The marker is laid at the track's start and drawn moved by its offset (half its width back at 0).
    EXPECT_EQ(frameOf(e, "atlas.recording.marker").size(), QSizeF(8, 8));
    EXPECT_NEAR(frameOf(e, "atlas.recording.marker").left(), frameOf(e, "atlas.recording.progress").left(), 1e-9);
    for (const char* id : {"atlas.recording.backward.end", "atlas.recording.play", "atlas.recording.forward.end"}) {
        const QRectF r = frameOf(e, id);
        EXPECT_EQ(r.size(), QSizeF(20, 20)) << id;
        // The tap is tried 1 point in from the corner, where no symbol need be drawn, to show that
        // the whole 20 point square responds.
        const std::function<void()>* corner = e.tapAt(r.topLeft() + QPointF(1, 1));
        // The assertion has to come before the call below, which goes through the pointer. Running
        // the handler with no track must do no harm.
        ASSERT_TRUE(corner) << id;
        (*corner)();
    }
    const Layout playing = placed(dress(Recording{&s.player}.content(s.clock.now())), medium);
    // The pause button must be there exactly when a track exists and is playing. The track is
    // tested first, because isPlaying can't be read from an empty one.
    EXPECT_EQ(playing.frame("atlas.recording.pause").has_value(), s.player.track() && s.player.track()->isPlaying);
}

TEST(AtlasAccent, AnOverrideReachesEveryMarkThatTakesIt) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    UsEnglish english;
    test::SampleServices s;
    const MonthModel month(QDateTime(QDate(2026, 3, 14), QTime(9, 41)), MonthCalendar::gregorian(QLocale(), 1));
    // A function rather than a list, so that each call draws the pieces again with the accent of
    // that moment. The scale bar is given three filled blocks because a bar with none has only ink
    // and paper, and no accent to find.
    auto pictures = [&] {
        return std::vector<QImage>{
            renderImage(CompassRose{}.body(), QSizeF(92, 92), 2),
            renderImage(dress(CalendarView{}.content(month)), small, 2),
            renderImage(ScaleBar::bar(3), QSizeF(138, 7), 2),
            renderImage(Recording::placeholder(), QSizeF(98, 98), 2),
            renderImage(Recording::progressTrack(0.5), QSizeF(200, 10), 2),
        };
    };
    // The accented texts are checked by the colour in the layout instead of by pixels, as thin,
    // smoothed letters may hold few pixels of the pure colour.
    auto layouts = [&] {
        return std::vector<std::pair<Layout, const char*>>{
            {placed(dress(Heading{3, QStringLiteral("Processor")}.body()), small), "atlas.heading.number"},
            {placed(dress(Itinerary::content(std::nullopt, {event(0, s.clock.now(), true)})), small), "atlas.itinerary.when"},
        };
    };
    // Finding the default colour first shows that the search works on each picture. Without that,
    // its absence after the change would prove nothing.
    for (const QImage& img : pictures()) EXPECT_TRUE(paints(img, routeDefault));
    const QColor pick(0, 255, 0);
    ThemeAccent::shared().set(pick, Skin::atlas);
    for (const QImage& img : pictures()) {
        EXPECT_TRUE(paints(img, pick));
        // A mark that kept the default beside another in the new colour would pass the check
        // above, so the old colour must be gone as well.
        EXPECT_FALSE(paints(img, routeDefault));
    }
    for (const auto& [l, id] : layouts()) EXPECT_EQ(textColour(l, id), pick) << id;
    // Clearing the override brings the default back, and leaves the shared accent unset for
    // whatever runs next.
    ThemeAccent::shared().set(std::nullopt, Skin::atlas);
    EXPECT_EQ(textColour(layouts()[0].first, "atlas.heading.number"), routeDefault);
}

// Nothing to show yet, and every reading at its extreme: each face says so in its own words, and
// no text leaves the card or loses a digit of a figure.
TEST(AtlasFaces, EmptyAndExtremeStatesStayOnTheCard) {
    test::EmptyServices empty;
    test::ExtremeServices extreme;
    UsEnglish english;
    // The cases point into the two service objects above, which therefore have to outlive the
    // table. Each one names the single text in which its face shows the state, such as AC for a
    // missing battery or 12800% for a process on many cores.
    const struct { const char* state; const FaceEnvironment* env; WidgetKind kind; const char* id; const char* text; } cases[] = {
        {"empty", &empty.env, WidgetKind::cpu, "atlas.profile.figure", "0"},
        {"empty", &empty.env, WidgetKind::disk, "atlas.scale.total", "0 GB"},
        {"empty", &empty.env, WidgetKind::battery, "atlas.battery.figure", "AC"},
        {"empty", &empty.env, WidgetKind::battery, "atlas.battery.status", "BASE CAMP"},
        {"empty", &empty.env, WidgetKind::downloads, "atlas.distance.value", "0"},
        {"empty", &empty.env, WidgetKind::downloads, "atlas.distance.caption", "DOWNLOADED · 0 KB SENT"},
        {"empty", &empty.env, WidgetKind::network, "atlas.network.value", "0.00"},
        {"empty", &empty.env, WidgetKind::weather, "atlas.weather.status", "FINDING YOUR LOCATION…"},
        {"empty", &empty.env, WidgetKind::nowPlaying, "atlas.recording.title", "No signal"},
        {"extreme", &extreme.env, WidgetKind::cpu, "atlas.profile.figure", "100"},
        {"extreme", &extreme.env, WidgetKind::memory, "atlas.profile.note", "1024.0 GB"},
        {"extreme", &extreme.env, WidgetKind::disk, "atlas.scale.free", "0"},
        {"extreme", &extreme.env, WidgetKind::disk, "atlas.scale.total", "9007199 GB"},
        {"extreme", &extreme.env, WidgetKind::downloads, "atlas.distance.value", "5000.00"},
        {"extreme", &extreme.env, WidgetKind::network, "atlas.network.value", "5000000.00"},
        {"extreme", &extreme.env, WidgetKind::processes, "atlas.waypoints.share", "12800%"},
    };
    for (const auto& c : cases) {
        // The extreme set's clock gives the instant for both states, so the results never depend
        // on the time of the run.
        const Layout l = placed(dress(face(c.kind, *c.env)), tileOf(c.kind), extreme.clock.now());
        EXPECT_EQ(shownText(l, c.id), QString::fromUtf8(c.text)) << c.state << " " << rawValue(c.kind).toStdString();
    }
    // The braced list needs both pairs to have one type, so the two environments must be of the
    // same type. The names decay to plain character pointers, which lets words of different length
    // share the list.
    for (const auto& [state, env] : {std::pair{"empty", &empty.env}, std::pair{"extreme", &extreme.env}}) {
        Views rows;
        for (WidgetKind kind : allWidgetKinds) {
            // A kind without a face in this skin has nothing to measure, and would leave an empty
            // row in the kept picture.
            if (face(kind, *env).isEmpty()) continue;
            const QSizeF size = tileOf(kind);
            const std::string name = std::string(state) + " " + rawValue(kind).toStdString();
            const Layout l = placed(dress(face(kind, *env)), size, extreme.clock.now());
            // Inside the card's outer border: 5 points in from the tile's edges and 1.6 more.
            const QRectF inner = QRectF(QPointF(), size).adjusted(6.6, 6.6, -6.6, -6.6);
            // The words listed are endings of ids that carry figures, such as atlas.scale.free or
            // atlas.clock.time. A figure that lost a digit would still look like a valid reading,
            // so these are held to more than staying inside the card.
            test::expectTextsInside(l, inner, {"figure", "value", "temperature", "share", "time", "elapsed", "free", "total"},
                                    name);
            // Small tiles are put in a frame of the medium width and aligned to its left, so that
            // all rows of the stack start at the same edge.
            rows.push_back(onCard(face(kind, *env), size).frame(350, 170, Alignment::leading));
        }
        LayoutOptions o;
        // The picture gets the same instant as the layouts checked above, so the clock face in it
        // doesn't change from run to run.
        o.now = extreme.clock.now();
        // The height allows twelve rows of 170 points with 4 between them. A further face would
        // need a larger factor here to appear whole.
        test::keep(renderImage(vstack(HAlign::leading, 4, std::move(rows)).background(srgb(0.55, 0.6, 0.5)), QSizeF(350, 12 * 174), 1, o),
                   QStringLiteral("atlas-%1.png").arg(state));
    }
}

}  // namespace kb::AtlasSkin
