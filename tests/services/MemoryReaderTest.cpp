// /proc/meminfo mapped onto app, wired and compressed memory.
#include "main/services/MemoryReader.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kb;

TEST(MemoryReader, MapsMeminfoFieldsFromTheFixture) {
    const auto m = MemoryReader::read(test::fixture("proc/laptop"));
    EXPECT_EQ(m.total, 16000000ull * 1024);
    EXPECT_EQ(m.app, (4000000ull + 300000) * 1024);               // AnonPages + Shmem
    EXPECT_EQ(m.wired, (20000ull + 60000 + 1000 + 150000) * 1024);  // KernelStack + PageTables + SecPageTables + SUnreclaim
    EXPECT_EQ(m.compressed, 250000ull * 1024);                    // Zswap
    EXPECT_EQ(m.used, m.app + m.wired + m.compressed);
    EXPECT_DOUBLE_EQ(m.fraction(), static_cast<double>(m.used) / static_cast<double>(m.total));
}

TEST(MemoryReader, EdgeCasesTable) {
    struct Case {
        const char* what;
        const char* text;
        MemoryInfo expected;
    };
    const Case cases[] = {
        {"used never exceeds total", "MemTotal: 100 kB\nAnonPages: 80 kB\nSUnreclaim: 40 kB\n",
         {102400, 102400, 81920, 40960, 0}},
        {"old kernel: no Zswap, no SecPageTables", "MemTotal: 1000 kB\nAnonPages: 100 kB\nPageTables: 10 kB\n",
         {1024000, 112640, 102400, 10240, 0}},
        {"no MemTotal line: the installed memory stands in", "AnonPages: 1 kB\n", {777, 777, 1024, 0, 0}},
        {"junk values are skipped alone", "MemTotal: 10 kB\nAnonPages: lots kB\nShmem: 2 kB\n",
         {10240, 2048, 2048, 0, 0}},
        {"absurd sizes saturate", "MemTotal: 18446744073709551615 kB\nAnonPages: 18446744073709551615 kB\n",
         {UINT64_MAX, UINT64_MAX, UINT64_MAX, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MemoryReader::parse(c.text, 777), c.expected);
    }
    EXPECT_DOUBLE_EQ(MemoryReader::parse("MemTotal: 100 kB\nAnonPages: 80 kB\nSUnreclaim: 40 kB\n", 0).fraction(), 1.0);
    EXPECT_EQ(MemoryInfo{}.fraction(), 0.0);
}

TEST(MemoryReader, UnreadableMeminfoReportsInstalledMemoryWithNothingUsed) {
    const auto m = MemoryReader::read(test::fixture("proc/no-such-tree"));
    EXPECT_EQ(m.total, MemoryReader::physicalMemory());
    EXPECT_GT(m.total, 0u);
    EXPECT_EQ(m.used, 0u);
    EXPECT_EQ(m.fraction(), 0.0);
}
