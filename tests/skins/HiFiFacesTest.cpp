// The hi-fi faces: the palette and type, the receiver pieces (caption, display line, nixie tube,
// VU meter and its needle), the clock's tubes and colon, the month in its window, what every face
// shows from its readings (meters, reels, LEDs, drums, faders, the tuner's dial, the programme,
// the deck and its keys), the states with nothing to show and the extremes, and the accent
// reaching the glows but not the nixie's core.
#include "main/core/ThemeAccent.h"
#include "main/core/Units.h"
#include "main/faces/kit/Motion.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/hifi/HiFiChrome.h"
#include "main/skins/hifi/HiFiFaces.h"
#include "main/skins/hifi/HiFiPieces.h"
#include "main/skins/hifi/HiFiSkins.h"
#include "platform/mpris/MprisClient.h"
#include "platform/view/Layout.h"
#include "tests/support/FaceStates.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include "tests/skins/FaceProbes.h"
#include "tests/skins/SampleServices.h"

#include <QLocale>
#include <QMutex>
#include <QThreadPool>
#include <cmath>
#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::HiFiSkin {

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

// A face with ink as default foreground on its faceplate, framed to its tile.
View onPlate(const View& face, QSizeF size) { return dress(face).frame(size.width(), size.height()).background(Faceplate{}.body()); }

// Renders a view as a still: motion is off and the layout's time is fixed, so two renders of the
// same view can be compared pixel by pixel. At the default scale of 2, the pixel for a layout
// point is at twice its coordinates, which is why the callers below multiply by 2.
QImage still(const View& v, QSizeF size, double scale = 2) {
    LayoutOptions o;
    o.now = QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7));
    return renderImage(v.motionActive(false), size, scale, o);
}

}  // namespace

// Reads the accent in three states: nothing picked, green picked, and the pick cleared again. The
// first check uses the literal colour and the last the named default, so together they pin the
// constant to its numbers.
TEST(HiFiPalette, AccentOverrideAndTheFontFloor) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    EXPECT_EQ(nixie(), srgb(1.0, 0.5, 0.14));
    const QColor pick(0, 255, 0);
    ThemeAccent::shared().set(pick, Skin::hifi);
    EXPECT_EQ(nixie(), pick);
    ThemeAccent::shared().set(std::nullopt, Skin::hifi);
    EXPECT_EQ(nixie(), nixieDefault);
    EXPECT_EQ(soft.alphaF(), withOpacity(ink, 0.62).alphaF());
    // The two fonts asked for at 9 points come back at 10.5, the floor. The two asked for at 36
    // and 40 pass through unchanged.
    const struct { Font font; const char* name; double size; } fonts[] = {
        {engraved(9), "Futura-Medium", 10.5}, {figure(36), "DINAlternate-Bold", 36}, {display(9), "Menlo-Bold", 10.5},
        {tube(40), "HelveticaNeue-Thin", 40},
    };
    for (const auto& f : fonts) {
        EXPECT_EQ(f.font.requestedName, f.name);
        EXPECT_EQ(f.font.size, f.size) << f.name;
    }
}

TEST(HiFiPieces, CaptionsAndDisplayLinesInCapitalsOnOneLine) {
    // The last row turns one letter into two, so the shown text can be longer than the source.
    // Upper-casing letter by letter in place would fail here. An empty caption stays empty.
    const struct { const char* text; const char* shown; } captions[] = {
        {"Tape counter", "TAPE COUNTER"}, {"Chronometer", "CHRONOMETER"}, {"", ""}, {"straße", "STRASSE"},
    };
    for (const auto& c : captions) {
        EXPECT_EQ(Engraving{QString::fromUtf8(c.text)}.shown(), QString::fromUtf8(c.shown)) << c.text;
        EXPECT_EQ(VFD{QString::fromUtf8(c.text)}.shown(), QString::fromUtf8(c.shown)) << c.text;
    }
    const Layout caption = placed(Engraving{QStringLiteral("Power")}.body(), small);
    EXPECT_EQ(textColour(caption, "hifi.engraving"), soft);
    EXPECT_EQ(textFont(caption, "hifi.engraving").size, 10.5);
    // The display line never goes below the floor, and a long one is cut on its line.
    const struct { double asked, drawn; } sizes[] = {{9, 10.5}, {14, 14}};
    for (const auto& s : sizes) {
        const Layout l = placed(VFD{QStringLiteral("No disc"), s.asked}.body().id(QStringLiteral("line")), small);
        EXPECT_EQ(textFont(l, "line").size, s.drawn);
        EXPECT_EQ(textColour(l, "line"), vfd);
    }
    const Layout cut = placed(VFD{QStringLiteral("A title far too long for the display window")}.body().id(QStringLiteral("line")),
                              QSizeF(120, 20));
    // U+2026 is the ellipsis, so the cut has to show at the end of the text and not just clip the
    // letters.
    EXPECT_TRUE(shownText(cut, "line").endsWith(QChar(0x2026)));
    // The window's content sits in its middle; the sheen lights the top half only.
    const Layout w = placed(Window{Qt::black, color(Qt::red).frame(20, 10).id(QStringLiteral("inside"))}.body(), QSizeF(100, 60));
    EXPECT_EQ(frameOf(w, "inside").center(), QPointF(50, 30));
    // Rendered at scale 1, so pixels equal points. Row 8 lies in the upper half, rows 40 and 50 in
    // the lower one. The exact zero in the red channel at row 40 means that the sheen has ended
    // there and not merely grown weak.
    const QImage img = renderImage(Window{}.body(), QSizeF(100, 60), 1);
    EXPECT_GT(qRed(img.pixel(50, 8)), qRed(img.pixel(50, 50)));
    EXPECT_EQ(qRed(img.pixel(50, 40)), 0);
}

TEST(HiFiNixie, DigitOverAFaintEightAndTheGlowFollowsTheAccentNotTheCore) {
    // Counts pixels by colour instead of probing fixed points, because the glow spreads around
    // thin strokes. The same digit is drawn under the default accent and under green. The glow's
    // count must change sides while the core's count holds.
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    const Layout l = placed(Nixie{QStringLiteral("0")}.body(), Nixie::size);
    EXPECT_EQ(frameOf(l, "hifi.nixie").size(), QSizeF(54, 90));
    EXPECT_EQ(textColour(l, "hifi.nixie.digit"), core);
    EXPECT_EQ(textFont(l, "hifi.nixie.digit").requestedName, "HelveticaNeue-Thin");
    // The glow lies beside the digit's strokes: greener under a green accent, the core unchanged.
    auto glowAndCore = [] {
        const QImage img = renderImage(Nixie{QStringLiteral("1")}.body(), Nixie::size, 2);
        int green = 0, orange = 0, cores = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // The three tests are independent, so one pixel may count in more than one group.
                // The margins leave out neutral tones: the default accent has about 255 red
                // against 128 green, a lead of 127 that clears the 60 asked for, and pure green
                // clears its 20 easily.
                if (distance(c, core) <= 6) ++cores;
                if (c.green() > c.red() + 20) ++green;
                if (c.red() > c.green() + 60) ++orange;
            }
        return std::tuple{green, orange, cores};
    };
    const auto [green0, orange0, cores0] = glowAndCore();
    EXPECT_EQ(green0, 0);
    EXPECT_GT(orange0, 100);
    EXPECT_GT(cores0, 20);
    ThemeAccent::shared().set(QColor(0, 255, 0), Skin::hifi);
    const auto [green1, orange1, cores1] = glowAndCore();
    EXPECT_GT(green1, 100);
    // The tolerance is an integer division, five per cent rounded down: 210 core pixels allow a
    // difference of 10. The check above for more than 20 core pixels keeps it at 1 or more.
    EXPECT_NEAR(cores1, cores0, cores0 / 20);
    // The pick is cleared before the next picture, so the tube without a digit is judged under the
    // default accent.
    ThemeAccent::shared().set(std::nullopt, Skin::hifi);
    // Without a digit only the faint 8 shows: no core anywhere.
    const QImage blank = renderImage(Nixie{QString()}.body(), Nixie::size, 2);
    EXPECT_FALSE(paints(blank, core));
}

TEST(HiFiVUMeter, ScaleMappingRestAnglesAndTheSway) {
    // The scale is linear over 92 degrees, -136 + 92 x: 0.8 gives -136 + 73.6 = -62.4. Since y
    // grows downwards, -90 points straight up, which is the middle of the scale.
    const struct { double x, degrees; } scale[] = {{0, -136}, {0.5, -90}, {0.8, -62.4}, {1, -44}};
    for (const auto& s : scale) EXPECT_NEAR(VUMeter::angle(s.x), s.degrees, 1e-9) << s.x;
    // Where motion is off the needle shows the reading at t = 0.
    const struct { double value; const char* label; double degrees; } rests[] = {
        {0, "LOAD", -134.32}, {0, "MEM", -136}, {0.5, "", -90}, {1.5, "LOAD", -42.16}, {-3, "VU", -136},
    };
    // The sway counts even at t = 0. LOAD at 0 reads 0.035 × 0.521 = 0.0182, which is 1.68 degrees
    // above the rest, hence -134.32. MEM at 0 is not lifted and stays at -136. At the other end
    // the stop is at 1.02: -136 + 92 × 1.02 = -42.16, so 1.5 and anything else beyond it shows
    // that angle.
    for (const auto& r : rests)
        EXPECT_NEAR(VUMeter::needleAngle(VUMeter::reading(r.value, QString::fromLatin1(r.label), 0)), r.degrees, 0.01)
            << r.value << " " << r.label;
    // Pins the wobble behind the LOAD row above: at time 0 the second argument alone decides the
    // value, so a needle can stand off its reading even in a still.
    EXPECT_NEAR(Wave::wobble(0, 7.6), 0.521, 0.001);
    // A reading that is not a number shows as none.
    EXPECT_EQ(VUMeter::reading(NAN, QStringLiteral("VU"), 2.5), VUMeter::reading(0, QStringLiteral("VU"), 2.5));
    // Labels of one length sway in step, others not; the sway stays within 0.035.
    for (double t : {0.4, 3.3, 1e6}) {
        EXPECT_EQ(VUMeter::reading(0.5, QStringLiteral("MEM"), t), VUMeter::reading(0.5, QStringLiteral("CPU"), t));
        EXPECT_NE(VUMeter::reading(0.5, QStringLiteral("MEM"), t), VUMeter::reading(0.5, QStringLiteral("LOAD"), t));
        // The tiny addition absorbs floating-point rounding when the sway comes right up to its
        // limit.
        EXPECT_LE(std::abs(VUMeter::reading(0.5, QStringLiteral("LOAD"), t) - 0.5), 0.035 + 1e-12);
    }
    // A needle the sway never lifts off the rest or off the stop stands still; any other sways.
    const struct { double value; bool sways; } moving[] = {
        {-3, false}, {-0.036, false}, {-0.034, true}, {0, true}, {NAN, true}, {1.05, true}, {1.056, false}, {1.5, false},
    };
    // The limits follow from the sway of 0.035 and the needle's range of 0 to 1.02. At -0.034 the
    // sway can reach 0.001 and lift the needle, at -0.036 it cannot. At 1.05 it can dip to 1.015,
    // below the stop, while 1.056 gets no lower than 1.021. A reading that is not a number counts
    // as 0, which sways.
    for (const auto& m : moving) EXPECT_EQ(VUMeter::sways(m.value), m.sways) << m.value;
    const VUMeter::Geometry g = VUMeter::geometry(QSizeF(138, 84));
    // The pivot is centred across the width but lies below the face, at 1.35 × 84 = 113.4, so just
    // the upper part of the needle's ray is in view. The radius of 92.4 is 1.1 times the height.
    EXPECT_EQ(g.pivot, QPointF(69, 1.35 * 84));
    EXPECT_NEAR(g.R, 92.4, 1e-9);
    EXPECT_NEAR(g.scale, 0.86 * 92.4, 1e-9);
}

// Checks the picture against the same geometry and angle functions that the previous test pins to
// numbers. If those change, the probes here move along with them, so this test covers the drawing
// and not the numbers.
TEST(HiFiVUMeter, TheDrawnNeedleLiesOnItsRayAndMovesOnlyWithMotion) {
    const QSizeF size(138, 84);
    auto needleAt = [&](const QImage& img, double degrees, double along) {
        const VUMeter::Geometry g = VUMeter::geometry(size);
        // The point is a fraction of the radius along the ray from the pivot, doubled for the
        // still's scale. The wide colour tolerance allows for the soft edges of a thin line.
        const QPointF p = g.at(degrees, along * g.R) * 2;
        return distance(img.pixelColor(int(p.x()), int(p.y())), needle) <= 40;
    };
    const struct { double value; const char* label; } cases[] = {{0.5, ""}, {0.2, "LOAD"}, {1.5, "VU"}, {0, "MEM"}};
    for (const auto& c : cases) {
        const QString label = QString::fromLatin1(c.label);
        const QImage img = still(VUMeter{c.value, label}.body(), size);
        // Stills are drawn with motion off, so the expected angle is the one for t = 0, with the
        // label's own sway included.
        const double a = VUMeter::needleAngle(VUMeter::reading(c.value, label, 0));
        EXPECT_TRUE(needleAt(img, a, 0.7)) << c.value << " " << c.label;
        // Two points on one ray fix the direction as well as the position. In the 1.5 case the
        // outer one falls at about x = 134 of 138, still inside the picture.
        EXPECT_TRUE(needleAt(img, a, 0.95)) << c.value << " " << c.label;
        // At 0.7 of the radius, 8 degrees is about 9 points to the side, well clear of the needle.
        // Without this check a face filled with the needle's colour would pass.
        EXPECT_FALSE(needleAt(img, a + 8, 0.7)) << c.value << " " << c.label;
    }
    auto frame = [&](int ms, bool motion) {
        LayoutOptions o;
        o.now = QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7, ms));
        return renderImage(VUMeter{0.5, QStringLiteral("LOAD")}.body().motionActive(motion), size, 1, o);
    };
    // Three comparisons: 400 ms apart the pictures differ with motion on and match with it off,
    // and the same moment drawn twice gives the same picture. The last one shows that the needle
    // depends on the time handed in and not on when the drawing happens.
    EXPECT_NE(frame(0, true), frame(400, true));
    EXPECT_EQ(frame(0, false), frame(400, false));
    EXPECT_EQ(frame(400, true), frame(400, true));
    // A needle held at the stop asks for no frame at all.
    LayoutOptions o;
    // Motion is switched on for both layouts, so when the second asks for no update, the cause is
    // its reading of 1.5, which the sway cannot bring back below the stop at 1.02.
    o.environment.motionActive = true;
    EXPECT_TRUE(layout(VUMeter{0.5, QStringLiteral("LOAD")}.body(), size, o).nextUpdate().has_value());
    EXPECT_FALSE(layout(VUMeter{1.5, QStringLiteral("LOAD")}.body(), size, o).nextUpdate().has_value());
}

TEST(HiFiMeters, ProcessorAndMemoryReadings) {
    // The text is rounded to whole per cent and capped at 100, so 0.004 reads 0% and 1.7 reads
    // 100%.
    const struct { double busy; const char* reading; } loads[] = {{0.004, "0%"}, {0.32, "32%"}, {0.996, "100%"}, {1.7, "100%"}};
    for (const auto& l : loads) {
        const Meter m = CPU::meter(l.busy);
        EXPECT_EQ(m.reading, l.reading) << l.busy;
        // The value goes on to the needle uncapped, 1.7 included. Limiting the swing is the
        // meter's job, through its stop.
        EXPECT_EQ(m.value, l.busy);
        EXPECT_EQ(m.label, "LOAD");
    }
    // Memory is counted in binary gigabytes: the total is 16 × 1073741824 bytes and the used part
    // 12.4 of those, so the needle stands at 0.775. The disk face, by contrast, shows decimal
    // gigabytes.
    const Meter mem = Memory::meter({17179869184ULL, 13314398618ULL, 0, 0, 0});
    EXPECT_EQ(mem.reading, "12.4 GB");
    EXPECT_EQ(mem.label, "MEM");
    EXPECT_NEAR(mem.value, 13314398618.0 / 17179869184.0, 1e-12);
    const Layout l = placed(dress(mem.body()), small);
    EXPECT_EQ(shownText(l, "hifi.meter.title"), "MEMORY");
    EXPECT_EQ(textColour(l, "hifi.meter.reading"), nixieDefault);
    EXPECT_EQ(frameOf(l, "hifi.vu").height(), 84);
    EXPECT_EQ(frameOf(l, "hifi.vu").left(), 16);
    // 16 points on the left and 138 of width leave 16 on the right of a 170 point tile. This is
    // also the face size on which the needle tests probe the drawing.
    EXPECT_EQ(frameOf(l, "hifi.vu").width(), 138);
}

TEST(HiFiClock, TubesColonAndDateLine) {
    // The separator is dropped and a one-digit hour gets a leading zero, so each time yields four
    // digits, one for each tube.
    const struct { const char* time; const char* digits; } times[] = {
        {"9:05", "0905"}, {"21:05", "2105"}, {"12:00", "1200"}, {"0:00", "0000"},
    };
    for (const auto& t : times) EXPECT_EQ(Clock::digits(QString::fromUtf8(t.time)), QString::fromUtf8(t.digits)) << t.time;
    // The colon follows the parity of the second: lit on even ones, dimmed on odd ones.
    EXPECT_TRUE(Clock::colonLit(8));
    EXPECT_FALSE(Clock::colonLit(7));

    UsEnglish english;
    const QDateTime at(QDate(2026, 12, 11), QTime(21, 5, 7));
    const Layout l = placed(dress(Clock{}.content(at)), medium);
    QString shown;
    for (const auto& d : entries(l, "hifi.nixie.digit")) shown += d.text;
    // The expected digits go through the same time formatting as the face, so the check does not
    // settle whether 21:05 is written in twelve or twenty-four hours.
    EXPECT_EQ(shown, Clock::digits(Units::time(at)));
    EXPECT_EQ(entries(l, "hifi.nixie").size(), 4u);
    EXPECT_EQ(shownText(l, "hifi.clock.date"), "FRI, DEC 11");
    EXPECT_EQ(frameOf(l, "hifi.clock.colon").width(), 14);
    // The tubes stay inside the plate.
    for (const auto& t : entries(l, "hifi.nixie")) EXPECT_TRUE(QRectF(24, 14, 302, 142).contains(t.rect));
    // An odd second dims the colon, an even one lights it with its glow.
    const QImage odd = still(onPlate(Clock{}.content(at), medium), medium),
                 even = still(onPlate(Clock{}.content(at.addSecs(1)), medium), medium);
    // The upper of the colon's dots is 11.5 points above the middle of its frame. The frame comes
    // from the layout without the plate, which works for the pictures too because the plate is as
    // large as the tile.
    const QPointF dot = frameOf(l, "hifi.clock.colon").center() + QPointF(0, -11.5);
    EXPECT_LT(distance(even.pixelColor(int(dot.x() * 2), int(dot.y() * 2)), nixieDefault), 10);
    // The second picture is one second later, at 21:05:08, so the digits are the same and the
    // colon's state is what changes at this pixel.
    EXPECT_GT(distance(odd.pixelColor(int(dot.x() * 2), int(dot.y() * 2)), nixieDefault), 60);
}

TEST(HiFiCalendar, HeadsBlankNeighboursAndTodayLit) {
    UsEnglish english;
    // The 2 makes the week start on Monday, as the heads below confirm. 1 March 2026 is a Sunday,
    // so six cells stay blank before it.
    const MonthModel m(QDateTime(QDate(2026, 3, 14), QTime(9, 41)), MonthCalendar::gregorian(QLocale(), 2));
    const Layout l = placed(dress(CalendarView{}.content(m)), small);
    EXPECT_EQ(shownText(l, "hifi.calendar.month"), "MAR 2026");
    QString heads;
    for (const auto& h : entries(l, "hifi.calendar.weekday")) heads += h.text;
    EXPECT_EQ(heads, "MTWTFSS");
    // The grid has 42 cells. Six blanks before the month and 31 days fill 37 of them, which leaves
    // five after it: 6 + 5 = 11.
    EXPECT_EQ(entries(l, "hifi.calendar.blank").size(), 11u);
    // Today is drawn under an id of its own, so 30 plain days and the lit one make up the 31 of
    // March.
    EXPECT_EQ(entries(l, "hifi.calendar.day").size(), 30u);
    EXPECT_EQ(shownText(l, "hifi.calendar.today"), "14");
    EXPECT_EQ(textColour(l, "hifi.calendar.today"), QColor(Qt::black));
    EXPECT_EQ(frameOf(l, "hifi.calendar.lit").size(), CalendarView::cellSize);
    // Every month, five weeks or six, stays inside the window.
    for (const QDate month : {QDate(2026, 3, 14), QDate(2026, 8, 31), QDate(2027, 2, 1)}) {
        // March and August 2026 both run into a sixth row with a Monday start. February 2027
        // starts on a Monday and fills exactly four.
        const MonthModel mm(QDateTime(month, QTime(9, 41)), MonthCalendar::gregorian(QLocale(), 2));
        const Layout ml = placed(CalendarView{}.content(mm), small);
        const QRectF window = frameOf(ml, "hifi.window");
        EXPECT_EQ(window, QRectF(14, 16, 142, 138));
        for (const DumpEntry& e : ml.dump()) {
            if (e.kind == "Text" && !e.text.isEmpty()) {
                EXPECT_TRUE(window.contains(e.rect)) << month.toString().toStdString() << " " << e.text.toStdString();
            }
        }
    }
}

TEST(HiFiDisk, ReelsShareOneReelOfTape) {
    // Total and free bytes come in that order. Used is (494.38 - 210.8) / 494.38 = 0.5736, and the
    // free space is rounded to whole decimal gigabytes, 210.8 to 211.
    const DiskInfo disk{"Root", "/", 494380000000LL, 210800000000LL, true};
    const Disk::Model m = Disk::model(disk);
    EXPECT_NEAR(m.used, 0.5736, 1e-4);
    // The packs run from 22 for an empty reel to 62 for a full one. The supply shrinks as 62 - 40
    // × 0.5736 = 39.06 and the take-up grows as 22 + 40 × 0.5736 = 44.94, so the two sum to 84 at
    // any fill.
    EXPECT_NEAR(m.supply, 39.06, 0.01);
    EXPECT_NEAR(m.takeUp, 44.94, 0.01);
    EXPECT_EQ(m.free, "211 GB");
    const struct { std::optional<DiskInfo> disk; Disk::Model want; } cases[] = {
        {std::nullopt, {0, 62, 22, "0 GB"}},
        {DiskInfo{"Full", "/", 1000, 0, true}, {1, 22, 62, "0 GB"}},
        {DiskInfo{"Empty", "/", 2000000000LL, 2000000000LL, true}, {0, 62, 22, "2 GB"}},
    };
    // A missing disk gives the same reels as an empty one, with all the tape on the supply side,
    // but reads 0 GB free.
    for (const auto& c : cases) EXPECT_EQ(Disk::model(c.disk), c.want);
    const Layout l = placed(Disk::reel(0.5), QSizeF(62, 62));
    // Half full is halfway between 22 and 62, which is 42.
    EXPECT_EQ(frameOf(l, "hifi.disk.pack").size(), QSizeF(42, 42));
    // The three hub holes sit 15 points from the centre, a third of a turn apart.
    const QImage img = renderImage(Disk::reel(0), QSizeF(62, 62), 2);
    for (double degrees : {-90.0, 30.0, 150.0}) {
        const double a = degrees * M_PI / 180;
        // With y growing downwards, -90 degrees is the top hole and the other two lie below the
        // centre on either side.
        const QPointF hole = QPointF(31, 31) + 15 * QPointF(std::cos(a), std::sin(a));
        EXPECT_LT(distance(img.pixelColor(int(hole.x() * 2), int(hole.y() * 2)), grey(0.12)), 8) << degrees;
    }
}

TEST(HiFiBattery, LedLadderReadingAndStatus) {
    using M = Battery::Model;
    // The lamp count is the charge in tenths, rounded up: 0.73 lights 8 and 0.05 still lights 1,
    // while exactly 0.7 stays at 7 and an empty battery lights none. Without a battery the full
    // row of ten is lit beside AC.
    const struct { const char* name; std::optional<BatteryInfo> battery; M want; } cases[] = {
        {"no battery", std::nullopt, {"AC", 10, "Line power"}},
        {"0.73 charging", battery(0.73, true), {"73%", 8, "Charging"}},
        {"exactly 0.7", battery(0.7), {"70%", 7, "Battery"}},
        {"0.05", battery(0.05), {"5%", 1, "Battery"}},
        {"empty", battery(0), {"0%", 0, "Battery"}},
        {"full", battery(1.0), {"100%", 10, "Battery"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Battery::model(c.battery), c.want) << c.name;
    // Lamps are numbered from 0. Lamps 5 and 6 sit on either side of the change from green to
    // amber, and the last lamp is red.
    EXPECT_EQ(Battery::led(5), srgb(0.35, 0.95, 0.35));
    EXPECT_EQ(Battery::led(6), srgb(1.0, 0.75, 0.2));
    EXPECT_EQ(Battery::led(9), red);

    test::SampledMonitor sampled;
    const Layout l = placed(dress(Battery{&sampled.sample()}.body()), small);
    EXPECT_EQ(shownText(l, "hifi.battery.reading"), "AC");
    EXPECT_EQ(shownText(l, "hifi.battery.status"), "LINE POWER");
    // Ten lamps share the row: on the picture every one lit in its colour.
    const auto lamps = entries(l, "hifi.battery.led");
    ASSERT_EQ(lamps.size(), 10u);
    const QImage img = still(dress(Battery{&sampled.monitor}.body()), small);
    for (int i = 0; i < 10; ++i) {
        const QPointF c = lamps[size_t(i)].rect.center() * 2;
        EXPECT_LT(distance(img.pixelColor(int(c.x()), int(c.y())), Battery::led(i)), 10) << i;
    }
}

TEST(HiFiNetwork, LogarithmicLevelAndTwoChannels) {
    // The level is log10(rate / 1000) / 5, so each tenfold rise adds 0.2: 1000000 is three decades
    // above 1000 and gives 0.6. A rate of zero or one that is not a number gives 0. There is no
    // cap at the top: 1e9 gives 1.2.
    const struct { double rate, level; } levels[] = {
        {0, 0}, {1000, 0}, {10000, 0.2}, {1000000, 0.6}, {1e8, 1.0}, {1e9, 1.2}, {NAN, 0},
    };
    for (const auto& c : levels) EXPECT_NEAR(Network::level(c.rate), c.level, 1e-12) << c.rate;
    EXPECT_EQ(Units::rate(1000000).joined(), "1.00 MB/s");
    // The unit is picked from the raw rate before rounding, so one byte under a million still
    // reads in KB, as 1000.00.
    EXPECT_EQ(Units::rate(999999).joined(), "1000.00 KB/s");
    UsEnglish english;
    test::SampleServices s;
    const Layout l = placed(dress(Network{&s.monitor}.body()), medium);
    const auto rates = entries(l, "hifi.network.rate");
    ASSERT_EQ(rates.size(), 2u);
    // The first channel carries the download rate and the second the upload rate. Swapping them
    // would leave the captions right and the figures wrong.
    EXPECT_EQ(rates[0].text, Units::rate(s.monitor.downRate()).joined());
    EXPECT_EQ(rates[1].text, Units::rate(s.monitor.upRate()).joined());
    QString captions;
    for (const auto& e : entries(l, "hifi.engraving")) captions += e.text + "|";
    // The bar after each caption keeps neighbours apart in the joined string. The comparison also
    // fails if the face gains another engraved caption or changes their order.
    EXPECT_EQ(captions, "L \u00b7 IN|R \u00b7 OUT|");
    EXPECT_NEAR(frameOf(l, "hifi.network.in").width(), frameOf(l, "hifi.network.out").width(), 1e-9);
}

TEST(HiFiDownloads, DrumsUnitAndTheLastDrumLight) {
    using M = Downloads::Model;
    // KB are shown whole, MB and GB in hundredths without a decimal point: 23.67 MB becomes 2367
    // and 1 MB becomes 100. The unit is chosen before rounding, so 999999 bytes read 1000 KB. GB
    // is not followed by a larger unit here: 1.5 million million bytes give 1500.00 GB, or 150000.
    const struct { std::uint64_t down, up; M want; } cases[] = {
        {23670000, 4120000000ULL, {"2367", "MB", "Out 4.12 GB"}},
        {512000, 0, {"512", "KB", "Out 0 KB"}},
        {999999, 0, {"1000", "KB", "Out 0 KB"}},
        {1000000, 0, {"100", "MB", "Out 0 KB"}},
        {1500000000000ULL, 0, {"150000", "GB", "Out 0 KB"}},
        {0, 0, {"0", "KB", "Out 0 KB"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Downloads::model(c.down, c.up), c.want) << c.down;
    const QImage dark = renderImage(Downloads::drum('5', false), QSizeF(22, 36), 2),
                 light = renderImage(Downloads::drum('5', true), QSizeF(22, 36), 2);
    // At scale 2 this pixel is the point (1, 18), at the drum's left edge halfway down, clear of
    // the digit, so it shows the drum's own colour.
    EXPECT_LT(qRed(dark.pixel(2, 36)), 80);
    EXPECT_GT(qRed(light.pixel(2, 36)), 200);
}

TEST(HiFiProcesses, FadersOnTheBusiestShare) {
    using F = Processes::Fader;
    // Each fader is a share of the busiest process: 25 against 250 gives 0.1. The divisor does not
    // fall below 1, so a lone process at 0.4 per cent stands at 0.4 instead of at the top. Labels
    // are the first three letters in capitals, or fewer if the name is shorter.
    const struct { const char* name; std::vector<ProcessRow> rows; std::vector<F> want; } cases[] = {
        {"below one percent", {process(1, QStringLiteral("kthreadd"), 0.4)}, {{"KTH", 0.4}}},
        {"over a processor", {process(1, QStringLiteral("ffmpeg"), 250), process(2, QStringLiteral("qt"), 25)},
         {{"FFM", 1}, {"QT", 0.1}}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Processes::faders(c.rows), c.want) << c.name;
    std::vector<ProcessRow> seven;
    for (int i = 0; i < 7; ++i) seven.push_back(process(i + 1, QStringLiteral("app%1").arg(i), 70 - 10 * i));
    EXPECT_EQ(Processes::faders(seven).size(), 5u);

    test::SampledMonitor sampled;
    sampled.src->rows = {process(1, QStringLiteral("one"), 30), process(2, QStringLiteral("two"), 15), process(3, QStringLiteral("six"), 0)};
    const Layout l = placed(dress(Processes{&sampled.sample()}.body()), small);
    const auto columns = entries(l, "hifi.processes.column");
    // The idle process at 0 keeps its column. The three share the 142 points between the margins
    // equally, with no gap between them.
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_NEAR(columns[0].rect.width(), columns[2].rect.width(), 1e-9);
    EXPECT_NEAR(columns[0].rect.width(), (170 - 28) / 3.0, 1e-9);
    EXPECT_EQ(shownText(l, "hifi.processes.label"), "ONE");
    EXPECT_EQ(shownText(l, "hifi.engraving"), "EQUALISER");
}

TEST(HiFiWeather, ScaleTicksPointerAndDays) {
    // Above 50 a Celsius reading takes the 0 to 110 dial, and exactly 50 does not. A Fahrenheit
    // reading gets that dial even when it is low. Readings beyond the ends of the Celsius dial,
    // such as -30, do not stretch it.
    const struct { bool fahrenheit; double temperature; Weather::Scale want; } scales[] = {
        {false, 51, {0, 110, 10}}, {false, 50, {-20, 45, 5}}, {true, 10, {0, 110, 10}}, {false, -30, {-20, 45, 5}},
    };
    for (const auto& s : scales) EXPECT_EQ(Weather::scale(s.fahrenheit, s.temperature), s.want) << s.temperature;
    // Ticks stand at half steps, major ones at full steps and figures at every second major. For
    // -20 to 45 by 5 that is 65 / 2.5 + 1 = 27 ticks, 14 of them major, with figures every 10
    // degrees.
    const struct { Weather::Scale scale; size_t ticks, major; const char* figures; double first, second; } dials[] = {
        {{-20, 45, 5}, 27, 14, "-20 -10 0 10 20 30 40 ", -20, -17.5},
        {{0, 110, 10}, 23, 12, "0 20 40 60 80 100 ", 0, 5},
    };
    for (const auto& d : dials) {
        const auto ticks = Weather::ticks(d.scale);
        EXPECT_EQ(ticks.size(), d.ticks);
        EXPECT_EQ(size_t(std::count_if(ticks.begin(), ticks.end(), [](const Weather::Tick& t) { return t.major; })), d.major);
        QString figures;
        for (const auto& t : ticks)
            if (t.figure) figures += *t.figure + " ";
        EXPECT_EQ(figures, d.figures);
        EXPECT_EQ(ticks[0].value, d.first);
        EXPECT_EQ(ticks[1].value, d.second);
        // The far end is a tick too, and it must match exactly, with no rounding error built up
        // along the way.
        EXPECT_EQ(ticks.back().value, d.scale.hi);
    }
    const Weather::Scale c{-20, 45, 5};
    // The dial keeps 10 points free at both ends, so a width of 300 leaves 280 for 65 degrees:
    // 12.5 is 32.5 above the start, half the range, and lands on 10 + 140 = 150. Readings off the
    // scale are held at its ends.
    const struct { double temperature, x; } pointers[] = {{-40, 10}, {-20, 10}, {45, 290}, {99, 290}, {12.5, 150}};
    for (const auto& p : pointers) EXPECT_NEAR(Weather::x(c, p.temperature, 300), p.x, 1e-9) << p.temperature;

    UsEnglish english;
    WeatherSnapshot snap;
    snap.place = QStringLiteral("Lisbon");
    snap.code = 0;
    const QDateTime today(QDate(2026, 3, 14), QTime(0, 0));  // a Saturday
    // The highs rise by one a day from 63.4, so each shown figure tells which day it came from.
    for (int i = 0; i < 7; ++i) snap.days.push_back({today.addDays(i), 61, 63.4 + i, 0});
    // Halves round away from zero on both sides, so -0.5 reads -1 and not 0.
    const struct { double temperature; const char* shown; } temperatures[] = {{71.5, " 72°"}, {-0.5, " -1°"}, {0.5, " 1°"}};
    for (const auto& t : temperatures) {
        // The snapshot is shared by the rest of the test and keeps the last value, 0.5. That is
        // why the long place further down is checked against 1°.
        snap.temperature = t.temperature;
        EXPECT_EQ(shownText(placed(Weather::content(snap, {}, false), medium), "hifi.weather.temperature"), QString::fromUtf8(t.shown));
    }
    const Layout l = placed(dress(Weather::content(snap, {}, false)), medium);
    EXPECT_EQ(shownText(l, "hifi.weather.place"), "LISBON");
    EXPECT_EQ(shownText(l, "hifi.weather.condition"), "CLEAR");
    QString days;
    for (const auto& d : entries(l, "hifi.weather.day")) days += d.text + "|";
    // Today is left out: its 63.4 would read 63. The row starts with Sunday at 64.4 and ends after
    // four days, although six are left.
    EXPECT_EQ(days, "S 64°|M 65°|T 66°|W 67°|");
    EXPECT_EQ(frameOf(l, "hifi.weather.dial").height(), 44);
    // With today as the sole day there is nothing to list, and the row has to cope with having
    // fewer than four days.
    snap.days.resize(1);
    EXPECT_TRUE(entries(placed(Weather::content(snap, {}, false), medium), "hifi.weather.day").empty());
    // A long place is cut; the temperature stays whole.
    snap.place = QStringLiteral("Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch");
    const Layout far = placed(Weather::content(snap, {}, false), medium);
    EXPECT_TRUE(shownText(far, "hifi.weather.place").endsWith(QChar(0x2026)));
    EXPECT_EQ(shownText(far, "hifi.weather.temperature"), " 1°");
    const Layout none = placed(Weather::content(std::nullopt, QStringLiteral("Finding your location…"), false), medium);
    EXPECT_EQ(shownText(none, "hifi.weather.status"), "Finding your location…");
    // The red pointer stands where the temperature is, on the Celsius dial.
    const QImage dial = renderImage(Weather::dial(c, 12.5), QSizeF(300, 44), 2);
    // At scale 2 this is the point (150, 22): the middle of the dial, where 12.5 falls, at half
    // its height. The second probe is 15 points to the right, off the pointer.
    EXPECT_LT(distance(dial.pixelColor(300, 44), red), 12);
    EXPECT_GT(distance(dial.pixelColor(330, 44), red), 60);
}

TEST(HiFiEvents, FirstFourAllDayInTheAccentAndTheStatus) {
    UsEnglish english;
    const QDateTime now(QDate(2026, 3, 14), QTime(9, 41));
    std::vector<EventRow> events;
    for (int i = 0; i < 6; ++i) {
        EventRow e;
        e.id = QString::number(i);
        e.title = QStringLiteral("Event %1").arg(i);
        e.start = now.addSecs(3600 * i);
        e.end = e.start.addSecs(1800);
        e.allDay = i == 0;
        events.push_back(e);
    }
    const auto rows = Events::listing(events);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (Events::Row{"Event 0", "ALL DAY"}));
    // Some locale data puts a narrow no-break space, U+202F, before AM. Turning it into a plain
    // one lets the check pass with either.
    EXPECT_EQ(QString(rows[1].time).replace(QChar(0x202f), ' '), "10:41 AM");
    // A small tile's window holds three rows whole; a taller one four, never more.
    EXPECT_EQ(Events::rowsShown(6, 170), 3u);
    EXPECT_EQ(Events::rowsShown(6, 1000), 4u);
    // The count is limited three ways: by the height, by four, and by the number of events there
    // are.
    EXPECT_EQ(Events::rowsShown(2, 1000), 2u);
    const Layout l = placed(dress(Events::content(std::nullopt, events)), small);
    EXPECT_EQ(entries(l, "hifi.events.row").size(), 3u);
    EXPECT_EQ(shownText(l, "hifi.events.time"), "ALL DAY");
    EXPECT_EQ(textColour(l, "hifi.events.time"), nixieDefault);
    // The window ends 14 points above the tile's edge and keeps 8 more inside, so rows must end by
    // 148. A row cut off by the window would break this.
    for (const auto& r : entries(l, "hifi.events.row")) EXPECT_LE(r.rect.bottom(), 170 - 14 - 8 + 1e-6);
    // The status wins over the events: six are passed in, yet no row may show while there is a
    // message.
    const Layout status = placed(Events::content(QStringLiteral("Requesting calendar access…"), events), small);
    EXPECT_TRUE(entries(status, "hifi.events.row").empty());
    // The message may wrap in the narrow window, and the line break is turned back into a space
    // before comparing.
    EXPECT_EQ(shownText(status, "hifi.events.status").replace('\n', ' '), "Requesting calendar access…");
    EXPECT_TRUE(entries(placed(Events::content(std::nullopt, {}), small), "hifi.events.row").empty());
}

TEST(HiFiPlayer, LedBarElapsedTimeAndTheKeysReachThePlayer) {
    // The bar has 30 segments and rounds up: 0.51 × 30 = 15.3 lights 16. Progress outside 0 to 1
    // is held at the ends.
    const struct { double progress; int lit; } bars[] = {{0, 0}, {0.5, 15}, {0.51, 16}, {1, 30}, {1.5, 30}, {-1, 0}};
    for (const auto& b : bars) EXPECT_EQ(Player::litSegments(b.progress), b.lit) << b.progress;
    const QDateTime tick(QDate(2026, 12, 11), QTime(21, 5, 7));
    const auto [track, paused, longAgo] = test::sampleTracks(tick);
    using M = Player::Model;
    // A copy of the playing track, so the three seconds that have passed since its position was
    // read still count: 3722 + 3 = 3725 seconds. That reads 62:05, as minutes run on past an hour.
    // The paused track gains nothing and stays at 1:34.
    NowPlaying hour = track;
    hour.duration = 7200;
    hour.position = 3722;
    const struct { const char* name; std::optional<NowPlaying> track; M want; } cases[] = {
        {"playing", track, {"La Primavera", "Antonio Vivaldi", "1:37", "pause.fill", Player::litSegments(97.0 / 214)}},
        {"paused", paused, {"La Primavera", "Antonio Vivaldi", "1:34", "play.fill", Player::litSegments(94.0 / 214)}},
        {"over an hour", hour, {"La Primavera", "Antonio Vivaldi", "62:05", "pause.fill", Player::litSegments(3725.0 / 7200)}},
        {"no track", std::nullopt, {"No disc", "Any media player", "0:00", "play.fill", 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(Player::model(c.track, tick), c.want) << c.name;

    auto backend = std::make_shared<test::RecordingBackend>();
    NowPlayingService player(backend);
    player.loadPreviewData();
    const Layout l = placed(dress(Player{&player}.content(tick)), medium);
    EXPECT_EQ(textColour(l, "hifi.player.elapsed"), nixieDefault);
    // The middle key's id carries its symbol, so it is found under this name just while the
    // preview track is playing.
    for (const char* id : {"hifi.player.backward.end.fill", "hifi.player.pause.fill", "hifi.player.forward.end.fill"}) {
        const QRectF r = frameOf(l, id);
        EXPECT_EQ(r.size(), QSizeF(38, 22)) << id;
        // Taps close to the corner instead of on the symbol, which shows that the key's whole area
        // responds.
        const auto* tap = l.tapAt(r.topLeft() + QPointF(2, 2));
        ASSERT_NE(tap, nullptr) << id;
        (*tap)();
        // Waiting after each tap, and not once at the end, keeps the commands in the order of the
        // taps. Several workers at once could overtake each other.
        QThreadPool::globalInstance()->waitForDone();  // commands go out from a worker
    }
    // The list is written from a worker thread, so it is read under the same mutex.
    QMutexLocker lock(&backend->mutex);
    EXPECT_EQ(backend->sent, (std::vector<MprisCommand>{MprisCommand::Previous, MprisCommand::PlayPause, MprisCommand::Next}));
}

// Nothing to show yet, and every reading at its extreme: each face says so in its own words, and
// no text leaves the plate or loses a digit of a figure.
TEST(HiFiFaces, EmptyAndExtremeStatesStayOnThePlate) {
    test::EmptyServices empty;
    test::ExtremeServices extreme;
    UsEnglish english;
    const struct { const char* state; const FaceEnvironment* env; WidgetKind kind; const char* id; const char* text; } cases[] = {
        {"empty", &empty.env, WidgetKind::cpu, "hifi.meter.reading", "0%"},
        {"empty", &empty.env, WidgetKind::disk, "hifi.disk.free", "0 GB"},
        {"empty", &empty.env, WidgetKind::battery, "hifi.battery.reading", "AC"},
        {"empty", &empty.env, WidgetKind::battery, "hifi.battery.status", "LINE POWER"},
        {"empty", &empty.env, WidgetKind::downloads, "hifi.downloads.out", "OUT 0 KB"},
        {"empty", &empty.env, WidgetKind::weather, "hifi.weather.status", "Finding your location…"},
        {"empty", &empty.env, WidgetKind::nowPlaying, "hifi.player.title", "NO DISC"},
        {"empty", &empty.env, WidgetKind::nowPlaying, "hifi.player.elapsed", "0:00"},
        {"extreme", &extreme.env, WidgetKind::cpu, "hifi.meter.reading", "100%"},
        {"extreme", &extreme.env, WidgetKind::memory, "hifi.meter.reading", "1024.0 GB"},
        {"extreme", &extreme.env, WidgetKind::network, "hifi.network.rate", "5000000.00 MB/s"},
        {"extreme", &extreme.env, WidgetKind::processes, "hifi.processes.label", "A-P"},
    };
    for (const auto& c : cases) {
        // Both states are laid out at the same fixed moment, so the result does not depend on when
        // the test runs.
        const Layout l = placed(dress(face(c.kind, *c.env)), tileOf(c.kind), extreme.clock.now());
        EXPECT_EQ(shownText(l, c.id), QString::fromUtf8(c.text)) << c.state << " " << rawValue(c.kind).toStdString();
    }
    for (const auto& [state, env] : {std::pair{"empty", &empty.env}, std::pair{"extreme", &extreme.env}}) {
        Views rows;
        for (WidgetKind kind : allWidgetKinds) {
            // Kinds for which the skin has no face of its own are skipped here. Their views come
            // back empty.
            if (face(kind, *env).isEmpty()) continue;
            const QSizeF size = tileOf(kind);
            const std::string name = std::string(state) + " " + rawValue(kind).toStdString();
            const Layout l = placed(dress(face(kind, *env)), size, extreme.clock.now());
            // Inside the plate's rim: 5 points in from the tile's edges.
            const QRectF inner = QRectF(QPointF(), size).adjusted(5, 5, -5, -5);
            test::expectTextsInside(l, inner, {"reading", "rate", "free", "temperature", "elapsed", "digit"}, name);
            // Each face is put in a strip of the medium tile's width and aligned to the left, so
            // small and medium tiles stack evenly in the kept picture.
            rows.push_back(onPlate(face(kind, *env), size).frame(350, 170, Alignment::leading));
        }
        LayoutOptions o;
        o.now = extreme.clock.now();
        // The height has room for twelve rows, each 170 points tall with a gap of 4.
        test::keep(renderImage(vstack(HAlign::leading, 4, std::move(rows)).background(srgb(0.3, 0.3, 0.32)), QSizeF(350, 12 * 174), 1, o),
                   QStringLiteral("hifi-%1.png").arg(state));
    }
    // The extreme counter keeps every drum, shrunk to fit the tile.
    const Layout dl = placed(dress(face(WidgetKind::downloads, extreme.env)), small, extreme.clock.now());
    QString drums;
    for (const auto& d : entries(dl, "hifi.downloads.digit")) drums += d.text;
    // The upload is passed as 0 because it does not enter the drums, the one field compared here.
    EXPECT_EQ(drums, Downloads::model(extreme.monitor.sessionDown(), 0).drums);
}

}  // namespace kb::HiFiSkin
