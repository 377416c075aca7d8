// Processor load from /proc/stat: deltas per core, overall fraction over the per-core lines,
// counters that go backwards, processors that come and go.
#include "main/services/CPUReader.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kb;

namespace {
std::string statText(const std::vector<std::vector<unsigned long long>>& cores) {
    std::string s = "cpu  0 0 0 0 0 0 0 0 0 0\n";
    for (std::size_t i = 0; i < cores.size(); ++i) {
        s += "cpu" + std::to_string(i);
        for (auto v : cores[i]) s += " " + std::to_string(v);
        s += "\n";
    }
    return s + "intr 1 2 3\nctxt 5\n";
}
}  // namespace

TEST(CPUReader, ParsesPerCoreLinesInKernelOrderAndSkipsAggregate) {
    const auto cores = parseProcStat(statText({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {10, 20, 30, 40, 50, 60, 70, 80, 0, 0}}));
    ASSERT_TRUE(cores);
    ASSERT_EQ(cores->size(), 2u);
    EXPECT_EQ((*cores)[0], (CoreTicks{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ((*cores)[1].steal, 80u);
    // Old kernels print four columns only; no processor line at all is a failed read.
    const auto old = parseProcStat("cpu0 5 6 7 8\n");
    ASSERT_TRUE(old);
    EXPECT_EQ((*old)[0], (CoreTicks{5, 6, 7, 8, 0, 0, 0, 0}));
    EXPECT_FALSE(parseProcStat("cpu  1 2 3 4\nintr 5\n"));
    EXPECT_FALSE(parseProcStat(""));
}

TEST(CPUReader, FractionsFromDeltasTable) {
    struct Case {
        const char* what;
        std::vector<std::vector<unsigned long long>> before, after;
        double total;
        std::vector<double> perCore;
    };
    // Columns: user nice system idle iowait irq softirq steal guest guest_nice.
    const Case cases[] = {
        {"busy 30 of 100 on core 0, idle core 1 leaves the sum alone",
         {{100, 0, 100, 800, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 1000, 0, 0, 0, 0, 0, 0}},
         {{120, 5, 105, 860, 10, 0, 0, 0, 0, 0}, {0, 0, 0, 1100, 0, 0, 0, 0, 0, 0}},
         30.0 / 200.0, {0.3, 0.0}},
        {"irq, softirq and steal are busy; iowait is idle; guest is not counted twice",
         {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, {{10, 0, 0, 50, 20, 5, 5, 10, 10, 0}}, 30.0 / 100.0, {0.3}},
        {"a core whose counters did not move gives 0",
         {{5, 5, 5, 5, 5, 5, 5, 5, 0, 0}}, {{5, 5, 5, 5, 5, 5, 5, 5, 0, 0}}, 0.0, {0.0}},
        {"iowait going backwards is no progress, not a huge number",
         {{100, 0, 0, 100, 500, 0, 0, 0, 0, 0}}, {{150, 0, 0, 150, 400, 0, 0, 0, 0, 0}}, 0.5, {0.5}},
        {"a counter reset to near zero does not spike",
         {{18446744073709551000ULL, 0, 0, 100, 0, 0, 0, 0, 0, 0}}, {{3, 0, 0, 103, 0, 0, 0, 0, 0, 0}}, 0.0, {0.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPUReader r;
        const auto first = r.update(parseProcStat(statText(c.before)));
        EXPECT_EQ(first.total, 0.0);
        EXPECT_EQ(first.perCore, std::vector<double>(c.before.size(), 0.0));
        const auto second = r.update(parseProcStat(statText(c.after)));
        EXPECT_DOUBLE_EQ(second.total, c.total);
        ASSERT_EQ(second.perCore.size(), c.perCore.size());
        for (std::size_t i = 0; i < c.perCore.size(); ++i) EXPECT_DOUBLE_EQ(second.perCore[i], c.perCore[i]);
    }
}

TEST(CPUReader, ProcessorCountChangeGivesOneRoundOfZeros) {
    CPUReader r;
    r.update(parseProcStat(statText({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}})));
    // One processor went offline: zeros for the new count, then normal fractions.
    const auto changed = r.update(parseProcStat(statText({{50, 0, 0, 50}, {50, 0, 0, 50}, {50, 0, 0, 50}})));
    EXPECT_EQ(changed.total, 0.0);
    EXPECT_EQ(changed.perCore, std::vector<double>(3, 0.0));
    const auto next = r.update(parseProcStat(statText({{100, 0, 0, 100}, {50, 0, 0, 150}, {50, 0, 0, 50}})));
    EXPECT_DOUBLE_EQ(next.total, 50.0 / 200.0);
    EXPECT_DOUBLE_EQ(next.perCore[0], 0.5);
}

TEST(CPUReader, FailedReadKeepsTheLastGoodBaseline) {
    CPUReader r;
    r.update(parseProcStat(statText({{0, 0, 0, 0}})));
    const auto failed = r.update(std::nullopt);
    EXPECT_EQ(failed.total, 0.0);
    EXPECT_TRUE(failed.perCore.empty());
    const auto next = r.update(parseProcStat(statText({{25, 0, 0, 75}})));
    EXPECT_DOUBLE_EQ(next.total, 0.25);
}

TEST(CPUReader, ReadsTheFixtureTreeAndDegradesWithoutIt) {
    CPUReader r(test::fixture("proc/laptop"));
    const auto first = r.read();
    EXPECT_EQ(first.perCore, std::vector<double>(4, 0.0));
    EXPECT_EQ(r.read().perCore.size(), 4u);  // unchanged counters: all zero, same count

    CPUReader missing(test::fixture("proc/no-such-tree"));
    const auto none = missing.read();
    EXPECT_EQ(none.total, 0.0);
    EXPECT_TRUE(none.perCore.empty());
}
