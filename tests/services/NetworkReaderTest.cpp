// /proc/net/dev: which interfaces count, 64-bit counters, damaged lines.
#include "main/services/NetworkReader.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kb;

TEST(NetworkReader, CountsWiredAndWirelessLinksOnly) {
    struct Case {
        const char* name;
        bool counts;
    };
    const Case cases[] = {
        {"en0", true},    {"en5", true},      {"enp3s0", true},  {"eth0", true},     {"wlp2s0", true},
        {"wlan0", true},  {"wwan0", true},    {"lo", false},     {"docker0", false}, {"veth1a2b", false},
        {"br-0a1b", false}, {"virbr0", false}, {"tun0", false},  {"wg0", false},     {"ifb0", false},
        {"utun3", false}, {"awdl0", false},   {"bridge0", false},
    };
    for (const auto& c : cases) EXPECT_EQ(NetworkReader::counts(c.name), c.counts) << c.name;
}

TEST(NetworkReader, SumsTheFixtureWithCountersAbove32Bits) {
    const auto t = NetworkReader::totals(test::fixture("proc/laptop"));
    // eth0 + enp3s0 + wlp2s0 + wwan0; enp3s0's counters are above 2^32.
    EXPECT_EQ(t.rx, 1000ull + 5000000000ull + 300 + 7);
    EXPECT_EQ(t.tx, 2000ull + 6000000000ull + 400 + 8);
    EXPECT_EQ(NetworkReader::totals(test::fixture("proc/no-such-tree")), (NetworkTotals{0, 0}));
}

TEST(NetworkReader, ASumThatWouldOverflowSaturates) {
    const auto t = NetworkReader::parse("eth0: 18446744073709551615 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n"
                                        "eth1: 5 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n");
    EXPECT_EQ(t.rx, UINT64_MAX);
    EXPECT_EQ(t.tx, 2u);
}
