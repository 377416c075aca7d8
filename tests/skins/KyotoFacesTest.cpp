// The kyoto faces: the kanji tables, the ensō's stroke by value (measured on the picture), the
// seal's measures, what every face shows from its readings, the states with nothing to show and
// the extremes, and the accent reaching every mark that takes it.
#include "main/core/ThemeAccent.h"
#include "main/core/Units.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/SkinChrome.h"
#include "main/skins/SkinFaces.h"
#include "main/skins/kyoto/KyotoFaces.h"
#include "main/skins/kyoto/KyotoPieces.h"
#include "main/skins/kyoto/KyotoSkins.h"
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
#include <numbers>

using namespace kb;
using namespace kb::view;

namespace kb::KyotoSkin {

namespace {

using kb::test::UsEnglish;
using kb::test::paints;
using kb::test::battery;
using kb::test::process;
using Services = test::SampleServices;
using kb::test::entries;
using kb::test::frameOf;
using kb::test::medium;
using kb::test::placed;
using kb::test::small;

QString shown(const Layout& l, const QString& id) { return kb::test::textOf(l, id, QStringLiteral("<none>")); }

// The boxes with an identifier, in paint order.
void boxes(const LayoutBox& box, const QString& id, std::vector<const LayoutBox*>& out) {
    if (box.node && box.node->identifier() == id) out.push_back(&box);
    for (const LayoutBox& c : box.children) boxes(c, id, out);
}
std::vector<const LayoutBox*> boxes(const Layout& l, const QString& id) {
    std::vector<const LayoutBox*> out;
    boxes(l.root(), id, out);
    return out;
}
// The first text under a box (the box itself when it is one): what its modifiers set shows there.
const LayoutBox* textUnder(const LayoutBox* box) {
    if (QLatin1String(box->node->kind()) == QLatin1String("Text")) return box;
    for (const LayoutBox& c : box->children)
        if (const LayoutBox* t = textUnder(&c)) return t;
    return nullptr;
}
// The text of the view with the identifier (the `index`th such view), as drawn.
const Environment* textEnv(const Layout& l, const QString& id, size_t index = 0) {
    const auto found = boxes(l, id);
    EXPECT_GT(found.size(), index) << id.toStdString();
    const LayoutBox* t = found.size() > index ? textUnder(found[index]) : nullptr;
    EXPECT_TRUE(t) << id.toStdString();
    static const Environment none;
    return t ? t->env : &none;
}
QColor inkOf(const Layout& l, const QString& id, size_t index = 0) {
    return textEnv(l, id, index)->foreground.representativeColor();
}

// The span of the ensō's body on the circle through its middle, measured on a picture: where the
// stroke starts (degrees clockwise from three o'clock) and how far round it runs, caps included.
struct Arc {
    double start, span;
};
Arc measuredArc(double value) {
    const double side = 200, margin = 10;
    const QImage img = renderImage(Enso{value, QColor(Qt::black)}.body().frame(side, side).padding(margin),
                                   QSizeF(side + 2 * margin, side + 2 * margin), 2);
    const QPointF centre(side / 2 + margin, side / 2 + margin);
    std::vector<bool> inked(720);
    for (int i = 0; i < 720; ++i) {
        const double a = i * 0.5 * std::numbers::pi / 180;
        const QPointF p = centre + QPointF(std::cos(a), std::sin(a)) * (side / 2);
        // The body is drawn at 0.9: more than half covered means the body, not the wash alone.
        inked[size_t(i)] = img.pixelColor(int(p.x() * 2), int(p.y() * 2)).alphaF() > 0.6;
    }
    // The stroke starts where an uninked stretch gives way to ink; from there it runs clockwise.
    int start = -1;
    for (int i = 0; i < 720 && start < 0; ++i)
        if (inked[size_t(i)] && !inked[size_t((i + 719) % 720)]) start = i;
    if (start < 0) return {0, 0};
    int n = 0;
    while (n < 720 && inked[size_t((start + n) % 720)]) ++n;
    double s = start * 0.5;
    if (s > 180) s -= 360;
    return {s, n * 0.5};
}

}  // namespace

TEST(KyotoTables, WeatherAndWeekdayKanji) {
    const struct { int code; const char* glyph; } cases[] = {
        {71, "雪"}, {77, "雪"}, {85, "雪"}, {86, "雪"},  {0, "晴"},   {1, "晴"},   {2, "曇"},   {3, "曇"},   {45, "霧"},
        {48, "霧"}, {95, "雷"}, {99, "雷"}, {78, "雨"}, {84, "雨"},  {87, "雨"},  {4, "雨"},   {44, "雨"},  {46, "雨"},
        {49, "雨"}, {50, "雨"}, {51, "雨"}, {61, "雨"}, {80, "雨"},  {-1, "雨"},  {100, "雨"},
    };
    for (const auto& c : cases) EXPECT_EQ(weatherKanji(c.code), QString::fromUtf8(c.glyph)) << c.code;
    // 14 March 2026 is a Saturday, the 15th a Sunday.
    const char* week[] = {"日", "月", "火", "水", "木", "金", "土"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(weekdayKanji(QDate(2026, 3, 15).addDays(i)), QString::fromUtf8(week[i])) << i;
    EXPECT_EQ(Clock::weekdayLine(QDate(2026, 3, 15)), "日曜日");
    EXPECT_EQ(Clock::dateKanji(QDate(2026, 12, 11)), "12月11日");
    EXPECT_EQ(Clock::dateKanji(QDate(2026, 3, 4)), "3月4日");
}

TEST(KyotoEnso, StrokeEndsAndLayersByValue) {
    const struct { double value, end; } ends[] = {
        {0, 0.06}, {-0.5, 0.06}, {NAN, 0.06}, {0.5, 0.5}, {1, 0.94}, {7, 0.94}, {59.0 / 60, 0.06 + 0.88 * 59 / 60},
    };
    for (const auto& c : ends) EXPECT_NEAR(Enso::end(c.value), c.end, 1e-12) << c.value;
    // Up to e = 0.08 the flick starts at the beginning and covers the whole body.
    for (double v : {0.0, 0.02}) {
        const auto s = Enso::strokes(v);
        EXPECT_EQ(s[2].from, 0) << v;
        EXPECT_EQ(s[2].to, s[0].to) << v;
    }
    const auto full = Enso::strokes(1);
    EXPECT_NEAR(full[1].to, 0.97 * 0.94, 1e-12);
    EXPECT_NEAR(full[2].from, 0.86, 1e-12);
}

// Measured on the picture: the body starts just left of twelve o'clock (−100°, less its round cap)
// and runs clockwise for e of the turn, plus a cap at either end (4.5 points on a radius of 100).
TEST(KyotoEnso, TheDrawnArcGrowsClockwiseFromJustLeftOfTwelve) {
    const double cap = 4.5 / 100 * 180 / std::numbers::pi;
    for (double v : {0.0, 0.25, 0.5, 0.75, 1.0, 1.5}) {
        const Arc arc = measuredArc(v);
        EXPECT_NEAR(arc.start, -100 - cap, 1.5) << v;
        EXPECT_NEAR(arc.span, Enso::end(v) * 360 + 2 * cap, 2) << v;
        EXPECT_LT(arc.span, 360) << v;  // never a closed ring
    }
}

TEST(KyotoSeal, GlyphAndCornerFollowTheSideGlyphNeverBelowTheFloor) {
    const struct { double side, glyph, corner; } cases[] = {{16, 10.5, 1.92}, {22, 11, 2.64}, {26, 13, 3.12}, {40, 20, 4.8}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Seal::glyphSize(c.side), c.glyph) << c.side;
        EXPECT_NEAR(Seal::cornerRadius(c.side), c.corner, 1e-12) << c.side;
        const Layout l = placed(Seal{QStringLiteral("網"), c.side}.body(), QSizeF(60, 60));
        EXPECT_EQ(frameOf(l, "kyoto.seal").size(), QSizeF(c.side, c.side));
        EXPECT_DOUBLE_EQ(textEnv(l, "kyoto.seal.text")->font.size, c.glyph);
        EXPECT_EQ(textEnv(l, "kyoto.seal.text")->font.requestedName, "HiraMinProN-W6");
    }
    // The makers never go below the floor; the mincho is light unless asked heavy.
    EXPECT_EQ(mincho(8).size, 10.5);
    EXPECT_EQ(gothic(8).size, 10.5);
    EXPECT_EQ(mincho(12).requestedName, "HiraMinProN-W3");
    EXPECT_EQ(mincho(12, true).requestedName, "HiraMinProN-W6");
    EXPECT_EQ(gothic(12).requestedName, "HiraginoSans-W6");
}

TEST(KyotoClock, KanjiDateWeekdaySealAndRingFromTheShiftedDate) {
    Services s;
    UsEnglish english;
    // Friday 11 December 2026, 21:05:07.
    const Layout here = placed(KyotoSkin::Clock{}.body(), medium, s.clock.now());
    EXPECT_EQ(shown(here, "kyoto.clock.time"), Units::time(s.clock.now()));
    EXPECT_EQ(shown(here, "kyoto.clock.date"), "12月11日");
    EXPECT_EQ(shown(here, "kyoto.clock.weekday"), "金曜日");
    EXPECT_EQ(shown(here, "kyoto.seal.text"), "金");
    EXPECT_EQ(shown(here, "kyoto.clock.words"), "Friday, December 11");
    EXPECT_EQ(inkOf(here, "kyoto.clock.words"), soft);
    // The ring's frame is 112 points, the row centred in the tile and never closer than 24 points
    // to its sides.
    const QRectF ring = frameOf(here, "kyoto.clock.ring");
    EXPECT_EQ(ring.size(), QSizeF(112, 112));
    EXPECT_EQ(ring.top(), (170 - 112) / 2);
    EXPECT_GE(ring.left(), inset + 8);
    EXPECT_NEAR(ring.left(), 350 - frameOf(here, "kyoto.clock.words").right(), 20);
    EXPECT_EQ(Clock::ringValue(0), 0);
    EXPECT_NEAR(Enso::end(Clock::ringValue(59)), 0.92533, 1e-5);
    // Fourteen hours ahead of the sample's Friday evening it is Saturday morning: every text and
    // the seal follow the widget's zone.
    WidgetConfig config(WidgetKind::clock, Skin::kyoto, WidgetScale::medium, QPointF());
    config.timeZone = QStringLiteral("Pacific/Kiritimati");
    const QDateTime shifted = config.displayDate(s.clock.now());
    ASSERT_EQ(shifted.toLocalTime().date().dayOfWeek(), 6);
    const Layout there = placed(KyotoSkin::Clock{config}.body(), medium, s.clock.now());
    EXPECT_EQ(shown(there, "kyoto.clock.time"), Units::time(shifted));
    EXPECT_EQ(shown(there, "kyoto.clock.date"), "12月12日");
    EXPECT_EQ(shown(there, "kyoto.clock.weekday"), "土曜日");
    EXPECT_EQ(shown(there, "kyoto.seal.text"), "土");
}

TEST(KyotoCalendar, KanjiHeadsInTheUsersWeekOrderSundayInTheAccent) {
    UsEnglish english;
    const struct { int first; const char* heads; size_t sunday; } weeks[] = {
        {1, "日月火水木金土", 0}, {2, "月火水木金土日", 6}, {7, "土日月火水木金", 1},
    };
    for (const auto& w : weeks) {
        const MonthModel m(QDateTime(QDate(2026, 3, 14), QTime(9, 41)), MonthCalendar::gregorian(QLocale(), w.first));
        const Layout l = placed(KyotoSkin::CalendarView{}.content(m, w.first), small);
        const auto heads = entries(l, "kyoto.calendar.head");
        ASSERT_EQ(heads.size(), 7u);
        QString row;
        for (const auto& h : heads) row += h.text;
        EXPECT_EQ(row, QString::fromUtf8(w.heads)) << w.first;
        for (size_t i = 0; i < 7; ++i)
            EXPECT_EQ(inkOf(l, "kyoto.calendar.head", i), i == w.sunday ? vermilion() : soft) << w.first << " " << i;
    }
    // A locale whose short weekday names agree in their first letters (Hungarian: Sz for both
    // Wednesday and Saturday) still gets each column's own kanji.
    const MonthModel hu(QDateTime(QDate(2026, 3, 14), QTime(9, 41)), MonthCalendar::gregorian(QLocale(QLocale::Hungarian), 2));
    ASSERT_EQ(hu.weekdays.count(hu.weekdays[2]), 2);
    QString row;
    for (const auto& h : entries(placed(KyotoSkin::CalendarView{}.content(hu, 2), small), "kyoto.calendar.head")) row += h.text;
    EXPECT_EQ(row, "月火水木金土日");
}

TEST(KyotoCalendar, MonthYearBlankNeighboursAndTodaysBlock) {
    UsEnglish english;
    const MonthModel m(QDateTime(QDate(2026, 3, 14), QTime(9, 41)), MonthCalendar::gregorian(QLocale(), 2));
    const Layout l = placed(KyotoSkin::CalendarView{}.content(m, 2), small);
    EXPECT_EQ(shown(l, "kyoto.calendar.month"), "3月");
    EXPECT_EQ(shown(l, "kyoto.calendar.year"), "2026");
    // March 2026 starts on a Sunday: six blank cells before it on a Monday-first week, five after.
    const auto days = entries(l, "kyoto.calendar.day");
    ASSERT_EQ(days.size(), 41u);
    EXPECT_EQ(std::count_if(days.begin(), days.end(), [](const DumpEntry& d) { return d.text.isEmpty(); }), 11);
    for (const auto& d : days) EXPECT_EQ(d.rect.size(), QSizeF(18, 14));
    const QRectF today = frameOf(l, "kyoto.calendar.today"), block = frameOf(l, "kyoto.calendar.block");
    QString todayText;
    for (const DumpEntry& e : l.dump())
        if (e.kind == "Text" && today.contains(e.rect.center())) todayText = e.text;
    EXPECT_EQ(todayText, "14");
    EXPECT_EQ(today.size(), QSizeF(18, 14));
    EXPECT_EQ(block.size(), QSizeF(18, 17));
    EXPECT_EQ(block.center(), today.center());
    EXPECT_EQ(inkOf(l, "kyoto.calendar.today"), washi);
    // The grid fills the width between the 22-point margins: seven cells of 18.
    EXPECT_NEAR(frameOf(l, "kyoto.calendar.grid").width(), 126, 1e-9);
}

TEST(KyotoReadings, KanjiLabelsDetailsAndTheHotProcessorRing) {
    MemoryInfo memory;
    memory.total = 16ULL << 30;
    memory.used = uint64_t(6.1 * (1ULL << 30));
    DiskInfo disk;
    disk.total = 494'000'000'000;
    disk.free = 211'000'000'000;
    using R = EnsoReading::Reading;
    const struct { R got, want; } cases[] = {
        {EnsoReading::cpu(0.29), {"演算", "CPU", 0.29, "29%", false}},
        {EnsoReading::cpu(0.8), {"演算", "CPU", 0.8, "80%", false}},
        {EnsoReading::cpu(0.81), {"演算", "CPU", 0.81, "81%", true}},
        {EnsoReading::cpu(NAN), {"演算", "CPU", 0, "0%", false}},
        {EnsoReading::memory(memory), {"記憶", "MEMORY", memory.fraction(), "6.1 GB", false}},
        {EnsoReading::memory({}), {"記憶", "MEMORY", 0, "0.0 GB", false}},
        {EnsoReading::disk(disk), {"蔵", "STORAGE", disk.usedFraction(), "211 GB free", false}},
        {EnsoReading::disk(std::nullopt), {"蔵", "STORAGE", 0, "0 GB free", false}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.want.detail.toStdString();
    // Memory at 95 % stays ink; only the processor turns.
    memory.used = memory.total / 20 * 19;
    EXPECT_FALSE(EnsoReading::memory(memory).hot);

    // On the face: the ring's colour follows the reading, the percentage sits under the kanji.
    test::SampledMonitor sampled;
    for (const auto& [busy, colour] : {std::pair{0.8, ink}, std::pair{0.81, vermilionDefault}}) {
        sampled.src->cpu = {busy, {busy}};
        const SystemMonitor& m = sampled.sample();
        const View face = EnsoReading{WidgetKind::cpu, &m}.body().frame(170, 170);
        const Layout l = placed(face, small);
        EXPECT_EQ(shown(l, "kyoto.reading.percent"), Units::percent(busy));
        EXPECT_EQ(frameOf(l, "kyoto.reading.ring").size(), QSizeF(88, 88));
        const QImage img = renderImage(face, small, 2);
        // Where the body alone lies (the top of the ring, left of twelve), its colour shows.
        const QRectF ring = frameOf(l, "kyoto.reading.ring");
        const QColor px = img.pixelColor(int(ring.center().x() * 2 - 6), int(ring.top() * 2 + 1));
        EXPECT_LT(std::abs(px.redF() - colour.redF()), 0.12) << busy;
        EXPECT_LT(std::abs(px.blueF() - colour.blueF()), 0.12) << busy;
    }
}

TEST(KyotoBamboo, SegmentsChargeAndState) {
    const struct { std::optional<BatteryInfo> b; int lit; const char* charge; const char* state; } cases[] = {
        {std::nullopt, 5, "AC", "放電"},
        {battery(0.09), 0, "9%", "放電"},
        {battery(0.1), 1, "10%", "放電"},
        {battery(0.73, true), 4, "73%", "充電中"},
        {battery(0.9), 5, "90%", "放電"},
        {battery(1), 5, "100%", "放電"},
        {battery(1.3), 5, "100%", "放電"},
        {battery(-0.2), 0, "0%", "放電"},
        {battery(NAN), 0, "0%", "放電"},
    };
    for (const auto& c : cases) {
        const std::string name = c.charge;
        EXPECT_EQ(Bamboo::lit(c.b), c.lit) << name;
        EXPECT_EQ(Bamboo::charge(c.b), c.charge) << name;
        EXPECT_EQ(Bamboo::state(c.b), QString::fromUtf8(c.state)) << name;
    }
    // The stalk fills from the bottom: two lit segments are the lowest two.
    test::SampledMonitor sampled;
    sampled.src->battery = battery(0.4);
    const Layout l = placed(Bamboo{&sampled.sample()}.body(), small);
    const auto lit = entries(l, "kyoto.bamboo.lit"), unlit = entries(l, "kyoto.bamboo.unlit");
    ASSERT_EQ(lit.size(), 2u);
    ASSERT_EQ(unlit.size(), 3u);
    for (const auto& u : unlit) EXPECT_LT(u.rect.bottom(), lit[0].rect.top());
    EXPECT_EQ(lit[0].rect.size(), QSizeF(16, 19));
}

TEST(KyotoNetworkDownloadsProcesses, ReadingsChartsRanksAndLongNames) {
    Services s;
    {
        const Layout l = placed(KyotoSkin::Network{&s.monitor}.body(), medium);
        const auto values = entries(l, "kyoto.network.value");
        ASSERT_EQ(values.size(), 2u);
        EXPECT_EQ(values[0].text, Units::rate(s.monitor.downRate()).value);
        EXPECT_EQ(values[1].text, Units::rate(s.monitor.upRate()).value);
        EXPECT_EQ(shown(l, "kyoto.seal.text"), "網");
        const QRectF down = frameOf(l, "kyoto.network.down"), up = frameOf(l, "kyoto.network.up");
        EXPECT_EQ(down, up);
        EXPECT_EQ(down.height(), 44);
        EXPECT_NEAR(down.left(), 26, 1e-9);
        EXPECT_NEAR(down.right(), 350 - 26, 1e-9);
    }
    {
        const Layout l = placed(KyotoSkin::Downloads{&s.monitor}.body(), small);
        EXPECT_EQ(shown(l, "kyoto.downloads.value") + " " + shown(l, "kyoto.downloads.unit"), "23.67 GB");
        EXPECT_EQ(shown(l, "kyoto.seal.text"), "済");
    }
    // Three processes: three rows numbered 一 二 三; a long name is cut, its share stays whole.
    test::SampledMonitor sampled;
    sampled.src->rows = {process(1, "chromium", 12.6),
                         process(2, "a-process-with-a-name-far-too-long-for-its-row", 12800),
                         process(3, "geary", 0.4)};
    const Layout l = placed(KyotoSkin::Processes{&sampled.sample()}.body(), small);
    const auto ranks = entries(l, "kyoto.processes.rank");
    ASSERT_EQ(ranks.size(), 3u);
    EXPECT_EQ(ranks[0].text + ranks[1].text + ranks[2].text, "一二三");
    for (const auto& r : ranks) EXPECT_EQ(r.rect.width(), 14);
    const auto shares = entries(l, "kyoto.processes.share");
    EXPECT_EQ(shares[0].text, "13");
    EXPECT_EQ(shares[1].text, "12800");
    EXPECT_EQ(shares[2].text, "0");
    EXPECT_TRUE(entries(l, "kyoto.processes.name")[1].text.endsWith(QChar(0x2026)));
    for (const auto& row : entries(l, "kyoto.processes.row")) EXPECT_LE(row.rect.right(), 170 - 22 + 1e-9);
    EXPECT_EQ(Processes::rank(4), "五");
    // No processes: the header alone.
    test::SampledMonitor none;
    EXPECT_TRUE(entries(placed(KyotoSkin::Processes{&none.sample()}.body(), small), "kyoto.processes.row").empty());
}

TEST(KyotoWeather, GlyphColourTemperaturesForecastAndStatus) {
    UsEnglish english;
    const struct { int code; bool accent; } skies[] = {{0, true}, {1, true}, {2, false}, {61, false}, {-1, true}, {95, false}};
    for (const auto& c : skies) EXPECT_EQ(Weather::accented(c.code), c.accent) << c.code;
    EXPECT_EQ(Weather::detail(3, QStringLiteral("Lisbon")), "Overcast \u00b7 Lisbon");

    WeatherSnapshot snap;
    snap.place = QStringLiteral("Lisbon");
    snap.code = 3;
    const QDateTime today(QDate(2026, 3, 14), QTime(0, 0));  // a Saturday
    for (int i = 0; i < 7; ++i) snap.days.push_back({today.addDays(i), i == 1 ? 0 : 61, 63.4 + i, 0});
    const struct { double temperature; const char* shown; } temperatures[] = {{71.5, "72°"}, {-0.5, "-1°"}, {63.4, "63°"}};
    for (const auto& t : temperatures) {
        snap.temperature = t.temperature;
        const Layout l = placed(Weather::content(snap, {}), medium);
        EXPECT_EQ(shown(l, "kyoto.weather.temperature"), QString::fromUtf8(t.shown));
    }
    const Layout l = placed(Weather::content(snap, {}), medium);
    EXPECT_EQ(shown(l, "kyoto.weather.glyph"), "曇");
    EXPECT_EQ(inkOf(l, "kyoto.weather.glyph"), indigo);
    EXPECT_EQ(shown(l, "kyoto.weather.detail"), "Overcast \u00b7 Lisbon");
    // Seven days: the four after today, in order, Sunday first; the sky always indigo.
    const auto weekdays = entries(l, "kyoto.weather.weekday");
    ASSERT_EQ(weekdays.size(), 4u);
    QString row;
    for (const auto& w : weekdays) row += w.text;
    EXPECT_EQ(row, "日月火水");
    EXPECT_EQ(entries(l, "kyoto.weather.sky")[0].text, "晴");
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(inkOf(l, "kyoto.weather.sky", i), indigo);
    EXPECT_EQ(entries(l, "kyoto.weather.high")[0].text, "64°");
    // Three days give two rows; today alone, none, while the glyph and reading stay.
    snap.days.resize(3);
    EXPECT_EQ(entries(placed(Weather::content(snap, {}), medium), "kyoto.weather.day").size(), 2u);
    snap.days.resize(1);
    const Layout onlyToday = placed(Weather::content(snap, {}), medium);
    EXPECT_TRUE(entries(onlyToday, "kyoto.weather.day").empty());
    EXPECT_EQ(shown(onlyToday, "kyoto.weather.glyph"), "曇");
    snap.code = -1;
    EXPECT_EQ(inkOf(placed(Weather::content(snap, {}), medium), "kyoto.weather.glyph"), vermilion());
    // A long place is cut at the end of its one line, inside the tile.
    snap.place = QStringLiteral("Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch");
    const Layout longPlace = placed(Weather::content(snap, {}), medium);
    EXPECT_TRUE(shown(longPlace, "kyoto.weather.detail").endsWith(QChar(0x2026)));
    EXPECT_LE(frameOf(longPlace, "kyoto.weather.forecast").right(), 350 - 28 + 1e-9);

    const Layout waiting = placed(Weather::content(std::nullopt, QStringLiteral("Finding your location…")), medium);
    EXPECT_EQ(shown(waiting, "kyoto.weather.status"), "Finding your location…");
    EXPECT_GE(frameOf(waiting, "kyoto.weather.status").left(), inset);
}

TEST(KyotoEvents, DotsTimesAllDayStatusAndAtMostFourRows) {
    Services s;
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EventRow allDay;
    allDay.allDay = true;
    allDay.start = QDateTime(QDate(2026, 3, 14), QTime(0, 0));
    EXPECT_EQ(Events::when(allDay, us), "終日");
    EventRow tomorrow = allDay;
    tomorrow.allDay = false;
    tomorrow.start = QDateTime(QDate(2026, 3, 15), QTime(9, 0));
    EXPECT_EQ(Events::when(tomorrow, us), "9:00\u202fAM");  // the time alone, never the day

    // Never more than four; fewer when they would not fit whole under the heading.
    const struct { size_t count; double height; size_t rows; } fits[] = {
        {8, 1000, 4}, {2, 1000, 2}, {0, 1000, 0}, {8, 0, 0},
    };
    for (const auto& f : fits) EXPECT_EQ(Events::rowsShown(f.count, f.height), f.rows) << f.count << " in " << f.height;
    std::vector<EventRow> eight;
    for (int i = 0; i < 8; ++i) {
        EventRow e = tomorrow;
        e.id = QString::number(i);
        e.title = QStringLiteral("Event %1").arg(i);
        eight.push_back(e);
    }
    const Layout tall = placed(Events::content(std::nullopt, eight, 1000), QSizeF(170, 1000));
    ASSERT_EQ(entries(tall, "kyoto.events.row").size(), 4u);
    EXPECT_EQ(entries(tall, "kyoto.events.title")[3].text, "Event 3");
    // On its tile every entry shown lies whole on the sheet, each led by a 6-point accent dot.
    const Layout l = placed(Events::content(std::nullopt, eight), small);
    const auto rows = entries(l, "kyoto.events.row");
    EXPECT_EQ(rows.size(), Events::rowsShown(8, 170));
    EXPECT_GE(rows.size(), 3u);
    for (const auto& r : rows) EXPECT_LE(r.rect.bottom(), 170 - Events::padV + 1e-9);
    const auto dots = entries(l, "kyoto.events.dot");
    ASSERT_EQ(dots.size(), rows.size());
    EXPECT_EQ(frameOf(l, "kyoto.events.heading").top(), Events::padV);

    const Layout refused = placed(Events::content(QStringLiteral("No access"), eight), small);
    EXPECT_TRUE(entries(refused, "kyoto.events.row").empty());
    EXPECT_EQ(shown(refused, "kyoto.events.status"), "No access");
    const Layout empty = placed(Events::content(std::nullopt, {}), small);
    EXPECT_EQ(shown(empty, "kyoto.events.heading"), "予定");
    EXPECT_EQ(shown(empty, "kyoto.events.status"), "<none>");
}

TEST(KyotoPlayer, ProgressStrokeElapsedTimeAndTheEmptyState) {
    const QDateTime tick(QDate(2026, 12, 11), QTime(21, 5, 7));
    const auto [track, paused, longAgo] = test::sampleTracks(tick);
    using M = Player::Model;
    const struct { const char* name; std::optional<NowPlaying> track; int later; M want; } cases[] = {
        // 94 s of 214, sampled 3 s before the tick: 97 s played.
        {"playing", track, 0, {"La Primavera", "Antonio Vivaldi", "1:37", "pause", 97.0 / 214}},
        {"a second on", track, 1, {"La Primavera", "Antonio Vivaldi", "1:38", "pause", 98.0 / 214}},
        {"paused", paused, 5, {"La Primavera", "Antonio Vivaldi", "1:34", "play", 94.0 / 214}},
        {"sampled long ago", longAgo, 0, {"La Primavera", "Antonio Vivaldi", "3:34", "pause", 1}},
        {"no track", std::nullopt, 0, {"静寂", "Any media player", "0:00", "play", 0}},
    };
    for (const auto& c : cases) {
        const M got = Player::model(c.track, tick.addSecs(c.later));
        EXPECT_EQ(got.title, c.want.title) << c.name;
        EXPECT_EQ(got.artist, c.want.artist) << c.name;
        EXPECT_EQ(got.elapsed, c.want.elapsed) << c.name;
        EXPECT_EQ(got.playSymbol, c.want.playSymbol) << c.name;
        EXPECT_NEAR(got.progress, c.want.progress, 1e-12) << c.name;
    }
    EXPECT_NEAR(Enso::end(97.0 / 214), 0.459, 5e-4);
    EXPECT_DOUBLE_EQ(Enso::end(Player::model(longAgo, tick).progress), 0.94);

    // On the face: the ring and buttons at their measures; without a player the glyph 音 in the
    // ring's hollow and the three buttons still there.
    Services s;
    const Layout l = placed(Player{&s.player}.content(s.clock.now()), medium);
    EXPECT_EQ(shown(l, "kyoto.player.elapsed"), "1:34");
    EXPECT_EQ(frameOf(l, "kyoto.player.progress").size(), QSizeF(104, 104));
    for (const char* id : {"kyoto.player.backward.end", "kyoto.player.pause", "kyoto.player.forward.end"})
        EXPECT_EQ(frameOf(l, id).size(), QSizeF(20, 20)) << id;
    EXPECT_EQ(inkOf(l, "kyoto.player.heading"), vermilion());
    NowPlayingService none;
    const Layout e = placed(Player{&none}.content(s.clock.now()), medium);
    EXPECT_EQ(shown(e, "kyoto.player.heading"), "演奏中");
    EXPECT_EQ(shown(e, "kyoto.player.title"), "静寂");
    EXPECT_EQ(shown(e, "kyoto.player.placeholder"), "音");
    EXPECT_TRUE(e.frame("kyoto.player.play"));
    EXPECT_TRUE(e.frame("kyoto.player.backward.end"));
    EXPECT_TRUE(e.frame("kyoto.player.forward.end"));
    EXPECT_FALSE(e.frame("kyoto.player.pause"));
}

TEST(KyotoAccent, AnOverrideReachesSealsTodaySundayDotsAndTheProgress) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    UsEnglish english;
    Services s;
    const MonthModel m(QDateTime(QDate(2026, 3, 14), QTime(9, 41)), MonthCalendar::gregorian(QLocale(), 1));
    auto pictures = [&] {
        return std::vector<QImage>{
            renderImage(Seal{QStringLiteral("金"), 26}.body().frame(40, 40), QSizeF(40, 40), 2),
            renderImage(KyotoSkin::CalendarView{}.content(m, 1).frame(170, 170), small, 2),
            renderImage(Events::content(std::nullopt, s.events.events()).frame(170, 170), small, 2),
        };
    };
    for (const QImage& img : pictures()) EXPECT_TRUE(paints(img, vermilionDefault));
    const QColor pick(20, 90, 200);
    ThemeAccent::shared().set(pick, Skin::kyoto);
    for (const QImage& img : pictures()) {
        EXPECT_TRUE(paints(img, pick));
        EXPECT_FALSE(paints(img, vermilionDefault));
    }
    const MonthModel sundayFirst = m;
    EXPECT_EQ(inkOf(placed(KyotoSkin::CalendarView{}.content(sundayFirst, 1), small), "kyoto.calendar.head", 0), pick);
    ThemeAccent::shared().set(std::nullopt, Skin::kyoto);
    EXPECT_TRUE(paints(pictures()[0], vermilionDefault));
}

// Nothing to show yet, and every reading at its extreme: each face says so in its own words,
// and no text leaves the sheet of the scroll or is cut where it shows a figure.
TEST(KyotoFaces, EmptyAndExtremeStatesStayOnTheSheet) {
    test::EmptyServices empty;
    test::ExtremeServices extreme;
    UsEnglish english;
    const struct { const char* state; const FaceEnvironment* env; WidgetKind kind; const char* id; const char* text; } cases[] = {
        {"empty", &empty.env, WidgetKind::cpu, "kyoto.reading.percent", "0"},
        {"empty", &empty.env, WidgetKind::disk, "kyoto.reading.detail", "0 GB free"},
        {"empty", &empty.env, WidgetKind::battery, "kyoto.bamboo.charge", "AC"},
        {"empty", &empty.env, WidgetKind::battery, "kyoto.bamboo.state", "放電"},
        {"empty", &empty.env, WidgetKind::downloads, "kyoto.downloads.value", "0"},
        {"empty", &empty.env, WidgetKind::weather, "kyoto.weather.status", "Finding your location…"},
        {"empty", &empty.env, WidgetKind::nowPlaying, "kyoto.player.title", "静寂"},
        {"extreme", &extreme.env, WidgetKind::cpu, "kyoto.reading.percent", "100"},
        {"extreme", &extreme.env, WidgetKind::memory, "kyoto.reading.detail", "1024.0 GB"},
        {"extreme", &extreme.env, WidgetKind::disk, "kyoto.reading.detail", "0 GB free"},
        {"extreme", &extreme.env, WidgetKind::downloads, "kyoto.downloads.value", "5000.00"},
        {"extreme", &extreme.env, WidgetKind::network, "kyoto.network.value", "5000000.00"},
    };
    for (const auto& c : cases) {
        const QSizeF size = kb::size(sizeClass(Skin::kyoto, c.kind));
        const Layout l = placed(SkinFaces::face(Skin::kyoto, c.kind, *c.env), size, extreme.clock.now());
        EXPECT_EQ(shown(l, c.id), QString::fromUtf8(c.text)) << c.state << " " << rawValue(c.kind).toStdString();
    }
    for (const auto& [state, env] : {std::pair{"empty", &empty.env}, std::pair{"extreme", &extreme.env}}) {
        Views rows;
        for (WidgetKind kind : allWidgetKinds) {
            const QSizeF size = kb::size(sizeClass(Skin::kyoto, kind));
            const std::string name = std::string(state) + " " + rawValue(kind).toStdString();
            const Layout l = placed(SkinFaces::face(Skin::kyoto, kind, *env), size, extreme.clock.now());
            // The sheet: 16 points in from the sides, 10 from the top and bottom.
            const QRectF sheet = QRectF(QPointF(), size).adjusted(16, 10, -16, -10);
            if (kind != WidgetKind::photo) test::expectTextsInside(l, sheet, {"value", "percent", "share", "charge"}, name);
            rows.push_back(TileChrome::skinTile(SkinFaces::face(Skin::kyoto, kind, *env).frame(size.width(), size.height()),
                                                Skin::kyoto, kind, true)
                               .frame(350, 170, Alignment::leading));
        }
        LayoutOptions o;
        o.now = extreme.clock.now();
        test::keep(renderImage(vstack(HAlign::leading, 4, std::move(rows)).background(QColor(214, 206, 190)),
                               QSizeF(350, 20 * 174), 1, o),
                   QStringLiteral("kyoto-%1.png").arg(state));
    }
}

}  // namespace kb::KyotoSkin
