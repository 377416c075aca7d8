/*
 * Drives FocusTimer through focus sessions and breaks without waiting for real time. FocusRig
 * installs a FixedClock as the shared clock, gives the timer a fake notifier, a fake sound player
 * and a store of its own, and moves time by setting the clock and calling tick(). The end of a
 * phase shows in the timer's state, the posted texts, the played names and the per-day record in
 * the store, and the tests compare these. The last test swaps the fake notifier for a D-Bus one to
 * see the texts arrive at a server.
 */
#include "main/services/FocusTimer.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "tests/services/PrivateBus.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kb;
using Phase = FocusTimer::Phase;

namespace {

struct Posted {
    QString title, body;
    bool operator==(const Posted&) const = default;
};

class FakeNotifier : public Notifier {
public:
    void post(const QString& title, const QString& body) override { posted.push_back({title, body}); }
    std::vector<Posted> posted;
};

class FakeSound : public SoundPlayer {
public:
    void play(const QString& name) override { played << name; }
    QStringList played;
};

// Local time, so that the date is 7 March in whatever zone the tests run and the record's key is
// 2025-3-7.
const QDateTime kMorning(QDate(2025, 3, 7), QTime(9, 0), Qt::LocalTime);

// Holds what the timer refers to. Members are destroyed in reverse order, so the timer goes first,
// while the store, clock and settings still exist. The rig replaces the shared clock, so only one
// rig may be alive at a time.
struct FocusRig {
    test::ScopedDefaults defaults;
    FixedClock clock{kMorning};
    FocusTimer::Settings settings;
    std::shared_ptr<FakeNotifier> notifier = std::make_shared<FakeNotifier>();
    std::shared_ptr<FakeSound> sound = std::make_shared<FakeSound>();
    std::unique_ptr<FocusTimer> timer;

    FocusRig() { Clock::setShared(&clock); }
    // Withdraws the pointer before the clock member is destroyed; otherwise the shared clock would
    // dangle after the test.
    ~FocusRig() { Clock::setShared(nullptr); }
    // Call it after preparing the store and the clock, since the stored count is expected to show
    // at once. Settings are handed over as a callback, so changes to the rig's settings reach an
    // existing timer. A second call destroys the timer that an earlier reference points to.
    FocusTimer& make() {
        timer = std::make_unique<FocusTimer>([this] { return settings; }, notifier, sound, &defaults.store());
        return *timer;
    }
    // Lets the running phase reach its end and the next tick see it.
    void runOut() {
        // A failed ASSERT leaves only this function: the dereference below is skipped, but the
        // calling test goes on.
        ASSERT_TRUE(timer->endDate());
        // Lands exactly on the end and not past it, so a tick at that very instant must already
        // finish the phase.
        clock.set(*timer->endDate());
        timer->tick();
    }
};

}  // namespace

TEST(FocusTimer, Phases) {
    EXPECT_EQ(FocusTimer::rawValue(Phase::focus), "focus");
    EXPECT_EQ(FocusTimer::rawValue(Phase::shortBreak), "shortBreak");
    EXPECT_EQ(FocusTimer::rawValue(Phase::longBreak), "longBreak");
    EXPECT_EQ(FocusTimer::title(Phase::focus), "Focus");
    EXPECT_EQ(FocusTimer::title(Phase::shortBreak), "Break");
    EXPECT_EQ(FocusTimer::title(Phase::longBreak), "Long break");
    // Month and day carry no leading zero; the stored record uses this exact text as its key.
    EXPECT_EQ(FocusTimer::dayKey(QDate(2025, 3, 7)), "2025-3-7");
    EXPECT_EQ(FocusTimer::dayKey(QDate(2025, 12, 31)), "2025-12-31");
}

TEST(FocusTimer, EightSessionsOfADay) {
    FocusRig rig;
    FocusTimer& t = rig.make();
    EXPECT_EQ(t.phase(), Phase::focus);
    EXPECT_EQ(t.remaining(), 1500);
    EXPECT_EQ(t.completedToday(), 0);
    // The clock runs on through the loop: 8 sessions, 6 short and 2 long breaks take 200 + 30 + 30
    // minutes, from 9:00 to 13:20, so the completions all fall on one day.
    for (int session = 1; session <= 8; ++session) {
        t.start();
        EXPECT_TRUE(t.tickActive());
        rig.clock.advance(1499);
        t.tick();  // not yet
        EXPECT_EQ(t.phase(), Phase::focus);
        rig.runOut();
        const bool longBreak = session % 4 == 0;
        EXPECT_EQ(t.phase(), longBreak ? Phase::longBreak : Phase::shortBreak) << session;
        EXPECT_TRUE(t.isRunning()) << "breaks start by themselves";
        EXPECT_EQ(t.remaining(rig.clock.now()), longBreak ? 900 : 300);
        EXPECT_EQ(t.completedToday(), session);
        // The extra parentheses around Posted keep the comma inside the braces from splitting the
        // macro's arguments.
        EXPECT_EQ(rig.notifier->posted.back(),
                  (Posted{"Focus session done", longBreak ? "Nice work. Take 15 minutes." : "Nice work. Take 5 minutes."}));
        EXPECT_EQ(rig.sound->played.back(), "Glass");

        // The timer started this break itself, so there is an end date to run to without a call to
        // start().
        rig.runOut();
        EXPECT_EQ(t.phase(), Phase::focus);
        EXPECT_FALSE(t.isRunning()) << "a focus session waits for the user";
        EXPECT_FALSE(t.tickActive());
        EXPECT_EQ(t.remaining(), 1500);
        EXPECT_EQ(rig.notifier->posted.back(),
                  (Posted{"Break's over", "Ready for the next session? Click the Focus widget to start."}));
        EXPECT_EQ(rig.sound->played.back(), "Hero");
    }
    // Two notices per round, one for the session and one for the break.
    EXPECT_EQ(rig.notifier->posted.size(), 16u);
    EXPECT_EQ(rig.defaults.store().value(FocusTimer::kCompletedKey).toObject(), (QJsonObject{{"2025-3-7", 8}}));
}

TEST(FocusTimer, SkipResetAndDurations) {
    FocusRig rig;
    // Three stored sessions make the next one the fourth, which would earn a long break if it were
    // completed.
    rig.defaults.store().set(FocusTimer::kCompletedKey, QJsonObject{{"2025-3-7", 3}});
    FocusTimer& t = rig.make();
    EXPECT_EQ(t.completedToday(), 3);

    // A skipped fourth session leads to a short break, records nothing and starts nothing.
    t.start();
    rig.clock.advance(60);
    t.skip();
    EXPECT_EQ(t.phase(), Phase::shortBreak);
    EXPECT_FALSE(t.isRunning());
    EXPECT_FALSE(t.tickActive());
    EXPECT_EQ(t.remaining(), 300);
    EXPECT_EQ(t.completedToday(), 3);
    EXPECT_TRUE(rig.notifier->posted.empty());
    EXPECT_TRUE(rig.sound->played.empty());
    t.skip();
    EXPECT_EQ(t.phase(), Phase::focus);
    EXPECT_EQ(t.remaining(), 1500);

    // Pause with 3.4 s left; the new start ends 3.4 s later.
    t.start();
    // 1496.6 s pass before the pause. The 100 s that follow while paused must not be taken off the
    // remainder.
    rig.clock.advance(1500 - 3.4);
    t.toggle();
    EXPECT_FALSE(t.isRunning());
    EXPECT_DOUBLE_EQ(t.remaining(), 3.4);
    rig.clock.advance(100);
    t.toggle();
    EXPECT_EQ(rig.clock.now().msecsTo(*t.endDate()), 3400);

    // A change while running waits for the next phase; while paused it resets to the new length.
    rig.settings.focusMinutes = 50;
    t.durationsChanged();
    EXPECT_EQ(rig.clock.now().msecsTo(*t.endDate()), 3400);
    t.pause();
    t.durationsChanged();
    // 50 × 60 seconds; the 3.4 s that were left are dropped.
    EXPECT_EQ(t.remaining(), 3000);

    // Reset during a break: focus at full length, the count kept.
    t.start();
    rig.runOut();
    // This completion is the fourth, three from the store plus this one. The skipped session did
    // not count.
    EXPECT_EQ(t.phase(), Phase::longBreak);
    EXPECT_EQ(t.completedToday(), 4);
    t.reset();
    EXPECT_EQ(t.phase(), Phase::focus);
    EXPECT_FALSE(t.isRunning());
    EXPECT_EQ(t.remaining(), 3000);
    EXPECT_EQ(t.completedToday(), 4);
}

TEST(FocusTimer, DayRecord) {
    {
        // Yesterday's count does not carry over, and the record keeps only today's key.
        FocusRig rig;
        rig.defaults.store().set(FocusTimer::kCompletedKey, QJsonObject{{"2025-3-6", 3}});
        FocusTimer& t = rig.make();
        EXPECT_EQ(t.completedToday(), 0);
        t.start();
        rig.runOut();
        EXPECT_EQ(t.completedToday(), 1);
        EXPECT_EQ(rig.defaults.store().value(FocusTimer::kCompletedKey).toObject(), (QJsonObject{{"2025-3-7", 1}}));
    }
    {
        // Running through midnight: the old count shows until the first session of the new day.
        FocusRig rig;
        rig.clock.set(QDateTime(QDate(2025, 3, 6), QTime(23, 50), Qt::LocalTime));
        rig.defaults.store().set(FocusTimer::kCompletedKey, QJsonObject{{"2025-3-6", 3}});
        FocusTimer& t = rig.make();
        EXPECT_EQ(t.completedToday(), 3);
        // The same timer is kept while the date changes; one built now would find only yesterday's
        // key and show 0.
        rig.clock.set(kMorning);
        EXPECT_EQ(t.completedToday(), 3);
        t.start();
        rig.runOut();
        EXPECT_EQ(t.completedToday(), 1);
        // A carried-over count of 3 would make this the fourth session and give a long break. The
        // short one shows that the new day starts from zero before the break is chosen.
        EXPECT_EQ(t.phase(), Phase::shortBreak);
    }
    {
        // A record of another shape counts as empty and is replaced at the next completion.
        FocusRig rig;
        rig.defaults.store().set(FocusTimer::kCompletedKey, QStringLiteral("garbage"));
        FocusTimer& t = rig.make();
        EXPECT_EQ(t.completedToday(), 0);
        t.start();
        rig.runOut();
        EXPECT_EQ(rig.defaults.store().value(FocusTimer::kCompletedKey).toObject(), (QJsonObject{{"2025-3-7", 1}}));
    }
}

TEST(FocusTimer, SoundOffStillNotifies) {
    FocusRig rig;
    rig.settings.focusSound = false;
    FocusTimer& t = rig.make();
    t.start();
    rig.runOut();
    rig.runOut();
    EXPECT_TRUE(rig.sound->played.empty());
    EXPECT_EQ(rig.notifier->posted.size(), 2u);
}

TEST(FocusTimer, DurationsAreClampedAndProgressBounded) {
    FocusRig rig;
    // Minutes for focus, short break and long break, then the sound switch. The first is far above
    // the limit and the second below zero.
    rig.settings = {std::numeric_limits<int>::max(), -5, 0, true};
    FocusTimer& t = rig.make();
    EXPECT_EQ(t.duration(Phase::focus), FocusTimer::kMaxMinutes * 60.0);
    EXPECT_EQ(t.duration(Phase::shortBreak), 0);
    EXPECT_EQ(t.duration(Phase::longBreak), 0);
    EXPECT_EQ(t.progress(rig.clock.now()), 0);
    t.start();
    // Half the length, as kMaxMinutes × 60 is the whole in seconds. The next advance brings the
    // total to one and a half lengths, where remaining and progress stop at 0 and 1.
    rig.clock.advance(FocusTimer::kMaxMinutes * 30.0);
    EXPECT_DOUBLE_EQ(t.progress(rig.clock.now()), 0.5);
    rig.clock.advance(FocusTimer::kMaxMinutes * 60.0);
    EXPECT_EQ(t.remaining(rig.clock.now()), 0);
    EXPECT_EQ(t.progress(rig.clock.now()), 1);
    t.tick();
    // A zero-minute break ends at the next tick; the body never reads a negative length.
    EXPECT_EQ(rig.notifier->posted.back().body, "Nice work. Take 0 minutes.");
    // Even a break of no length is started as a phase of its own and needs a tick of its own to
    // end.
    EXPECT_TRUE(t.isRunning());
    t.tick();
    EXPECT_EQ(t.phase(), Phase::focus);
    EXPECT_FALSE(t.isRunning());
}

TEST(FocusTimer, PreviewData) {
    FocusRig rig;
    FocusTimer& t = rig.make();
    t.loadPreviewData();
    EXPECT_EQ(t.phase(), Phase::focus);
    EXPECT_FALSE(t.isRunning());
    EXPECT_EQ(t.remaining(), 1122);
    EXPECT_EQ(t.completedToday(), 2);
    // Sample data must stay out of the stored record, where it would count as real sessions.
    EXPECT_FALSE(rig.defaults.store().contains(FocusTimer::kCompletedKey));
}

// The end of a session reaches a real notification server on a bus of this test's own.
TEST(FocusTimer, NotificationReachesTheServer) {
    // Declared before the rig, so the bus outlives the timer and the notifier that uses its
    // connection.
    test::PrivateBus bus;
    ASSERT_TRUE(bus.ok());
    QTemporaryDir dir;
    const QString log = dir.filePath("notify.log");
    ASSERT_TRUE(bus.startMock({"--template", "notification_daemon", "-l", log}, "org.freedesktop.Notifications"));

    FocusRig rig;
    // Built here instead of through make(), which would pass the fake notifier.
    rig.timer = std::make_unique<FocusTimer>([&rig] { return rig.settings; },
                                             std::make_shared<DBusNotifier>(bus.connection(), "Kestrelboard"),
                                             rig.sound, &rig.defaults.store());
    rig.timer->start();
    rig.runOut();
    const auto logged = [&] {
        QFile f(log);
        // A log that does not exist yet reads as empty text, so the wait below simply tries again.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return logged().contains("Notify"); }, 20000)) << logged().toStdString();
    const QString line = logged();
    // The quotation marks are part of the search, so the logged argument must be the whole string
    // and not merely contain it.
    EXPECT_TRUE(line.contains("\"Kestrelboard\"")) << line.toStdString();
    EXPECT_TRUE(line.contains("\"Focus session done\"")) << line.toStdString();
    EXPECT_TRUE(line.contains("\"Nice work. Take 5 minutes.\"")) << line.toStdString();
}
