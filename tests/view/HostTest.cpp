// The widget host: painting at its size and content scale, and clicks reaching tap targets.
#include "main/core/base/Fonts.h"
#include "platform/Clock.h"
#include "platform/ReadLog.h"
#include "platform/view/ComposedMotion.h"
#include "platform/view/Effects.h"
#include "platform/view/SerialFills.h"
#include "platform/view/Ticker.h"
#include "platform/view/ViewHost.h"
#include "tests/support/TestSupport.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <gtest/gtest.h>

using namespace kb::view;

TEST(ViewHost, PaintsScaledAndRoutesTaps) {
    ViewHost host;
    host.resize(200, 100);
    host.setContentScale(2);  // laid out at 100 × 50 points
    int taps = 0;
    host.setContent([&] {
        return hstack(0, {color(QColor(Qt::red)).frame(50, 50).onTap([&] { ++taps; }).id("button"), color(QColor(Qt::blue))});
    });
    const QImage shot = host.grab().toImage();
    EXPECT_EQ(host.lastLayout().frame("button"), QRectF(0, 0, 50, 50));
    const qreal dpr = shot.devicePixelRatio();
    EXPECT_EQ(shot.pixelColor(int(50 * dpr), int(50 * dpr)), QColor(Qt::red));    // 25 points in: red
    EXPECT_EQ(shot.pixelColor(int(150 * dpr), int(50 * dpr)), QColor(Qt::blue));  // 75 points in: blue
    QTest::mouseClick(&host, Qt::LeftButton, {}, QPoint(60, 40));   // inside the button (30, 20)
    QTest::mouseClick(&host, Qt::LeftButton, {}, QPoint(160, 40));  // beside it
    QTest::mouseClick(&host, Qt::RightButton, {}, QPoint(60, 40));  // not a tap
    EXPECT_EQ(taps, 1);
}

TEST(ViewHost, HoverTargetsHearEnterAndLeave) {
    ViewHost host;
    host.resize(100, 50);
    std::vector<std::pair<char, bool>> heard;
    host.setContent([&] {
        return hstack(0, {color(QColor(Qt::red)).frame(50, 50).onHover([&](bool in) { heard.push_back({'a', in}); }),
                          circle().frame(50, 50).contentShape(Shape::circle()).onHover([&](bool in) { heard.push_back({'b', in}); })})
            .help("Tip & <b>text</b>");
    });
    host.grab();
    auto move = [&](QPointF p) {
        QMouseEvent e(QEvent::MouseMove, p, host.mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&host, &e);
    };
    move({10, 10});   // into a
    move({20, 20});   // still a: nothing new
    move({52, 2});    // b's corner: outside its circle, out of a
    move({75, 25});   // into b
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&host, &leave);
    const std::vector<std::pair<char, bool>> expected = {{'a', true}, {'a', false}, {'b', true}, {'b', false}};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(host.lastLayout().helpAt({75, 25}), "Tip & <b>text</b>");
    EXPECT_EQ(host.lastLayout().helpAt({200, 200}), "");
}

namespace {
using kb::test::settle;

// Shows the host and lets its first drawing reach the screen.
void showSettled(QWidget& host) {
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    settle();
}

// The host's window shows the same pixels as a full drawing of its last layout.
void expectShowsAFullDrawing(ViewHost& host, double contentScale = 1) {
    const QImage shown = host.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage full(shown.size(), QImage::Format_ARGB32_Premultiplied);
    full.setDevicePixelRatio(shown.devicePixelRatio());
    full.fill(Qt::transparent);
    {
        SerialFills serial;  // as the host draws
        QPainter p(&full);
        p.scale(contentScale, contentScale);
        host.lastLayout().paint(p);
    }
    EXPECT_EQ(shown, full);
}
// The host's window shows what a drawing of the whole of `view` at `now` shows.
void expectShowsTheViewAt(ViewHost& host, const View& view, const QDateTime& now) {
    LayoutOptions o;
    o.now = now;
    QImage full;
    {
        SerialFills serial;
        full = renderImage(view, QSizeF(host.size()), 1, o);
    }
    EXPECT_EQ(host.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), full);
}
}  // namespace

TEST(ViewHost, RepaintsOnlyWhatChangedAndNothingOutOfSight) {
    kb::FixedClock clock(QDateTime::fromString("2026-12-11T21:30:40.250Z", Qt::ISODateWithMs));
    kb::Clock::setShared(&clock);
    ViewHost host;
    host.resize(120, 60);
    QString reading = "42";
    host.setContent([&] {
        return vstack({text(reading), timeline(Schedule::everySecond(), [](const QDateTime& d) { return text(d.toString("ss")); })});
    });
    ASSERT_NO_FATAL_FAILURE(showSettled(host));
    ASSERT_GT(host.paintCount(), 0);
    ASSERT_TRUE(host.timerActive());

    // A data tick that changes nothing drawn builds the view and paints nothing.
    int builds = host.buildCount(), paints = host.paintCount();
    host.redraw();
    host.redraw();  // several changes of one event make one build
    settle();
    EXPECT_EQ(host.buildCount(), builds + 1);
    EXPECT_EQ(host.paintCount(), paints);

    // A changed reading paints, and the picture shows it.
    reading = "43";
    host.redraw();
    settle();
    EXPECT_GT(host.paintCount(), paints);
    const auto dump = host.lastLayout().dump();
    EXPECT_TRUE(std::any_of(dump.begin(), dump.end(), [](const DumpEntry& e) { return e.text == "43"; }));

    // Out of sight (covered) or hidden: five seconds of timeline steps and data ticks build and
    // paint nothing, and nothing is scheduled.
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden" : "covered");
        if (hide) host.hide();
        else host.setOnScreen(false);
        settle();
        builds = host.buildCount(), paints = host.paintCount();
        for (int second = 0; second < 5; ++second) {
            clock.advance(1);
            Ticker::shared().fire();
            host.redraw();
            settle();
        }
        EXPECT_EQ(host.buildCount(), builds);
        EXPECT_EQ(host.paintCount(), paints);
        EXPECT_FALSE(host.timerActive());

        // Back in sight: built afresh at the current second, and stepping again.
        if (hide) host.show();
        else host.setOnScreen(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        settle();
        EXPECT_GT(host.buildCount(), builds);
        EXPECT_GT(host.paintCount(), paints);
        EXPECT_EQ(host.lastLayout().dump().back().text, clock.now().toString("ss"));
        EXPECT_TRUE(host.timerActive());
    }
    kb::Clock::setShared(nullptr);
}

namespace {

// Three readings that number their changes.
struct Readings : kb::ReadSource {
    std::array<int, 3> values{};
    std::array<std::uint64_t, 3> revisions{};
    std::uint64_t revision(int item) const override { return revisions[size_t(item)]; }
    int value(int item) const {
        noteRead(item);
        return values[size_t(item)];
    }
    void set(int item, int v) {
        if (values[size_t(item)] == v) return;
        values[size_t(item)] = v;
        ++revisions[size_t(item)];
    }
};

}  // namespace

TEST(ViewHost, ASourcesChangeRebuildsOnlyAViewThatReadWhatChanged) {
    // The first reading is read building the view, the second only by a timeline's entries (while
    // laying it out), the third by nothing.
    kb::FixedClock clock(QDateTime::fromString("2026-12-11T21:30:40.250Z", Qt::ISODateWithMs));
    kb::Clock::setShared(&clock);
    Readings source;
    ViewHost host;
    host.resize(120, 60);
    host.setContent([&] {
        return vstack({text(QString::number(source.value(0))),
                       timeline(Schedule::everySecond(), [&](const QDateTime&) { return text(QString::number(source.value(1))); })});
    });
    ASSERT_NO_FATAL_FAILURE(showSettled(host));
    const struct {
        int item, value;
        bool rebuilds;
    } changes[] = {{2, 7, false}, {0, 5, true}, {0, 5, false}, {1, 6, true}, {2, 8, false}};
    for (const auto& c : changes) {
        SCOPED_TRACE(QString("reading %1 set to %2").arg(c.item).arg(c.value).toStdString());
        const int builds = host.buildCount();
        source.set(c.item, c.value);
        host.redrawFor(source);
        settle();
        EXPECT_EQ(host.buildCount(), builds + (c.rebuilds ? 1 : 0));
        std::vector<QString> shown;
        for (const DumpEntry& e : host.lastLayout().dump())
            if (!e.text.isEmpty()) shown.push_back(e.text);
        EXPECT_EQ(shown, (std::vector<QString>{QString::number(source.values[0]), QString::number(source.values[1])}));
    }

    // Out of sight nothing is built; back in sight the view is built afresh whatever changed.
    host.setOnScreen(false);
    source.set(2, 9);
    host.redrawFor(source);
    settle();
    const int builds = host.buildCount();
    host.setOnScreen(true);
    settle();
    EXPECT_EQ(host.buildCount(), builds + 1);
    kb::Clock::setShared(nullptr);
}

namespace {

// Moves the clock from one wake-up of the ticker to the next until `until`, as its timer would;
// returns how many there were.
int runTicker(kb::FixedClock& clock, const QDateTime& until) {
    Ticker& t = Ticker::shared();
    int wakes = 0;
    while (const auto next = t.nextWake()) {
        if (*next > until) break;
        clock.set(*next);
        t.fire();
        ++wakes;
    }
    clock.set(until);
    return wakes;
}

}  // namespace

TEST(Ticker, WakesEveryClientDueWithOneTimer) {
    kb::FixedClock clock(QDateTime::fromString("2026-12-11T21:30:40.250Z", Qt::ISODateWithMs));
    kb::Clock::setShared(&clock);
    Ticker& t = Ticker::shared();
    QObject a, b, c;
    std::vector<char> woken;
    const QDateTime second = QDateTime::fromString("2026-12-11T21:30:41.000Z", Qt::ISODateWithMs);
    t.request(&a, second, [&] { woken.push_back('a'); });
    t.request(&b, second.addMSecs(1), [&] { woken.push_back('b'); });  // within the batch
    t.request(&c, second.addMSecs(125), [&] { woken.push_back('c'); });
    {
        QObject gone;
        t.request(&gone, second, [&] { woken.push_back('x'); });
    }  // a destroyed client is forgotten
    EXPECT_EQ(t.fire(), 0);  // nothing due yet
    clock.set(second);
    EXPECT_EQ(t.fire(), 2);
    EXPECT_EQ(woken, (std::vector<char>{'a', 'b'}));
    EXPECT_FALSE(t.pending(&a));
    EXPECT_TRUE(t.pending(&c));
    t.request(&c, second.addSecs(60), [&] { woken.push_back('c'); });  // a new request replaces the old
    clock.advance(1);
    EXPECT_EQ(t.fire(), 0);
    t.cancel(&c);
    EXPECT_EQ(t.pendingCount(), 0);
    // A client cancelled by another woken before it in the same wake-up is not woken; one that asks
    // again while woken is pending again.
    woken.clear();
    const QDateTime next = clock.now().addMSecs(100);
    t.request(&a, next, [&] { woken.push_back('a'); t.cancel(&b); t.request(&a, next.addSecs(1), [] {}); });
    t.request(&b, next, [&] { woken.push_back('b'); t.cancel(&a); t.request(&b, next.addSecs(1), [] {}); });
    clock.set(next);
    EXPECT_EQ(woken.size(), 0u);
    t.fire();
    EXPECT_EQ(woken.size(), 1u);
    EXPECT_EQ(t.pending(&a) + t.pending(&b), 1);
    t.cancel(&a);
    t.cancel(&b);
    kb::Clock::setShared(nullptr);
}

TEST(Ticker, AClientDueALittleAfterAnotherIsWokenWithIt) {
    // Two motions of other rates or phases, in two windows: the first waits for the second (one
    // wake-up for both), never the other way round.
    Ticker& t = Ticker::shared();
    QObject a, b;
    const QDateTime start = kb::Clock::shared().now();
    static_assert(Ticker::slackMs > 12);
    const QDateTime aDue = start.addMSecs(40), bDue = aDue.addMSecs(12);
    std::optional<QDateTime> aWoke, bWoke;
    t.request(&a, aDue, [&] { aWoke = kb::Clock::shared().now(); });
    t.request(&b, bDue, [&] { bWoke = kb::Clock::shared().now(); });
    for (int i = 0; i < 200 && !(aWoke && bWoke); ++i) QTest::qWait(5);
    ASSERT_TRUE(aWoke && bWoke);
    EXPECT_LE(aWoke->msecsTo(bDue), Ticker::batchMs) << "woken before the second was due";
    EXPECT_LE(bWoke->msecsTo(bDue), Ticker::batchMs);
}

TEST(Ticker, MotionsOfOtherRatesAreShownOnTheTicksOfTheFinestGrid) {
    // A rim at 8 frames a second in one window, a pulse at 6 in another, a seconds' text and a
    // timeline due at an odd instant: one wake-up a tick of the rim's grid serves them all, each
    // frame shown on the first tick at or after its instant. Without the rim, the pulse wakes on
    // its own grid.
    kb::FixedClock clock(QDateTime::fromString("2026-12-11T21:30:40.000Z", Qt::ISODateWithMs));
    kb::Clock::setShared(&clock);
    Ticker& t = Ticker::shared();
    struct Client {
        explicit Client(Schedule s) : schedule(std::move(s)) {}
        Schedule schedule;
        QObject object;
        std::vector<std::pair<QDateTime, QDateTime>> shown;  // frame, tick
    };
    std::deque<Client> clients;
    clients.emplace_back(Schedule::frames(8));
    clients.emplace_back(Schedule::frames(6));
    clients.emplace_back(Schedule::everySecond());
    clients.emplace_back(Schedule::custom([](const QDateTime& d) { return d.addMSecs(410); }));
    std::function<void(Client&)> ask = [&](Client& c) {
        const auto next = c.schedule.entry(t.now()).next;
        ASSERT_TRUE(next);
        t.request(&c.object, *next, [&] {
            c.shown.emplace_back(c.schedule.entry(t.now()).date, t.now());
            if (&c != &clients[3]) ask(c);
        }, c.schedule.frameRate());
    };
    for (Client& c : clients) ask(c);
    const auto run = [&](const QDateTime& until) { return runTicker(clock, until); };
    const QDateTime start = clock.now();
    EXPECT_EQ(run(start.addSecs(1)), 8);
    ASSERT_EQ(clients[0].shown.size(), 8u);
    ASSERT_EQ(clients[1].shown.size(), 6u);
    ASSERT_EQ(clients[2].shown.size(), 1u);
    ASSERT_EQ(clients[3].shown.size(), 1u);
    EXPECT_EQ(start.msecsTo(clients[3].shown[0].second), 500);
    const auto onTime = [](const Client& c, qint64 late) {
        for (const auto& [frame, tick] : c.shown) {
            EXPECT_GE(frame.msecsTo(tick), 0) << frame.toString(Qt::ISODateWithMs).toStdString();
            EXPECT_LT(frame.msecsTo(tick), late) << frame.toString(Qt::ISODateWithMs).toStdString();
        }
    };
    onTime(clients[0], 1);
    onTime(clients[1], 125);
    onTime(clients[2], 1);
    EXPECT_EQ(start.msecsTo(clients[1].shown[0].first), 167);
    EXPECT_EQ(start.msecsTo(clients[1].shown[0].second), 250);

    // The rim covered: the pulse alone, on its own instants.
    t.cancel(&clients[0].object);
    clients[1].shown.clear();
    EXPECT_EQ(run(start.addSecs(2)), 6);
    ASSERT_EQ(clients[1].shown.size(), 6u);
    onTime(clients[1], 1);
    for (Client& c : clients) t.cancel(&c.object);
    EXPECT_FALSE(t.nextWake());
    kb::Clock::setShared(nullptr);
}

TEST(GridTimer, RunsOnTheGridOfItsInterval) {
    kb::FixedClock clock(QDateTime::fromString("2026-12-11T21:30:40.250Z", Qt::ISODateWithMs));
    kb::Clock::setShared(&clock);
    const struct {
        double seconds;
        const char* next;
    } cases[] = {
        {2, "21:30:42.000"},      // the even seconds
        {60, "21:31:00.000"},     // the whole minutes
        {0.25, "21:30:40.500"},   // the quarter after this one
        {1.5, "21:30:40.500"},    // multiples since the reference date
        {0.7, "21:30:40.800"},
        {0, "21:30:40.253"},      // held to a millisecond, past the ticker's batch
        {NAN, "21:30:41.000"},    // a second
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        GridTimer timer;
        timer.start(c.seconds, [] {});
        ASSERT_TRUE(timer.nextRun());
        EXPECT_EQ(timer.nextRun()->toString("hh:mm:ss.zzz"), c.next);
        EXPECT_EQ(Ticker::shared().nextWake(), timer.nextRun());
        timer.stop();
        EXPECT_FALSE(timer.nextRun());
        EXPECT_FALSE(Ticker::shared().nextWake());
    }
    kb::Clock::setShared(nullptr);
}

TEST(GridTimer, PeriodicWorkWakesTheProcessWithTheWidgetsSeconds) {
    // Two widgets' seconds, a sampler and a poll every 2 s and a reload every minute: one wake-up
    // a second serves them all. A held pause gate stops everything but the sampler; the poll due
    // meanwhile runs once when it opens.
    kb::FixedClock clock(QDateTime::fromString("2026-12-11T21:30:40.250Z", Qt::ISODateWithMs));
    kb::Clock::setShared(&clock);
    Ticker& t = Ticker::shared();
    std::deque<QObject> widgets(2);
    int steps = 0;
    std::function<void(QObject&)> ask = [&](QObject& w) {
        t.request(&w, *Schedule::everySecond().entry(t.now()).next, [&] {
            ++steps;
            ask(w);
        });
    };
    for (QObject& w : widgets) ask(w);
    std::vector<qint64> sampled, polled, reloaded;
    const auto at = [&](std::vector<qint64>& into) { return [&] { into.push_back(Schedule::msSinceReference(t.now())); }; };
    GridTimer sampler, poll, reload;
    sampler.setRunsWhilePaused(true);
    sampler.start(2, at(sampled));
    poll.start(2, at(polled));
    reload.start(60, at(reloaded));
    const auto run = [&](int seconds) { return runTicker(clock, clock.now().addSecs(seconds)); };
    EXPECT_EQ(run(20), 20);  // 21:30:41 … 21:31:00
    EXPECT_EQ(steps, 40);
    EXPECT_EQ(sampled.size(), 10u);
    EXPECT_EQ(polled, sampled);
    EXPECT_EQ(reloaded.size(), 1u);
    for (qint64 ms : sampled) EXPECT_EQ(ms % 2000, 0) << ms;
    for (qint64 ms : reloaded) EXPECT_EQ(ms % 60000, 0) << ms;

    steps = 0;
    sampled.clear();
    polled.clear();
    {
        const PauseGate::Hold hold;
        EXPECT_EQ(run(4), 2);
        EXPECT_EQ(sampled.size(), 2u);
        EXPECT_EQ(steps + polled.size(), 0u);
    }
    EXPECT_EQ(polled.size(), 1u);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(run(2), 2);
    EXPECT_EQ(sampled.size(), 3u);
    EXPECT_EQ(polled.size(), 2u);
    for (QObject& w : widgets) t.cancel(&w);
    kb::Clock::setShared(nullptr);
}

TEST(ViewHost, MotionOffOrOutOfSightSchedulesNoFrame) {
    // An ambient motion at 15 frames a second beside a beam that turns whatever the animations
    // setting says, at 10: the host asks for frames on the finer grid; with motion off (the
    // setting, or the desktop's preference) only the beam's; covered or hidden, none.
    kb::FixedClock clock(QDateTime::fromString("2026-12-11T21:30:40.050Z", Qt::ISODateWithMs));
    kb::Clock::setShared(&clock);
    ViewHost host;
    host.resize(120, 60);
    host.setContent([] {
        const auto dot = [](const QDateTime& d) {
            return circle().fill(QColor(200, 120, 40)).frame(10, 10).offset(20 * std::sin(Schedule::secondsSinceReference(d)), 0);
        };
        return hstack({timeline(Schedule::frames(15).ambient(), dot), timeline(Schedule::frames(10), dot)});
    });
    ASSERT_NO_FATAL_FAILURE(showSettled(host));
    const auto wakesAt = [] { return Ticker::shared().nextWake(); };
    ASSERT_TRUE(host.timerActive());
    EXPECT_EQ(host.lastLayout().frameRate(), 15);
    EXPECT_EQ(wakesAt(), QDateTime::fromString("2026-12-11T21:30:40.067Z", Qt::ISODateWithMs));
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "animations off");
        Environment still;
        still.motionActive = reduce;
        setReduceMotion(reduce);
        host.setEnvironment(still);
        settle();
        EXPECT_TRUE(host.timerActive());
        EXPECT_EQ(host.lastLayout().frameRate(), 10);
        EXPECT_EQ(wakesAt(), QDateTime::fromString("2026-12-11T21:30:40.100Z", Qt::ISODateWithMs));
        setReduceMotion(false);
        host.setEnvironment({});
        settle();
        EXPECT_EQ(host.lastLayout().frameRate(), 15);
    }
    host.setOnScreen(false);
    EXPECT_FALSE(host.timerActive());
    EXPECT_FALSE(wakesAt());
    host.setOnScreen(true);
    settle();
    EXPECT_TRUE(host.timerActive());
    host.hide();
    settle();
    EXPECT_FALSE(host.timerActive());
    EXPECT_FALSE(wakesAt());
    kb::Clock::setShared(nullptr);
}

TEST(ViewHost, MotionStepsWithoutARebuildAndDrawsWhatAFullDrawingWould) {
    kb::FixedClock clock(QDateTime::fromString("2026-12-11T21:30:40.250Z", Qt::ISODateWithMs));
    kb::Clock::setShared(&clock);
    ViewHost host;
    host.resize(160, 80);
    host.setContent([] {
        return zstack({
            color(QColor(20, 40, 60)),
            vstack({text("static"),
                    timeline(Schedule::periodic(0.125).ambient(), [](const QDateTime& d) {
                        const double t = Schedule::secondsSinceReference(d);
                        return circle().fill(QColor(200, 120, 40)).frame(10, 10).offset(20 * std::sin(t), 0);
                    })}),
        });
    });
    ASSERT_NO_FATAL_FAILURE(showSettled(host));
    const int builds = host.buildCount(), paints = host.paintCount();
    const QImage first = host.grab().toImage();
    for (int frame = 0; frame < 3; ++frame) {
        clock.advance(0.125);
        Ticker::shared().fire();
        settle();
    }
    EXPECT_EQ(host.buildCount(), builds);  // only the moving piece was laid out again
    EXPECT_GT(host.paintCount(), paints);
    EXPECT_NE(host.grab().toImage(), first);
    expectShowsAFullDrawing(host);
    kb::Clock::setShared(nullptr);
}

namespace {
// The regions the host's window was asked to paint.
class PaintRegions : public QObject {
public:
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};
}  // namespace

TEST(ViewHost, AMovingRimRepaintsOnlyTheRimAndDrawsWhatAFullDrawingWould) {
    // A turning gradient rim over a panel, with text inside it, and, in some cases, a clipped
    // picture reaching into the rim's corner over it: each step draws the rim's area only, with
    // the same pixels as a full drawing. What lies beneath the rim is drawn once, for the first
    // step, and kept; what lies over it is drawn again with the rim, but a clipped picture's
    // layer is kept from the second step on.
    struct Case {
        double contentScale;
        bool cornerOver;
    };
    for (const Case c : {Case{1.0, true}, Case{1.5, true}, Case{1.0, false}, Case{1.5, false}, Case{2.0, false}}) {
        SCOPED_TRACE(testing::Message() << c.contentScale << (c.cornerOver ? " corner over the rim" : ""));
        kb::FixedClock clock(QDateTime::fromString("2026-12-11T21:30:40.250Z", Qt::ISODateWithMs));
        kb::Clock::setShared(&clock);
        auto beneathDrawn = std::make_shared<int>(0), overDrawn = std::make_shared<int>(0);
        ViewHost host;
        host.resize(240, 160);
        host.setContentScale(c.contentScale);
        host.setContent([c, beneathDrawn, overDrawn] {
            const Shape panel = Shape::roundedRect(14);
            return zstack({
                color(QColor(8, 8, 12)),  // opaque, as the window's grab is
                shape(panel).fill(LinearGradient{.stops = evenStops({QColor(20, 40, 60), QColor(60, 30, 90)})}),
                canvas([beneathDrawn](QPainter& p, QSizeF size) {
                    ++*beneathDrawn;
                    p.fillRect(QRectF(QPointF(0, 0), size / 2), QColor(90, 20, 20, 120));
                }),
                timeline(Schedule::periodic(0.125).ambient(), [panel](const QDateTime& d) {
                    const double a = Schedule::secondsSinceReference(d);
                    return shape(panel)
                        .strokeBorder(LinearGradient{.stops = evenStops({QColor(255, 255, 255, 200), QColor(120, 255, 220, 40)}),
                                                     .start = UnitPoint{0.5 + 0.5 * std::cos(a), 0.5 + 0.5 * std::sin(a)},
                                                     .end = UnitPoint{0.5 - 0.5 * std::cos(a), 0.5 - 0.5 * std::sin(a)}},
                                      1.5)
                        .opacity(0.8);
                }),
                vstack({text("inside"), spacer()}).padding(30),
                c.cornerOver ? canvas([overDrawn](QPainter& p, QSizeF size) {
                                   ++*overDrawn;
                                   p.fillRect(QRectF(QPointF(0, 0), size), QColor(250, 200, 40));
                               })
                                   .frame(40, 40)
                                   .clipShape(Shape::circle())
                                   .frame(FlexFrame{.maxWidth = 240, .maxHeight = 240, .alignment = Alignment::topLeading})
                             : View(),
            });
        });
        PaintRegions regions;
        host.installEventFilter(&regions);
        ASSERT_NO_FATAL_FAILURE(showSettled(host));
        const int builds = host.buildCount();
        const int drawnBefore = *beneathDrawn, overBefore = *overDrawn;
        for (int frame = 0; frame < 4; ++frame) {
            regions.painted = QRegion();
            clock.advance(0.125);
            Ticker::shared().fire();
            settle();
            EXPECT_FALSE(regions.painted.isEmpty());
            EXPECT_FALSE(regions.painted.intersects(QRect(40, 30, 160, 100))) << "the panel's inside was painted";
        }
        EXPECT_EQ(host.buildCount(), builds);
        EXPECT_EQ(*beneathDrawn - drawnBefore, 1);
        EXPECT_EQ(*overDrawn - overBefore, c.cornerOver ? 2 : 0);
        expectShowsAFullDrawing(host, c.contentScale);
        kb::Clock::setShared(nullptr);
    }
}

TEST(ViewHost, APieceThatTravelsTakesWhatLiesBeneathItFromItsBoxDrawnOnce) {
    // A bubble rising in a tank under a glossy rim: every frame its area is a new one. What lies
    // beneath it is drawn for the first frame's area, then once for the whole tank, and every
    // later frame takes its area from that; each frame shows what a full drawing shows.
    for (const double contentScale : {1.0, 1.5}) {
        SCOPED_TRACE(contentScale);
        kb::FixedClock clock(QDateTime::fromString("2026-12-11T21:30:40.250Z", Qt::ISODateWithMs));
        kb::Clock::setShared(&clock);
        auto beneathDrawn = std::make_shared<int>(0);
        ViewHost host;
        host.resize(240, 160);
        host.setContentScale(contentScale);
        host.setContent([beneathDrawn] {
            const View bubble = timeline(Schedule::periodic(1.0 / 15).ambient(), [](const QDateTime& d) {
                const double t = Schedule::secondsSinceReference(d);
                return zstack(Alignment::bottom, {circle().strokeBorder(QColor(255, 255, 255, 140), 1).frame(7, 7)
                                                      .offset(3 * std::sin(2 * t), -4 - std::fmod(25 * t, 70))})
                    .frame(FlexFrame{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::bottom});
            });
            return zstack({
                color(QColor(8, 8, 12)),
                zstack(Alignment::bottom, {
                    capsule().fill(LinearGradient{.stops = evenStops({QColor(40, 180, 210), QColor(10, 80, 130)})}),
                    canvas([beneathDrawn](QPainter& p, QSizeF size) {
                        ++*beneathDrawn;
                        p.fillRect(QRectF(0, size.height() / 2, size.width(), size.height() / 2), QColor(20, 60, 90, 150));
                    }),
                    bubble,
                    capsule().strokeBorder(QColor(200, 160, 80), 3),
                })
                    .frame(40, 110),
            });
        });
        ASSERT_NO_FATAL_FAILURE(showSettled(host));
        const int builds = host.buildCount();
        int stepsDrew = 0;
        for (int frame = 0; frame < 8; ++frame) {
            const int before = *beneathDrawn;
            clock.advance(1.0 / 15);
            Ticker::shared().fire();
            settle();
            stepsDrew += *beneathDrawn - before;
            expectShowsAFullDrawing(host, contentScale);  // draws it too
        }
        EXPECT_EQ(host.buildCount(), builds);
        EXPECT_EQ(stepsDrew, 2);
        kb::Clock::setShared(nullptr);
    }
}

TEST(ViewHost, StepsApartAreEachDrawnOverWhatLiesBeneathThemAndStepsThatMeetTogether) {
    // Two dials' hands on one schedule over a drawn background: apart, each frame draws only the
    // hands, the background beneath each kept from the first frame; hands whose pixels meet are
    // drawn together with what lies beneath them, every frame. Either way the window shows what a
    // full drawing shows.
    for (const double apart : {60.0, 20.0}) {
        SCOPED_TRACE(testing::Message() << "centres " << 2 * apart << " apart");
        kb::FixedClock clock(QDateTime::fromString("2026-12-11T21:30:40.000Z", Qt::ISODateWithMs));
        kb::Clock::setShared(&clock);
        auto beneathDrawn = std::make_shared<int>(0);
        ViewHost host;
        host.resize(240, 120);
        host.setContent([beneathDrawn, apart] {
            auto hand = [](double x) {
                return timeline(Schedule::everySecond(), [](const QDateTime& d) {
                           const double angle = 6.0 * d.time().second();
                           return canvas([angle](QPainter& p, QSizeF size) {
                               p.setRenderHint(QPainter::Antialiasing);
                               p.translate(size.width() / 2, size.height() / 2);
                               p.rotate(angle);
                               p.fillRect(QRectF(-1.5, -22, 3, 26), QColor(240, 200, 40));
                           });
                       })
                    .frame(50, 50)
                    .offset(x, 0);
            };
            return zstack({
                canvas([beneathDrawn](QPainter& p, QSizeF size) {
                    ++*beneathDrawn;
                    p.fillRect(QRectF(QPointF(0, 0), size), QColor(30, 60, 90));
                }),
                hand(-apart),
                hand(apart),
            });
        });
        ASSERT_NO_FATAL_FAILURE(showSettled(host));
        const int builds = host.buildCount(), drawnBefore = *beneathDrawn;
        for (int frame = 0; frame < 4; ++frame) {
            clock.advance(1);
            Ticker::shared().fire();
            settle();
        }
        EXPECT_EQ(host.buildCount(), builds);
        EXPECT_EQ(*beneathDrawn - drawnBefore, apart > 25 ? 2 : 4);
        expectShowsAFullDrawing(host);
        kb::Clock::setShared(nullptr);
    }
}

namespace {

// A rim whose colours turn eight times a second, the same frame in every window at one time.
// `laidOut`, when given, counts the rim's entries laid out.
View turningRim(const Shape& panel, std::shared_ptr<int> laidOut = nullptr) {
    return timeline(Schedule::periodic(0.125, Schedule::stillDate()).ambient(), [panel, laidOut](const QDateTime& d) {
        if (laidOut) ++*laidOut;
        const double a = Schedule::secondsSinceReference(d);
        return shape(panel).strokeBorder(LinearGradient{.stops = evenStops({QColor(255, 255, 255, 200), QColor(120, 255, 220, 40)}),
                                                        .start = UnitPoint{0.5 + 0.5 * std::cos(a), 0.5 + 0.5 * std::sin(a)},
                                                        .end = UnitPoint{0.5 - 0.5 * std::cos(a), 0.5 - 0.5 * std::sin(a)}},
                                         1);
    });
}

}  // namespace

TEST(ViewHost, AStepAlikeInTwoWindowsIsDrawnOnceAndEachWindowShowsItsOwnDrawing) {
    // Three windows with a turning rim on one schedule: two of them alike, the third with another
    // panel beneath the rim. Each frame the two alike draw the rim once between them, the frames
    // drawn ahead too; the third, though its rim is the same, draws its own. Each shows what a
    // full drawing of it shows at every frame.
    kb::FixedClock clock(QDateTime::fromString("2026-12-11T21:30:40.000Z", Qt::ISODateWithMs));
    kb::Clock::setShared(&clock);
    auto laidOut = std::make_shared<int>(0);
    auto content = [laidOut](QColor panelFill, QString label) {
        return [panelFill, label, laidOut] {
            const Shape panel = Shape::roundedRect(14);
            return zstack({
                color(QColor(8, 8, 12)),
                shape(panel).fill(panelFill),
                turningRim(panel, laidOut),
                text(label).padding(40),  // inside the rim: unlike texts still share it
            });
        };
    };
    ViewHost first, second, other;
    first.setContent(content(QColor(20, 40, 60), QStringLiteral("first")));
    second.setContent(content(QColor(20, 40, 60), QStringLiteral("second")));
    other.setContent(content(QColor(60, 30, 90), QStringLiteral("other")));
    for (ViewHost* host : {&first, &second, &other}) {
        host->resize(240, 160);
        ASSERT_NO_FATAL_FAILURE(showSettled(*host));
    }
    // The first wake-up steps and draws the frames of the second after it; the next eight show
    // them. Two such rounds.
    const auto shared = ViewHost::sharedStepCount();
    for (int frame = 0; frame < 18; ++frame) {
        SCOPED_TRACE(frame);
        const int before = *laidOut;
        clock.advance(0.125);
        Ticker::shared().fire();
        settle();
        if (frame % 9 != 0) {
            EXPECT_EQ(*laidOut, before) << "a wake-up between rounds only shows";
        }
        for (ViewHost* host : {&first, &second, &other}) expectShowsAFullDrawing(*host);
    }
    EXPECT_EQ(ViewHost::sharedStepCount() - shared, 18u) << "each frame taken once, by one of the two alike";
    kb::Clock::setShared(nullptr);
}

TEST(ViewHost, AMotionAlikeInTwoWindowsStaysSharedWhileOneWindowAlsoStepsAMotionOfItsOwn) {
    // Two windows with the same turning rim; one also has a dot pulsing between the rim's frames,
    // which no other window shows. The dot's steps, never shared, must not stop the rim's being
    // looked up: the rim's frames are drawn once between the two windows.
    // Other frames than the test above draws: its steps may still be on offer.
    kb::FixedClock clock(QDateTime::fromString("2026-12-11T21:35:20.000Z", Qt::ISODateWithMs));
    kb::Clock::setShared(&clock);
    auto content = [](bool dot) {
        return [dot] {
            const Shape panel = Shape::roundedRect(14);
            Views layers{
                color(QColor(8, 8, 12)),
                shape(panel).fill(QColor(20, 40, 60)),
                turningRim(panel),
            };
            if (dot)
                layers.push_back(timeline(Schedule::periodic(0.125, Schedule::stillDate().addMSecs(62)).ambient(), [](const QDateTime& d) {
                    const double t = Schedule::secondsSinceReference(d);
                    return circle().fill(QColor(120, 255, 220, int(100 + 100 * std::sin(4 * t)))).frame(6, 6);
                }));
            return zstack(layers);
        };
    };
    ViewHost plain, busy;
    plain.setContent(content(false));
    busy.setContent(content(true));
    for (ViewHost* host : {&plain, &busy}) {
        host->resize(240, 160);
        ASSERT_NO_FATAL_FAILURE(showSettled(*host));
    }
    QDateTime at = QDateTime::fromString("2026-12-11T21:35:20.125Z", Qt::ISODateWithMs);
    clock.set(at);
    Ticker::shared().fire();
    settle();
    const auto shared = ViewHost::sharedStepCount();
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        at = at.addMSecs(frame % 2 == 0 ? 62 : 63);  // the dot, then the rim
        clock.set(at);
        Ticker::shared().fire();
        settle();
        for (ViewHost* host : {&plain, &busy}) expectShowsAFullDrawing(*host);
    }
    // Both draw their frames ahead, so a few frames where one window's run of frames ends before
    // the other's are drawn in each.
    EXPECT_GE(ViewHost::sharedStepCount() - shared, 15u) << "of 20 rim frames";
    kb::Clock::setShared(nullptr);
}

TEST(ViewHost, ADataChangeRedrawsOnlyWhatItChangesAndDrawsWhatAFullDrawingWould) {
    // A reading in a row of texts over a panel, one under a shadow (whose change spreads), and one
    // cut to a rounded shape beside a symbol (redrawn only in part).
    enum class Wrap { plain, shadowed, clipped };
    for (const Wrap wrap : {Wrap::plain, Wrap::shadowed, Wrap::clipped}) {
        const bool shadowed = wrap == Wrap::shadowed;
        SCOPED_TRACE(wrap == Wrap::plain ? "plain" : shadowed ? "under a shadow" : "clipped");
        kb::FixedClock clock(QDateTime::fromString("2026-12-11T21:30:40.250Z", Qt::ISODateWithMs));
        kb::Clock::setShared(&clock);
        ViewHost host;
        host.resize(240, 160);
        QString reading = "42";
        host.setContent([&] {
            View value = text(reading).font(kb::Fonts::system(20, kb::FontWeight::regular, kb::FontDesign::standard)).foreground(QColor(240, 240, 250));
            if (shadowed) value = value.shadow(QColor(0, 0, 0, 160), 4, 0, 2);
            if (wrap == Wrap::clipped)
                value = hstack({symbol("cloud.sun.fill"), zstack({color(QColor(90, 30, 60)), value}).clipShape(Shape::roundedRect(7))});
            return zstack({
                color(QColor(8, 8, 12)),
                shape(Shape::roundedRect(14)).fill(LinearGradient{.stops = evenStops({QColor(20, 40, 60), QColor(60, 30, 90)})}),
                vstack({text("processor"), hstack({value, spacer()}), spacer(), text("steady")}).padding(20),
            });
        });
        PaintRegions regions;
        host.installEventFilter(&regions);
        ASSERT_NO_FATAL_FAILURE(showSettled(host));
        regions.painted = QRegion();
        reading = "97";
        host.redraw();
        settle();
        EXPECT_FALSE(regions.painted.isEmpty());
        EXPECT_LT(regions.painted.boundingRect().width(), 80);  // the reading's area, not the panel
        EXPECT_LT(regions.painted.boundingRect().height(), 50);
        expectShowsAFullDrawing(host);
        kb::Clock::setShared(nullptr);
    }
}

TEST(ViewHost, AClockStepsWithoutARebuildUnlessTheViewAroundItReadTheTime) {
    // A clock that shows the seconds in a fixed box beside a city's name: each second only its box
    // is laid out again and only the time drawn again, unless building the view read the time
    // outside the timeline (then that part may show it, and the view is built afresh).
    for (const bool readsTime : {false, true}) {
        SCOPED_TRACE(readsTime);
        kb::FixedClock clock(QDateTime::fromString("2026-12-11T21:30:40.000Z", Qt::ISODateWithMs));
        kb::Clock::setShared(&clock);
        ViewHost host;
        host.resize(200, 80);
        host.setContent([readsTime] {
            const QString day = readsTime ? kb::Clock::shared().now().toString(QStringLiteral("ss")) : QStringLiteral("day");
            return zstack({
                color(QColor(10, 20, 30)),
                vstack({text(day),
                        timeline(Schedule::periodic(1), [](const QDateTime& d) {
                            return hstack({text(QStringLiteral("Zürich")).id("city"),
                                           text(d.toUTC().toString(QStringLiteral("HH:mm:ss"))).monospacedDigit().frame(90, 20)});
                        })}),
            });
        });
        PaintRegions regions;
        host.installEventFilter(&regions);
        ASSERT_NO_FATAL_FAILURE(showSettled(host));
        const int builds = host.buildCount();
        const auto cityFrame = host.lastLayout().frame("city");
        ASSERT_TRUE(cityFrame);
        const QRect city = cityFrame->toAlignedRect();
        for (int second = 0; second < 3; ++second) {
            regions.painted = QRegion();
            clock.advance(1);
            Ticker::shared().fire();
            settle();
            EXPECT_FALSE(regions.painted.isEmpty());
            if (!readsTime) {
                EXPECT_FALSE(regions.painted.intersects(city)) << "the unchanged name was drawn again";
            }
        }
        EXPECT_EQ(host.buildCount() - builds, readsTime ? 3 : 0);
        EXPECT_TRUE(host.lastLayout().dumpText().contains(QStringLiteral("21:30:43")));
        expectShowsAFullDrawing(host);
        kb::Clock::setShared(nullptr);
    }
}

TEST(ViewHost, AMotionSteppingAloneDrawsItsNextFramesAtOneWakeUpAndShowsEachInItsTurn) {
    // A pulsing dot at 8 frames a second beside a seconds' text: once its steps are drawn over a
    // kept picture of what lies beneath it, one wake-up draws its frames up to the next second
    // and the wake-ups after it only show theirs. The seconds step as usual; a data change and a
    // late wake-up show the view as it is at that time.
    kb::FixedClock clock(QDateTime::fromString("2026-12-11T21:30:40.000Z", Qt::ISODateWithMs));
    kb::Clock::setShared(&clock);
    auto laidOut = std::make_shared<int>(0);
    QString reading = "42";
    const auto content = [&reading, laidOut] {
        return zstack({
            color(QColor(20, 40, 60)),
            vstack({text(reading),
                    hstack({timeline(Schedule::everySecond(),
                                     [](const QDateTime& d) { return text(d.toUTC().toString("ss")).monospacedDigit().frame(30, 20); }),
                            timeline(Schedule::periodic(0.125).ambient(), [laidOut](const QDateTime& d) {
                                ++*laidOut;
                                const double t = Schedule::secondsSinceReference(d);
                                return circle().fill(QColor(200, 120, 40, int(140 + 100 * std::sin(3 * t)))).frame(10, 10);
                            })})}),
        });
    };
    ViewHost host;
    host.resize(160, 80);
    host.setContent(content);
    ASSERT_NO_FATAL_FAILURE(showSettled(host));
    const int builds = host.buildCount();
    const auto expectShowsTheViewNow = [&] { expectShowsTheViewAt(host, content(), clock.now()); };
    std::vector<int> laidOutAtWake;
    const auto wake = [&](double seconds) {
        const int before = *laidOut;
        clock.advance(seconds);
        Ticker::shared().fire();
        settle();
        laidOutAtWake.push_back(*laidOut - before);
        expectShowsTheViewNow();
    };
    for (int frame = 0; frame < 7; ++frame) wake(0.125);  // to 40.875
    EXPECT_EQ(host.buildCount(), builds);
    ASSERT_EQ(laidOutAtWake.size(), 7u);
    EXPECT_EQ(laidOutAtWake[0], 7) << "the frames from 40.25 to 40.875 drawn with the one at 40.125";
    EXPECT_EQ(std::count(laidOutAtWake.begin() + 1, laidOutAtWake.end(), 0), 6);

    wake(0.125);  // 41.000: the seconds step too
    EXPECT_TRUE(host.lastLayout().dumpText().contains(QStringLiteral("'41'")));
    wake(0.25);   // 41.250: frames drawn ahead again
    reading = "43";  // a data change in the middle of them
    host.redraw();
    settle();
    expectShowsTheViewNow();
    wake(0.125);
    wake(0.125);
    wake(0.375);  // a late wake-up: 41.875
    EXPECT_EQ(host.buildCount(), builds + 1);
    kb::Clock::setShared(nullptr);
}

TEST(ViewHost, EveryEntryAFaceIsHandedIsInTheZoneOfTheClock) {
    // The frame clock keeps its instants in UTC; a face is still handed its entries in the zone of
    // the clock it reads (a clock face shows local hours), whether built, stepped or drawn ahead.
    kb::FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(21, 30, 40)));  // local time
    kb::Clock::setShared(&clock);
    auto handed = std::make_shared<std::vector<Qt::TimeSpec>>();
    QString reading = "42";
    const auto content = [&reading, handed] {
        const auto note = [handed](const QDateTime& d) { handed->push_back(d.timeSpec()); };
        return vstack({text(reading),
                       hstack({timeline(Schedule::everySecond(), [note](const QDateTime& d) {
                                   note(d);
                                   return text(d.toString("ss")).monospacedDigit().frame(30, 20);
                               }),
                               timeline(Schedule::periodic(0.125).ambient(), [note](const QDateTime& d) {
                                   note(d);
                                   return circle().fill(QColor(200, 120, 40, int(140 + 100 * std::sin(3 * Schedule::secondsSinceReference(d))))).frame(10, 10);
                               })})});
    };
    ViewHost host;
    host.resize(160, 80);
    host.setContent(content);
    ASSERT_NO_FATAL_FAILURE(showSettled(host));
    for (int frame = 0; frame < 12; ++frame) {
        clock.advance(frame == 9 ? 0.375 : 0.125);  // one late wake-up among them
        Ticker::shared().fire();
        settle();
        if (frame == 5) {
            reading = "43";
            host.redraw();
            settle();
        }
    }
    EXPECT_GT(handed->size(), 12u);
    EXPECT_EQ(std::count(handed->begin(), handed->end(), Qt::LocalTime), std::ptrdiff_t(handed->size()));
    EXPECT_TRUE(host.lastLayout().dumpText().contains(QStringLiteral("'41'")));
    kb::Clock::setShared(nullptr);
}

TEST(ViewHost, MotionsSteppingInTurnHaveTheirFramesDrawnAheadTogether) {
    // A rim-like bar at 8 frames a second and a dot at 5, apart: once each has stepped over a kept
    // picture of what lies beneath it, one wake-up draws the frames of both for the next second,
    // the two steps of one instant too, and the wake-ups after it only show them.
    kb::FixedClock clock(QDateTime::fromString("2026-12-11T21:30:40.000Z", Qt::ISODateWithMs));
    kb::Clock::setShared(&clock);
    auto laidOut = std::make_shared<int>(0);
    const auto content = [laidOut] {
        const auto pulse = [laidOut](double rate, int size) {
            return timeline(Schedule::periodic(1 / rate).ambient(), [laidOut, rate, size](const QDateTime& d) {
                ++*laidOut;
                // The frame's own time, also for a drawing of the whole view between two frames.
                const double t = std::floor(Schedule::secondsSinceReference(d) * rate + 1e-6) / rate;
                return circle().fill(QColor(200, 120, 40, int(140 + 100 * std::sin(3 * t)))).frame(size, size);
            });
        };
        return zstack({color(QColor(20, 40, 60)), hstack({pulse(8, 12), spacer(), pulse(5, 8)}).padding(10)});
    };
    ViewHost host;
    host.resize(160, 60);
    host.setContent(content);
    ASSERT_NO_FATAL_FAILURE(showSettled(host));
    const int builds = host.buildCount();
    std::vector<int> laidOutAtWake;
    auto at = clock.now();
    for (const int ms : {125, 200, 250, 375, 400, 500, 600, 625, 750, 800, 875, 1000, 1125, 1200}) {
        SCOPED_TRACE(ms);
        const int before = *laidOut;
        clock.set(at.addMSecs(ms));
        Ticker::shared().fire();
        settle();
        laidOutAtWake.push_back(*laidOut - before);
        expectShowsTheViewAt(host, content(), clock.now());
    }
    EXPECT_EQ(host.buildCount(), builds);
    // 40.125: the bar alone; 40.200: the dot, with the frames from 40.250 to 41.200 (the two at
    // 41.000 as well).
    EXPECT_EQ(laidOutAtWake, (std::vector<int>{1, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    kb::Clock::setShared(nullptr);
}

namespace {
// A composed motion for the tests: a two-pixel ring round its box whose colour runs round with t,
// over whatever lies beneath it.
class TestRingPlate final : public MotionPlate {
public:
    explicit TestRingPlate(QSize size) : size_(size) {
        area_ = QRegion(QRect(QPoint(), size)).subtracted(QRegion(QRect(QPoint(2, 2), size - QSize(4, 4))));
    }
    const QRegion& area() const override { return area_; }
    // How many frames were composed, in any picture.
    static inline int composed = 0;
    void compose(QImage& image, QPoint origin, double t, const QRegion* clip) const override {
        ++composed;
        const QRegion where = clip ? area_.translated(origin) & *clip : area_.translated(origin);
        for (const QRect& r : where & image.rect())
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const int k = int(std::lround(127 + 120 * std::sin(t * 3 + 0.05 * (x - origin.x() + y - origin.y()))));
                    auto* px = reinterpret_cast<quint32*>(image.scanLine(y)) + x;
                    *px = Compose::over(qPremultiply(qRgba(k, 255 - k, 90, 160)), *px);
                }
    }

private:
    QSize size_;
    QRegion area_;
};
class TestRingArt final : public ValuedArt<TestRingArt> {
public:
    std::shared_ptr<const MotionPlate> plate(QSize size, double) const override { return std::make_shared<TestRingPlate>(size); }
    std::tuple<> value() const { return {}; }
    std::vector<QRectF> holes(QSizeF size, double) const override { return {QRectF(3, 3, size.width() - 6, size.height() - 6)}; }
};
}  // namespace

TEST(ViewHost, AComposedMotionsLiveFramesAreItsFullDrawingsWithoutALayout) {
    // A ring composed at 8 frames a second round a panel, with a label and a bar lying over it
    // and a seconds' text inside: each frame is composed straight into the picture (no build, no
    // layout of the ring) and shows what the first drawing of a host made at that instant shows,
    // at scale 1 and 2; the seconds still step as usual.
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        kb::FixedClock clock(QDateTime::fromString("2026-12-11T21:30:40.000Z", Qt::ISODateWithMs));
        kb::Clock::setShared(&clock);
        auto art = std::make_shared<const TestRingArt>();
        const auto content = [art] {
            return zstack({
                color(QColor(20, 40, 60)),
                timeline(Schedule::frames(8).ambient(), [art](const QDateTime& d) { return composedMotion(art, d); }).padding(4),
                vstack({text("over the ring"),
                        timeline(Schedule::everySecond(),
                                 [](const QDateTime& d) { return text(d.toUTC().toString("ss")).monospacedDigit().frame(30, 20); }),
                        spacer(),
                        rectangle().fill(QColor(200, 200, 40, 200)).frame(40, 6)}),
            });
        };
        const auto firstDrawing = [&] {
            ViewHost fresh;
            fresh.setContentScale(scale);
            fresh.resize(QSize(140, 70) * scale);
            fresh.setContent(content);
            fresh.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&fresh));
            settle();
            return fresh.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        ViewHost host;
        host.setContentScale(scale);
        host.resize(QSize(140, 70) * scale);
        host.setContent(content);
        ASSERT_NO_FATAL_FAILURE(showSettled(host));
        const int builds = host.buildCount();
        QImage before = host.grab().toImage();
        for (int frame = 1; frame <= 10; ++frame) {
            SCOPED_TRACE(frame);
            ASSERT_TRUE(host.timerActive());
            ASSERT_EQ(Ticker::shared().nextWake(), clock.now().addMSecs(125));
            clock.advance(0.125);
            Ticker::shared().fire();
            settle();
            const QImage shown = host.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            EXPECT_NE(shown, before);
            EXPECT_EQ(shown, firstDrawing());
            before = shown;
        }
        EXPECT_EQ(host.buildCount(), builds);
        EXPECT_TRUE(host.lastLayout().dumpText().contains(QStringLiteral("'41'")));
        host.hide();
        kb::Clock::setShared(nullptr);
    }
}

TEST(ViewHost, WindowsShowingAComposedMotionOverTheSamePixelsComposeEachFrameOnce) {
    // Three windows with one ring, two of them over the same panel and the third over another:
    // each frame is composed once for the first two (one takes the other's pixels) and once for
    // the third, and every window shows what a full drawing shows at that instant.
    kb::FixedClock clock(QDateTime::fromString("2026-12-11T21:30:40.000Z", Qt::ISODateWithMs));
    kb::Clock::setShared(&clock);
    auto art = std::make_shared<const TestRingArt>();
    const auto content = [art](QColor panel) {
        return zstack({color(panel),
                       timeline(Schedule::frames(8).ambient(), [art](const QDateTime& d) { return composedMotion(art, d); }).padding(4),
                       text("42")});
    };
    const std::vector<QColor> panels{QColor(20, 40, 60), QColor(20, 40, 60), QColor(90, 30, 30)};
    std::vector<std::unique_ptr<ViewHost>> hosts;
    for (const QColor& panel : panels) {
        auto& host = *hosts.emplace_back(std::make_unique<ViewHost>());
        host.resize(120, 60);
        host.setContent([content, panel] { return content(panel); });
        ASSERT_NO_FATAL_FAILURE(showSettled(host));
        ASSERT_EQ(host.composedCount(), 1);
    }
    for (int frame = 1; frame <= 4; ++frame) {
        SCOPED_TRACE(frame);
        const int composed = TestRingPlate::composed;
        clock.advance(0.125);
        Ticker::shared().fire();
        EXPECT_EQ(TestRingPlate::composed - composed, 2);
        settle();
        for (size_t i = 0; i < hosts.size(); ++i) expectShowsTheViewAt(*hosts[i], content(panels[i]), clock.now());
    }
    hosts.clear();
    kb::Clock::setShared(nullptr);
}

TEST(ViewHost, AReadingBesideAComposedMotionLeavesItsLayersAsTheyAre) {
    // A reading inside a ring and a bar lying over it: a new reading rebuilds the view and redraws
    // the reading alone, and the ring goes on from the frame it shows, its layers kept; a longer bar
    // over it has its layers kept afresh. Each time the window shows a full drawing.
    kb::FixedClock clock(QDateTime::fromString("2026-12-11T21:30:40.000Z", Qt::ISODateWithMs));
    kb::Clock::setShared(&clock);
    auto art = std::make_shared<const TestRingArt>();
    QString reading = "42";
    double bar = 40;
    const auto content = [&] {
        return zstack({color(QColor(20, 40, 60)),
                       timeline(Schedule::frames(8).ambient(), [art](const QDateTime& d) { return composedMotion(art, d); }).padding(4),
                       text(reading), vstack({rectangle().fill(QColor(200, 200, 40)).frame(bar, 8), spacer()})});
    };
    ViewHost host;
    host.resize(160, 80);
    host.setContent(content);
    ASSERT_NO_FATAL_FAILURE(showSettled(host));
    ASSERT_EQ(host.composedCount(), 1);
    const struct {
        const char* what;
        std::function<void()> change;
        bool layersKeptAfresh;
    } cases[] = {{"a new reading", [&] { reading = "97"; }, false}, {"a longer bar over the ring", [&] { bar = 60; }, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clock.advance(0.125);
        Ticker::shared().fire();
        settle();
        const int builds = host.buildCount(), layers = host.composedLayersDrawn();
        c.change();
        host.redraw();
        settle();
        EXPECT_EQ(host.buildCount(), builds + 1);
        EXPECT_EQ(host.composedCount(), 1);
        EXPECT_EQ(host.composedLayersDrawn() - layers, c.layersKeptAfresh ? 1 : 0);
        expectShowsTheViewAt(host, content(), clock.now());
        clock.advance(0.125);
        Ticker::shared().fire();
        settle();
        expectShowsTheViewAt(host, content(), clock.now());
    }
    kb::Clock::setShared(nullptr);
}

TEST(ViewHost, TheEffectsCacheHoldsAboutWhatTheHostsPicturesHold) {
    // Without hosts (a sheet of previews) the cache keeps several large glows; while a small
    // window is up it keeps no more than its floor, and gets its room back when the window goes.
    Effects::clearCache();
    const auto glows = [] {
        for (int width : {500, 520, 540})
            renderImage(rectangle().fill(QColor(Qt::white)).frame(width, 500).shadow(QColor(Qt::black), 6), QSizeF(600, 600), 1);
    };
    const size_t floor = 2u << 20;
    glows();
    EXPECT_GT(Effects::cacheStats().bytes, floor);
    {
        ViewHost host;
        host.resize(120, 60);
        host.setContent([] { return color(QColor(20, 40, 60)); });
        ASSERT_NO_FATAL_FAILURE(showSettled(host));
        EXPECT_LE(Effects::cacheStats().bytes, floor);
        glows();
        EXPECT_LE(Effects::cacheStats().bytes, floor);
    }
    glows();
    EXPECT_GT(Effects::cacheStats().bytes, floor);
    Effects::clearCache();
}
