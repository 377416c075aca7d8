// The X11 input backend against the private test X server, driven by xdotool (XTEST): left and
// right clicks count, other buttons do not; motion reports the pointer position; idle time resets.
// XTEST's absolute warps (xdotool mousemove) make no raw motion, as a real mouse's movement does,
// so each test warps first and then moves relatively.
#include "main/services/ActivityTracker.h"
#include "platform/Clock.h"
#include "platform/input/X11InputActivity.h"
#include "tests/support/TestSupport.h"
#include "tests/x11/X11TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace kb;

namespace {

// Tests in this folder share one X server and run in parallel; the pointer is shared state, so
// these tests move it on an X server of their own.
class PrivateServer : public test::PrivateXServer {
public:
    std::unique_ptr<X11InputActivity> connect() {
        std::unique_ptr<X11InputActivity> input;
        (void)QTest::qWaitFor([&] { return bool(input = X11InputActivity::connect(display().toLocal8Bit().constData())); },
                        5000);
        return input;
    }
};

bool lastPositionIs(const QSignalSpy& spy, QPointF p) {
    return !spy.isEmpty() && spy.last().at(0).toPointF() == p;
}
}  // namespace

TEST(X11InputActivity, CountsLeftAndRightClicksAndReportsMotion) {
    PrivateServer server;
    auto input = server.connect();
    ASSERT_TRUE(input);
    QSignalSpy clicks(input.get(), &InputActivity::clicked);
    QSignalSpy moves(input.get(), &InputActivity::moved);
    input->start();
    server.xdotool({"mousemove", "100", "100", "mousemove_relative", "1", "0"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastPositionIs(moves, QPointF(101, 100)); }, 5000));

    // Middle and wheel first: once left and right have arrived, these were seen and dropped.
    server.xdotool({"click", "2", "click", "4", "click", "1", "click", "3"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.count() >= 2; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks.count(), 2);

    server.xdotool({"mousemove_relative", "1", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastPositionIs(moves, QPointF(102, 101)); }, 5000));

    const auto idle = input->idleSeconds();
    ASSERT_TRUE(idle);
    EXPECT_LT(*idle, 5.0);

    const auto width = input->displayWidth();
    ASSERT_TRUE(width);
    EXPECT_GT(width->millimetres, 0);
    EXPECT_EQ(width->units, 1920);

    // Stopped: nothing more is reported.
    input->stop();
    const int before = clicks.count();
    const auto movesBefore = moves.count();
    server.xdotool({"click", "1", "mousemove_relative", "5", "5"});
    QTest::qWait(100);
    EXPECT_EQ(moves.count(), movesBefore);
    EXPECT_EQ(clicks.count(), before);
}

TEST(X11InputActivity, TrackerCountsTravelInMetresFromTheDisplayWidth) {
    test::ScopedDefaults defaults;
    FixedClock clock(QDateTime(QDate(2025, 3, 7), QTime(9, 0)));
    PrivateServer server;
    auto owned = server.connect();
    ASSERT_TRUE(owned);
    auto* input = owned.get();
    const auto width = input->displayWidth();
    ASSERT_TRUE(width);
    ActivityTracker tracker(std::move(owned), &defaults.store(), &clock);
    QSignalSpy moves(input, &InputActivity::moved);
    // The tracker's own timer samples on the wall clock's 10-second grid, and may do so while
    // the pointer moves: each sample, the timer's or the one below, tells, and so does a click.
    QSignalSpy changes(&tracker, &ActivityTracker::changed);
    tracker.start();
    server.xdotool({"mousemove", "10", "10", "mousemove_relative", "0", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastPositionIs(moves, QPointF(10, 11)); }, 5000));
    server.xdotool({"mousemove_relative", "600", "0"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return moves.last().at(0).toPointF().y() == 11 && moves.last().at(0).toPointF().x() > 500; }, 5000));
    const double travelled = moves.last().at(0).toPointF().x() - 10;
    server.xdotool({"click", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return tracker.clicks() == 1; }, 5000));
    tracker.sample();
    EXPECT_NEAR(tracker.metres(), travelled * width->millimetres / width->units / 1000, 1e-9);
    const int samples = changes.count() - tracker.clicks();
    EXPECT_GE(samples, 1);
    EXPECT_EQ(tracker.hours()[9], 10 * samples);  // just had input: active at each sample
    tracker.stop();
}
