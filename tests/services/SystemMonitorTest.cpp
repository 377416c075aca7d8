// The monitor's publish cycle over fake sources and a fixed clock: first tick, rates and totals,
// counters that go down, the volume gate, single-flight reads, preview data.
#include "main/services/SystemMonitor.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <gtest/gtest.h>

using namespace kb;

namespace {

// Each reading is a public field that a test changes between ticks, and the read methods hand back
// whatever the field holds at that moment. Volumes are delivered inside the call; process rows are
// too, unless holdProcesses is set.
struct FakeSources : SystemMonitor::Sources {
    CPUReading cpu{0.0, {0.0, 0.0}};
    std::optional<std::array<double, 3>> load = std::array<double, 3>{1.5, 1.0, 0.5};
    // 250 used of 1000 in total gives the fraction 0.25 that the first tick pushes into the memory
    // history.
    MemoryInfo memory{1000, 250, 200, 50, 0};
    std::optional<BatteryInfo> battery;
    double uptimeSeconds = 100;
    NetworkTotals net;
    // The volume flagged as root is the one the monitor is expected to report as its main disk.
    std::vector<DiskInfo> disks{{"/", "/", 100, 40, true}, {"Data", "/data", 10, 5, false}};
    int diskReads = 0, processReads = 0;
    bool holdProcesses = false;  // keep process reads outstanding until released
    std::vector<std::function<void(std::vector<ProcessRow>)>> pendingProcesses;
    std::vector<ProcessRow> rows{{1, "a", 50, 1}, {2, "b", 10, 2}};

    CPUReading readCPU() override { return cpu; }
    std::optional<std::array<double, 3>> readLoad() override { return load; }
    MemoryInfo readMemory() override { return memory; }
    std::optional<BatteryInfo> readBattery() override { return battery; }
    double uptime() override { return uptimeSeconds; }
    NetworkTotals readNetwork() override { return net; }
    void readDisks(std::function<void(std::vector<DiskInfo>)> done) override {
        ++diskReads;
        done(disks);
    }
    // With holdProcesses set, the callback is parked in pendingProcesses and the read stays
    // outstanding until a test calls it, which is how overlapping and late deliveries are staged.
    // The monitor must always ask for 8 rows.
    void topProcesses(int n, std::function<void(std::vector<ProcessRow>)> done) override {
        ++processReads;
        EXPECT_EQ(n, 8);
        if (holdProcesses) pendingProcesses.push_back(std::move(done));
        else done(rows);
    }
};

struct MonitorTest : ::testing::Test {
    FixedClock clock{QDateTime(QDate(2025, 3, 7), QTime(10, 0))};
    // The monitor takes ownership of this object, and the raw pointer is kept so that tests can
    // change readings. The declaration order matters: the monitor is built from src and clock, so
    // both must come before it, and it is destroyed before the clock it points to.
    FakeSources* src = new FakeSources;
    SystemMonitor monitor{std::unique_ptr<SystemMonitor::Sources>(src), &clock};
    // Runs the queued events, because process rows reach the monitor through the event loop and
    // not inside the source's callback.
    static void deliver() { QCoreApplication::processEvents(); }
    // The clock moves before the tick, so the tick measures its rates over exactly the given
    // seconds, and whatever it queued is delivered before the test looks.
    void tickAfter(double seconds) {
        clock.advance(seconds);
        monitor.tick();
        deliver();
    }
};

}  // namespace

TEST_F(MonitorTest, InitialStateAndFirstTick) {
    // Histories start full, with 60 zeros, so their length is the same before and after a tick.
    EXPECT_EQ(monitor.cpuHistory(), std::vector<double>(60, 0.0));
    EXPECT_EQ(monitor.loadAverage(), (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(monitor.uptime(), 100);  // read once at creation
    EXPECT_FALSE(monitor.mainDisk());

    src->net = {5000, 7000};
    src->uptimeSeconds = 120;
    QSignalSpy spy(&monitor, &SystemMonitor::changed);
    monitor.tick();
    deliver();
    EXPECT_GE(spy.count(), 1);
    EXPECT_EQ(monitor.cpu(), 0.0);
    EXPECT_EQ(monitor.perCore(), std::vector<double>(2, 0.0));
    EXPECT_EQ(monitor.downRate(), 0.0);
    // The counters already read 5000 and 7000, but the first reading only sets the baseline:
    // counting it as traffic would add everything sent since boot to the session.
    EXPECT_EQ(monitor.sessionDown(), 0u);
    EXPECT_EQ(monitor.sessionUp(), 0u);
    for (const auto* h : {&monitor.cpuHistory(), &monitor.downHistory(), &monitor.upHistory(), &monitor.loadHistory(),
                          &monitor.memoryHistory()})
        EXPECT_EQ(h->size(), 60u);
    EXPECT_EQ(monitor.loadAverage(), (std::array<double, 3>{1.5, 1.0, 0.5}));
    EXPECT_EQ(monitor.loadHistory().back(), 1.5);
    EXPECT_EQ(monitor.memoryHistory().back(), 0.25);
    EXPECT_EQ(monitor.uptime(), 120);
    EXPECT_FALSE(monitor.battery());
    ASSERT_TRUE(monitor.mainDisk());
    EXPECT_EQ(monitor.mainDisk()->path, QStringLiteral("/"));
    EXPECT_EQ(monitor.processes().size(), 0u);  // not wanted
}

// A rate is the counter's growth divided by the seconds since the last tick, with 1 ms as the
// smallest divisor. From 1000 to 3000 bytes in 2 s gives 1000 per second, and 100 bytes in 0.5 ms
// give 100 / 0.001 = 100000. A counter that falls counts as no traffic in that direction only, and
// its new value becomes the baseline, so 100 to 600 adds 500.
TEST_F(MonitorTest, RatesTotalsAndCountersThatGoDown) {
    struct Step {
        const char* what;
        double after;
        NetworkTotals net;
        double down, up;
        std::uint64_t sessionDown, sessionUp;
    };
    // The steps run in order on one monitor, so each row's counters are measured against the row
    // before it and the session totals add up down the table.
    const Step steps[] = {
        {"baseline", 0, {1000, 500}, 0, 0, 0, 0},
        {"2000 bytes in 2 s", 2, {3000, 900}, 1000, 200, 2000, 400},
        {"rx went down: no traffic that way, totals kept", 2, {100, 1300}, 0, 200, 2000, 800},
        {"next tick measures from the new counter", 1, {600, 1300}, 500, 0, 2500, 800},
        {"ticks 0.5 ms apart divide by 1 ms", 0.0005, {700, 1301}, 100000, 1000, 2600, 801},
        {"a clock that stands still also divides by 1 ms", 0, {701, 1301}, 1000, 0, 2601, 801},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        src->net = s.net;
        tickAfter(s.after);
        EXPECT_DOUBLE_EQ(monitor.downRate(), s.down);
        EXPECT_DOUBLE_EQ(monitor.upRate(), s.up);
        EXPECT_EQ(monitor.sessionDown(), s.sessionDown);
        EXPECT_EQ(monitor.sessionUp(), s.sessionUp);
        EXPECT_DOUBLE_EQ(monitor.downHistory().back(), s.down);
        EXPECT_EQ(monitor.downHistory().size(), 60u);
    }
}

TEST(SystemMonitor, AReadingsRevisionMovesOnlyWhenItsValueChanges) {
    using M = SystemMonitor;
    // Each case changes one reading and names the complete set of items whose revision may move.
    // An item missing from the set that moves anyway fails the case, just as one that stays still
    // does.
    const struct {
        const char* what;
        std::function<void(FakeSources&, SystemMonitor&)> change;
        std::set<int> moved;
    } cases[] = {
        {"the same readings", [](FakeSources&, SystemMonitor&) {}, {}},
        {"a battery appears", [](FakeSources& s, SystemMonitor&) { s.battery = BatteryInfo{0.73, true, true, false, 48}; },
         {M::batteryItem}},
        {"the processor gets busier", [](FakeSources& s, SystemMonitor&) { s.cpu = {0.5, {0.4, 0.6}}; },
         {M::cpuItem, M::perCoreItem, M::cpuHistoryItem}},
        {"the load rises", [](FakeSources& s, SystemMonitor&) { s.load = std::array<double, 3>{0.5, 0, 0}; },
         {M::loadItem, M::loadHistoryItem}},
        {"memory is taken", [](FakeSources& s, SystemMonitor&) { s.memory.used = 250; }, {M::memoryItem, M::memoryHistoryItem}},
        {"bytes arrive", [](FakeSources& s, SystemMonitor&) { s.net = {3000, 1000}; },
         {M::ratesItem, M::rateHistoryItem, M::sessionItem}},
        {"time passes", [](FakeSources& s, SystemMonitor&) { s.uptimeSeconds += 2; }, {M::uptimeItem}},
        {"volumes read again, the same", [](FakeSources&, SystemMonitor& m) { m.volumesChanged(); }, {}},
        {"a volume fills", [](FakeSources& s, SystemMonitor& m) { s.disks[0].free -= 1, m.volumesChanged(); }, {M::disksItem}},
        {"another process is busiest", [](FakeSources& s, SystemMonitor&) { std::swap(s.rows[0], s.rows[1]); },
         {M::processesItem}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Readings of zero fill the histories' zeros, so only what the case changes moves.
        FixedClock clock{QDateTime(QDate(2025, 3, 7), QTime(10, 0))};
        auto* src = new FakeSources;
        src->load = std::array<double, 3>{0, 0, 0};
        src->memory = {1000, 0, 0, 0, 0};
        src->net = {1000, 1000};
        SystemMonitor monitor{std::unique_ptr<SystemMonitor::Sources>(src), &clock};
        monitor.setWantsProcesses(true);
        // Two ticks take in the network baseline and the first volumes and process rows, so
        // revisions that move during start-up are not blamed on the case.
        for (int i = 0; i < 2; ++i) {
            clock.advance(2);
            monitor.tick();
            QCoreApplication::processEvents();
        }
        std::array<std::uint64_t, M::itemCount> before{};
        for (int i = 0; i < M::itemCount; ++i) before[size_t(i)] = monitor.revision(i);
        c.change(*src, monitor);
        // The clock advances 2 s in every case, yet the uptime item moves only where the fake's
        // own uptimeSeconds was changed, because uptime comes from the source and not from the
        // clock.
        clock.advance(2);
        monitor.tick();
        // Process rows arrive through the event loop, so the revisions are compared only after it
        // has run.
        QCoreApplication::processEvents();
        std::set<int> moved;
        for (int i = 0; i < M::itemCount; ++i)
            if (monitor.revision(i) != before[size_t(i)]) moved.insert(i);
        EXPECT_EQ(moved, c.moved);
    }
}

TEST_F(MonitorTest, ResetOfTotalsKeepsTheBaseline) {
    src->net = {1000, 1000};
    tickAfter(0);
    src->net = {4000, 2000};
    tickAfter(2);
    ASSERT_EQ(monitor.sessionDown(), 3000u);
    // The reset clears the totals but not the counters last read. The next tick therefore counts
    // 4500 - 4000 = 500 and 2100 - 2000 = 100; had the baseline gone too, that tick would only set
    // a new one and both totals would stay 0.
    monitor.resetSessionTotals();
    EXPECT_EQ(monitor.sessionDown(), 0u);
    EXPECT_EQ(monitor.sessionUp(), 0u);
    src->net = {4500, 2100};
    tickAfter(2);
    EXPECT_EQ(monitor.sessionDown(), 500u);
    EXPECT_EQ(monitor.sessionUp(), 100u);
}

TEST_F(MonitorTest, VolumesAreReadAtMostEvery30sOrAfterAMountChange) {
    // start() ticks at once, so the first volume read happens here without a tick from the test,
    // and the 30 s are counted from this moment.
    monitor.start(2);
    deliver();
    EXPECT_EQ(src->diskReads, 1);
    EXPECT_EQ(monitor.disks().size(), 2u);
    tickAfter(10);
    monitor.start(5);  // a second start within 30 s ticks at once without re-reading volumes
    deliver();
    EXPECT_EQ(src->diskReads, 1);
    monitor.volumesChanged();  // something was mounted: the next tick reads again
    tickAfter(1);
    EXPECT_EQ(src->diskReads, 2);
    // The last read came one tick ago, after volumesChanged(), and not at start(): a forced read
    // restarts the 30 s. The next tick is 30.001 s after it and reads again.
    tickAfter(30);  // exactly 30 s is not more than 30 s
    EXPECT_EQ(src->diskReads, 2);
    tickAfter(0.001);
    EXPECT_EQ(src->diskReads, 3);
    // An empty volume list is published like any other, and the main disk goes with it instead of
    // lingering from the earlier read.
    src->disks.clear();
    monitor.volumesChanged();
    tickAfter(1);
    EXPECT_TRUE(monitor.disks().empty());
    EXPECT_FALSE(monitor.mainDisk());
}

TEST_F(MonitorTest, ProcessReadsAreSingleFlightAndOnlyWhileWanted) {
    src->holdProcesses = true;
    tickAfter(2);
    EXPECT_EQ(src->processReads, 0);
    // Wanting processes follows from the set of widget kinds: it turns on when the set holds the
    // processes kind and off when it does not, as the clock-only set shows further down.
    monitor.setWantedKinds({WidgetKind::cpu, WidgetKind::processes});
    EXPECT_TRUE(monitor.wantsProcesses());
    tickAfter(2);
    tickAfter(2);
    tickAfter(2);
    EXPECT_EQ(src->processReads, 1);  // one read until it delivers
    ASSERT_EQ(src->pendingProcesses.size(), 1u);
    QSignalSpy ticks(&monitor, &SystemMonitor::changed), rows(&monitor, &SystemMonitor::processesChanged);
    src->pendingProcesses[0](src->rows);
    EXPECT_TRUE(monitor.processes().empty());  // handed over on the main thread's next turn
    deliver();
    EXPECT_EQ(monitor.processes(), src->rows);
    EXPECT_EQ(rows.count(), 1);  // told on their own signal, not as another tick
    EXPECT_EQ(ticks.count(), 0);
    // Delivering the first read frees the slot, so this tick may start the second.
    tickAfter(2);
    EXPECT_EQ(src->processReads, 2);
    src->pendingProcesses[1]({});  // a failed read delivers an empty list, which is published
    deliver();
    EXPECT_TRUE(monitor.processes().empty());

    src->holdProcesses = false;
    tickAfter(2);
    EXPECT_EQ(monitor.processes(), src->rows);
    monitor.setWantedKinds({WidgetKind::clock});
    EXPECT_FALSE(monitor.wantsProcesses());
    // Nothing wants processes now, so the count stays at 3: two held reads and the one answered at
    // once.
    tickAfter(2);
    EXPECT_EQ(src->processReads, 3);
    EXPECT_EQ(monitor.processes(), src->rows);  // keeps its rows
}

TEST_F(MonitorTest, LateDeliveryToAGoneMonitorIsDropped) {
    auto* fake = new FakeSources;
    fake->holdProcesses = true;
    std::function<void(std::vector<ProcessRow>)> late;
    {
        SystemMonitor m(std::unique_ptr<SystemMonitor::Sources>(fake), &clock);
        m.setWantsProcesses(true);
        m.tick();
        // The callback is copied out while the monitor lives, because the fake that stores it
        // belongs to the monitor and is destroyed with it.
        late = fake->pendingProcesses.at(0);
    }
    late({{1, "x", 1, 1}});
    deliver();  // must not touch the destroyed monitor
    SUCCEED();
}

TEST_F(MonitorTest, FailedLoadReadGivesZerosAndIntervalIsGuarded) {
    // An empty optional stands for a failed load read. It is published as three zeros and still
    // pushes 0.0 into the history.
    src->load.reset();
    monitor.start(0.001);
    EXPECT_EQ(monitor.loadAverage(), (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(monitor.loadHistory().back(), 0.0);
    EXPECT_EQ(monitor.interval(), SystemMonitor::minimumInterval);
    // An interval that is too short is raised to the minimum, but one that is not a number falls
    // back to 2 s.
    monitor.start(std::nan(""));
    EXPECT_EQ(monitor.interval(), 2.0);
}

TEST_F(MonitorTest, PreviewDataMatchesTheSampleValues) {
    QSignalSpy spy(&monitor, &SystemMonitor::changed);
    monitor.loadPreviewData();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_NEAR(monitor.cpu(), 0.29135663846757, 1e-12);
    // In the preview data the current figures and the histories must agree, so that a face showing
    // both a number and a graph does not contradict itself.
    EXPECT_EQ(monitor.cpu(), monitor.cpuHistory().back());
    ASSERT_EQ(monitor.perCore().size(), 10u);
    EXPECT_NEAR(monitor.perCore()[1], 0.728135, 1e-6);
    for (double v : monitor.perCore()) {
        EXPECT_GE(v, 0.15);
        EXPECT_LE(v, 0.75);
    }
    for (const auto* h : {&monitor.cpuHistory(), &monitor.loadHistory(), &monitor.memoryHistory(),
                          &monitor.downHistory(), &monitor.upHistory()}) {
        EXPECT_EQ(h->size(), 60u);
        for (double v : *h) EXPECT_GE(v, 0.0);
    }
    EXPECT_EQ(monitor.downRate(), monitor.downHistory().back());
    EXPECT_EQ(monitor.upRate(), monitor.upHistory().back());
    EXPECT_EQ(monitor.loadAverage(), (std::array<double, 3>{2.31, 2.05, 1.88}));
    EXPECT_NEAR(monitor.memory().fraction(), 0.381260, 1e-6);
    ASSERT_TRUE(monitor.mainDisk());
    EXPECT_EQ(monitor.mainDisk()->name, QStringLiteral("Hard Disk"));
    EXPECT_NEAR(monitor.mainDisk()->usedFraction(), 0.573607, 1e-6);
    EXPECT_EQ(monitor.battery(), (BatteryInfo{0.73, true, true, false, 48}));
    EXPECT_EQ(monitor.sessionDown(), 23670000000u);
    EXPECT_EQ(monitor.sessionUp(), 4120000000u);
    // 44580 s is 12 hours and 23 minutes.
    EXPECT_EQ(monitor.uptime(), 44580);
    ASSERT_EQ(monitor.processes().size(), 8u);
    EXPECT_EQ(monitor.processes()[0], (ProcessRow{1, "Firefox", 13.2, 8.4}));
    EXPECT_EQ(monitor.processes()[7], (ProcessRow{8, "Terminal", 0.6, 0.5}));
    EXPECT_EQ(src->diskReads, 0);  // nothing was sampled
}

TEST(SystemMonitorReal, OneTickOnThisMachine) {
    SystemMonitor m(SystemMonitor::procSources());
    m.setWantsProcesses(true);
    m.tick();
    EXPECT_GT(m.memory().total, 0u);
    EXPECT_FALSE(m.perCore().empty());
    EXPECT_GT(m.uptime(), 0);
    // Memory, cores and uptime are there as soon as tick() returns, while volumes and processes
    // are waited for with the event loop running, for at most 5 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.disks().empty() && !m.processes().empty(); }, 5000));
    EXPECT_TRUE(m.disks()[0].isRoot);
    EXPECT_LE(m.processes().size(), 8u);
}
