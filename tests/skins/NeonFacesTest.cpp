// The neon faces: the texts, counts and geometry they take from their readings, and every face
// on sample data and with nothing to show staying inside its tile.
#include "main/core/Units.h"
#include "main/faces/CityTag.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/settings/WorldCities.h"
#include "main/skins/neon/NeonFaces.h"
#include "main/skins/neon/NeonPieces.h"
#include "main/skins/neon/NeonSkins.h"
#include "main/skins/SkinFaces.h"
#include "main/skins/SkinRegistry.h"
#include "main/tools/PreviewRenderer.h"
#include "main/widgets/WidgetBody.h"
#include "platform/Clock.h"
#include "platform/view/ComposedMotion.h"
#include "platform/view/Effects.h"
#include "platform/view/Layout.h"
#include "platform/view/Node.h"
#include "tests/support/CannedForecast.h"
#include "tests/support/FaceStates.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/LayoutSupport.h"

#include "tests/skins/SampleServices.h"

#include <QCoreApplication>
#include <QLocale>
#include <functional>
#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::NeonSkin {

namespace {

BatteryInfo battery(double percent, bool charging = false) {
    BatteryInfo b;
    b.percent = percent;
    b.isCharging = charging;
    return b;
}

using Monitor = test::SampledMonitor;

struct LocaleScope {
    LocaleScope() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~LocaleScope() { QLocale::setDefault(QLocale::c()); }
};

QSizeF tileSize(WidgetKind kind) { return kb::size(sizeClass(Skin::neon, kind)); }

Layout laidOut(WidgetKind kind, const View& face, const QDateTime& now) {
    const QSizeF size = tileSize(kind);
    return test::placed(NeonSkin::dress(face), size, now);
}

// Every text and symbol of the face lies on the card, 5 points inside the tile (the glows may spill).
void expectInside(const Layout& l, QSizeF size, const std::string& name) {
    const QRectF tile = QRectF(QPointF(0, 0), size).adjusted(5, 5, -5, -5);
    for (const DumpEntry& e : l.dump()) {
        if ((e.kind != "Text" && e.kind != "Symbol") || e.rect.isEmpty()) continue;
        EXPECT_TRUE(tile.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(e.rect))
            << name << ": " << e.text.toStdString() << " at " << e.rect.x() << "," << e.rect.y() << " "
            << e.rect.width() << "x" << e.rect.height();
    }
}

// What the sign plates letter when `body` is drawn at `dpr`, each text once: every composed box
// of the layout, placed on the device as a window places it, gets a plate of its own, drawn with
// no glow kept from before (a shared plate or a kept glow would draw nothing here), and the log
// keeps what the plates draw.
QStringList platedTexts(const View& body, QSizeF size, double dpr, const QDateTime& now) {
    const Layout l = layout(body, size, test::at(now, dpr));
    DrawnTextLog log;
    std::function<void(const LayoutBox&, const QTransform&)> walk = [&](const LayoutBox& b, const QTransform& toDevice) {
        if (const auto frame = composedFrameOf(b); frame && frame->art) {
            const ComposedPlace place = composedPlace(b.rect, toDevice);
            Effects::clearCache();
            (void)frame->art->plate(place.size, place.scale);
        }
        QTransform own;
        const QTransform inner = transformOf(b, own) ? own * toDevice : toDevice;
        for (const LayoutBox& c : b.children) walk(c, inner);
    };
    walk(l.root(), QTransform::fromScale(dpr, dpr));
    QStringList texts = log.texts();
    texts.removeDuplicates();
    return texts;
}

}  // namespace

TEST(NeonClock, TwelveHourTimeHalfOfDayAndSeconds) {
    struct Case { QTime time; const char* shown; const char* half; const char* seconds; } cases[] = {
        {QTime(0, 7, 0), "12:07", "AM", "00s"},   {QTime(13, 45, 7), "1:45", "PM", "07s"},
        {QTime(12, 0, 0), "12:00", "PM", "00s"},  {QTime(0, 0, 0), "12:00", "AM", "00s"},
        {QTime(23, 59, 5), "11:59", "PM", "05s"}, {QTime(11, 59, 59), "11:59", "AM", "59s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NeonSkin::Clock::timeText(c.time), c.shown) << c.shown;
        EXPECT_EQ(NeonSkin::Clock::halfOfDay(c.time), c.half) << c.shown;
        EXPECT_EQ(NeonSkin::Clock::secondsText(c.time), c.seconds) << c.shown;
    }
}

TEST(NeonClock, TubeLineAndTiltedWeekday) {
    LocaleScope locale;
    test::SampleServices s;
    const Layout l = laidOut(WidgetKind::clock, NeonSkin::Clock{}.body(), s.clock.now());
    EXPECT_EQ(test::textOf(l, QStringLiteral("neon.chrome")), "9:05");
    EXPECT_EQ(test::textOf(l, QStringLiteral("neon.clock.half")), "PM");
    EXPECT_EQ(test::textOf(l, QStringLiteral("neon.clock.date")), "DEC 11");
    EXPECT_EQ(test::textOf(l, QStringLiteral("neon.clock.seconds")), "07s");
    EXPECT_EQ(test::textOf(l, QStringLiteral("neon.sign")), "Friday");
    EXPECT_EQ(NeonSkin::Clock::signTilt, -8);
}

// A clock that follows another city wears its tag clear of the tube line: for a short name and
// the widest of the world-city table, at times that make the line its narrowest and its widest,
// in and out of edit mode, at the smallest and largest widget sizes. With KB_RENDER_DIR set the
// pictures are kept (neon-clock-city-<city>-<time>.png).
TEST(NeonClock, TheCityTagKeepsClearOfTheTubeLine) {
    LocaleScope locale;
    test::SampleServices s;
    QString widest;
    double most = 0;
    for (const WorldCities::City& city : WorldCities::all()) {
        const double w = test::frameOf(layout(CityTag::view(style(Skin::neon), city.name), QSizeF(350, 170)), "cityTag").width();
        if (w > most) {
            most = w;
            widest = city.name;
        }
    }
    const QDateTime times[] = {
        QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)),   // the report's "PM — DEC 11 — 07s"
        QDateTime(QDate(2026, 5, 1), QTime(1, 1, 11)),     // narrow figures
        QDateTime(QDate(2026, 11, 28), QTime(10, 58, 48)),  // wide ones
        QDateTime(QDate(2026, 9, 30), QTime(12, 0, 0)),
    };
    for (const QString& city : {QStringLiteral("Paris"), widest})
        for (const QDateTime& time : times)
            for (WidgetScale scale : {WidgetScale::small, WidgetScale::double_})
                for (bool editing : {false, true}) {
                    WidgetConfig config(WidgetKind::clock, Skin::neon, scale, QPointF());
                    config.city = city;
                    const View body = widgetBody(config, editing, s.env, false);
                    const Layout l = layout(body, config.size(), test::at(time));
                    const std::string name = city.toStdString() + " at " + time.toString(Qt::ISODate).toStdString() +
                                             (editing ? " editing" : "") + " ×" + std::to_string(config.effectiveScale());
                    const QRectF tag = test::frameOf(l, "cityTag");
                    QRectF line;
                    for (const char* part : {"neon.clock.half", "neon.clock.date", "neon.clock.seconds"})
                        line |= test::frameOf(l, part);
                    EXPECT_FALSE(tag.intersects(line)) << name << ": tag " << tag.top() << "–" << tag.bottom() << ", line "
                                                       << line.top() << "–" << line.bottom();
                    EXPECT_TRUE(QRectF(QPointF(), tileSize(WidgetKind::clock)).contains(tag)) << name;  // before the scale
                    if (scale == WidgetScale::small && !editing)
                        test::keep(renderImage(body, config.size(), 2, test::at(time)),
                                   QStringLiteral("neon-clock-city-%1-%2.png").arg(city, time.toString("hhmmss")));
                }
}

TEST(NeonCalendar, OnlyTodayIsRinged) {
    LocaleScope locale;
    test::SampleServices s;
    const Layout l = laidOut(WidgetKind::calendar, CalendarView{}.body(), s.clock.now());
    EXPECT_EQ(test::textOf(l, QStringLiteral("neon.sign")), "December");
    const auto rings = test::entries(l, QStringLiteral("neon.calendar.ring"));
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].rect.size(), QSizeF(21, 21));
    // The ring is centred on the cell showing 11.
    for (const DumpEntry& e : l.dump())
        if (e.kind == "Text" && e.text == "11") {
            EXPECT_EQ(e.rect.center(), rings[0].rect.center());
        }
    for (const DumpEntry& cell : test::entries(l, QStringLiteral("neon.calendar.cell")))
        EXPECT_EQ(cell.rect.size(), QSizeF(19, 15));
}

TEST(NeonBattery, CellsFigureAndStatus) {
    struct Case { std::optional<BatteryInfo> battery; int lit; const char* figure; const char* status; } cases[] = {
        {battery(0.73, true), 6, "73", "Charging"},
        {battery(0.735), 6, "74", "On battery"},
        {battery(0.01), 1, "1", "On battery"},
        {battery(0), 0, "0", "On battery"},
        {battery(1), 8, "100", "On battery"},
        {battery(1.2), 8, "100", "On battery"},
        {std::nullopt, 8, "AC", "On power"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Battery::litCells(Battery::level(c.battery)), c.lit) << c.figure;
        EXPECT_EQ(Battery::figure(c.battery), c.figure);
        EXPECT_EQ(Battery::status(c.battery), c.status) << c.figure;
    }
    EXPECT_EQ(Battery::litCells(std::nan("")), 0);

    // Without a battery: AC with no per cent sign, all eight cells in the tube colour.
    Monitor m;
    const Layout l = laidOut(WidgetKind::battery, Battery{&m.sample()}.body(), m.clock.now());
    EXPECT_EQ(test::textOf(l, QStringLiteral("neon.chrome")), "AC");
    EXPECT_EQ(test::textOf(l, QStringLiteral("neon.battery.status")), "ON POWER");
    for (const DumpEntry& e : l.dump()) EXPECT_NE(e.text, "%");
    EXPECT_EQ(test::entries(l, QStringLiteral("neon.battery.cell")).size(), 8u);
    EXPECT_EQ(test::frameOf(l, QStringLiteral("neon.battery.glyph")).height(), 24);
}

TEST(NeonSystemFaces, CaptionsAndFigures) {
    EXPECT_EQ(CPU::caption(2.2), "load 2.20");
    EXPECT_EQ(CPU::caption(std::nan("")), "load 0.00");
    EXPECT_EQ(Memory::caption(13249974108ULL, 17179869184ULL), "12.3 of 16 GB");
    EXPECT_EQ(Downloads::sentLine(4120000000ULL), QStringLiteral("\u2191 4.12 GB SENT"));
    EXPECT_EQ(Downloads::sentLine(0), QStringLiteral("\u2191 0 KB SENT"));

    Monitor m;
    m.src->memory = {17179869184ULL, 13249974108ULL, 0, 0, 0};  // 12.34 GiB of 16
    m.src->disks = {{"Root", "/", 1000000000000LL, 0, true}};
    const SystemMonitor* monitor = &m.sample();
    const Layout memory = laidOut(WidgetKind::memory, Memory{monitor}.body(), m.clock.now());
    EXPECT_EQ(test::textOf(memory, QStringLiteral("neon.gauge.caption")), "12.3 OF 16 GB");
    EXPECT_EQ(test::textOf(memory, QStringLiteral("neon.sign")), "memory");
    const Layout cpu = laidOut(WidgetKind::cpu, CPU{monitor}.body(), m.clock.now());
    EXPECT_EQ(test::textOf(cpu, QStringLiteral("neon.chrome")), "25");
    EXPECT_EQ(test::textOf(cpu, QStringLiteral("neon.gauge.caption")), "LOAD 2.20");
    // A full disk: the whole horseshoe over the free figure 0.
    const Layout disk = laidOut(WidgetKind::disk, Disk{monitor}.body(), m.clock.now());
    EXPECT_EQ(test::textOf(disk, QStringLiteral("neon.chrome")), "0");
    EXPECT_EQ(test::frameOf(disk, QStringLiteral("neon.disk.arc")).size(), QSizeF(104, 96));
    EXPECT_EQ(Disk::start, 150);
    EXPECT_EQ(Disk::sweep, 240);
}

TEST(NeonProcesses, BarsAgainstTheBusiest) {
    struct Case { double width, cpu, busiest, bar; } cases[] = {
        {138, 150, 150, 138},  // the busiest fills its bar
        {138, 75, 150, 69},
        {138, 0.5, 0.8, 69},   // below 1 % every bar is measured against 1 %
        {138, 0, 37, 3},       // never shorter than a stub
        {2, 0, 37, 2},         // nor longer than the entry
        {138, std::nan(""), 37, 3},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Processes::barWidth(c.width, c.cpu, Processes::peak(c.busiest)), c.bar) << c.cpu;

    Monitor m;
    for (int i = 0; i < 8; ++i)
        m.src->rows.push_back({100 + i, i == 0 ? QStringLiteral("A process with a very long name indeed") : QStringLiteral("p%1").arg(i),
                               40.0 - i, 0});
    const SystemMonitor* monitor = &m.sample();
    // Five of the eight where there is room for them; in the tile as many whole rows as fit.
    const Layout tall = test::placed(NeonSkin::dress(Processes{monitor}.body()), QSizeF(170, 320), m.clock.now());
    EXPECT_EQ(test::entries(tall, QStringLiteral("neon.processes.row")).size(), 5u);
    const Layout l = laidOut(WidgetKind::processes, Processes{monitor}.body(), m.clock.now());
    const auto rows = test::entries(l, QStringLiteral("neon.processes.row"));
    ASSERT_GE(rows.size(), 4u);
    EXPECT_LE(rows.back().rect.bottom(), 170 - 10 + 0.01);
    const auto shares = test::entries(l, QStringLiteral("neon.processes.share"));
    ASSERT_EQ(shares.size(), rows.size());
    EXPECT_EQ(shares[0].text, "40%");
    EXPECT_LE(shares[0].rect.right(), 170 - 16 + 0.01);  // the long name gives way to the share
    const auto bars = test::entries(l, QStringLiteral("neon.processes.bar"));
    ASSERT_EQ(bars.size(), rows.size());
    EXPECT_DOUBLE_EQ(bars[0].rect.width(), rows[0].rect.width());
    EXPECT_NEAR(bars[3].rect.width(), rows[0].rect.width() * 37 / 40, 1e-9);
}

TEST(NeonWeather, SunOnClearDaysAndFourDaysAhead) {
    struct Case { int code; bool isDay; bool sun; } cases[] = {
        {0, true, true}, {1, true, true}, {0, false, false}, {1, false, false}, {2, true, false}, {61, true, false}, {-1, true, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Weather::showsSun(c.code, c.isDay), c.sun) << c.code << c.isDay;

    std::vector<WeatherDay> week;
    for (int i = 0; i < 7; ++i) week.push_back({QDateTime(QDate(2026, 12, 11 + i), QTime(0, 0)), i, 10.0 + i, 0});
    const auto shown = Weather::forecast(week);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown.front().code, 1);
    EXPECT_EQ(shown.back().code, 4);
    EXPECT_TRUE(Weather::forecast({week.front()}).empty());
    EXPECT_TRUE(Weather::forecast({}).empty());
}

// Each of the eleven conditions is read whole: a long one wraps to a second line of the sign and
// stays on the card, at one and two pixels a point. With KB_RENDER_DIR set the pictures are kept
// (neon-weather-<code>@<scale>x.png).
TEST(NeonWeather, EveryConditionIsReadWhole) {
    const QSizeF size = tileSize(WidgetKind::weather);
    for (int code : {0, 1, 2, 3, 45, 51, 61, 71, 80, 85, 95}) {
        test::CannedForecast forecast(code, true);
        ASSERT_TRUE(forecast.service.snapshot()) << code;
        FaceEnvironment env;
        env.weather = &forecast.service;
        const View face = SkinFaces::face(Skin::neon, WidgetKind::weather, env);
        const QString condition = WeatherCode::description(code).toLower();
        const Layout l = test::placed(face, size, forecast.clock.now());
        const QString sign = test::shownText(l, QStringLiteral("neon.sign"));
        EXPECT_EQ(QString(sign).replace(QLatin1Char('\n'), QLatin1Char(' ')), condition) << code;
        expectInside(l, size, condition.toStdString());
        // The widget as the desktop draws it, in its chrome.
        FaceEnvironment sample = PreviewRenderer::sampleEnvironment(false);
        sample.weather = &forecast.service;
        const View widget = PreviewRenderer::standardWidget(WidgetKind::weather, Skin::neon, sample, false);
        for (double scale : {1.0, 2.0}) {
            view::DrawnTextLog log;
            const QImage drawn = view::renderImage(widget, size, scale, PreviewRenderer::renderOptions(scale));
            test::keep(drawn, QStringLiteral("neon-weather-%1@%2x.png").arg(code).arg(scale));
            EXPECT_TRUE(log.texts().filter(QChar(0x2026)).isEmpty()) << condition.toStdString() << " at " << scale << ": "
                                                                    << log.texts().join(" | ").toStdString();
        }
    }
}

TEST(NeonLists, AsManyRowsAsFitWhole) {
    struct Case { double height, row, spacing; size_t n; } cases[] = {
        {200, 29, 5, 4}, {131, 29, 5, 4}, {130, 29, 5, 3}, {28, 29, 5, 0}, {29, 29, 5, 1}, {100, 0, 5, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(rowsThatFit(c.height, c.row, c.spacing, 4), c.n) << c.height;
}

TEST(NeonPlayer, ReelAngleFollowsThePosition) {
    struct Case { double position, angle; } cases[] = {{0, 0}, {4.5, 180}, {90, 3600}, {std::nan(""), 0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Player::reelAngle(c.position), c.angle) << c.position;

    // Without a track: the cassette at rest, the invitation, 0:00 and the play key.
    Monitor m;
    NowPlayingService idle;
    const Layout l = laidOut(WidgetKind::nowPlaying, Player{&idle}.body(), m.clock.now());
    EXPECT_EQ(test::textOf(l, QStringLiteral("neon.sign")), "nothing playing");
    EXPECT_EQ(test::textOf(l, QStringLiteral("neon.player.artist")), "START A MEDIA PLAYER");
    EXPECT_EQ(test::textOf(l, QStringLiteral("neon.player.elapsed")), "0:00");
    EXPECT_TRUE(l.frame(QStringLiteral("neon.player.play.fill")));
    const auto reels = test::entries(l, QStringLiteral("neon.reel"));
    ASSERT_EQ(reels.size(), 2u);
    EXPECT_EQ(reels[0].rect.width(), 28);
    EXPECT_EQ(reels[1].rect.width(), 18);
    EXPECT_EQ(test::frameOf(l, QStringLiteral("neon.player.played")).width(), 0);
}

// Sample data and no data are laid out for every skin by the tile tests; here the extremes: a full
// processor, memory and disk, rates of terabytes a second, names far too long, no battery.
TEST(NeonFaces, TheExtremesStayOnTheCard) {
    LocaleScope locale;
    test::ExtremeServices extreme;
    for (WidgetKind kind : allWidgetKinds) {
        const View face = SkinFaces::face(Skin::neon, kind, extreme.env);
        ASSERT_FALSE(face.isEmpty()) << rawValue(kind).toStdString();
        expectInside(test::placed(face, tileSize(kind), extreme.clock.now()), tileSize(kind), rawValue(kind).toStdString());
    }
}

// The face lays a sign out whole; its plate, given the sign's box rounded to the layout's grid and
// then to device pixels, letters it whole too: at every widget size, on screens of 1, 1.5 and 2
// pixels a point.
TEST(NeonSigns, WholeAtEveryWidgetSize) {
    LocaleScope locale;
    test::SampleServices s;
    const QChar ellipsis(0x2026);
    int signs = 0;
    for (WidgetKind kind : allWidgetKinds)
        for (WidgetScale scale : allWidgetScales)
            for (double dpr : {1.0, 1.5, 2.0}) {
                const WidgetConfig config(kind, Skin::neon, scale, QPointF(0, 0));
                const View body = widgetBody(config, false, s.env, false);
                QStringList laid;
                for (const DumpEntry& e : test::entries(layout(body, config.size(), test::at(s.clock.now(), dpr)), "neon.sign"))
                    laid << e.text;
                const QStringList plated = platedTexts(body, config.size(), dpr, s.clock.now());
                const std::string where = rawValue(kind).toStdString() + " at " + std::to_string(factor(scale)) + " × " +
                                          std::to_string(dpr) + ": " + plated.join(" | ").toStdString();
                EXPECT_EQ(plated, laid) << where;
                for (const QString& t : plated) EXPECT_FALSE(t.contains(ellipsis)) << where;
                signs += int(plated.size());
            }
    // cpu, memory, storage, power, download and upload, total haul, top apps, the weather's
    // condition, tonight, the player's title, the weekday and the month: at 5 sizes × 3 screens.
    EXPECT_GE(signs, 13 * 15);
}

}  // namespace kb::NeonSkin
