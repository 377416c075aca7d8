// The activity tracker over a fake input source, a fixed clock and a private defaults store:
// idle threshold, midnight rollover, travel in metres, the stored "activity.today" record.
#include "main/services/ActivityTracker.h"
#include "platform/Clock.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace kb;

namespace {

class FakeInput : public InputActivity {
public:
    std::optional<double> idle = 0;
    std::optional<DisplayWidth> width = DisplayWidth{600, 1920};
    int starts = 0, stops = 0;
    void start() override { ++starts; }
    void stop() override { ++stops; }
    std::optional<double> idleSeconds() override { return idle; }
    std::optional<DisplayWidth> displayWidth() override { return width; }
    void click() { emit clicked(); }
    void move(double x, double y) { emit moved(QPointF(x, y)); }
};

struct TrackerTest : ::testing::Test {
    test::ScopedDefaults defaults;
    FixedClock clock{QDateTime(QDate(2025, 3, 7), QTime(14, 30))};
    FakeInput* input = nullptr;
    std::unique_ptr<ActivityTracker> make() {
        auto in = std::make_unique<FakeInput>();
        input = in.get();
        return std::make_unique<ActivityTracker>(std::move(in), &defaults.store(), &clock);
    }
    QJsonObject stored() { return defaults.store().value(ActivityTracker::defaultsKey).toObject(); }
    static QJsonArray hoursWith(int hour, double value, int count = 24) {
        QJsonArray a;
        for (int i = 0; i < count; ++i) a.append(i == hour ? value : 0.0);
        return a;
    }
};

}  // namespace

TEST_F(TrackerTest, DayKeyHasNoLeadingZeros) {
    EXPECT_EQ(ActivityTracker::dayKey(QDate(2025, 3, 7)), QStringLiteral("2025-3-7"));
    EXPECT_EQ(ActivityTracker::dayKey(QDate(2024, 12, 31)), QStringLiteral("2024-12-31"));
}

TEST_F(TrackerTest, IdleThresholdTable) {
    struct Case {
        std::optional<double> idle;
        double credited;
    };
    const Case cases[] = {{0, 10}, {59, 10}, {59.999, 10}, {60, 0}, {600, 0}, {std::nullopt, 0}};
    for (const auto& c : cases) {
        defaults.store().remove(ActivityTracker::defaultsKey);
        auto t = make();
        input->idle = c.idle;
        t->sample();
        EXPECT_EQ(t->hours()[14], c.credited) << (c.idle ? *c.idle : -1);
        EXPECT_EQ(t->activeSeconds(), c.credited);
    }
}

TEST_F(TrackerTest, MidnightRolloverResetsThenCreditsTheNewDay) {
    clock.set(QDateTime(QDate(2025, 3, 7), QTime(23, 59, 55)));
    auto t = make();
    t->start();
    input->click();
    input->move(0, 0);
    input->move(1920, 0);
    t->sample();
    EXPECT_EQ(t->hours()[23], 10);
    EXPECT_EQ(t->clicks(), 1);
    EXPECT_DOUBLE_EQ(t->metres(), 0.6);
    EXPECT_EQ(stored().value("day").toString(), QStringLiteral("2025-3-7"));

    input->move(1920, 100);  // travel before midnight that was not yet converted is dropped with the day
    clock.advance(10);
    t->sample();
    EXPECT_EQ(t->hours()[0], 10);
    EXPECT_EQ(t->hours()[23], 0);
    EXPECT_EQ(t->activeSeconds(), 10);
    EXPECT_EQ(t->clicks(), 0);
    EXPECT_EQ(t->metres(), 0);
    const QJsonObject rec = stored();
    EXPECT_EQ(rec.value("day").toString(), QStringLiteral("2025-3-8"));
    EXPECT_EQ(rec.value("hours").toArray(), hoursWith(0, 10));
    EXPECT_EQ(rec.value("clicks").toInteger(), 0);
}

TEST_F(TrackerTest, TravelStartsAtTheSecondMovementAndSurvivesStop) {
    auto t = make();
    t->start();
    input->move(100, 100);  // only sets the last point
    input->click();         // a click does not move it
    input->move(400, 500);  // 500 points
    t->sample();
    EXPECT_DOUBLE_EQ(t->metres(), 500 * 600.0 / 1920 / 1000);
    t->stop();
    t->start();
    input->move(400, 600);  // measured from the point seen before the stop
    t->sample();
    EXPECT_DOUBLE_EQ(t->metres(), 600 * 600.0 / 1920 / 1000);
    EXPECT_EQ(t->clicks(), 1);
}

TEST_F(TrackerTest, MetresPerPointFallsBackWithoutADisplaySize) {
    for (const auto& w : {std::optional<DisplayWidth>{}, std::optional<DisplayWidth>{DisplayWidth{0, 1920}},
                          std::optional<DisplayWidth>{DisplayWidth{600, 0}}}) {
        auto t = make();
        input->width = w;
        EXPECT_EQ(t->metresPerPoint(), ActivityTracker::fallbackMetresPerPoint);
    }
}

TEST_F(TrackerTest, StartAndStopAreIdempotentAndOnlyStopSaves) {
    auto t = make();
    t->stop();
    EXPECT_FALSE(defaults.store().contains(ActivityTracker::defaultsKey));
    t->start();
    t->start();
    EXPECT_EQ(input->starts, 1);
    EXPECT_FALSE(defaults.store().contains(ActivityTracker::defaultsKey));
    t->stop();
    t->stop();
    EXPECT_EQ(input->stops, 1);
    EXPECT_TRUE(defaults.store().contains(ActivityTracker::defaultsKey));
}

TEST_F(TrackerTest, StoredRecordTable) {
    struct Case {
        const char* what;
        QJsonValue record;
        double hour14, metres;
        std::int64_t clicks;
    };
    const QJsonArray good = hoursWith(14, 120);
    const Case cases[] = {
        {"today's record is restored", QJsonObject{{"day", "2025-3-7"}, {"hours", good}, {"metres", 3.5}, {"clicks", 42}},
         120, 3.5, 42},
        {"another day's record is ignored",
         QJsonObject{{"day", "2025-3-6"}, {"hours", good}, {"metres", 3.5}, {"clicks", 42}}, 0, 0, 0},
        {"no readable day", QJsonObject{{"day", 20250307}, {"hours", good}, {"clicks", 42}}, 0, 0, 0},
        {"a short hours list is unreadable, the rest stays",
         QJsonObject{{"day", "2025-3-7"}, {"hours", hoursWith(14, 120, 15)}, {"metres", 1.0}, {"clicks", 2}}, 0, 1.0, 2},
        {"a long hours list too", QJsonObject{{"day", "2025-3-7"}, {"hours", hoursWith(14, 120, 25)}}, 0, 0, 0},
        {"hours of the wrong type", QJsonObject{{"day", "2025-3-7"}, {"hours", QJsonArray{"a", "b"}}}, 0, 0, 0},
        {"a negative hour", QJsonObject{{"day", "2025-3-7"}, {"hours", hoursWith(14, -5)}}, 0, 0, 0},
        {"wrong types of metres and clicks",
         QJsonObject{{"day", "2025-3-7"}, {"hours", good}, {"metres", "far"}, {"clicks", 2.5}}, 120, 0, 0},
        {"not a record at all", QJsonValue("2025-3-7"), 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        defaults.store().set(ActivityTracker::defaultsKey, c.record);
        auto t = make();
        ASSERT_EQ(t->hours().size(), 24u);
        EXPECT_EQ(t->hours()[14], c.hour14);
        EXPECT_EQ(t->metres(), c.metres);
        EXPECT_EQ(t->clicks(), c.clicks);
        // A bad record is never indexed: the next sample credits the current hour safely.
        t->sample();
        EXPECT_EQ(t->hours()[14], c.hour14 + 10);
    }
}

TEST_F(TrackerTest, ALaunchOnALaterDayLeavesTheOldRecordUntilTheFirstSample) {
    const QJsonObject old{{"day", "2025-3-6"}, {"hours", hoursWith(3, 50)}, {"metres", 1.0}, {"clicks", 7}};
    defaults.store().set(ActivityTracker::defaultsKey, old);
    auto t = make();
    EXPECT_EQ(stored(), old);
    t->sample();
    EXPECT_EQ(stored().value("day").toString(), QStringLiteral("2025-3-7"));
}

TEST_F(TrackerTest, PreviewData) {
    auto t = make();
    t->loadPreviewData();
    EXPECT_EQ(t->activeSeconds(), 25000);
    EXPECT_EQ(t->hours()[7], 900);
    EXPECT_EQ(t->hours()[16], 1800);
    EXPECT_EQ(t->hours()[17], 0);
    EXPECT_EQ(t->metres(), 214);
    EXPECT_EQ(t->clicks(), 1386);
    EXPECT_FALSE(t->isStarted());
    EXPECT_FALSE(defaults.store().contains(ActivityTracker::defaultsKey));
}

// The shared tracker is made in every process, command-line renders included: preview data must
// not open the display; the first start makes the input source once and listens to it.
TEST_F(TrackerTest, InputIsMadeOnTheFirstStartOnly) {
    int made = 0;
    ActivityTracker t(ActivityTracker::InputMaker([&] {
                          ++made;
                          auto in = std::make_unique<FakeInput>();
                          input = in.get();
                          return std::unique_ptr<InputActivity>(std::move(in));
                      }),
                      &defaults.store(), &clock);
    t.loadPreviewData();
    t.stop();
    EXPECT_EQ(made, 0);

    t.start();
    t.start();
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->starts, 1);
    input->click();
    EXPECT_EQ(t.clicks(), 1386 + 1);
}

TEST_F(TrackerTest, ANullInputMakerTracksNothing) {
    ActivityTracker t(ActivityTracker::InputMaker([] { return std::unique_ptr<InputActivity>(); }),
                      &defaults.store(), &clock);
    t.start();
    t.sample();
    EXPECT_EQ(t.activeSeconds(), 0);
    EXPECT_EQ(t.metresPerPoint(), ActivityTracker::fallbackMetresPerPoint);
}
