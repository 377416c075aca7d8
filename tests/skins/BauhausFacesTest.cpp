// The bauhaus faces: the primary per kind, the heading, the dial's hands (as numbers and on the
// picture), what every face shows from its readings and the glyphs that code them, the states with
// nothing to show and the extremes, and the accent reaching every mark that takes it.
#include "main/core/ThemeAccent.h"
#include "main/core/Units.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/bauhaus/BauhausChrome.h"
#include "main/skins/bauhaus/BauhausFaces.h"
#include "main/skins/bauhaus/BauhausPieces.h"
#include "main/skins/bauhaus/BauhausSkins.h"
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

namespace kb::BauhausSkin {

namespace {

using kb::test::battery;
using kb::test::distance;
using kb::test::entries;
using kb::test::frameOf;
using kb::test::paints;
using kb::test::placed;
using kb::test::process;
using kb::test::small;
using kb::test::UsEnglish;
using kb::test::shownText;
using kb::test::textColour;


// A face with ink as default foreground on its card, framed to its tile.
View onCard(const View& face, WidgetKind kind, QSizeF size) {
    // The frame comes before the background, so the card fills the whole tile rather than hugging
    // the face. A point read from a layout of the same tile size can then be looked up in the
    // picture, and probes that expect cream meet the card instead of transparent pixels.
    return dress(face).frame(size.width(), size.height()).background(card(kind));
}

}  // namespace

// Checks the colour rule in three passes: with no override, with a green one, and after that the
// font makers. Both colour passes read the same letter string, so a change to the order of kinds
// shows up in each of them.
TEST(BauhausPalette, PrimaryByKindPositionAndTheAccent) {
    test::ScopedDefaults defaults;
    // The first expectations name redDefault, so no override may be active when they run. The
    // scoped defaults are set up first and the accent is reloaded after them, not the other way
    // round.
    ThemeAccent::reload();
    // clock = 0 … devices = 19: red, blue, yellow in turn.
    const char* expected = "RBYRBYRBYRBYRBYRBYRB";
    for (WidgetKind kind : allWidgetKinds) {
        // The enum value is the index into the string, so its twenty letters cover the values 0 to
        // 19. A kind added after devices needs its own letter here, or the lookup runs past the
        // last one.
        const char c = expected[int(kind)];
        const QColor want = c == 'R' ? redDefault : c == 'B' ? blue : yellow;
        EXPECT_EQ(primary(kind), want) << rawValue(kind).toStdString();
    }
    // These cases are spelled out on top of the loop. Devices has the value 19, and 19 modulo 3 is
    // 1, the blue place in the cycle. With no kind at all the red is used.
    EXPECT_EQ(primary(WidgetKind::photo), redDefault);
    EXPECT_EQ(primary(WidgetKind::devices), blue);
    EXPECT_EQ(primary(std::nullopt), redDefault);
    // An override recolours every red kind; redDefault and the other primaries stay.
    const QColor pick(0, 255, 0);
    ThemeAccent::shared().set(pick, Skin::bauhaus);
    for (WidgetKind kind : allWidgetKinds)
        EXPECT_EQ(primary(kind), expected[int(kind)] == 'R' ? pick : expected[int(kind)] == 'B' ? blue : yellow);
    // No kind follows the accent just as the red kinds do, while the constant redDefault must keep
    // its own value. Other tests compare against that constant to tell an overridden red from the
    // default one.
    EXPECT_EQ(primary(std::nullopt), pick);
    EXPECT_EQ(redDefault, srgb(0.88, 0.22, 0.16));
    // The accent object is shared by the whole process, so the override is taken away again. Left
    // in place, the green would still be there for later code that expects redDefault.
    ThemeAccent::shared().set(std::nullopt, Skin::bauhaus);
    // The makers never go below the floor.
    const struct { Font font; const char* name; double size; } fonts[] = {
        {display(8), "Futura-CondensedExtraBold", 10.5}, {display(48), "Futura-CondensedExtraBold", 48},
        {heavy(10.5), "Futura-Bold", 10.5},              {medium(4), "Futura-Medium", 10.5},
    };
    // Sizes 8 and 4 are raised to 10.5, 10.5 itself stays as it is, and 48 passes through
    // unchanged. The floor therefore acts as a maximum of the two sizes, not as a scale on the
    // requested one.
    for (const auto& f : fonts) {
        EXPECT_EQ(f.font.requestedName, f.name);
        EXPECT_EQ(f.font.size, f.size) << f.name;
    }
}

// Follows one heading from number to text. The pieces are measured against each other rather than
// against fixed positions, because the widths of the number and the text depend on the font.
TEST(BauhausLabel, NumberBarAndCapitals) {
    // Numbers are padded to two digits but never shortened: 3 gives 03, 0 gives 00, and 123 keeps
    // its three digits.
    const struct { int number; const char* text; } numerals[] = {{3, "03"}, {0, "00"}, {10, "10"}, {123, "123"}};
    for (const auto& n : numerals) EXPECT_EQ(Label::numeral(n.number), n.text) << n.number;
    const Layout l = placed(Label{3, QStringLiteral("cpu")}.body().frame(170, 20, Alignment::leading), QSizeF(170, 20));
    EXPECT_EQ(shownText(l, "bauhaus.label.number"), "03");
    EXPECT_EQ(shownText(l, "bauhaus.label.text"), "CPU");
    EXPECT_EQ(textColour(l, "bauhaus.label.number"), redDefault);
    EXPECT_NE(textColour(l, "bauhaus.label.text"), redDefault);  // the surrounding foreground
    // With gaps of 6 on both sides of the 12-point bar, the text starts 24 points after the number
    // ends. The bar is centred on the text's height, so a change to the text's font moves the bar
    // with it.
    const QRectF number = frameOf(l, "bauhaus.label.number"), bar = frameOf(l, "bauhaus.label.bar"),
                 text = frameOf(l, "bauhaus.label.text");
    EXPECT_EQ(bar.size(), QSizeF(12, 2));
    EXPECT_NEAR(bar.left() - number.right(), 6, 1e-9);
    EXPECT_NEAR(text.left() - bar.right(), 6, 1e-9);
    EXPECT_NEAR(bar.center().y(), text.center().y(), 1e-9);
    // A long text stays on one line, cut at its end.
    const Layout cut = placed(Label{8, QStringLiteral("Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch")}.body(),
                              QSizeF(120, 40));
    // The character is the single ellipsis U+2026, not three dots. Together with the bound on the
    // right edge it shows that the label gave way inside the 120 points offered instead of running
    // over them.
    EXPECT_TRUE(shownText(cut, "bauhaus.label.text").endsWith(QChar(0x2026)));
    EXPECT_LE(frameOf(cut, "bauhaus.label").right(), 120 + 1e-9);
}

// The rectangle spans x 10 to 50 and y 20 to 50, and y grows downwards. Up therefore has its tip
// at (30, 20) and down at (30, 50). The order of the vertices is part of what is checked, not just
// the outline.
TEST(BauhausTriangle, VerticesByDirection) {
    const QRectF r(10, 20, 40, 30);
    const QPainterPath up = Triangle::path(r, true), down = Triangle::path(r, false);
    EXPECT_EQ(up.elementAt(0), QPointF(30, 20));
    EXPECT_EQ(up.elementAt(1), QPointF(50, 50));
    EXPECT_EQ(up.elementAt(2), QPointF(10, 50));
    EXPECT_EQ(down.elementAt(0), QPointF(10, 20));
    EXPECT_EQ(down.elementAt(1), QPointF(50, 20));
    EXPECT_EQ(down.elementAt(2), QPointF(30, 50));
    // The outside probes sit near a corner of the rectangle beside the tip. At y 24 the upward
    // triangle is only about 5 points wide around x 30, so x 14 lies well outside it; the downward
    // one mirrors this at y 46.
    EXPECT_TRUE(up.contains(QPointF(30, 45)));
    EXPECT_FALSE(up.contains(QPointF(14, 24)));
    EXPECT_TRUE(down.contains(QPointF(30, 25)));
    EXPECT_FALSE(down.contains(QPointF(14, 46)));
}

// Each hand moves with the smaller units below it. At 15:30:45 the minute hand stands at 30.75 × 6
// = 184.5 degrees and the hour hand at (3 + 30.75 / 60) × 30 = 105.375. Hours wrap at twelve, so
// noon gives 0 and not 360.
TEST(BauhausDial, HandAnglesAtFixedTimes) {
    using H = Face::Hands;
    const struct { QTime t; H hands; } cases[] = {
        {QTime(15, 30, 45), {105.375, 184.5, 270}},
        {QTime(0, 0, 0), {0, 0, 0}},
        {QTime(12, 0, 0), {0, 0, 0}},
        {QTime(9, 41, 37), {(9 + (41 + 37 / 60.0) / 60) * 30, (41 + 37 / 60.0) * 6, 222}},
        {QTime(23, 59, 59), {(11 + (59 + 59 / 60.0) / 60) * 30, (59 + 59 / 60.0) * 6, 354}},
        {QTime(6, 0, 30), {180.25, 3, 180}},
    };
    for (const auto& c : cases) {
        const H got = Face::hands(c.t);
        EXPECT_NEAR(got.hour, c.hands.hour, 1e-9) << c.t.toString().toStdString();
        EXPECT_NEAR(got.minute, c.hands.minute, 1e-9) << c.t.toString().toStdString();
        // The second's angle is a whole number times 6, so it is compared far more tightly than
        // the other two, which go through divisions by 60.
        EXPECT_DOUBLE_EQ(got.second, c.hands.second) << c.t.toString().toStdString();
    }
    // Whole seconds: the second hand steps; the milliseconds move nothing.
    EXPECT_EQ(Face::hands(QTime(15, 30, 45, 999)), Face::hands(QTime(15, 30, 45)));
}

// On the picture at 15:00:30: the hour hand points right, the minute hand up, the red second hand
// down; the far side of every hand reaches 10 points past the centre, no further.
TEST(BauhausDial, HandsOnThePicture) {
    // The picture has two pixels per point. The probes are given in points from the dial's centre,
    // and the lambda moves them to the picture's top-left origin before scaling.
    const double scale = 2, side = Face::diameter;
    const QImage img = renderImage(Face{QTime(15, 0, 30)}.body(), QSizeF(side, side), scale);
    auto at = [&](double dx, double dy) {
        return img.pixelColor(int((side / 2 + dx) * scale), int((side / 2 + dy) * scale));
    };
    // The minute hand is probed slightly to the right because thirty seconds have already turned
    // it by 3 degrees: 35 points up, that is 35 × tan 3° = 1.8 sideways. At 58 points from the
    // centre the tick at twelve is still ink while the one at eleven has ended, which tells long
    // ticks from short ones.
    const struct { double dx, dy; QColor colour; const char* what; } probes[] = {
        {25, 0, ink, "hour hand, right"},
        {-8, 0, ink, "hour hand's tail"},
        {-14, 0, yellow, "past the hour hand's tail"},
        {1.8, -35, ink, "minute hand, up"},
        {0, 40, redDefault, "second hand, down"},
        {0, -8, redDefault, "second hand's tail"},
        {0, 0, redDefault, "cap"},
        {30, 30, yellow, "the disc"},
        {0, -58, ink, "the long tick at twelve"},
        {0, 58, ink, "the long tick at six"},
        {-52 * std::sin(M_PI / 6), -52 * std::cos(M_PI / 6), ink, "the short tick at eleven"},
        {-58 * std::sin(M_PI / 6), -58 * std::cos(M_PI / 6), yellow, "beyond the short tick at eleven"},
        {-63.5, -63.5, QColor(0, 0, 0, 0), "outside the disc"},
    };
    for (const auto& p : probes) {
        const QColor got = at(p.dx, p.dy);
        // A fully transparent pixel has no meaningful colour, so outside the disc the alpha is
        // compared instead. The other probes allow a distance of 40, since thin hands and ticks
        // mix with their surroundings at the edges.
        if (p.colour.alpha() == 0) {
            EXPECT_EQ(got.alpha(), 0) << p.what;
        } else {
            EXPECT_LE(distance(got, p.colour), 40) << p.what << ": " << got.name().toStdString();
        }
    }
}

// Checks the texts first as plain values for three locales and then on a laid-out face, once with
// the default configuration and once in another time zone.
TEST(BauhausClock, WeekdayTimeAndDateInTheLocaleAndTheWidgetsZone) {
    // Friday 11 December 2026, 21:05:07.
    const QDateTime friday(QDate(2026, 12, 11), QTime(21, 5, 7));
    // The locale decides the clock format, the order of day and month, and the language. The
    // American time drops its AM or PM mark, so 21:05 reads 9:05; the German date keeps the dot
    // after the day.
    const struct { QLocale locale; Clock::Texts texts; } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), {"FRIDAY", "9:05", "DECEMBER 11"}},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), {"FRIDAY", "21:05", "11 DECEMBER"}},
        {QLocale(QLocale::German, QLocale::Germany), {"FREITAG", "21:05", "11. DEZEMBER"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Clock::texts(friday, c.locale), c.texts) << c.locale.name().toStdString();

    UsEnglish english;
    test::SampleServices s;
    // The clock face is built without a time. The moment it shows comes in with the layout, as the
    // last argument here, so the same face laid out for another moment shows other texts.
    const Layout here = placed(Clock{}.body(), kb::test::medium, s.clock.now());
    EXPECT_EQ(shownText(here, "bauhaus.clock.weekday"), "FRIDAY");
    EXPECT_EQ(shownText(here, "bauhaus.clock.time"), "9:05");
    EXPECT_EQ(shownText(here, "bauhaus.clock.date"), "DECEMBER 11");
    EXPECT_EQ(textColour(here, "bauhaus.clock.weekday"), redDefault);
    // The dial at the leading side, 18 points in, centred in the height; the blue square by the date.
    const QRectF dial = frameOf(here, "bauhaus.clock.dial");
    // The height of 170 leaves 170 − 128 = 42 points, half of them above the dial, hence 21. The
    // text column then begins at 18 + 128 + 18 = 164.
    EXPECT_EQ(dial, QRectF(18, 21, 128, 128));
    EXPECT_EQ(frameOf(here, "bauhaus.clock.square").size(), QSizeF(12, 12));
    EXPECT_NEAR(frameOf(here, "bauhaus.clock.weekday").left() - dial.right(), 18, 1e-9);
    // The hands of the shown second.
    EXPECT_EQ(entries(here, "bauhaus.dial.second").size(), 1u);
    // Fourteen hours ahead it is Saturday morning: every text follows the widget's zone.
    WidgetConfig config(WidgetKind::clock, Skin::bauhaus, WidgetScale::medium, QPointF());
    config.timeZone = QStringLiteral("Pacific/Kiritimati");
    // The zone is applied by shifting the moment, so that its local-time fields read as the wall
    // clock of the widget's zone. The assertion after it makes sure that the shift crossed
    // midnight; otherwise the Saturday expected below would have no basis.
    const QDateTime shifted = config.displayDate(s.clock.now());
    ASSERT_EQ(shifted.toLocalTime().date().dayOfWeek(), 6);
    const Layout there = placed(Clock{config}.body(), kb::test::medium, s.clock.now());
    EXPECT_EQ(shownText(there, "bauhaus.clock.weekday"), "SATURDAY");
    // The expected time is formatted from the shifted moment rather than written out, because the
    // distance between the two zones depends on where the test runs.
    EXPECT_EQ(shownText(there, "bauhaus.clock.time"), Units::time(shifted));
    EXPECT_EQ(shownText(there, "bauhaus.clock.date"), "DECEMBER 12");
}

TEST(BauhausCalendar, HeadsBlankNeighboursAndTodaysBlock) {
    UsEnglish english;
    // March 2026 starts on a Sunday; with Monday first, six blank cells lead and five trail.
    const MonthModel m(QDateTime(QDate(2026, 3, 14), QTime(9, 41)), MonthCalendar::gregorian(QLocale(), 2));
    const Layout l = placed(CalendarView{}.content(m), small);
    EXPECT_EQ(shownText(l, "bauhaus.calendar.month"), "MAR");
    EXPECT_EQ(shownText(l, "bauhaus.calendar.year"), "2026");
    EXPECT_EQ(textColour(l, "bauhaus.calendar.year"), redDefault);
    QString heads;
    for (const auto& h : entries(l, "bauhaus.calendar.weekday")) heads += h.text;
    EXPECT_EQ(heads, "MTWTFSS");
    EXPECT_EQ(textColour(l, "bauhaus.calendar.weekday"), blue);
    const auto days = entries(l, "bauhaus.calendar.day");
    // Six blanks, 31 days and five blanks fill 42 cells, that is six full weeks. Today is drawn
    // under its own id, which leaves 41 plain cells, 11 of them empty.
    ASSERT_EQ(days.size(), 41u);
    EXPECT_EQ(std::count_if(days.begin(), days.end(), [](const DumpEntry& d) { return d.text.isEmpty(); }), 11);
    for (const auto& d : days) EXPECT_EQ(d.rect.size(), QSizeF(19, 15));
    const QRectF today = frameOf(l, "bauhaus.calendar.today"), block = frameOf(l, "bauhaus.calendar.block");
    EXPECT_EQ(today.size(), QSizeF(19, 15));
    // The block behind today is larger than its 19 × 15 cell, by half a point on the left and
    // right and by a point and a half above and below. It has to stay centred on the cell and must
    // not push the neighbouring cells apart.
    EXPECT_EQ(block.size(), QSizeF(20, 18));
    EXPECT_EQ(block.center(), today.center());
    EXPECT_EQ(textColour(l, "bauhaus.calendar.today"), cream);
    // Everything inside the card's border.
    for (const DumpEntry& e : l.dump()) {
        // The blank neighbours are laid out as texts without content, so they are passed over
        // here. The allowed area is the 170-point tile less 6 points on each side.
        if (e.kind == "Text" && !e.text.isEmpty()) {
            EXPECT_TRUE(QRectF(6, 6, 158, 158).contains(e.rect)) << e.text.toStdString();
        }
    }
}

// The faces turn a reading into value, unit and caption in functions that need no layout, so
// rounding and missing readings are checked here as plain data. The glyphs' fill levels get the
// same treatment below.
TEST(BauhausFigures, WhatEachOneNumberFacePrints) {
    MemoryInfo memory;
    memory.total = 16ULL << 30;
    // Memory is counted in binary units and the disk in decimal ones. So 9.8 of 16 times 2^30
    // bytes prints as 9.8 / 16 GB, and 61.25 % is shown as 61, while 500.4 thousand million bytes
    // print as 500 GB.
    memory.used = uint64_t(9.8 * (1ULL << 30));
    DiskInfo disk;
    disk.total = 1'000'000'000'000;
    disk.free = 500'400'000'000;
    // A missing reading still yields a complete face. NaN and an absent disk count as zero, and an
    // absent battery is taken as mains power with an empty unit, so it never looks like a battery
    // at 0 %.
    const struct { const char* name; Reading got, want; } cases[] = {
        {"cpu", CPU::reading(0.29, {1.234, 1, 0.5}), {"29", "%", "Load 1.23"}},
        {"cpu idle", CPU::reading(0, {0, 0, 0}), {"0", "%", "Load 0.00"}},
        {"cpu unknown", CPU::reading(NAN, {NAN, 0, 0}), {"0", "%", "Load 0.00"}},
        {"memory", Memory::reading(memory), {"61", "%", "9.8 / 16 GB"}},
        {"no memory reading", Memory::reading({}), {"0", "%", "0.0 / 0 GB"}},
        {"disk", Disk::reading(disk), {"500", "GB", "Free of 1000 GB"}},
        {"no disk", Disk::reading(std::nullopt), {"0", "GB", "Free of 0 GB"}},
        {"charging", Battery::reading(battery(0.73, true)), {"73", "%", "Charging"}},
        {"on battery", Battery::reading(battery(0.2)), {"20", "%", "On battery"}},
        {"no battery", Battery::reading(std::nullopt), {"AC", "", "Power adapter"}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;

    // The share times six is rounded to the nearest block, so a block lights up once half of it is
    // reached. 0.58 gives 3.48 and three blocks, 0.75 gives 4.5 and five, and the first one
    // switches between 0.0833 and 0.0834. Values outside 0 to 1 are clamped, and NaN lights none.
    const struct { double fraction; int lit; } blocks[] = {
        {0.58, 3}, {0.75, 5}, {0, 0}, {0.0833, 0}, {0.0834, 1}, {1, 6}, {1.3, 6}, {-0.2, 0}, {NAN, 0},
    };
    for (const auto& b : blocks) EXPECT_EQ(Memory::blocks(b.fraction), b.lit) << b.fraction;

    using C = Battery::Column;
    // The pair holds the fill level and whether the battery is charging. Without a battery the
    // column is full but not marked as charging; a level above 1 is cut to 1, and NaN leaves the
    // column empty.
    const struct { std::optional<BatteryInfo> b; C column; } columns[] = {
        {std::nullopt, {1, false}},           {battery(0.73, true), {0.73, true}}, {battery(0.05), {0.05, false}},
        {battery(1.3), {1, false}},           {battery(NAN), {0, false}},
    };
    for (const auto& c : columns) EXPECT_EQ(Battery::column(c.b), c.column);

    EXPECT_DOUBLE_EQ(Disk::used(std::nullopt), 0);
    // The used share is one minus the free part: 1 − 500.4 / 1000 = 0.4996. With no disk it is 0,
    // and the negative free space set next must give exactly 1, so the triangle cannot outgrow its
    // glyph.
    EXPECT_NEAR(Disk::used(disk), 0.4996, 1e-12);
    disk.free = -5;
    EXPECT_DOUBLE_EQ(Disk::used(disk), 1);
}

TEST(BauhausFigures, LayoutAndGlyphsOnTheTile) {
    test::SampledMonitor sampled;
    // The source has to be filled before sample() is called, since that call takes the readings
    // over into the monitor. Load and disk are not set here, so the 2.20 and the 494 GB expected
    // below come from the test support's own values.
    sampled.src->cpu = {0.3, {0.3}};
    sampled.src->memory = {16ULL << 30, uint64_t(0.58 * (16ULL << 30)), 0, 0, 0};
    sampled.src->battery = battery(0.4, true);
    const SystemMonitor& m = sampled.sample();

    // The figure at the bottom under the heading, the glyph 50 points square at the right above an
    // 8-point gap, the caption in capitals at the foot.
    const Layout cpu = placed(CPU{&m}.body(), small);
    EXPECT_EQ(shownText(cpu, "bauhaus.label.number"), "01");
    EXPECT_EQ(shownText(cpu, "bauhaus.figure.value"), "30");
    EXPECT_EQ(shownText(cpu, "bauhaus.figure.unit"), "%");
    EXPECT_EQ(shownText(cpu, "bauhaus.figure.caption"), "LOAD 2.20");
    EXPECT_EQ(textColour(cpu, "bauhaus.figure.caption"), soft);
    const QRectF glyph = frameOf(cpu, "bauhaus.figure.glyph"), caption = frameOf(cpu, "bauhaus.figure.caption");
    EXPECT_EQ(glyph.size(), QSizeF(50, 50));
    EXPECT_NEAR(glyph.right(), 170 - inset, 1e-9);
    EXPECT_NEAR(caption.bottom(), 170 - insetV, 1e-9);
    // The gap is a lower bound and not an exact distance, because the glyph and the caption are
    // each placed from their own edge. The two checks above fix the glyph's right side and the
    // caption's foot.
    EXPECT_GE(caption.top() - glyph.bottom(), 8 - 1e-9);
    EXPECT_NEAR(frameOf(cpu, "bauhaus.label").top(), insetV, 1e-9);

    // The processor's pie: the top-right quarter red at 30 %, the bottom-left cream.
    const QImage pie = renderImage(onCard(CPU{&m}.body(), WidgetKind::cpu, small), small, 2);
    // The centre found in the layout is reused in the picture, which works because both have the
    // tile's size. Clockwise from twelve, 30 % is 108 degrees: that covers the top-right quarter
    // and ends before the bottom-left one.
    const QPointF c = glyph.center();
    EXPECT_LE(distance(pie.pixelColor(int((c.x() + 10) * 2), int((c.y() - 10) * 2)), redDefault), 8);
    EXPECT_LE(distance(pie.pixelColor(int((c.x() - 10) * 2), int((c.y() + 10) * 2)), cream), 8);

    // Memory at 58 %: the three lowest of six blocks blue.
    const Layout mem = placed(Memory{&m}.body(), small);
    const auto lit = entries(mem, "bauhaus.memory.lit"), unlit = entries(mem, "bauhaus.memory.unlit");
    ASSERT_EQ(lit.size(), 3u);
    ASSERT_EQ(unlit.size(), 3u);
    // The first lit entry is the highest lit block, so comparing each unlit block with it shows
    // that the stack fills from the bottom with no gap in between.
    for (const auto& u : unlit) EXPECT_LT(u.rect.bottom(), lit.front().rect.top());
    EXPECT_NEAR(lit.front().rect.width(), 50, 1e-9);
    // Six blocks share the 50 points with five gaps of 3 between them, which leaves 35 / 6, or
    // about 5.83 points, for each.
    EXPECT_NEAR(lit.front().rect.height(), (50 - 5 * 3) / 6.0, 1e-9);

    // The battery column 26 wide, filled from the bottom in yellow while charging.
    const Layout bat = placed(Battery{&m}.body(), small);
    // The level is a part of the outline's height: 0.4 of 50 gives 20 points. The two bottoms are
    // compared exactly, because a level growing from the top would have the same height.
    const QRectF level = frameOf(bat, "bauhaus.battery.level"), outline = frameOf(bat, "bauhaus.battery.outline");
    EXPECT_EQ(outline.size(), QSizeF(26, 50));
    EXPECT_NEAR(level.height(), 20, 1e-9);
    EXPECT_EQ(level.bottom(), outline.bottom());
    const QImage charging = renderImage(onCard(Battery{&m}.body(), WidgetKind::battery, small), small, 2);
    EXPECT_LE(distance(charging.pixelColor(int(level.center().x() * 2), int(level.center().y() * 2)), yellow), 8);

    // Storage: the yellow triangle rises with the used share (0.574 of 494 GB here).
    const Layout disk = placed(Disk{&m}.body(), small);
    // The expected height is taken from the monitor's own share, so the glyph and the reading
    // cannot drift apart. At 0.574 it is about 28.7 of the 50 points.
    EXPECT_NEAR(frameOf(disk, "bauhaus.disk.fill").height(), 50 * m.mainDisk()->usedFraction(), 1e-9);
    EXPECT_EQ(shownText(disk, "bauhaus.figure.value"), "211");
    EXPECT_EQ(shownText(disk, "bauhaus.figure.caption"), "FREE OF 494 GB");
}

TEST(BauhausNetwork, ColumnsTrianglesAndOneChart) {
    // The unit moves from the value into the caption, in capitals and followed by the direction.
    // Rates step by 1000, so 1500 is 1.50 KB/S. Zero and NaN both read 0.00 with the KB unit
    // instead of leaving the caption without one.
    const struct { double rate; const char* title; Network::Column column; } columns[] = {
        {2'400'000, "Down", {"2.40", "MB/S DOWN"}},
        {1500, "Up", {"1.50", "KB/S UP"}},
        {0, "Down", {"0.00", "KB/S DOWN"}},
        {NAN, "Up", {"0.00", "KB/S UP"}},
    };
    for (const auto& c : columns) EXPECT_EQ(Network::column(c.rate, QString::fromLatin1(c.title)), c.column) << c.rate;

    test::SampleServices s;
    const Layout l = placed(Network{&s.monitor}.body(), kb::test::medium);
    EXPECT_EQ(shownText(l, "bauhaus.label.number"), "05");
    const auto values = entries(l, "bauhaus.network.value");
    ASSERT_EQ(values.size(), 2u);
    // Download comes first and upload second in layout order. The expected texts are formatted
    // from the monitor's rates, so this checks the wiring of the columns; the table above checks
    // the format.
    EXPECT_EQ(values[0].text, Units::rate(s.monitor.downRate()).value);
    EXPECT_EQ(values[1].text, Units::rate(s.monitor.upRate()).value);
    // Two columns of equal width, each led by its 22 × 20 triangle.
    const QRectF down = frameOf(l, "bauhaus.network.down"), up = frameOf(l, "bauhaus.network.up");
    EXPECT_NEAR(down.width(), up.width(), 1e-9);
    EXPECT_NEAR(up.left() - down.right(), 18, 1e-9);
    for (const auto& t : entries(l, "bauhaus.network.triangle")) EXPECT_EQ(t.rect.size(), QSizeF(22, 20));
    // Both lines over the whole width, 34 high, the ink baseline along their bottom.
    const QRectF chart = frameOf(l, "bauhaus.network.chart");
    EXPECT_EQ(chart.height(), 34);
    EXPECT_NEAR(chart.left(), inset, 1e-9);
    EXPECT_NEAR(chart.right(), 350 - inset, 1e-9);
    // Both lines share one frame, so they are drawn over each other and a point in time has the
    // same horizontal place in both.
    EXPECT_EQ(frameOf(l, "bauhaus.network.downChart"), frameOf(l, "bauhaus.network.upChart"));
    const QRectF base = frameOf(l, "bauhaus.network.baseline");
    EXPECT_EQ(base.height(), 2);
    EXPECT_EQ(base.bottom(), chart.bottom());
    EXPECT_LE(chart.bottom(), 170 - insetV + 1e-9);
}

TEST(BauhausDownloadsAndProcesses, TotalsDiscAndScaledBars) {
    // Amounts use decimal units and two decimals, except that zero is shown as a plain 0 KB.
    const struct { std::uint64_t bytes; const char* line; } sent[] = {
        {4'120'000'000, "SENT 4.12 GB"}, {0, "SENT 0 KB"}, {23'670'000, "SENT 23.67 MB"},
    };
    for (const auto& c : sent) EXPECT_EQ(Downloads::sent(c.bytes), c.line) << c.bytes;
    test::SampleServices s;
    const Layout dl = placed(Downloads{&s.monitor}.body(), small);
    EXPECT_EQ(shownText(dl, "bauhaus.downloads.value") + " " + shownText(dl, "bauhaus.downloads.unit"),
              Units::size(s.monitor.sessionDown()).joined());
    EXPECT_EQ(shownText(dl, "bauhaus.label.text"), "DATA");
    // The disc is laid out with the text and drawn 46 points to the right of it: yellow beyond the
    // text's start, none before it.
    const QRectF disc = frameOf(dl, "bauhaus.downloads.disc"), value = frameOf(dl, "bauhaus.downloads.value");
    EXPECT_EQ(disc.size(), QSizeF(74, 74));
    EXPECT_NEAR(disc.left(), value.left(), 1e-9);
    const QImage dlImg = renderImage(onCard(Downloads{&s.monitor}.body(), WidgetKind::downloads, small), small, 2);
    // The drawn disc has its centre at 46 + 37 points from the laid-out left edge, and a point 33
    // below that is still within the radius of 37.
    EXPECT_LE(distance(dlImg.pixelColor(int((disc.left() + 46 + 37) * 2), int((disc.center().y() + 33) * 2)), yellow), 8);
    // This point lies 2 points left of the drawn disc but inside the area where it was laid out.
    // It would turn yellow if the shift were lost.
    EXPECT_LE(distance(dlImg.pixelColor(int((disc.left() + 44) * 2), int((disc.center().y() + 30) * 2)), cream), 8);

    using R = Processes::Row;
    const std::vector<ProcessRow> quiet = {process(1, "chromium", 0.5), process(2, "geary", 0.25), process(3, "idle", 0)};
    const std::vector<ProcessRow> busy = {
        process(1, "kworker", 200), process(2, "chromium", 100), process(3, "geary", 12.6), process(4, "rhythmbox", 0.4),
        process(5, "nautilus", 0),  process(6, "sixth", 0),    process(7, "seventh", 0),
    };
    // Bars are measured against the busiest process but never against less than 1, so a quiet
    // machine does not show a full bar: 0.5 keeps the length 0.5. Its printed share is 0, because
    // the half is not rounded up here.
    const std::vector<R> quietRows = Processes::rows(quiet);
    const std::vector<R> wantQuiet = {{"CHROMIUM", "0", 0.5, redDefault}, {"GEARY", "0", 0.25, blue}, {"IDLE", "0", 0, yellow}};
    ASSERT_EQ(quietRows.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(quietRows[i].name, wantQuiet[i].name);
        EXPECT_EQ(quietRows[i].share, wantQuiet[i].share);
        EXPECT_DOUBLE_EQ(quietRows[i].length, wantQuiet[i].length);
        EXPECT_EQ(quietRows[i].color.rgb(), wantQuiet[i].color.rgb());
    }
    const std::vector<R> busyRows = Processes::rows(busy);
    // Seven processes give five rows. The longest is 200, so 100 has the length 0.5, and 12.6 is
    // printed as 13. The colours run red, blue, yellow and then start again, which makes the
    // fourth row red and the fifth blue.
    ASSERT_EQ(busyRows.size(), 5u);
    EXPECT_EQ(busyRows[0], (R{"KWORKER", "200", 1, redDefault}));
    EXPECT_EQ(busyRows[1], (R{"CHROMIUM", "100", 0.5, blue}));
    EXPECT_EQ(busyRows[2].share, "13");
    EXPECT_EQ(busyRows[3].color, redDefault);
    EXPECT_EQ(busyRows[4].color, blue);
    EXPECT_TRUE(Processes::rows({}).empty());

    // On the face: the busiest spans its track, an idle one keeps a 3-point bar, a long name is
    // cut in its 64 points and a wide share takes room from the track, never a digit.
    test::SampledMonitor sampled;
    sampled.src->rows = {process(1, "a-process-with-a-name-far-too-long-for-its-row", 12800), process(2, "geary", 0)};
    const Layout l = placed(Processes{&sampled.sample()}.body(), small);
    const auto tracks = entries(l, "bauhaus.processes.track"), bars = entries(l, "bauhaus.processes.bar");
    ASSERT_EQ(bars.size(), 2u);
    // The bar's full width is compared with its own track, not with a fixed number, because the
    // track's width depends on how much room the share takes. The second process is at 0 and still
    // gets the minimum of 3 points.
    EXPECT_NEAR(bars[0].rect.width(), tracks[0].rect.width(), 1e-9);
    EXPECT_NEAR(bars[1].rect.width(), 3, 1e-9);
    EXPECT_EQ(bars[0].rect.height(), 9);
    const auto names = entries(l, "bauhaus.processes.name");
    EXPECT_TRUE(names[0].text.endsWith(QChar(0x2026)));
    EXPECT_EQ(names[0].rect.width(), 64);
    EXPECT_EQ(entries(l, "bauhaus.processes.share")[0].text, "12800");
    for (const auto& row : entries(l, "bauhaus.processes.row")) EXPECT_LE(row.rect.right(), 170 - inset + 1e-9);
    // No list yet: the heading alone.
    test::SampledMonitor none;
    // The default source holds no process list, which is a state the face must handle without a
    // row or an error text.
    const Layout empty = placed(Processes{&none.sample()}.body(), small);
    EXPECT_TRUE(entries(empty, "bauhaus.processes.row").empty());
    EXPECT_EQ(shownText(empty, "bauhaus.label.text"), "APPS");
}

TEST(BauhausWeather, EmblemsDotsTemperaturesForecastAndStatus) {
    using E = Weather::Emblem;
    // The table probes both sides of each limit: codes up to 1 are clear, 2 to 50 are cloudy, and
    // 51 and above are wet. Day or night changes only the single disc of a clear sky, from yellow
    // to blue. The forecast's dot takes the code alone, so it stays yellow for a clear night.
    const struct { int code; bool day; E emblem; QColor dot; } codes[] = {
        {0, true, {true, yellow, QColor()}, yellow},  {0, false, {true, blue, QColor()}, yellow},
        {1, false, {true, blue, QColor()}, yellow},   {-1, true, {true, yellow, QColor()}, yellow},
        {2, true, {false, blue, faint}, faint},       {3, false, {false, blue, faint}, faint},
        {45, true, {false, blue, faint}, faint},      {50, true, {false, blue, faint}, faint},
        {51, true, {false, blue, ink}, blue},         {61, false, {false, blue, ink}, blue},
        {95, true, {false, blue, ink}, blue},         {100, true, {false, blue, ink}, blue},
    };
    for (const auto& c : codes) {
        EXPECT_EQ(Weather::emblem(c.code, c.day), c.emblem) << c.code << (c.day ? " day" : " night");
        EXPECT_EQ(Weather::dot(c.code), c.dot) << c.code;
    }

    UsEnglish english;
    WeatherSnapshot snap;
    snap.place = QStringLiteral("Lisbon");
    snap.code = 2;
    const QDateTime today(QDate(2026, 3, 14), QTime(0, 0));  // a Saturday
    // The first entry is today and the rest follow by a day each. Only tomorrow has a clear code,
    // and the highs rise by one degree from 63.4, so a row that is skipped or shifted shows a
    // different number.
    for (int i = 0; i < 7; ++i) snap.days.push_back({today.addDays(i), i == 1 ? 0 : 61, 63.4 + i, 0});
    // Halves are rounded away from zero: 71.5 becomes 72 and −0.5 becomes −1. The −40.5 further
    // down becomes −41 by the same rule.
    const struct { double temperature; const char* shown; } temperatures[] = {{71.5, "72°"}, {-0.5, "-1°"}, {63.4, "63°"}};
    for (const auto& t : temperatures) {
        snap.temperature = t.temperature;
        EXPECT_EQ(shownText(placed(Weather::content(snap, {}), kb::test::medium), "bauhaus.weather.temperature"), QString::fromUtf8(t.shown));
    }
    const Layout l = placed(Weather::content(snap, {}), kb::test::medium);
    EXPECT_EQ(shownText(l, "bauhaus.label.number"), "08");
    EXPECT_EQ(shownText(l, "bauhaus.label.text"), "LISBON");
    EXPECT_EQ(shownText(l, "bauhaus.weather.description"), "PARTLY CLOUDY");
    EXPECT_EQ(textColour(l, "bauhaus.weather.description"), redDefault);
    // The two discs of a cloudy sky in the 76-point emblem: the blue one down left, the other up right.
    EXPECT_EQ(frameOf(l, "bauhaus.weather.emblem").size(), QSizeF(76, 76));
    // (Offsets move the drawing only: on the picture the blue shows down left, the faint disc over
    // it up right.)
    const QRectF emblem = frameOf(l, "bauhaus.weather.emblem");
    EXPECT_EQ(frameOf(l, "bauhaus.weather.back").width(), 60);
    EXPECT_EQ(frameOf(l, "bauhaus.weather.front").width(), 44);
    const QImage sky = renderImage(Weather::content(snap, {}).background(cream), kb::test::medium, 2);
    // The probes are given from the emblem's centre, and that centre comes from the layout. The
    // discs' own frames cannot serve, since they do not contain the offsets that move the drawing.
    auto skyAt = [&](double dx, double dy) {
        return sky.pixelColor(int((emblem.center().x() + dx) * 2), int((emblem.center().y() + dy) * 2));
    };
    EXPECT_LE(distance(skyAt(-12 - 25, 8), blue), 8);             // the blue disc's left, alone
    EXPECT_LE(distance(skyAt(16 + 18, -8), cream), 40);            // the faint disc's right, over cream
    // This is the other half of the check above it. The pixel must be near cream, because the disc
    // is faint, and yet more than 20 away from it, because the disc has to be visible at all.
    EXPECT_GT(distance(skyAt(16 + 18, -8), cream), 20);
    EXPECT_LE(distance(skyAt(-12 - 25, -8 - 28), cream), 4);       // outside both
    // Seven days: the four after today, in order, with their dots and highs.
    QString row;
    for (const auto& w : entries(l, "bauhaus.weather.weekday")) row += w.text + " ";
    EXPECT_EQ(row, "SUN MON TUE WED ");
    // The first row is tomorrow, 63.4 + 1 = 64.4, printed as 64. Today's own high would read 63.
    EXPECT_EQ(entries(l, "bauhaus.weather.high")[0].text, "64°");
    for (const auto& d : entries(l, "bauhaus.weather.dot")) EXPECT_EQ(d.rect.size(), QSizeF(9, 9));
    EXPECT_LE(frameOf(l, "bauhaus.weather.forecast").right(), 350 - inset + 1e-9);
    // Three days give two rows; today alone none, the emblem and reading stay.
    snap.days.resize(3);
    EXPECT_EQ(entries(placed(Weather::content(snap, {}), kb::test::medium), "bauhaus.weather.day").size(), 2u);
    snap.days.resize(1);
    const Layout onlyToday = placed(Weather::content(snap, {}), kb::test::medium);
    EXPECT_TRUE(entries(onlyToday, "bauhaus.weather.day").empty());
    EXPECT_TRUE(onlyToday.frame("bauhaus.weather.emblem"));
    // A clear night: one blue disc filling the emblem. An unknown code reads as a dash.
    snap.code = 0;
    snap.isDay = false;
    const Layout night = placed(Weather::content(snap, {}), kb::test::medium);
    EXPECT_EQ(frameOf(night, "bauhaus.weather.sun").size(), QSizeF(76, 76));
    EXPECT_FALSE(night.frame("bauhaus.weather.front"));
    snap.code = 4;
    EXPECT_EQ(shownText(placed(Weather::content(snap, {}), kb::test::medium), "bauhaus.weather.description"), "\u2014");
    // A long place is cut at the end of its line; the forecast keeps its place inside the card.
    snap.days.resize(1);
    // Four more days with a long negative high make the forecast as wide as this test needs, so
    // the cut place name and the widest column are checked together.
    for (int i = 1; i < 5; ++i) snap.days.push_back({today.addDays(i), 3, -40.5, 0});
    snap.place = QStringLiteral("Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch");
    const Layout longPlace = placed(Weather::content(snap, {}), kb::test::medium);
    EXPECT_TRUE(shownText(longPlace, "bauhaus.label.text").endsWith(QChar(0x2026)));
    EXPECT_LE(frameOf(longPlace, "bauhaus.weather.forecast").right(), 350 - inset + 1e-9);
    EXPECT_EQ(entries(longPlace, "bauhaus.weather.high")[0].text, "-41°");

    // Without a snapshot the second argument is shown in place of the weather. With a snapshot the
    // calls above leave it empty.
    const Layout waiting = placed(Weather::content(std::nullopt, QStringLiteral("Finding your location…")), kb::test::medium);
    EXPECT_EQ(shownText(waiting, "bauhaus.weather.status"), "Finding your location…");
    EXPECT_GE(frameOf(waiting, "bauhaus.weather.status").left(), inset);
}

TEST(BauhausEvents, BulletsTimesAllDayStatusAndAtMostFour) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EventRow allDay;
    allDay.allDay = true;
    allDay.start = QDateTime(QDate(2026, 3, 14), QTime(0, 0));
    EXPECT_EQ(Events::when(allDay, us), "ALL DAY");
    EventRow tomorrow = allDay;
    tomorrow.allDay = false;
    tomorrow.start = QDateTime(QDate(2026, 3, 15), QTime(9, 0));
    // The character before AM is the narrow no-break space U+202F that the locale's time format
    // uses. An ordinary space in this string would make the comparison fail.
    EXPECT_EQ(Events::when(tomorrow, us), "9:00\u202fAM");  // the time alone, never the day
    EXPECT_EQ(Events::when(tomorrow, QLocale(QLocale::German, QLocale::Germany)), "09:00");

    std::vector<EventRow> eight;
    for (int i = 0; i < 8; ++i) {
        // Just the second of the eight entries is an all-day one, so its text in the list also
        // proves that the order of the events is kept.
        EventRow e = i == 1 ? allDay : tomorrow;
        e.id = QString::number(i);
        e.title = QStringLiteral("Event %1").arg(i);
        eight.push_back(e);
    }
    UsEnglish english;
    // Never more than four; fewer when they would not fit whole under the heading.
    const struct { size_t count; double height; size_t rows; } fits[] = {{8, 1000, 4}, {2, 1000, 2}, {0, 1000, 0}, {8, 0, 0}};
    // A height of 0 must give no rows. The result is unsigned, so room that goes negative after
    // the heading is taken off has to be caught before it becomes a huge count.
    for (const auto& f : fits) EXPECT_EQ(Events::rowsShown(f.count, f.height), f.rows) << f.count << " in " << f.height;
    // The height is passed along with the events because the number of rows is decided before the
    // layout runs. Left out, as for the tile further down, it gives the same number of rows as
    // 170.
    const Layout tall = placed(Events::content(std::nullopt, eight, 1000), QSizeF(170, 1000));
    EXPECT_EQ(entries(tall, "bauhaus.events.row").size(), 4u);
    const Layout l = placed(Events::content(std::nullopt, eight, 220), QSizeF(170, 220));
    EXPECT_EQ(shownText(l, "bauhaus.label.number"), "09");
    EXPECT_EQ(shownText(l, "bauhaus.label.text"), "AGENDA");
    const auto rows = entries(l, "bauhaus.events.row");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(entries(l, "bauhaus.events.title")[3].text, "Event 3");
    EXPECT_EQ(entries(l, "bauhaus.events.time")[1].text, "ALL DAY");
    // Circle, square, triangle, circle; each 9 points square, 3 below the top of its entry.
    const char* shapes[] = {"bauhaus.events.circle", "bauhaus.events.square", "bauhaus.events.triangle"};
    // The shape follows the row's index modulo three, so the fourth of four rows starts again with
    // the circle. The comparisons of the tops below then pin the order from square to triangle to
    // the second circle.
    EXPECT_EQ(entries(l, shapes[0]).size(), 2u);
    EXPECT_EQ(entries(l, shapes[1]).size(), 1u);
    EXPECT_EQ(entries(l, shapes[2]).size(), 1u);
    EXPECT_LT(entries(l, shapes[1])[0].rect.top(), entries(l, shapes[2])[0].rect.top());
    EXPECT_LT(entries(l, shapes[2])[0].rect.top(), entries(l, shapes[0])[1].rect.top());
    for (size_t i = 0; i < rows.size(); ++i) {
        const DumpEntry b = entries(l, "bauhaus.events.bullet")[i];
        EXPECT_EQ(b.rect.size(), QSizeF(9, 12));  // 9 square under 3 points of space
        EXPECT_NEAR(b.rect.top(), rows[i].rect.top(), 1e-9);
    }
    // On its tile the heading keeps its place and every entry shown lies whole on the card.
    const Layout tile = placed(Events::content(std::nullopt, eight), small);
    const auto shown = entries(tile, "bauhaus.events.row");
    EXPECT_EQ(shown.size(), Events::rowsShown(8, 170));
    EXPECT_GE(shown.size(), 3u);
    for (const auto& r : shown) EXPECT_LE(r.rect.bottom(), 170 - insetV + 1e-9);
    EXPECT_NEAR(frameOf(tile, "bauhaus.label").top(), insetV, 1e-9);

    // A status wins over the events: although eight are handed in, none is listed while access is
    // refused.
    const Layout refused = placed(Events::content(QStringLiteral("No access"), eight), small);
    EXPECT_TRUE(entries(refused, "bauhaus.events.row").empty());
    EXPECT_EQ(shownText(refused, "bauhaus.events.status"), "No access");
    EXPECT_EQ(textColour(refused, "bauhaus.events.status"), soft);
    const Layout empty = placed(Events::content(std::nullopt, {}), small);
    EXPECT_EQ(shownText(empty, "bauhaus.label.text"), "AGENDA");
    // With neither a status nor an event the heading stands alone and keeps its place at the top,
    // so the face does not jump when the first event arrives.
    EXPECT_EQ(shownText(empty, "bauhaus.events.status"), "<none>");
    EXPECT_NEAR(frameOf(empty, "bauhaus.label").top(), insetV, 1e-9);
}

TEST(BauhausPlayer, TurnProgressButtonsAndTheEmptyRecord) {
    const QDateTime tick(QDate(2026, 12, 11), QTime(21, 5, 7));
    const auto [track, paused, longAgo] = test::sampleTracks(tick);
    using M = Player::Model;
    const struct { const char* name; std::optional<NowPlaying> track; int later; M want; } cases[] = {
        // 94 s of 214, sampled 3 s before the tick: 97 s played, 3201° (321° on screen).
        {"playing", track, 0, {"LA PRIMAVERA", "ANTONIO VIVALDI", 97.0 / 214, 3201, true}},
        {"a second on", track, 1, {"LA PRIMAVERA", "ANTONIO VIVALDI", 98.0 / 214, 3234, true}},
        {"paused", paused, 5, {"LA PRIMAVERA", "ANTONIO VIVALDI", 94.0 / 214, 94 * 33, false}},
        {"sampled long ago", longAgo, 0, {"LA PRIMAVERA", "ANTONIO VIVALDI", 1, 214 * 33, true}},
        {"no track", std::nullopt, 0, {"NOTHING PLAYING", "ANY MEDIA PLAYER", 0, 0, false}},
    };
    for (const auto& c : cases) {
        // A playing track moves on by the time since it was sampled, while a paused one keeps its
        // position, so five seconds later it is still at 94 of 214. The position stops at the
        // track's end. The turn is 33 degrees for each second played and is not reduced to one
        // circle.
        const M got = Player::model(c.track, tick.addSecs(c.later));
        EXPECT_EQ(got.title, c.want.title) << c.name;
        EXPECT_EQ(got.artist, c.want.artist) << c.name;
        EXPECT_NEAR(got.progress, c.want.progress, 1e-12) << c.name;
        EXPECT_NEAR(got.turn, c.want.turn, 1e-9) << c.name;
        EXPECT_EQ(got.playing, c.want.playing) << c.name;
    }
    const struct { double progress, width, x; } squares[] = {
        {0, 200, 0}, {1, 200, 190}, {0.5, 200, 95}, {2, 200, 190}, {-1, 200, 0}, {NAN, 200, 0}, {0.5, 4, 0},
    };
    // The square is 10 points wide, so its left edge travels over the width less 10: half of 190
    // is 95. Progress is clamped to 0 to 1 with NaN as 0, and a line narrower than the square
    // gives 0 rather than a negative offset.
    for (const auto& s : squares) EXPECT_DOUBLE_EQ(Player::squareOffset(s.progress, s.width), s.x) << s.progress;

    // The record: a 40-point red label and the yellow bar without a cover; 60 points and no bar with one.
    const Layout bare = placed(Player::record(3201, QImage()), QSizeF(112, 112));
    EXPECT_EQ(frameOf(bare, "bauhaus.player.label").size(), QSizeF(40, 40));
    EXPECT_EQ(frameOf(bare, "bauhaus.player.bar").size(), QSizeF(20, 4));
    QImage cover(8, 8, QImage::Format_ARGB32_Premultiplied);
    cover.fill(Qt::green);
    const Layout covered = placed(Player::record(3201, cover), QSizeF(112, 112));
    EXPECT_EQ(frameOf(covered, "bauhaus.player.label").size(), QSizeF(60, 60));
    EXPECT_FALSE(covered.frame("bauhaus.player.bar"));
    // On the picture the bar turned 3201° (321°): it runs from the centre up and to the right, its
    // tip 30 points out at −39° from three o'clock.
    const QImage img = renderImage(Player::record(3201, QImage()), QSizeF(112, 112), 2);
    // Nine full turns are 3240 degrees and eight are 2880, so 3201 leaves 321. With y growing
    // downwards, this angle has a positive cosine and a negative sine, which points right and up.
    const double a = 321 * M_PI / 180;
    const QPointF tip = QPointF(56, 56) + QPointF(std::cos(a), std::sin(a)) * 16;
    EXPECT_LE(distance(img.pixelColor(int(tip.x() * 2), int(tip.y() * 2)), yellow), 12);
    // The point opposite the bar is still on the label, whose radius is 20, and must be red. That
    // shows the bar lies on one side of the centre and does not run through it.
    const QPointF away = QPointF(56, 56) + QPointF(std::cos(a + M_PI), std::sin(a + M_PI)) * 14;
    EXPECT_LE(distance(img.pixelColor(int(away.x() * 2), int(away.y() * 2)), redDefault), 12);

    // On the face: the buttons 22 points square, pause only while playing, all three without a track.
    test::SampleServices s;
    const Layout l = placed(Player{&s.player}.content(s.clock.now()), kb::test::medium);
    EXPECT_EQ(shownText(l, "bauhaus.label.number"), "10");
    EXPECT_EQ(frameOf(l, "bauhaus.player.record").size(), QSizeF(112, 112));
    EXPECT_EQ(frameOf(l, "bauhaus.player.progress").height(), 12);
    NowPlayingService none;
    // The service exists but has no track, so the face goes through the same layout as with music:
    // play stands where pause would be, and the progress square rests at the left end of its line.
    const Layout e = placed(Player{&none}.content(s.clock.now()), kb::test::medium);
    EXPECT_EQ(shownText(e, "bauhaus.player.title"), "NOTHING PLAYING");
    EXPECT_EQ(shownText(e, "bauhaus.player.artist"), "ANY MEDIA PLAYER");
    for (const char* id : {"bauhaus.player.previous", "bauhaus.player.play", "bauhaus.player.next"})
        EXPECT_EQ(frameOf(e, id).size(), QSizeF(22, 22)) << id;
    EXPECT_FALSE(e.frame("bauhaus.player.pause"));
    EXPECT_EQ(frameOf(e, "bauhaus.player.square").left(), frameOf(e, "bauhaus.player.progress").left());
    // Each button's whole square is its hit area; pressing one without a track breaks nothing.
    for (const char* id : {"bauhaus.player.previous", "bauhaus.player.play", "bauhaus.player.next"}) {
        const QRectF r = frameOf(e, id);
        const std::function<void()>* corner = e.tapAt(r.topLeft() + QPointF(1, 1));
        // The handler is null where nothing can be tapped, so it is checked before it is called.
        // The point tested is a corner of the button, where the symbol itself need not reach.
        ASSERT_TRUE(corner) << id;
        (*corner)();
    }
}

TEST(BauhausAccent, AnOverrideReachesNumbersTodayPieBulletsAndTheSquare) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    UsEnglish english;
    test::SampledMonitor sampled;
    sampled.src->cpu = {0.6, {0.6}};
    const SystemMonitor& m = sampled.sample();
    const MonthModel month(QDateTime(QDate(2026, 3, 14), QTime(9, 41)), MonthCalendar::gregorian(QLocale(), 1));
    std::vector<EventRow> events(1);
    events[0].title = QStringLiteral("Standup");
    events[0].start = QDateTime(QDate(2026, 3, 14), QTime(9, 30));
    // The pictures are made by a function so that they are drawn afresh under each accent. Images
    // kept from the first round would still show the old red.
    auto pictures = [&] {
        return std::vector<QImage>{
            renderImage(CalendarView{}.content(month).frame(170, 170), small, 2),
            renderImage(CPU::glyph(m.cpu()).frame(50, 50), QSizeF(50, 50), 2),
            renderImage(Events::bullet(0).frame(40, 40), QSizeF(40, 40), 2),
            renderImage(Face{QTime(15, 0, 30)}.body(), QSizeF(128, 128), 2),
        };
    };
    // The default red has to be present first. Without this, the later check that it is gone would
    // also pass for a picture that never had any.
    for (const QImage& img : pictures()) EXPECT_TRUE(paints(img, redDefault));
    const QColor pick(0, 255, 0);
    ThemeAccent::shared().set(pick, Skin::bauhaus);
    for (const QImage& img : pictures()) {
        EXPECT_TRUE(paints(img, pick));
        EXPECT_FALSE(paints(img, redDefault));
    }
    EXPECT_EQ(textColour(placed(Label{1, QStringLiteral("cpu")}, QSizeF(170, 20)), "bauhaus.label.number"), pick);
    ThemeAccent::shared().set(std::nullopt, Skin::bauhaus);
}

// Nothing to show yet, and every reading at its extreme: each face says so in its own words, and
// no text leaves the card or loses a digit of a figure.
TEST(BauhausFaces, EmptyAndExtremeStatesStayOnTheCard) {
    test::EmptyServices empty;
    test::ExtremeServices extreme;
    UsEnglish english;
    const struct { const char* state; const FaceEnvironment* env; WidgetKind kind; const char* id; const char* text; } cases[] = {
        {"empty", &empty.env, WidgetKind::cpu, "bauhaus.figure.value", "0"},
        {"empty", &empty.env, WidgetKind::disk, "bauhaus.figure.caption", "FREE OF 0 GB"},
        {"empty", &empty.env, WidgetKind::battery, "bauhaus.figure.value", "AC"},
        {"empty", &empty.env, WidgetKind::battery, "bauhaus.figure.caption", "POWER ADAPTER"},
        {"empty", &empty.env, WidgetKind::downloads, "bauhaus.downloads.value", "0"},
        {"empty", &empty.env, WidgetKind::weather, "bauhaus.weather.status", "Finding your location…"},
        {"empty", &empty.env, WidgetKind::nowPlaying, "bauhaus.player.title", "NOTHING PLAYING"},
        {"extreme", &extreme.env, WidgetKind::cpu, "bauhaus.figure.value", "100"},
        {"extreme", &extreme.env, WidgetKind::cpu, "bauhaus.figure.caption", "LOAD 999.99"},
        {"extreme", &extreme.env, WidgetKind::memory, "bauhaus.figure.caption", "1024.0 / 1024 GB"},
        {"extreme", &extreme.env, WidgetKind::disk, "bauhaus.figure.value", "0"},
        {"extreme", &extreme.env, WidgetKind::downloads, "bauhaus.downloads.value", "5000.00"},
        {"extreme", &extreme.env, WidgetKind::network, "bauhaus.network.value", "5000000.00"},
    };
    for (const auto& c : cases) {
        // The tile's size depends on the kind within this skin, so narrow and wide faces are each
        // laid out at the size they are made for.
        const QSizeF size = kb::size(sizeClass(Skin::bauhaus, c.kind));
        // Both sets of services are laid out at the extreme set's fixed time. The result then does
        // not depend on when the test runs.
        const Layout l = placed(face(c.kind, *c.env), size, extreme.clock.now());
        EXPECT_EQ(shownText(l, c.id), QString::fromUtf8(c.text)) << c.state << " " << rawValue(c.kind).toStdString();
    }
    for (const auto& [state, env] : {std::pair{"empty", &empty.env}, std::pair{"extreme", &extreme.env}}) {
        Views rows;
        for (WidgetKind kind : allWidgetKinds) {
            // The comparison relies on the enum's order: kinds declared after nowPlaying are left
            // out. Moving a kind across that point changes what is covered here.
            if (int(kind) > int(WidgetKind::nowPlaying)) continue;
            const QSizeF size = kb::size(sizeClass(Skin::bauhaus, kind));
            const std::string name = std::string(state) + " " + rawValue(kind).toStdString();
            const Layout l = placed(face(kind, *env), size, extreme.clock.now());
            // Inside the card: 4 points in from the tile's edges, and its 2-point border.
            const QRectF inner = QRectF(QPointF(), size).adjusted(6, 6, -6, -6);
            // The list names the figures, whose texts must keep all their digits, while names and
            // headings may end in an ellipsis. The last argument tells the state and the kind
            // apart when a check fails.
            test::expectTextsInside(l, inner, {"value", "share", "temperature", "time"}, name);
            // Smaller faces are widened to 350 points and kept at the left, so the rows line up in
            // the kept picture. Each takes 170 points and a gap of 4, which is where the 174 per
            // row comes from.
            rows.push_back(onCard(face(kind, *env), kind, size).frame(350, 170, Alignment::leading));
        }
        LayoutOptions o;
        // The kept picture is laid out again from the views, so it needs the same fixed time as
        // the checks before it.
        o.now = extreme.clock.now();
        test::keep(renderImage(vstack(HAlign::leading, 4, std::move(rows)).background(QColor(90, 90, 90)), QSizeF(350, 12 * 174), 1, o),
                   QStringLiteral("bauhaus-%1.png").arg(state));
    }
}

}  // namespace kb::BauhausSkin
