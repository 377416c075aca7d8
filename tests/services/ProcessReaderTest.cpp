// The process sampler: /proc/[pid]/stat lines, current CPU share between two snapshots, memory
// share, kernel threads, row counts.
#include "main/services/ProcessReader.h"
#include "main/services/MemoryReader.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace kb;

namespace {
std::string statLine(long pid, const std::string& comm, unsigned long long utime, unsigned long long stime,
                     unsigned long long start, long rss, unsigned long flags = 0x400100) {
    std::string s = std::to_string(pid) + " (" + comm + ") S 1 1 1 0 -1 " + std::to_string(flags) + " 0 0 0 0 " +
                    std::to_string(utime) + " " + std::to_string(stime) + " 0 0 20 0 1 0 " + std::to_string(start) +
                    " 1000000 " + std::to_string(rss) + " 18446744073709551615 0 0 0\n";
    return s;
}
}  // namespace

TEST(ProcessReader, ParsesStatLinesWithOddNames) {
    struct Case {
        std::string line;
        std::optional<ProcStat> expected;
    };
    const Case cases[] = {
        {statLine(412, "tmux: server", 30, 12, 900, 250), ProcStat{412, "tmux: server", 42, 900, 250, false}},
        {statLine(77, "a) b", 1, 1, 5, 3), ProcStat{77, "a) b", 2, 5, 3, false}},
        {statLine(78, "((x))", 0, 0, 5, 3), ProcStat{78, "((x))", 0, 5, 3, false}},
        {statLine(79, "new\nline", 0, 0, 5, 3), ProcStat{79, "newline", 0, 5, 3, false}},
        {statLine(80, "caf\xc3\xa9\x7f", 0, 0, 5, 3), ProcStat{80, QString::fromUtf8("caf\xc3\xa9"), 0, 5, 3, false}},
        {statLine(2, "kthreadd", 0, 0, 1, 0, 0x208040), ProcStat{2, "kthreadd", 0, 1, 0, true}},
        {"damaged\n", std::nullopt},
        {"12 (short) S 1 2 3\n", std::nullopt},
        {"x (name) S 1 1 1 0 -1 0 0 0 0 0 1 1 0 0 20 0 1 0 5 100 7\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parsePidStat(c.line), c.expected);
    }
}

TEST(ProcessReader, SamplerGivesCurrentShareNotLifetimeAverage) {
    ProcessSampler sampler(100.0, 4096);
    const std::uint64_t mem = 4096ull * 1000;  // 1000 pages installed
    ProcessSampler::Snapshot a{{
        {10, "steady", 100, 5, 10, false},
        {12, "old owner", 9000, 7, 0, false},
        {13, "counter back", 500, 8, 0, false},
        {2, "kworker", 0, 1, 0, true},
    }, 1000, mem};
    const auto first = sampler.sample(a);
    for (const auto& r : first) EXPECT_EQ(r.cpu, 0.0) << r.name.toStdString();

    // Two seconds later at 100 ticks per second.
    ProcessSampler::Snapshot b{{
        {10, "steady", 300, 5, 10, false},     // 200 ticks in 2 s: one whole processor
        {11, "newcomer", 50, 900, 0, false},   // not seen before: all its ticks fall in the interval
        {12, "new owner", 10, 950, 0, false},  // pid reused (other start time): 10 ticks, not -8990
        {13, "counter back", 400, 8, 0, false},
        {2, "kworker", 1000, 1, 0, true},      // kernel threads are not listed
    }, 3000, mem};
    const auto rows = sampler.sample(b);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (ProcessRow{10, "steady", 100.0, 1.0}));
    EXPECT_EQ(rows[1], (ProcessRow{11, "newcomer", 25.0, 0.0}));
    EXPECT_EQ(rows[2], (ProcessRow{12, "new owner", 5.0, 0.0}));
    EXPECT_EQ(rows[3], (ProcessRow{13, "counter back", 0.0, 0.0}));
}

TEST(ProcessReader, ZeroIntervalAndUnknownMemoryStayFinite) {
    ProcessSampler sampler(100.0, 4096);
    sampler.sample({{{10, "p", 0, 1, 5, false}}, 1000, 0});
    const auto rows = sampler.sample({{{10, "p", 1, 1, 5, false}}, 1000, 0});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].cpu, 100.0 * 1 / 100.0 / 0.001);  // Δt floored at 1 ms
    EXPECT_EQ(rows[0].memory, 0.0);
}

TEST(ProcessReader, TopDeliversOnceWithAtMostNRowsFromTheFixtureTree) {
    const long page = sysconf(_SC_PAGESIZE);
    const double memTotal = 16000000.0 * 1024;
    for (int n : {8, 2}) {
        SCOPED_TRACE(n);
        ProcessReader reader(test::fixture("proc/laptop"), std::chrono::milliseconds(0));
        std::atomic<int> calls{0};
        std::vector<ProcessRow> got;
        reader.top(n, [&](std::vector<ProcessRow> rows) {
            got = std::move(rows);
            ++calls;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return calls.load() == 1; }, 5000));
        QCoreApplication::processEvents();
        EXPECT_EQ(calls.load(), 1);
        // Unchanged counters: every share is 0, so the order is by pid; kthreadd and the damaged
        // entry are left out.
        std::vector<ProcessRow> expected = {
            {1, "systemd", 0, 100.0 * 3000 * page / memTotal},
            {77, "a) b", 0, 100.0 * 1000 * page / memTotal},
            {412, "tmux: server", 0, 100.0 * 2000 * page / memTotal},
        };
        if (expected.size() > static_cast<std::size_t>(n)) expected.resize(n);
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].id, expected[i].id);
            EXPECT_EQ(got[i].name, expected[i].name);
            EXPECT_DOUBLE_EQ(got[i].memory, expected[i].memory);
        }
    }
}

TEST(ProcessReader, RealSystemListsThisProcess) {
    ProcessReader reader(QStringLiteral("/"), std::chrono::milliseconds(20));
    std::atomic<bool> done{false};
    std::vector<ProcessRow> rows;
    reader.top(100000, [&](std::vector<ProcessRow> r) {
        rows = std::move(r);
        done = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 5000));
    const auto self = std::find_if(rows.begin(), rows.end(), [](const ProcessRow& r) { return r.id == getpid(); });
    ASSERT_NE(self, rows.end());
    EXPECT_GT(self->memory, 0.0);
    EXPECT_GE(self->cpu, 0.0);
}

TEST(ProcessReader, SnapshotsFollowProcessesThatComeAndGo) {
    const auto openFiles = [] { return QDir(QStringLiteral("/proc/self/fd")).count(); };
    const auto before = openFiles();
    {
        ProcessReader reader(QStringLiteral("/"), std::chrono::milliseconds(0));
        const auto find = [](const ProcessSampler::Snapshot& s, std::int64_t pid) {
            const auto it = std::find_if(s.processes.begin(), s.processes.end(), [&](const ProcStat& p) { return p.pid == pid; });
            return it == s.processes.end() ? std::optional<ProcStat>() : std::optional<ProcStat>(*it);
        };
        const auto first = find(reader.snapshot(), getpid());
        ASSERT_TRUE(first);
        // The files kept open from one snapshot to the next show what is current: this process's
        // ticks grow while it works (a stale file would never show it).
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::optional<ProcStat> later;
        while (std::chrono::steady_clock::now() < until) {
            const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
            volatile unsigned spin = 0;
            while (std::chrono::steady_clock::now() < spinUntil) spin = spin + 1;
            later = find(reader.snapshot(), getpid());
            ASSERT_TRUE(later);
            if (later->ticks > first->ticks) break;
        }
        EXPECT_GT(later->ticks, first->ticks);

        // A process started between snapshots appears; one that ended is gone.
        QProcess child;
        child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        ASSERT_TRUE(child.waitForStarted());
        EXPECT_TRUE(find(reader.snapshot(), child.processId()));
        child.kill();
        child.waitForFinished();
        EXPECT_FALSE(find(reader.snapshot(), child.processId()));
    }
    // Every file the reader kept is closed with it.
    EXPECT_EQ(openFiles(), before);
}
