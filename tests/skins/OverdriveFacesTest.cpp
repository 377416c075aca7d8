// The overdrive faces: the palette and type, the glitch's poses and bursts, the header, the
// slanted segments probed through their lean, the seeded bar code, the clock's fields and blinking
// square, the calendar, the readouts and the power cell, the traffic faces, the weather, the
// missions and the audio stream, with the states that have nothing to show and the extremes.
#include "main/core/ThemeAccent.h"
#include "main/faces/kit/Motion.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/overdrive/OverdriveChrome.h"
#include "main/skins/overdrive/OverdriveFaces.h"
#include "main/skins/overdrive/OverdrivePieces.h"
#include "main/skins/overdrive/OverdriveSkins.h"
#include "platform/view/ComposedMotion.h"
#include "platform/view/Layout.h"
#include "platform/view/Ticker.h"
#include "platform/view/ViewHost.h"
#include "tests/support/FaceStates.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowPictures.h"

#include "tests/skins/FaceProbes.h"
#include "tests/skins/SampleServices.h"

#include <QLocale>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::OverdriveSkin {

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

// A face with its kind's foreground on its panel, framed to its tile.
View onPanel(WidgetKind kind, const View& face, QSizeF size) {
    return dress(kind, face).frame(size.width(), size.height()).background(Panel{hot(kind)}.body());
}

// The texts of the entries with the identifier, in drawing order.
QStringList textsOf(const Layout& l, const QString& id) {
    QStringList out;
    for (const DumpEntry& e : entries(l, id)) out << e.text;
    return out;
}

EventRow event(const QString& title, const QDateTime& start, bool allDay = false) {
    EventRow e;
    e.id = title + QString::number(start.toSecsSinceEpoch());
    e.title = title;
    e.start = start;
    e.end = start.addSecs(3600);
    e.allDay = allDay;
    return e;
}

}  // namespace

TEST(OverdrivePalette, AccentOverrideAndTheFontFloor) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    EXPECT_EQ(yellow(), srgb(0.99, 0.92, 0.05));
    const QColor pick(0, 200, 255);
    ThemeAccent::shared().set(pick, Skin::overdrive);
    EXPECT_EQ(yellow(), pick);
    EXPECT_EQ(black, srgb(0.035, 0.035, 0.045));
    ThemeAccent::shared().set(std::nullopt, Skin::overdrive);
    EXPECT_EQ(yellow(), yellowDefault);
    const struct { Font font; const char* name; double size; } fonts[] = {
        {display(92), "HelveticaNeue-CondensedBlack", 92}, {display(4), "HelveticaNeue-CondensedBlack", 10.5},
        {label(10.5), "AvenirNextCondensed-Bold", 10.5},   {label(9), "AvenirNextCondensed-Bold", 10.5},
        {data(13), "DINAlternate-Bold", 13},                {code(8), "Menlo-Bold", 10.5},
    };
    for (const auto& f : fonts) {
        EXPECT_EQ(f.font.requestedName, f.name);
        EXPECT_EQ(f.font.size, f.size) << f.name;
    }
    EXPECT_TRUE(hot(WidgetKind::clock));
    EXPECT_TRUE(hot(WidgetKind::battery));
    EXPECT_FALSE(hot(WidgetKind::cpu));
    EXPECT_FALSE(hot(WidgetKind::photo));
}

// At rest the copies are fringes `split` to either side, half a point below and above; in a
// burst three times as far and 1.5 points off, the label a point right. The bursts open every
// 6 s, 1.37 s earlier per character; motion off shows t = 0, glitched for some lengths.
TEST(OverdriveGlitch, PosesBurstsAndTheStillFrame) {
    const Glitch::Pose rest = Glitch::pose(1.5, false), burst = Glitch::pose(1.5, true);
    EXPECT_EQ(rest.red, QPointF(-1.5, 0.5));
    EXPECT_EQ(rest.cyan, QPointF(1.5, -0.5));
    EXPECT_EQ(rest.label, QPointF(0, 0));
    EXPECT_EQ(burst.red, QPointF(-4.5, 1.5));
    EXPECT_EQ(burst.cyan, QPointF(4.5, -1.5));
    EXPECT_EQ(burst.label, QPointF(1, 0));
    for (const int length : {0, 9, 22, 44, 57}) EXPECT_TRUE(Glitch::glitching(QString(length, QLatin1Char('X')), 0)) << length;
    for (const int length : {1, 2, 3, 10}) EXPECT_FALSE(Glitch::glitching(QString(length, QLatin1Char('X')), 0)) << length;
    // "37" bursts from 6 k − 2.74 s for 0.35 s; a character is a grapheme.
    const struct { const char* text; double t; bool on; } bursts[] = {
        {"37", 3.26, true}, {"37", 3.6, true}, {"37", 3.62, false}, {"37", 3.2, false}, {"37", 9.3, true},
        {"e\u0301e", 6 - 2.74 + 0.1, true},
    };
    for (const auto& b : bursts) EXPECT_EQ(Glitch::glitching(QString::fromUtf8(b.text), b.t), b.on) << b.text << " " << b.t;
}

// The window composes a glitch's two poses: the frame changes only as a burst opens and closes,
// so between bursts nothing is due; the still frame is the pose at t = 0.
TEST(OverdriveGlitch, TheComposedPosesChangeOnlyAtTheBurstsEdges) {
    const Glitch g{QStringLiteral("37"), display(52), 1.5, ink};
    const Layout l = layout(g.body(), QSizeF(120, 80), test::at(QDateTime::fromSecsSinceEpoch(978307200 + 100), 2));
    const LayoutBox* composed = nullptr;
    const std::function<void(const LayoutBox&)> walk = [&](const LayoutBox& b) {
        if (composedFrameOf(b)) composed = &b;
        for (const LayoutBox& c : b.children) walk(c);
    };
    walk(l.root());
    ASSERT_TRUE(composed);
    const auto plate = composedFrameOf(*composed)->art->plate(QSize(240, 160), 2);
    // Between bursts the next change is the next burst's start; in one, its end.
    EXPECT_NEAR(*plate->changesAfter(1.0), 3.26, 1e-9);
    EXPECT_NEAR(*plate->changesAfter(3.3), 3.26 + 0.351, 1e-9);
    const auto frame = [&](double t) {
        QImage img(240, 160, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::black);
        plate->compose(img, QPoint(), t);
        return img;
    };
    EXPECT_EQ(frame(1.0), frame(2.9));
    EXPECT_NE(frame(1.0), frame(3.3));
    EXPECT_EQ(frame(3.3), frame(3.5));
    // The red copy reaches further left in a burst than at rest.
    const auto leftmostRed = [](const QImage& img) {
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if (img.pixelColor(x, y).red() > 120 && img.pixelColor(x, y).green() < 80) return x;
        return img.width();
    };
    EXPECT_LT(leftmostRed(frame(3.3)), leftmostRed(frame(1.0)) - 3);
}

// In a window: between bursts the frame clock is asked for nothing before the next burst opens
// (on the bursts' grid of 28 frames a second); the window composes the glitched pose then, is due
// again as the burst closes, composes the rest pose and rests until the next burst. Each frame is
// what a window first drawn at that instant shows, and none builds the view again.
TEST(OverdriveGlitch, AWindowWakesOnlyAsABurstOpensAndCloses) {
    test::SampleServices s;
    const Glitch g{QStringLiteral("37"), display(52), 1.5, ink};
    const BurstSchedule bursts{Glitch::period, 2 * BurstMotion::seedOffset, 0.35, 0};
    // A second after a burst of "37" has opened, clear of it.
    double open = *bursts.next(Schedule::secondsSinceReference(s.clock.now()));
    if (!Glitch::glitching(g.text, open)) open = *bursts.next(open);
    s.clock.set(Schedule::atReference(qint64(std::ceil(open * 1000)) + 1000));
    const auto content = [g] { return zstack({color(black), g.body()}); };
    const QSize size(120, 80);
    ViewHost host;
    host.resize(size);
    host.setContent(content);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    test::settle();
    ASSERT_EQ(host.composedCount(), 1);
    const int builds = host.buildCount();
    const auto wakeMs = [] { return Schedule::msSinceReference(*Ticker::shared().nextWake()); };
    QImage rest;
    for (const bool opening : {true, false, true}) {
        SCOPED_TRACE(opening ? "opening" : "closing");
        const double t = Schedule::secondsSinceReference(s.clock.now());
        const qint64 due = Schedule::frameAtOrAfter(28, qint64(std::ceil(*bursts.next(t) * 1000)));
        ASSERT_TRUE(Ticker::shared().nextWake());
        EXPECT_EQ(wakeMs(), due);
        if (!opening) EXPECT_LT(due - Schedule::msSinceReference(s.clock.now()), 400);
        else EXPECT_GT(due - Schedule::msSinceReference(s.clock.now()), 400);
        if (opening && rest.isNull()) rest = test::shownBy(host);
        s.clock.set(Schedule::atReference(due));
        Ticker::shared().fire();
        test::settle();
        const QImage live = test::shownBy(host);
        EXPECT_EQ(live, test::firstDrawing(size, content));
        EXPECT_EQ(live == rest, !opening);
    }
    EXPECT_EQ(host.buildCount(), builds);
}

TEST(OverdriveHeader, CapitalsAndTwoDigitIndex) {
    const struct { const char* text; int index; const char* title; const char* shown; } cases[] = {
        {"Storage", 3, "STORAGE", "03"}, {"Net.link // uplink stable", 5, "NET.LINK // UPLINK STABLE", "05"}, {"x", 123, "X", "123"},
    };
    for (const auto& c : cases) {
        const Layout l = placed(Header{QString::fromUtf8(c.text), c.index, yellow()}.body(), QSizeF(314, 20));
        EXPECT_EQ(shownText(l, "overdrive.header.title"), c.title);
        EXPECT_EQ(shownText(l, "overdrive.header.index"), c.shown);
        EXPECT_NEAR(frameOf(l, "overdrive.header.index").right(), 314, 1e-6);
    }
}

// Lit counts and colours, read back from the drawn row at each segment's centre (which the lean
// moves 0.9 points right of its frame's centre).
TEST(OverdriveSegments, LitCountsThroughTheLean) {
    const struct { double value; int yellow; int red; } cases[] = {
        {0.5, 7, 0}, {0.82, 11, 0}, {0.83, 11, 1}, {1.0, 11, 3}, {1.7, 11, 3}, {-1, 0, 0}, {0.035, 0, 0}, {0.036, 1, 0}, {NAN, 0, 0},
    };
    const double width = 134;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const QImage img = renderImage(zstack({color(black), Segments{c.value}.body()}), QSizeF(width, 12), 4);
        int yellows = 0, reds = 0;
        for (int i = 0; i < 14; ++i) {
            const QPolygonF seg = Segments::outline(i, 14, width);
            const QPointF centre = (seg[0] + seg[2]) / 2;
            const QColor px = img.pixelColor(int(centre.x() * 4), int(centre.y() * 4));
            if (near(px, yellow(), 0.02)) ++yellows;
            else if (near(px, red, 0.02)) ++reds;
        }
        EXPECT_EQ(yellows, c.yellow);
        EXPECT_EQ(reds, c.red);
    }
    // The top edge 3 points right of the frame, the bottom 1.2 left.
    const QPolygonF first = Segments::outline(0, 14, width);
    EXPECT_NEAR(first[0].x(), 3, 1e-9);
    EXPECT_NEAR(first[3].x(), -1.2, 1e-9);
    EXPECT_NEAR(first[3].y(), 12, 1e-9);
    EXPECT_NEAR(Segments::outline(13, 14, width)[1].x(), width + 3, 1e-9);
}

TEST(OverdriveBarcode, SeededBarsAreTheSameEveryRun) {
    using Bars = std::vector<Barcode::Bar>;
    EXPECT_EQ(Barcode::bars(0, 40), (Bars{{0, 2}, {3, 3}, {8, 2}, {11, 2}, {14, 1}, {17, 1}, {21, 3}, {27, 3}, {32, 3}, {36, 2}}));
    EXPECT_TRUE(Barcode::bars(5, 0).empty());
    EXPECT_EQ(Barcode::bars(41, 200), Barcode::bars(41, 200));
    EXPECT_NE(Barcode::bars(41, 200), Barcode::bars(42, 200));
    for (const int seed : {0, 17, 59}) {
        const Bars bars = Barcode::bars(seed, 240);
        ASSERT_FALSE(bars.empty());
        EXPECT_LT(bars.back().x, 240);
        for (size_t i = 0; i < bars.size(); ++i) {
            EXPECT_GE(bars[i].width, 1);
            EXPECT_LE(bars[i].width, 3);
            if (i > 0) {
                const double gap = bars[i].x - bars[i - 1].x - bars[i - 1].width;
                EXPECT_GE(gap, 1);
                EXPECT_LE(gap, 3);
            }
        }
    }
    // Black bars, clipped to the frame: a drawing of the same seed is the same picture.
    const QImage a = renderImage(Barcode{7}.body(), QSizeF(60, 14), 2), b = renderImage(Barcode{7}.body(), QSizeF(60, 14), 2);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.pixelColor(1, 5), QColor(Qt::black));
}

// 21:05:07 on a Tuesday: 09:05 in a 12-hour locale, 21:05 in a 24-hour one; seconds, weekday, the
// numeric date with dots and the minute that seeds the bar code.
TEST(OverdriveClock, FieldsInTwelveAndTwentyFourHourLocales) {
    const QDateTime tuesday(QDate(2026, 12, 8), QTime(21, 5, 7));
    const Clock::Fields us = Clock::fields(tuesday, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us, (Clock::Fields{"09:05", "07", "TUE", "12.08.2026", 5}));
    const Clock::Fields de = Clock::fields(tuesday, QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(de.time, "21:05");
    EXPECT_EQ(de.date, "08.12.2026");
    EXPECT_EQ(Clock::fields(QDateTime(QDate(2026, 12, 8), QTime(0, 30)), QLocale(QLocale::English, QLocale::UnitedStates)).time, "12:30");
    // The same minute gives the same bar code, an hour later too; the next minute another.
    const auto code = [](const QDateTime& d) { return Barcode::bars(Clock::fields(d).minute, 200); };
    EXPECT_EQ(code(tuesday), code(tuesday.addSecs(40)));
    EXPECT_EQ(code(tuesday), code(tuesday.addSecs(3600)));
    EXPECT_NE(code(tuesday), code(tuesday.addSecs(60)));
}

// The square is opaque while the whole part of 1.5 t is even, faint while odd; its frames change
// only then, and with motion off it is opaque.
TEST(OverdriveClock, TheLiveSquareBlinksEveryTwoThirdsOfASecond) {
    const struct { double t; double opacity; } cases[] = {{0, 1}, {0.6, 1}, {0.67, 0.25}, {1.3, 0.25}, {1.34, 1}, {2.0, 0.25}};
    for (const auto& c : cases) EXPECT_EQ(LiveSquare::opacity(c.t), c.opacity) << c.t;
    const QImage img = renderImage(LiveSquare{}.body().motionActive(false), QSizeF(7, 7), 2);
    EXPECT_TRUE(near(img.pixelColor(7, 7), red, 0.01));
}

// The hot clock in black on the yellow panel; everything inside the panel.
TEST(OverdriveClock, TheFaceFitsItsHotPanel) {
    UsEnglish english;
    const QDateTime tick(QDate(2026, 12, 8), QTime(21, 5, 7));
    const Layout l = placed(dress(WidgetKind::clock, Clock::face(Clock::reading(Clock::fields(tick)))), medium, tick);
    EXPECT_EQ(shownText(l, "overdrive.clock.time"), "09:05");
    EXPECT_EQ(test::textColour(l, "overdrive.clock.time"), black);
    EXPECT_EQ(test::textFont(l, "overdrive.clock.time").size, 92);
    const QRectF inner = QRectF(QPointF(), medium).adjusted(4, 4, -4, -4);
    for (const char* id : {"overdrive.clock.time", "overdrive.clock.seconds", "overdrive.clock.weekday", "overdrive.clock.date",
                           "overdrive.barcode", "overdrive.live"})
        EXPECT_TRUE(inner.contains(frameOf(l, id))) << id;
    EXPECT_GT(frameOf(l, "overdrive.barcode").width(), 100);
    EXPECT_NEAR(frameOf(l, "overdrive.barcode").height(), 14, 1e-9);
}

TEST(OverdriveCalendar, HeaderEndsInSevenNeighboursBlankTodayOnAccent) {
    UsEnglish english;
    const QDateTime now(QDate(2026, 12, 11), QTime(9, 0));
    const MonthModel month(now, MonthCalendar::gregorian(QLocale(QLocale::English, QLocale::UnitedStates), 1));
    const Layout l = placed(dress(WidgetKind::calendar, CalendarView{}.content(month)), small);
    EXPECT_EQ(shownText(l, "overdrive.calendar.month"), "DEC");
    EXPECT_EQ(shownText(l, "overdrive.calendar.year"), "2026");
    EXPECT_EQ(shownText(l, "overdrive.calendar.index"), "07");
    EXPECT_EQ(textsOf(l, "overdrive.calendar.weekday"), (QStringList{"SU", "MO", "TU", "WE", "TH", "FR", "SA"}));
    EXPECT_EQ(shownText(l, "overdrive.calendar.today"), "11");
    EXPECT_EQ(test::textColour(l, "overdrive.calendar.today"), black);
    EXPECT_EQ(test::textColour(l, "overdrive.calendar.day"), ink);
    // December 2026 opens on a Tuesday: two blank 20 × 15 cells, then 01.
    const QStringList days = textsOf(l, "overdrive.calendar.day");
    ASSERT_GE(days.size(), 3);
    EXPECT_EQ(days.mid(0, 3), (QStringList{"", "", "01"}));
    for (const DumpEntry& cell : entries(l, "overdrive.calendar.cell")) EXPECT_EQ(cell.rect.size(), QSizeF(20, 15));
}

TEST(OverdriveReadouts, WhatEachShows) {
    MemoryInfo memory{34359738368ULL, 14066017894ULL, 0, 0, 0};
    const DiskInfo disk{"Root", "/", 494380000000LL, 211400000000LL, true};
    const struct { Readout r; const char* title; int index; const char* figure; const char* unit; double value; const char* code; } cases[] = {
        {CPU::readout(0.37, {2.314, 2.05, 1}), "CPU_load", 1, "37", "%", 0.37, "LA 2.31/2.05"},
        {CPU::readout(0.995, {0, 0, 0}), "CPU_load", 1, "100", "%", 0.995, "LA 0.00/0.00"},
        {Memory::readout(memory), "Mem_alloc", 2, "41", "%", memory.fraction(), "13.1G / 32G"},
        {Memory::readout(MemoryInfo{}), "Mem_alloc", 2, "0", "%", 0, "0.0G / 0G"},
        {Disk::readout(disk), "Storage", 3, "211", "GB", disk.usedFraction(), "SECTOR 57% USED"},
        {Disk::readout(std::nullopt), "Storage", 3, "0", "GB", 0, "SECTOR 0% USED"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.r.title, c.title);
        EXPECT_EQ(c.r.index, c.index);
        EXPECT_EQ(c.r.figure, c.figure) << c.title;
        EXPECT_EQ(c.r.unit, c.unit);
        EXPECT_DOUBLE_EQ(c.r.value, c.value);
        EXPECT_EQ(c.r.code, c.code);
    }
    EXPECT_EQ(Segments::lit(0.995, 14), 14);
    // The header at the top, the figure, segments and code at the bottom of a small tile.
    const Layout l = placed(dress(WidgetKind::cpu, CPU::readout(0.37, {2.3, 2.0, 1}).body()), small);
    EXPECT_NEAR(frameOf(l, "overdrive.header").top(), 16, 1e-6);
    EXPECT_NEAR(frameOf(l, "overdrive.readout.code").bottom(), 170 - 16, 1e-6);
    EXPECT_LT(frameOf(l, "overdrive.readout.figure").bottom(), frameOf(l, "overdrive.segments").top());
    EXPECT_EQ(test::textColour(l, "overdrive.readout.unit"), yellow());
}

TEST(OverdriveBattery, CellsStatusAndMainsPower) {
    const struct { std::optional<BatteryInfo> b; Battery::Model m; } cases[] = {
        {battery(0.73), {"73", true, 8, ">> DISCHARGING"}},
        {battery(0.70), {"70", true, 7, ">> DISCHARGING"}},
        {battery(0.0), {"0", true, 0, ">> DISCHARGING"}},
        {battery(1.0), {"100", true, 10, ">> DISCHARGING"}},
        {battery(0.42, true), {"42", true, 5, ">> CHARGING"}},
        {std::nullopt, {"AC", false, 10, ">> EXT.POWER"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Battery::model(c.b), c.m) << c.m.figure.toStdString();
    // Lit cells black, the others black at 0.15, on the hot panel.
    const QImage img = renderImage(onPanel(WidgetKind::battery, Battery::content(Battery::model(battery(0.73))), small), small, 2);
    const Layout l = placed(dress(WidgetKind::battery, Battery::content(Battery::model(battery(0.73)))), small);
    const QRectF cells = frameOf(l, "overdrive.battery.cells");
    const double cell = (cells.width() - 27) / 10;
    const auto at = [&](int i) { return img.pixelColor(int((cells.left() + i * (cell + 3) + cell / 2) * 2), int(cells.center().y() * 2)); };
    EXPECT_TRUE(near(at(0), black, 0.02));
    EXPECT_TRUE(near(at(7), black, 0.02));
    EXPECT_FALSE(near(at(8), black, 0.1));
    EXPECT_EQ(shownText(l, "overdrive.battery.status"), ">> DISCHARGING");
}

TEST(OverdriveTraffic, DownloadsFooterAndProcessRows) {
    const struct { std::uint64_t bytes; const char* footer; } footers[] = {
        {3'500'000'000ULL, "0xDAC BLK"}, {0, "0x0 BLK"}, {999'999, "0x0 BLK"}, {1'000'000, "0x1 BLK"}, {~0ULL, "0x10C6F7A0B5ED BLK"},
    };
    for (const auto& f : footers) EXPECT_EQ(Downloads::footer(f.bytes), f.footer);
    const auto rows = [](size_t n) {
        std::vector<ProcessRow> out;
        for (size_t i = 0; i < n; ++i) out.push_back(process(int(i), QStringLiteral("proc%1").arg(i), 40.0 - i));
        return out;
    };
    for (const size_t n : {size_t(0), size_t(3), size_t(8)}) {
        const Layout l = placed(dress(WidgetKind::processes, Processes::content(rows(n))), small);
        const auto shown = entries(l, "overdrive.processes.row");
        EXPECT_EQ(shown.size(), std::min<size_t>(n, 5));
    }
    const Layout l = placed(dress(WidgetKind::processes, Processes::content(rows(3))), small);
    QStringList texts;
    for (const DumpEntry& e : l.dump())
        if (e.kind == "Text") texts << e.text;
    EXPECT_TRUE(texts.contains("PROC0"));
    EXPECT_TRUE(texts.contains("40.0"));
    EXPECT_EQ(test::textColour(l, "overdrive.processes.row"), ink);
    EXPECT_EQ(test::textColour(l, "overdrive.processes.share"), red);  // the busiest
}

TEST(OverdriveWeather, TemperaturesOutlookAndStatus) {
    UsEnglish english;
    WeatherSnapshot s;
    s.place = QStringLiteral("Reykjavík");
    s.temperature = 71.5;
    s.apparent = -0.5;
    s.code = 3;
    const QDateTime day0(QDate(2026, 12, 11), QTime(12, 0));
    for (int i = 0; i < 7; ++i) s.days.push_back(WeatherDay{day0.addDays(i), 0, 10.0 + i, 0.0 + i});
    const Layout l = placed(dress(WidgetKind::weather, Weather::content(s, QString())), medium);
    EXPECT_EQ(shownText(l, "overdrive.header.title"), "ATMOS.FEED // REYKJAVÍK");
    EXPECT_EQ(shownText(l, "overdrive.weather.feels"), "FEELS -1°");
    EXPECT_EQ(entries(l, "overdrive.weather.day").size(), 4u);
    WeatherSnapshot today = s;
    today.days.resize(1);
    EXPECT_EQ(entries(placed(Weather::content(today, QString()), medium), "overdrive.weather.day").size(), 0u);
    const Layout status = placed(Weather::content(std::nullopt, QStringLiteral("Finding your location…")), medium);
    EXPECT_EQ(shownText(status, "overdrive.weather.status"), "FINDING YOUR LOCATION…");
}

TEST(OverdriveEvents, RowsAllDayAndStatus) {
    UsEnglish english;
    const QDateTime nine(QDate(2026, 12, 12), QTime(9, 0));
    std::vector<EventRow> six;
    for (int i = 0; i < 6; ++i) six.push_back(event(QStringLiteral("Launch %1").arg(i), nine.addSecs(3600 * i), i == 1));
    const Layout l = placed(Events::content(std::nullopt, six), small);
    EXPECT_EQ(entries(l, "overdrive.events.row").size(), 4u);
    EXPECT_EQ(Events::when(six[1]), "ALL.DAY");
    const QString refused = QStringLiteral("Calendar access is off. Turn it on in Settings.");
    // In full, over as many lines as it takes.
    EXPECT_EQ(shownText(placed(Events::content(refused, six), small), "overdrive.events.status").replace(QLatin1Char('\n'), QLatin1Char(' ')),
              refused);
    EXPECT_EQ(entries(placed(Events::content(std::nullopt, {}), small), "overdrive.events.row").size(), 0u);
}

// The stream: no track shows the offline texts, T+0:00 and faint standing bars; half played
// lights bars 0 to 22; the middle key pauses a playing track; the keys reach the player.
TEST(OverdrivePlayer, BarsElapsedAndKeys) {
    const QDateTime tick(QDate(2026, 12, 11), QTime(21, 5, 7));
    const auto tracks = test::sampleTracks(tick);
    EXPECT_EQ(Player::model(std::nullopt, tick), (Player::Model{"NO SIGNAL", "OPEN A MEDIA PLAYER", "T+0:00", false}));
    NowPlaying at = tracks.paused;
    at.position = 94.4;
    EXPECT_EQ(Player::model(at, tick).elapsed, "T+1:34");
    EXPECT_EQ(Player::model(tracks.playing, tick).title, "LA PRIMAVERA");
    for (int i = 0; i < Player::barCount; ++i) {
        EXPECT_EQ(Player::barLit(i, true, 0.5), i <= 22) << i;
        EXPECT_FALSE(Player::barLit(i, false, 0.5));
        EXPECT_FALSE(Player::barLit(i, true, 0));
        const double h = Player::barHeight(i, true, 97.3);
        EXPECT_GE(h, 4);
        EXPECT_LE(h, 18);
        // Paused or without a track: φ = 0.7 i, whatever the position.
        const double phi = 0.7 * i;
        EXPECT_DOUBLE_EQ(Player::barHeight(i, false, 97.3), 4 + 14 * std::abs(std::sin(phi) * std::cos(0.37 * phi)));
        // Playing, the pattern moves with the position.
        const double moved = 0.7 * i + 3 * 97.3;
        EXPECT_DOUBLE_EQ(h, 4 + 14 * std::abs(std::sin(moved) * std::cos(0.37 * moved)));
    }
    // Keys: previous, play or pause, next, each sending its command.
    auto backend = std::make_shared<test::RecordingBackend>();
    NowPlayingService player(backend);
    player.loadPreviewData();
    ASSERT_TRUE(player.track());
    const Layout l = placed(Player::content(Player::model(player.track(), tick), Player::bars(player.track(), tick), text(QStringLiteral("T+1:37")),
                                            &player),
                            medium);
    const auto keys = entries(l, "overdrive.player.key");
    ASSERT_EQ(keys.size(), 3u);
    for (const DumpEntry& k : keys) {
        EXPECT_EQ(k.rect.size(), QSizeF(26, 18));
        const auto* tap = l.tapAt(k.rect.topLeft() + QPointF(2, 2));
        ASSERT_NE(tap, nullptr);
        (*tap)();
        QThreadPool::globalInstance()->waitForDone();  // commands go out from a worker
    }
    QMutexLocker lock(&backend->mutex);
    EXPECT_EQ(backend->sent, (std::vector<MprisCommand>{MprisCommand::Previous, MprisCommand::PlayPause, MprisCommand::Next}));
}

// Nothing to show yet, and every reading at its extreme: each face says so in its own words, and
// no text leaves the panel's body.
TEST(OverdriveFaces, EmptyAndExtremeStatesStayOnThePanel) {
    test::EmptyServices empty;
    test::ExtremeServices extreme;
    UsEnglish english;
    const struct { const char* state; const FaceEnvironment* env; WidgetKind kind; const char* id; const char* text; } cases[] = {
        {"empty", &empty.env, WidgetKind::weather, "overdrive.weather.status", "FINDING YOUR LOCATION…"},
        {"empty", &empty.env, WidgetKind::nowPlaying, "overdrive.player.artist", "OPEN A MEDIA PLAYER"},
        {"empty", &empty.env, WidgetKind::events, "overdrive.events.row", "<none>"},
        {"empty", &empty.env, WidgetKind::processes, "overdrive.processes.row", "<none>"},
        {"empty", &empty.env, WidgetKind::downloads, "overdrive.downloads.footer", "0x0 BLK"},
        {"extreme", &extreme.env, WidgetKind::battery, "overdrive.battery.status", ">> EXT.POWER"},
    };
    for (const auto& c : cases) {
        const Layout l = placed(dress(c.kind, face(c.kind, *c.env)), test::tileOf(c.kind), extreme.clock.now());
        EXPECT_EQ(shownText(l, c.id), QString::fromUtf8(c.text)) << c.state << " " << rawValue(c.kind).toStdString();
    }
    for (const auto& [state, env] : {std::pair{"empty", &empty.env}, std::pair{"extreme", &extreme.env}}) {
        Views rows;
        for (WidgetKind kind : allWidgetKinds) {
            if (face(kind, *env).isEmpty()) continue;
            const QSizeF size = test::tileOf(kind);
            const std::string name = std::string(state) + " " + rawValue(kind).toStdString();
            const Layout l = placed(dress(kind, face(kind, *env)), size, extreme.clock.now());
            // Inside the panel's body: 4 points in from the tile's edges.
            const QRectF inner = QRectF(QPointF(), size).adjusted(4, 4, -4, -4);
            for (const DumpEntry& e : l.dump()) {
                if (e.kind != "Text" || e.rect.isEmpty() || e.text.isEmpty()) continue;
                EXPECT_TRUE(inner.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(e.rect)) << name << ": " << e.text.toStdString();
            }
            rows.push_back(onPanel(kind, face(kind, *env), size).frame(350, 170, Alignment::leading));
        }
        LayoutOptions o;
        o.now = extreme.clock.now();
        test::keep(renderImage(vstack(0, std::move(rows)), QSizeF(350, 170 * 12), 1, o),
                   QStringLiteral("overdrive-%1.png").arg(QLatin1String(state)));
    }
}

}  // namespace kb::OverdriveSkin
