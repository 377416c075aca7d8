// The apollo faces: the palette and type, the register text, the plate, lamp, window and readout,
// the clock's fields and registers read back from the drawn segments, its lamp thresholds and
// flickering activity lamp, the mission-day calendar, the four registers, the telemetry faces
// (recorder paper, data readout, process list), the weather screen, the printed flight plan and
// the air-to-ground loop, with the states that have nothing to show and the extremes.
#include "main/core/ThemeAccent.h"
#include "main/core/DateText.h"
#include "main/core/Units.h"
#include "main/faces/kit/Charts.h"
#include "main/faces/kit/Motion.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/apollo/ApolloChrome.h"
#include "main/skins/apollo/ApolloFaces.h"
#include "main/skins/apollo/ApolloPieces.h"
#include "main/skins/apollo/ApolloSkins.h"
#include "platform/view/Layout.h"
#include "platform/view/TextService.h"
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

namespace kb::ApolloSkin {

namespace {

using kb::test::battery;
using kb::test::entries;
using kb::test::frameOf;
using kb::test::medium;
using kb::test::near;
using kb::test::placed;
using kb::test::process;
using kb::test::shownText;
using kb::test::small;
using kb::test::UsEnglish;

// A face with ink as default foreground on its panel, framed to its tile.
View onPanel(const View& face, QSizeF size) { return dress(face).frame(size.width(), size.height()).background(Panel{}.body()); }

// What a seven-segment readout drawn at `rect` (points) of a picture at `scale` shows: each cell
// read from the centres of its seven segments, lit where the accent's green is strong. A cell with
// nothing lit is the register's "+".
QString decoded(const QImage& img, double scale, const QRectF& rect, int cells) {
    // Positions follow from the rect's height alone: cell i starts i advances of an "8" to the
    // right of the rect's left edge. The rect must therefore be the frame of the drawn digits
    // themselves, without padding, and `scale` the one the picture was rendered at.
    const double h = rect.height();
    QString out;
    for (int i = 0; i < cells; ++i) {
        // Segments are collected in the order a to g, so `lit` is already sorted and can be
        // compared directly with the sorted pattern of a candidate.
        QString lit;
        for (const char s : {'a', 'b', 'c', 'd', 'e', 'f', 'g'}) {
            const QPolygonF poly = SevenSegment::segment(s, rect.left() + i * SevenSegment::advance(QStringLiteral("8"), h), h);
            // The mean of the corners is the segment's centre, the point farthest from its soft
            // edges. The polygon already includes the cell's x but starts at y = 0, so only the
            // rect's top is still added before scaling to pixels.
            QPointF c;
            for (const QPointF& p : poly) c += p;
            c /= poly.size();
            const QColor px = img.pixelColor(int(c.x() * scale), int((rect.top() + c.y()) * scale));
            // The default accent has full green, while an unlit segment stays far below 200. A
            // caller has to reset the accent first, since a picked colour with little green would
            // read as blank cells.
            if (px.green() > 200) lit += QLatin1Char(s);
        }
        // A pattern that matches no digit stays "?", so a half-drawn or wrongly placed digit fails
        // the caller's comparison instead of passing as a neighbour.
        QString ch = QStringLiteral("?");
        if (lit.isEmpty()) ch = QStringLiteral("+");
        for (const QString& candidate : QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "-"}) {
            QString want = SevenSegment::segments(candidate);
            // The order in which `segments` names a digit's segments doesn't matter here; sorting
            // turns the comparison into one of sets.
            std::sort(want.begin(), want.end());
            if (want == lit) ch = candidate;
        }
        out += ch;
    }
    return out;
}

// The lamps of a layout: legend (as laid out) and whether lit, in drawing order.
std::vector<std::pair<QString, bool>> lampsOf(const Layout& l) {
    std::vector<std::pair<QString, bool>> out;
    // Lamps and their legends are separate entries of the dump, tied together only by position, so
    // each lamp searches all the texts for its own.
    for (const DumpEntry& e : l.dump()) {
        if (e.identifier == "apollo.lamp" || e.identifier == "apollo.lamp.lit") {
            QString legend;
            // The text's centre decides, so a legend whose box reaches a little past the lamp
            // still counts. The first match wins; a lamp without one keeps an empty legend.
            for (const DumpEntry& t : l.dump())
                if (t.kind == "Text" && e.rect.contains(t.rect.center()) && legend.isEmpty()) legend = t.text;
            out.emplace_back(legend, e.identifier == "apollo.lamp.lit");
        }
    }
    return out;
}

}  // namespace

TEST(ApolloPalette, AccentOverrideAndTheFontFloor) {
    // The accent is shared by the whole process. Scoped defaults followed by a reload give the
    // test the default colour, whatever an earlier test had picked.
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    EXPECT_EQ(el(), srgb(0.42, 1.0, 0.48));
    const QColor pick(255, 0, 128);
    ThemeAccent::shared().set(pick, Skin::apollo);
    EXPECT_EQ(el(), pick);
    // Clearing the choice has to bring back the default green, not leave the last pick in place.
    ThemeAccent::shared().set(std::nullopt, Skin::apollo);
    EXPECT_EQ(el(), elDefault);
    // Sizes 9 and 4 both come out at 10.5 while 12 stays 12: the floor is a minimum, not a factor.
    // It holds for all three type styles.
    const struct { Font font; const char* name; double size; } fonts[] = {
        {crt(9), "Menlo-Regular", 10.5}, {crt(12), "Menlo-Regular", 12}, {plate(9), "Futura-Bold", 10.5},
        {plate(12), "Futura-Bold", 12},  {teletype(4), "Courier-Bold", 10.5},
    };
    for (const auto& f : fonts) {
        EXPECT_EQ(f.font.requestedName, f.name);
        EXPECT_EQ(f.font.size, f.size) << f.name;
    }
}

TEST(ApolloRegister, TextRoundsSignsPadsAndNeverCuts) {
    // The digit count is a least width, so 123456.7 at five digits becomes six digits rather than
    // losing one. Halves round away from zero (2.5 to 3, -2.5 to -3), and the sign is taken after
    // rounding: -0.4 becomes a plain zero with a plus. 9.2e18 still fits a signed 64-bit integer,
    // 1e19 doesn't. A width of 0 still prints the digit, and a width of 99 is capped.
    const struct { double value; int digits; const char* text; } cases[] = {
        {0, 5, "+00000"},           {42.4, 5, "+00042"},       {2.5, 5, "+00003"},        {-2.5, 5, "-00003"},
        {-0.4, 5, "+00000"},        {123456.7, 5, "+123457"},  {7, 2, "+07"},             {2400, 5, "+02400"},
        {150000, 5, "+150000"},     {-1e6, 5, "-1000000"},     {9.2e18, 5, "+9200000000000000000"},
        // Not a number: dashes; beyond 64 bits or infinite: nines in the value's sign.
        {NAN, 5, "+-----"},         {INFINITY, 5, "+99999"},   {-INFINITY, 5, "-99999"},  {1e19, 5, "+99999"},
        {-1e300, 3, "-999"},        {5, 0, "+5"},              {5, 99, "+00000000000000000005"},
    };
    for (const auto& c : cases) EXPECT_EQ(registerText(c.value, c.digits), QString::fromLatin1(c.text)) << c.value << " " << c.digits;
}

TEST(ApolloPieces, PlateLampAndWindowMeasures) {
    // The plate: its lettering plus 12, 16 high, upper-cased; empty, a 12 × 16 black plate.
    const Layout empty = placed(LabelPlate{QString()}.body().fixedSize(), QSizeF(100, 40));
    EXPECT_EQ(frameOf(empty, "apollo.plate").size(), QSizeF(12, 16));
    // `fixedSize` lets the plate take its own measure instead of the 200 × 40 it is offered;
    // without it the frame would say nothing about the plate itself.
    const Layout named = placed(LabelPlate{QStringLiteral("Proc status")}.body().fixedSize(), QSizeF(200, 40));
    bool upper = false;
    for (const DumpEntry& e : named.dump()) upper |= e.kind == "Text" && e.text == "PROC STATUS";
    EXPECT_TRUE(upper);
    EXPECT_EQ(frameOf(named, "apollo.plate").height(), 16);
    // The lamp is 58 × 26 lit or dark, whatever its legend; a legend too long is cut inside it.
    for (const bool lit : {false, true})
        for (const QString& legend : {QStringLiteral("Hold"), QStringLiteral("A legend far too long for two lines of any lamp")}) {
            // The identifier itself changes with the state, which is what `lampsOf` relies on to
            // tell lit from dark.
            const Layout l = placed(Lamp{legend, lit, amber}.body().fixedSize(), QSizeF(100, 60));
            EXPECT_EQ(frameOf(l, lit ? "apollo.lamp.lit" : "apollo.lamp").size(), QSizeF(58, 26)) << legend.toStdString();
        }
    // A dark lamp looks the same in any colour; lit, the colour fills it and glows around it.
    auto lamp = [](bool lit, const QColor& c) { return renderImage(Lamp{QStringLiteral("Nominal"), lit, c}.body(), QSizeF(70, 40), 2); };
    // Whole pictures are compared, so the colour must not show anywhere in a dark lamp, neither in
    // its body nor in its legend or rim.
    EXPECT_EQ(lamp(false, red), lamp(false, el()));
    EXPECT_NE(lamp(true, red), lamp(true, el()));
    // A 58-point lamp centred in 70 points starts at 6, which is pixel 12 at scale 2. Column 16 is
    // therefore inside the lamp and column 4 outside it, where only a glow can leave colour.
    const QImage litRed = lamp(true, red);
    EXPECT_TRUE(near(litRed.pixelColor(16, 14), red));  // inside the lamp, clear of the legend
    EXPECT_GT(litRed.pixelColor(4, 40).alpha(), 0);     // the glow, 3 points out to the left
    EXPECT_EQ(lamp(false, red).pixelColor(4, 40).alpha(), 0);
    EXPECT_TRUE(near(lamp(false, red).pixelColor(16, 14), grey(0.16)));
    // A window around nothing is still 16 × 12 of dark display with its black border.
    const Layout w = placed(Window{color(Qt::transparent).frame(0, 0)}.body().fixedSize(), QSizeF(40, 40));
    EXPECT_EQ(frameOf(w, "apollo.window").size(), QSizeF(16, 12));
    // At scale 4 the picture is 64 × 48 pixels: (32, 24) is the middle of the display and (32, 2)
    // lies half a point below the top edge, in the border.
    const QImage win = renderImage(Window{color(Qt::transparent).frame(0, 0)}.body(), QSizeF(16, 12), 4);
    EXPECT_TRUE(near(win.pixelColor(32, 24), display));
    EXPECT_TRUE(near(win.pixelColor(32, 2), QColor(Qt::black)));
}

TEST(ApolloPieces, ReadoutShrinksOnlyPastItsRoom) {
    // A readout is cells × 0.7 × height wide. Eight cells at 26 need 145.6 points, so with 130
    // available the height drops to 130 / 5.6, about 23.2. Unlimited room and an empty text leave
    // the height alone, and a height that is not a number becomes 0.
    const struct { const char* text; double height, room, drawn; } cases[] = {
        {"+00042", 26, 130, 26},              // 6 cells × 0.7 × 26 = 109.2: fits
        {"+1048576", 26, 130, 130 / 5.6},      // 8 cells would be 145.6 wide
        {"+00042", 26, INFINITY, 26},          {"", 26, 10, 26},
        {"+00042", NAN, 130, 0},
    };
    for (const auto& c : cases) {
        const Readout r{QString::fromLatin1(c.text), c.height, el(), c.room};
        EXPECT_NEAR(r.fittedHeight(), c.drawn, 1e-9) << c.text;
        if (std::isfinite(c.room)) {
            // The slack covers rounding: the height comes from dividing the room, and multiplying
            // it back may land a hair above.
            EXPECT_LE(SevenSegment::width(r.text, r.fittedHeight()), c.room + 1e-9) << c.text;
        }
    }
}

TEST(ApolloClock, FieldsAndRegistersFromTheTime) {
    // The first field is the weekday counted from Sunday as 01, then hour and minute. The first
    // register is hour, minute and the tens of the seconds, cut rather than rounded: 12:30:19
    // gives 12301. The second is month and day followed by a zero, so 1 March gives 03010.
    const struct { QDate date; QTime time; Clock::Fields f; } cases[] = {
        {QDate(2023, 3, 1), QTime(9, 5, 7), {"04", "09", "05", "+09050", "+03010"}},      // a Wednesday
        {QDate(2026, 12, 11), QTime(23, 59, 59), {"06", "23", "59", "+23595", "+12110"}},  // a Friday
        {QDate(2026, 12, 12), QTime(0, 0, 0), {"07", "00", "00", "+00000", "+12120"}},     // Saturday, the second after
        {QDate(2026, 12, 13), QTime(12, 30, 19), {"01", "12", "30", "+12301", "+12130"}},  // Sunday counts 01
    };
    for (const auto& c : cases) EXPECT_EQ(Clock::fields(QDateTime(c.date, c.time)), c.f) << c.time.toString().toStdString();
}

TEST(ApolloClock, RegistersReadBackFromTheDrawnSegments) {
    test::ScopedDefaults defaults;
    // `decoded` looks for strong green, so the clock must be drawn in the default accent.
    ThemeAccent::reload();
    test::SampleServices s;
    const struct { QDateTime at; QString prog, verb, noun, r1, r2; } cases[] = {
        {QDateTime(QDate(2023, 3, 1), QTime(9, 5, 7)), "04", "09", "05", "+09050", "+03010"},
        {QDateTime(QDate(2026, 12, 11), QTime(23, 59, 59)), "06", "23", "59", "+23595", "+12110"},
    };
    const double scale = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.toString().toStdString());
        // The same view at the same fixed time goes through layout and rendering. The layout says
        // where the digits are, the picture what they show; with different times the two would not
        // belong together.
        const View face = onPanel(Clock{std::nullopt, &s.monitor}.body(), medium);
        const Layout l = layout(face, medium, test::at(c.at, 0));
        const QImage img = renderImage(face, medium, scale, test::at(c.at, 0));
        const auto fields = entries(l, "apollo.clock.field");
        ASSERT_EQ(fields.size(), 3u);
        // The fields have two cells, the registers six: the sign and five digits. The plus has no
        // segments to light, so it comes back from its empty cell.
        EXPECT_EQ(decoded(img, scale, fields[0].rect, 2), c.prog);
        EXPECT_EQ(decoded(img, scale, fields[1].rect, 2), c.verb);
        EXPECT_EQ(decoded(img, scale, fields[2].rect, 2), c.noun);
        EXPECT_EQ(decoded(img, scale, frameOf(l, "apollo.clock.r1"), 6), c.r1);
        EXPECT_EQ(decoded(img, scale, frameOf(l, "apollo.clock.r2"), 6), c.r2);
        std::vector<QString> flags;
        // The flags are gathered in drawing order, so this checks their sequence as well as their
        // presence, and a flag drawn twice would fail.
        for (const DumpEntry& e : l.dump())
            if (e.kind == "Text" && (e.text == "PROG" || e.text == "VERB" || e.text == "NOUN")) flags.push_back(e.text);
        EXPECT_EQ(flags, (std::vector<QString>{"PROG", "VERB", "NOUN"}));
        // The divider runs across the whole display, as wide as its widest row.
        const QRectF divider = frameOf(l, "apollo.clock.divider");
        EXPECT_NEAR(divider.width(), Clock::displayWidth(), 1e-6);
        // The window adds its side padding twice to the display's width, so the divider ends
        // exactly where the padding begins.
        EXPECT_NEAR(frameOf(l, "apollo.window").width(), Clock::displayWidth() + 2 * Window::padH, 1e-6);
        // The three fields together must not be wider than the divider, or `displayWidth` would no
        // longer be the widest row.
        EXPECT_GE(divider.width() + 1e-6, fields[2].rect.right() - fields[0].rect.left());
        test::keep(img, "apollo-clock.png");
    }
}

TEST(ApolloClock, LampThresholdsAreStrict) {
    // The flags stand for traffic, processor and battery. Exactly 200,000, exactly 0.7 and exactly
    // 0.2 stay dark; one step past each lights the lamp. No battery and readings that are not
    // numbers leave their lamps dark, as no comparison with NaN holds.
    const struct { double down, cpu; std::optional<BatteryInfo> battery; Clock::Lamps lit; } cases[] = {
        {200'000, 0.7, std::nullopt, {false, false, false}},
        {200'001, 0.71, std::nullopt, {true, true, false}},
        {0, 0, battery(0.19), {false, false, true}},
        {0, 0, battery(0.2), {false, false, false}},
        {NAN, NAN, battery(NAN), {false, false, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(Clock::lamps(c.down, c.cpu, c.battery), c.lit) << c.down << " " << c.cpu;
    // Drawn: the legends top to bottom, the lit ones in their colours.
    const Layout l = placed(Clock::lampColumn({true, false, true}), QSizeF(70, 100));
    // This ties the order of the three flags to the legends: swapping two lamps in the column
    // would pass the threshold cases above but fail here.
    const auto lamps = lampsOf(l);
    ASSERT_EQ(lamps.size(), 3u);
    EXPECT_EQ(lamps[0], std::make_pair(QStringLiteral("UPLINK"), true));
    EXPECT_EQ(lamps[1], std::make_pair(QStringLiteral("CPU HI"), false));
    EXPECT_EQ(lamps[2], std::make_pair(QStringLiteral("BATT"), true));
}

TEST(ApolloClock, ActivityLampFlickersAndIsDarkStill) {
    // The lamp lights where sin(2.1t + 1) + sin(5.3t) exceeds 0.9. At t = 0 the second term is
    // zero and the first about 0.84, so the lamp is dark, and the still picture below depends on
    // that.
    const struct { double t; bool lit; } cases[] = {
        {0, false},  // sin 1 ≈ 0.84
        {NAN, false}, {INFINITY, false},
    };
    for (const auto& c : cases) EXPECT_EQ(ActivityLamp::lit(c.t), c.lit) << c.t;
    // Over a minute at eight frames a second it lights now and then, never for long.
    int lit = 0, flips = 0;
    bool was = false;
    // 480 frames are 60 seconds at eight a second. Starting far from zero checks the rule at large
    // times, not only near the start.
    for (int k = 0; k < 480; ++k) {
        const double t = 1e6 + k / ActivityLamp::fps;
        const bool now = ActivityLamp::lit(t);
        // The formula is written out again, so a change to the lamp's rhythm has to be made in
        // both places on purpose.
        EXPECT_EQ(now, std::sin(2.1 * t + 1) + std::sin(5.3 * t) > 0.9);
        lit += now;
        flips += now != was;
        was = now;
    }
    // The limits are loose on purpose: lit in more than 20 of the 480 frames but fewer than half,
    // and changing state more than 20 times, so that neither a steady lamp nor one single long
    // flash passes.
    EXPECT_GT(lit, 20);
    EXPECT_LT(lit, 240);
    EXPECT_GT(flips, 20);
    // With motion off the lamp is drawn dark, at t = 0.
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    LayoutOptions o;
    o.now = QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7));
    // The fixed `now` alone doesn't freeze the lamp; switching motion off does. The grey is the
    // same 0.16 that a dark `Lamp` shows.
    const QImage still = renderImage(ActivityLamp{el()}.body().motionActive(false), QSizeF(58, 26), 2, o);
    EXPECT_TRUE(near(still.pixelColor(10, 10), grey(0.16)));
}

TEST(ApolloCalendar, MissionDayPlateBlankNeighboursAndTodayInverted) {
    test::ScopedDefaults defaults;
    // Month and weekday names depend on the locale, so the override has to live until the last
    // text is compared.
    UsEnglish english;
    // The text keeps its mixed case here; the capitals searched for in the layout below come from
    // the plate that letters it.
    EXPECT_EQ(CalendarView::plateText(QDate(2026, 12, 11)), QString::fromUtf8("Mission day · Dec"));
    const MonthModel m(QDateTime(QDate(2026, 3, 14), QTime(9, 41)));
    const Layout l = placed(CalendarView{}.content(m), small);
    bool plate = false;
    for (const DumpEntry& e : l.dump()) plate |= e.kind == "Text" && e.text == QString::fromUtf8("MISSION DAY · MAR");
    EXPECT_TRUE(plate);
    const auto days = entries(l, "apollo.calendar.day");
    // Today has an identifier of its own and is missing from `days`, hence the one added when the
    // count is compared with the model.
    const auto today = entries(l, "apollo.calendar.today");
    ASSERT_EQ(today.size(), 1u);
    EXPECT_EQ(today[0].rect.size(), QSizeF(17, 13));
    int blank = 0;
    for (const auto& d : days) {
        // Days of the neighbouring months keep a full-size cell without a number. Dropping the
        // cells would shift the dates under the wrong weekdays.
        EXPECT_EQ(d.rect.size(), QSizeF(17, 13));
        blank += d.text.isEmpty();
    }
    EXPECT_EQ(days.size() + 1, m.days.size());
    EXPECT_EQ(blank, int(std::count_if(m.days.begin(), m.days.end(), [](const auto& d) { return !d.inMonth; })));
    QString heads;
    for (const auto& h : entries(l, "apollo.calendar.weekday")) heads += h.text;
    // The seven headings joined have seven characters, so each weekday is one letter.
    EXPECT_EQ(heads.size(), 7);
    // Today's cell is a phosphor block lettered in the display's black.
    const QImage img = renderImage(onPanel(CalendarView{}.content(m), small), small, 2);
    const QRectF t = today[0].rect;
    // Two pixels at scale 2 are one point inside the block's corner, clear of the number in its
    // middle.
    EXPECT_TRUE(near(img.pixelColor(int(t.left() * 2 + 2), int(t.top() * 2 + 2)), phosphor, 0.06));
    test::keep(img, "apollo-calendar.png");
}

TEST(ApolloRegisters, WhatEachKindShowsAndWhichLampIsLit) {
    MemoryInfo memory{};
    memory.total = 32ULL << 30;
    // Memory is counted in binary units: 10.5 GiB × 1024 gives the 10752 of the first memory case.
    // The total is a parameter because the warning depends on the share in use, not on the amount.
    const auto used = [&](double gib, double totalGib) {
        MemoryInfo m = memory;
        m.used = std::uint64_t(gib * 1073741824.0);
        m.total = std::uint64_t(totalGib * 1073741824.0);
        return m;
    };
    // Disks count in decimal units, unlike memory: 210.8 billion bytes free read as 211. With
    // 494.38 billion in all that is about 57 % used, well short of the warning.
    const DiskInfo disk{"Root", "/", 494380000000LL, 210800000000LL, true};
    DiskInfo full = disk;
    full.free = 40000000000LL;  // 91.9 % used
    // The limits are strict: a processor at 0.80 and memory at 17 of 20, exactly 0.85, raise no
    // warning. A missing disk reads zero and a missing battery 100, both without warning, so
    // absent hardware never looks like an alarm. A charging battery at 0.15 still warns, and its
    // status lamp then stays dark although it says "Charge".
    const struct {
        WidgetKind kind; double cpu; MemoryInfo memory; std::optional<DiskInfo> disk; std::optional<BatteryInfo> battery;
        QString text; bool warning; QString status;
    } cases[] = {
        {WidgetKind::cpu, 0.8, {}, {}, {}, "+00080", false, "Nominal"},
        {WidgetKind::cpu, 0.81, {}, {}, {}, "+00081", true, "Nominal"},
        {WidgetKind::memory, 0, used(10.5, 16), {}, {}, "+10752", false, "Nominal"},
        {WidgetKind::memory, 0, used(17, 20), {}, {}, "+17408", false, "Nominal"},  // exactly 0.85
        {WidgetKind::memory, 0, used(128, 140), {}, {}, "+131072", true, "Nominal"},
        {WidgetKind::disk, 0, {}, disk, {}, "+00211", false, "Nominal"},
        {WidgetKind::disk, 0, {}, full, {}, "+00040", true, "Nominal"},
        {WidgetKind::disk, 0, {}, std::nullopt, {}, "+00000", false, "Nominal"},
        {WidgetKind::battery, 0, {}, {}, std::nullopt, "+00100", false, "Nominal"},
        {WidgetKind::battery, 0, {}, {}, battery(0.15, true), "+00015", true, "Charge"},
        {WidgetKind::battery, 0, {}, {}, battery(0.5, true), "+00050", false, "Charge"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Each case goes the whole way: readings to model, model to register text, and model to
        // the drawn face whose lamps are read back.
        const Register::Model m = Register::model(c.kind, c.cpu, c.memory, c.disk, c.battery);
        EXPECT_EQ(registerText(m.value), c.text);
        EXPECT_EQ(m.warning, c.warning);
        EXPECT_EQ(m.status, c.status);
        // Exactly one lamp is lit: the warning in its colour, or the status lamp.
        const auto lamps = lampsOf(placed(Register::content(m), small));
        ASSERT_EQ(lamps.size(), 2u);
        EXPECT_EQ(lamps[0].second, c.warning);
        EXPECT_EQ(lamps[1].second, !c.warning);
        // The model keeps the status in mixed case and the lamp letters it in capitals, so the
        // legend is compared with the upper-cased status.
        EXPECT_EQ(lamps[1].first, c.status.toUpper());
    }
    const struct { WidgetKind kind; const char* plate; const char* lamp; QColor colour; } names[] = {
        {WidgetKind::cpu, "CPU load", "Master alarm", red},  {WidgetKind::memory, "Memory MB", "Mem low", amber},
        {WidgetKind::disk, "Disk free GB", "Stor low", amber}, {WidgetKind::battery, "Power %", "Batt low", amber},
    };
    for (const auto& n : names) {
        // Plate, lamp name and colour must be there even without a warning, because the dark lamp
        // is drawn too. Only the processor's is red.
        const Register::Model m = Register::model(n.kind, 0, memory, disk, std::nullopt);
        EXPECT_EQ(m.plate, n.plate);
        EXPECT_EQ(m.warningLamp, n.lamp);
        EXPECT_EQ(m.warningColor, n.colour);
    }
}

TEST(ApolloRegisters, TheDrawnRegisterAndTheMasterAlarm) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    // 0.81 is just above the limit, so one picture shows both the digits and the lit alarm.
    const Register::Model m = Register::model(WidgetKind::cpu, 0.81, {}, std::nullopt, std::nullopt);
    const View face = onPanel(Register::content(m), small);
    const Layout l = layout(face, small, test::exact());
    const QImage img = renderImage(face, small, 4);
    EXPECT_EQ(decoded(img, 4, frameOf(l, "apollo.readout"), 6), "+00081");
    const QRectF alarm = frameOf(l, "apollo.lamp.lit");
    // Six pixels at scale 4 are 1.5 points in from the lamp's corner, where its fill shows without
    // the legend.
    EXPECT_TRUE(near(img.pixelColor(int(alarm.left() * 4 + 6), int(alarm.top() * 4 + 6)), red));
    test::keep(img, "apollo-register.png");
    // A terabyte of memory in use keeps all seven digits, drawn smaller inside the tile.
    MemoryInfo tib{};
    // 2^40 bytes are 1,048,576 binary megabytes, so the register has eight cells with its sign,
    // more than fit at full height.
    tib.used = 1ULL << 40;
    tib.total = 1ULL << 40;
    const Layout big = placed(Register::content(Register::model(WidgetKind::memory, 0, tib, {}, {})), small);
    const QRectF digits = frameOf(big, "apollo.readout");
    // The small tile is 170 wide with 12 kept free on each side, hence 12 and 158.
    EXPECT_GE(digits.left(), 12);
    EXPECT_LE(digits.right(), 158);
}

TEST(ApolloNetwork, RegistersRulingAndPensOnOneScale) {
    // Rates are divided by 1000 before they become register text, so 499 rounds down to zero and
    // 500 is the smallest rate that shows as 1.
    const struct { double rate; const char* shown; } rates[] = {
        {2'400'000, "+02400"}, {600'000, "+00600"}, {150e6, "+150000"}, {0, "+00000"}, {499, "+00000"}, {500, "+00001"},
    };
    for (const auto& r : rates) EXPECT_EQ(registerText(r.rate / 1000), r.shown) << r.rate;
    // Lines start at 0 and go on while they are within the length: with a step of 8 the last one
    // in 50 is at 48, and a line exactly on the end counts, as 30 does with a step of 10.
    EXPECT_EQ(Network::ruling(50, Network::gridY), (std::vector<double>{0, 8, 16, 24, 32, 40, 48}));
    EXPECT_EQ(Network::ruling(30, Network::gridX), (std::vector<double>{0, 10, 20, 30}));
    // A length that is not a number or a step of zero gives no lines. A billion points in steps of
    // 8 would ask for 125 million, so the count stops at 4096 and drawing stays bounded.
    EXPECT_TRUE(Network::ruling(NAN, 8).empty());
    EXPECT_TRUE(Network::ruling(50, 0).empty());
    EXPECT_EQ(Network::ruling(1e9, 8).size(), 4096u);
    // Drawn: the face's two registers and the strip, 50 high across the face's width.
    test::SampleServices s;
    const Layout l = placed(Network{&s.monitor}.body(), medium);
    // Two registers side by side share the face with one strip; the strip is 350 less 18 on each
    // side, the 314 points used for the flat pens below.
    const auto registers = entries(l, "apollo.network.register");
    ASSERT_EQ(registers.size(), 2u);
    const QRectF chart = frameOf(l, "apollo.network.chart");
    EXPECT_EQ(chart.height(), 50);
    EXPECT_EQ(chart.left(), 18);
    EXPECT_EQ(chart.right(), 350 - 18);
    // No traffic: both pens run flat along the foot of the paper, 1.2 above its lower edge.
    const QSizeF strip(314, 50);
    // Values on the minimum would put half the line's thickness below the strip. The chart keeps
    // its points one line width inside, so a silent network still draws a whole line.
    const LineChart flat{.values = std::vector<double>(60, 0.0), .maxValue = 50'000, .minValue = 0, .lineWidth = 1.2, .smooth = false};
    for (const QPointF& p : flat.points(strip)) EXPECT_NEAR(p.y(), 50 - 1.2, 1e-9);
    const QImage img = renderImage(onPanel(Network{&s.monitor}.body(), medium), medium, 2);
    // Five points across and four down lies between the rulings at 0 and 10 and at 0 and 8, so the
    // sample hits bare paper.
    EXPECT_TRUE(near(img.pixelColor(int((chart.left() + 5) * 2), int((chart.top() + 4) * 2)), paper, 0.04));
    test::keep(img, "apollo-network.png");
}

TEST(ApolloDownloads, DataReceivedAndSent) {
    // Each count picks its own unit: gigabytes received can stand beside kilobytes sent. Kilobytes
    // are whole and rounded, so 999 bytes show as 1 KB; larger units have two decimals.
    const struct { std::uint64_t down, up; const char* plate; const char* figure; const char* sent; } cases[] = {
        {512'000, 0, "Data recv KB", "512", "TLM SENT 0 KB"},
        {23'670'000'000ULL, 4'120'000'000ULL, "Data recv GB", "23.67", "TLM SENT 4.12 GB"},
        {5'500'000, 999, "Data recv MB", "5.50", "TLM SENT 1 KB"},
    };
    for (const auto& c : cases) {
        const Downloads::Model m = Downloads::model(c.down, c.up);
        EXPECT_EQ(m.plate, c.plate);
        EXPECT_EQ(m.figure, c.figure);
        EXPECT_EQ(m.sent, c.sent);
    }
    // The largest count keeps every digit inside the tile.
    test::SampledMonitor sm;
    // The figure is not shortened for the largest count. The readout gives way instead, drawn
    // lower until the width fits the small tile.
    const Downloads::Model huge = Downloads::model(UINT64_MAX, UINT64_MAX);
    const Readout r{huge.figure, 26, amber, smallReadoutWidth};
    EXPECT_LE(SevenSegment::width(r.text, r.fittedHeight()), smallReadoutWidth + 1e-9);
}

TEST(ApolloProcesses, NamesCutSharesFormattedFiveRowsAtMost) {
    // Names are upper-cased and cut after ten characters without an ellipsis; an empty name stays
    // empty.
    const struct { const char* name; const char* shown; } names[] = {
        {"firefox", "FIREFOX"}, {"gnome-shell-calendar", "GNOME-SHEL"}, {"", ""},
    };
    for (const auto& n : names) EXPECT_EQ(Processes::name(QString::fromUtf8(n.name)), n.shown);
    // Shares have one decimal and are padded to four characters so that the column lines up.
    // Larger ones grow instead of being cut, and a value that isn't finite reads as zero.
    const struct { double share; const char* shown; } shares[] = {
        {5, " 5.0"}, {123.44, "123.4"}, {0, " 0.0"}, {12800, "12800.0"}, {NAN, " 0.0"}, {INFINITY, " 0.0"},
    };
    for (const auto& s : shares) EXPECT_EQ(Processes::share(s.share), s.shown) << s.share;
    test::SampledMonitor sm;
    // The rows go into the source before `sample` is called, since the face reads what the monitor
    // has sampled.
    for (int i = 0; i < 8; ++i) sm.src->rows.push_back(process(i + 1, QStringLiteral("proc%1").arg(i), 10.0 - i));
    const Layout eight = placed(Processes{&sm.sample()}.body(), small);
    EXPECT_EQ(entries(eight, "apollo.processes.row").size(), 5u);
    test::SampledMonitor none;
    const Layout empty = placed(Processes{&none.sample()}.body(), small);
    EXPECT_TRUE(entries(empty, "apollo.processes.row").empty());
    // Without processes the list shrinks to the smallest window, the same 16 × 12 as a window
    // around nothing.
    EXPECT_EQ(frameOf(empty, "apollo.processes.list").size(), QSizeF(16, 12));
}

TEST(ApolloWeather, ReportOutlookAndStatus) {
    test::ScopedDefaults defaults;
    UsEnglish english;
    // The high is rounded and padded to three characters before the degree sign, so one, two and
    // three digits and a minus sign end in the same column. 15 December 2026 is a Tuesday.
    const struct { double high; const char* line; } highs[] = {{102, "TUE 102°"}, {7, "TUE   7°"}, {-5, "TUE  -5°"}, {6.5, "TUE   7°"}};
    for (const auto& h : highs)
        EXPECT_EQ(Weather::outlookLine({QDateTime(QDate(2026, 12, 15), QTime(0, 0)), 0, h.high, 0}), QString::fromUtf8(h.line));
    WeatherSnapshot snap;
    snap.place = QStringLiteral("Splashdown");
    // Both values sit on a half to show the rounding away from zero: 21.5 becomes 22 and -0.5
    // becomes -1.
    snap.temperature = 21.5;
    snap.apparent = -0.5;
    // The highs rise by one a day from 10 on Friday the 11th, so each high names its day. The
    // outlook starts with Saturday's 11 and ends with Tuesday's 14: the first day is left out and
    // four follow.
    for (int i = 0; i < 7; ++i) snap.days.push_back({QDateTime(QDate(2026, 12, 11 + i), QTime(0, 0)), 0, 10.0 + i, 0});
    const Layout l = placed(Weather::content(snap, {}), medium);
    EXPECT_EQ(shownText(l, "apollo.weather.site"), "SITE  Splashdown");
    EXPECT_EQ(shownText(l, "apollo.weather.temperature"), QString::fromUtf8("TEMP  22°"));
    EXPECT_EQ(shownText(l, "apollo.weather.feel"), QString::fromUtf8("FEEL  -1°"));
    EXPECT_TRUE(shownText(l, "apollo.weather.condition").startsWith("COND  "));
    const auto days = entries(l, "apollo.weather.day");
    ASSERT_EQ(days.size(), 4u);
    EXPECT_EQ(days[0].text, QString::fromUtf8("SAT  11°"));
    EXPECT_EQ(days[3].text, QString::fromUtf8("TUE  14°"));
    // The one remaining day is the current one, which the outlook skips, so no line is left.
    snap.days.resize(1);
    EXPECT_TRUE(entries(placed(Weather::content(snap, {}), medium), "apollo.weather.day").empty());
    snap.place = QString(80, QLatin1Char('X'));
    EXPECT_TRUE(shownText(placed(Weather::content(snap, {}), medium), "apollo.weather.site").endsWith(QChar(0x2026)));
    const Layout status = placed(Weather::content(std::nullopt, QStringLiteral("Finding your location…")), medium);
    EXPECT_EQ(shownText(status, "apollo.weather.status"), QString::fromUtf8("FINDING YOUR LOCATION…"));
    EXPECT_EQ(shownText(status, "apollo.weather.site"), "<none>");
}

TEST(ApolloEvents, FlightPlanLinesStatusAndThePaper) {
    test::ScopedDefaults defaults;
    UsEnglish english;
    const QDateTime nine(QDate(2026, 12, 11), QTime(9, 0));
    EventRow allDay{"a", "Launch review", nine, nine.addDays(1), true, {}};
    EventRow timed{"b", "Splashdown", nine, nine.addSecs(3600), false, {}};
    EXPECT_EQ(Events::line(allDay), "ALLDAY LAUNCH REVIEW");
    // The expected time comes from the same formatter as the face's, so the test doesn't fix how
    // the part after "9:00" is spaced or written.
    EXPECT_EQ(Events::line(timed), DateText::shortTime(nine).toUpper() + " SPLASHDOWN");
    EXPECT_TRUE(Events::line(timed).startsWith("9:00"));
    // The paper: holes every 14 from 8 while above the foot, bars every 28 from 0.
    const Events::Paper p = Events::paper(QSizeF(122, 146));
    ASSERT_EQ(p.holes.size(), 20u);
    EXPECT_EQ(p.holes.front(), QRectF(5, 8, 4, 4));
    EXPECT_EQ(p.holes[1], QRectF(113, 8, 4, 4));
    EXPECT_EQ(p.holes.back().top(), 134);
    ASSERT_EQ(p.bars.size(), 6u);
    EXPECT_EQ(p.bars.front(), QRectF(14, 0, 94, 14));
    EXPECT_EQ(p.bars.back().top(), 140);
    // A paper without width, or with one that isn't a number, gets neither holes nor bars.
    EXPECT_TRUE(Events::paper(QSizeF(0, 146)).holes.empty());
    EXPECT_TRUE(Events::paper(QSizeF(NAN, 146)).bars.empty());
    // At most four lines; the status replaces them; an empty plan is the heading alone.
    std::vector<EventRow> six;
    for (int i = 0; i < 6; ++i) six.push_back({QString::number(i), QStringLiteral("Burn %1").arg(i), nine.addSecs(600 * i), nine, false, {}});
    const Layout four = placed(Events::content(std::nullopt, six), small);
    EXPECT_EQ(entries(four, "apollo.events.line").size(), 4u);
    EXPECT_EQ(shownText(four, "apollo.events.heading"), "*** FLIGHT PLAN ***");
    const Layout status = placed(Events::content(QStringLiteral("Calendar access is off"), six), small);
    EXPECT_TRUE(entries(status, "apollo.events.line").empty());
    // The status may wrap on the narrow paper, and the laid-out text then contains line breaks, so
    // they are turned back into spaces.
    EXPECT_EQ(shownText(status, "apollo.events.status").replace(QLatin1Char('\n'), QLatin1Char(' ')), "CALENDAR ACCESS IS OFF");
    EXPECT_TRUE(entries(placed(Events::content(std::nullopt, {}), small), "apollo.events.line").empty());
    // Four long titles of two lines each stay on the paper, and so does the heading, on one line.
    std::vector<EventRow> longOnes;
    for (int i = 0; i < 4; ++i) longOnes.push_back({QString::number(i), QString(60, QLatin1Char('W')), nine, nine, false, {}});
    const Layout full = placed(Events::content(std::nullopt, longOnes), small);
    // Which lines may take two: as many as the room under the heading and one line each allows.
    const double line = TextService::shared().metrics(teletype(10.5)).lineHeight;
    for (const double height : {170.0, 120.0, 90.0, 400.0, 0.0, double(NAN)}) {
        const double room = height - 44 - line - 4 * (3 + line);
        // The small addend keeps an exact multiple from being floored one too low. A height that
        // isn't a number fails the comparison and gives 0, and 400 is capped at the four events.
        const size_t expected = room > 0 ? std::min<size_t>(4, size_t(std::floor(room / line + 1e-9))) : 0;
        EXPECT_EQ(Events::wrapped(4, height), expected) << height;
    }
    const auto lines = entries(full, "apollo.events.line");
    ASSERT_EQ(lines.size(), 4u);
    // All four titles need a second line here, so the allowance goes to the first ones from the
    // top; anything above one and a half line heights counts as two lines.
    const size_t twice = Events::wrapped(4, 170);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].rect.height() > 1.5 * line, i < twice) << i;
    const QRectF paperRect = frameOf(full, "apollo.events.paper");
    EXPECT_EQ(paperRect, QRectF(12, 12, 146, 146));
    for (const auto& e : entries(full, "apollo.events.line")) EXPECT_LE(e.rect.bottom(), paperRect.bottom() - 10 + 1e-9);
    EXPECT_LT(frameOf(full, "apollo.events.heading").height(), 20);  // one line
    // The second lines go to the titles that need them, whatever their place: a short title first
    // keeps its one line and a long one after it is read whole.
    const std::vector<EventRow> mixed = {
        {"a", "Launch", nine, nine, false, {}},
        {"b", "Call the boss now", nine.addSecs(3600), nine, false, {}},
        {"c", "Dock", nine.addSecs(7200), nine, false, {}},
        {"d", "Debrief", nine.addSecs(9000), nine, false, {}},
    };
    // The mixed list only means something if the tile can spare at least one second line, so that
    // is settled first.
    ASSERT_GE(Events::wrapped(4, 170), 1u);
    const auto mixedLines = entries(placed(Events::content(std::nullopt, mixed), small), "apollo.events.line");
    ASSERT_EQ(mixedLines.size(), 4u);
    EXPECT_LT(mixedLines[0].rect.height(), 1.5 * line);
    EXPECT_GT(mixedLines[1].rect.height(), 1.5 * line);
    const QStringList shown = kb::test::drawnTexts(Events::content(std::nullopt, mixed), small);
    EXPECT_TRUE(shown.join(" | ").replace('\n', ' ').contains("CALL THE BOSS NOW")) << shown.join(" | ").toStdString();
    // No ellipsis anywhere means that the spare line went to the one title that needed it and
    // nothing was cut to make room.
    EXPECT_TRUE(shown.filter(QChar(0x2026)).isEmpty()) << shown.join(" | ").toStdString();
}

TEST(ApolloPlayer, NoCarrierElapsedAndTheKeys) {
    const QDateTime tick(QDate(2026, 12, 11), QTime(21, 5, 7));
    // The sample tracks are made relative to `tick`, and the models below are taken at the same
    // moment, which keeps the elapsed time fixed.
    const auto tracks = test::sampleTracks(tick);
    const Player::Model none = Player::model(std::nullopt, tick);
    EXPECT_EQ(none, (Player::Model{"NO CARRIER", "ANY MEDIA PLAYER", "0:00", false}));
    const Player::Model playing = Player::model(tracks.playing, tick);
    EXPECT_EQ(playing, (Player::Model{"LA PRIMAVERA", "ANTONIO VIVALDI", "1:37", true}));
    NowPlaying hour = tracks.paused;
    // 3725 seconds are 62 minutes and 5 seconds: the minutes run on past 59 instead of turning
    // into hours.
    hour.duration = 4000;
    hour.position = 3725;
    EXPECT_EQ(Player::model(hour, tick).elapsed, "62:05");
    // The keys: Prev, Hold lit while playing (else Talk dark), Next.
    const auto keys = [&](const std::optional<NowPlaying>& track) {
        // The keys are drawn as lamps, so the same helper reads them, left to right in drawing
        // order.
        return lampsOf(placed(Player::content(Player::model(track, tick)), medium));
    };
    using Keys = std::vector<std::pair<QString, bool>>;
    EXPECT_EQ(keys(tracks.playing), (Keys{{"PREV", false}, {"HOLD", true}, {"NEXT", false}}));
    EXPECT_EQ(keys(tracks.paused), (Keys{{"PREV", false}, {"TALK", false}, {"NEXT", false}}));
    EXPECT_EQ(keys(std::nullopt), (Keys{{"PREV", false}, {"TALK", false}, {"NEXT", false}}));
    // With a long title and artist the screen keeps one line each, inside the tile.
    NowPlaying longOne = tracks.playing;
    // Wide letters and 90 of them make sure that neither text could fit, so the title has to end
    // in an ellipsis and the screen has to hold its width.
    longOne.title = QString(90, QLatin1Char('M'));
    longOne.artist = QString(90, QLatin1Char('W'));
    const Layout l = placed(Player::content(Player::model(longOne, tick)), medium);
    EXPECT_TRUE(shownText(l, "apollo.player.title").endsWith(QChar(0x2026)));
    EXPECT_LE(frameOf(l, "apollo.player.screen").right(), 350 - 18 + 1e-9);
}

// Nothing to show yet, and every reading at its extreme: each face says so in its own words, and
// no text or readout leaves the panel or loses a digit.
TEST(ApolloFaces, EmptyAndExtremeStatesStayOnThePanel) {
    test::EmptyServices empty;
    test::ExtremeServices extreme;
    UsEnglish english;
    // Four kinds are laid out on the medium tile and the rest on the small one; the checks and the
    // kept picture both use this choice.
    const auto tileOf = [](WidgetKind kind) {
        return kind == WidgetKind::clock || kind == WidgetKind::network || kind == WidgetKind::weather ||
                       kind == WidgetKind::nowPlaying
                   ? medium
                   : small;
    };
    const struct { const char* state; const FaceEnvironment* env; WidgetKind kind; const char* id; const char* text; } cases[] = {
        {"empty", &empty.env, WidgetKind::weather, "apollo.weather.status", "FINDING YOUR LOCATION…"},
        {"empty", &empty.env, WidgetKind::nowPlaying, "apollo.player.title", "NO CARRIER"},
        {"empty", &empty.env, WidgetKind::nowPlaying, "apollo.player.artist", "ANY MEDIA PLAYER"},
        {"empty", &empty.env, WidgetKind::events, "apollo.events.heading", "*** FLIGHT PLAN ***"},
        {"empty", &empty.env, WidgetKind::events, "apollo.events.line", "<none>"},
        {"empty", &empty.env, WidgetKind::processes, "apollo.processes.row", "<none>"},
        {"extreme", &extreme.env, WidgetKind::processes, "apollo.processes.share", "12800.0"},
        {"extreme", &extreme.env, WidgetKind::processes, "apollo.processes.name", "A-PROCESS-"},
        {"extreme", &extreme.env, WidgetKind::downloads, "apollo.downloads.sent", "TLM SENT 4000.00 GB"},
    };
    for (const auto& c : cases) {
        // These faces come through the skin's own dispatch with an environment, not from the
        // content functions, so the path from services to face is covered too. Both states are
        // laid out at the same clock time.
        const Layout l = placed(dress(face(c.kind, *c.env)), tileOf(c.kind), extreme.clock.now());
        EXPECT_EQ(shownText(l, c.id), QString::fromUtf8(c.text)) << c.state << " " << rawValue(c.kind).toStdString();
    }
    for (const auto& [state, env] : {std::pair{"empty", &empty.env}, std::pair{"extreme", &extreme.env}}) {
        Views rows;
        for (WidgetKind kind : allWidgetKinds) {
            // Kinds for which the skin has no face of its own come back empty and are left out of
            // the checks and the picture.
            if (face(kind, *env).isEmpty()) continue;
            const QSizeF size = tileOf(kind);
            const std::string name = std::string(state) + " " + rawValue(kind).toStdString();
            const Layout l = placed(dress(face(kind, *env)), size, extreme.clock.now());
            // Inside the panel's dark edge: 5 points in from the tile's edges.
            const QRectF inner = QRectF(QPointF(), size).adjusted(5, 5, -5, -5);
            for (const DumpEntry& e : l.dump()) {
                const bool readout = e.identifier == "apollo.readout";
                // Only texts and readouts can lose something to read; plates, lamps and paper may
                // reach further out. Elements without area show nothing and are skipped.
                if ((e.kind != "Text" && !readout) || e.rect.isEmpty()) continue;
                EXPECT_TRUE(inner.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(e.rect)) << name << ": " << e.text.toStdString();
                if (e.identifier.endsWith(QLatin1String("share"))) {
                    // A cut name can still be recognised, but a share with an ellipsis would hide
                    // digits and give a wrong number.
                    EXPECT_FALSE(e.text.contains(QChar(0x2026))) << name;
                }
            }
            // Small tiles are set at the left of a 350-wide row, so that they stack with the
            // medium ones into one column.
            rows.push_back(onPanel(face(kind, *env), size).frame(350, 170, Alignment::leading));
        }
        LayoutOptions o;
        o.now = extreme.clock.now();
        // The picture has room for twelve rows of 170. A further kind with its own face would need
        // a taller one.
        test::keep(renderImage(vstack(0, std::move(rows)), QSizeF(350, 170 * 12), 1, o),
                   QStringLiteral("apollo-%1.png").arg(QLatin1String(state)));
    }
}

}  // namespace kb::ApolloSkin
