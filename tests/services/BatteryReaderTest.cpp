// /sys/class/power_supply trees: laptops reporting energy or charge, desktops with only
// peripheral batteries, two batteries, adapters.
#include "main/services/BatteryReader.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kb;

TEST(BatteryReader, PowerSupplyTreesTable) {
    struct Case {
        const char* tree;
        std::optional<BatteryInfo> expected;
    };
    const Case cases[] = {
        // Energy figures, charging on an online adapter: 13.5 Wh missing at 16 W → 50.6 min.
        {"proc/laptop", BatteryInfo{0.73, true, true, false, 50}},
        // Charge figures, discharging, no adapter listed; the negative current is a magnitude: 3 Ah / 1.5 A.
        {"proc/battery-charge", BatteryInfo{0.75, false, false, false, 120}},
        // Plugged in but held below full: on AC by status, no time without power draw.
        {"proc/battery-not-charging", BatteryInfo{0.80, false, true, false, std::nullopt}},
        // Discharging with power_now 0 (still estimating): no time.
        {"proc/battery-discharging-idle", BatteryInfo{0.55, false, false, false, std::nullopt}},
        // Only a Bluetooth mouse battery (scope Device) and a UPS: no internal battery.
        {"proc/desktop", std::nullopt},
        // Two batteries: the first by name; time_to_empty_now is in seconds.
        {"proc/two-batteries", BatteryInfo{0.40, false, false, false, 90}},
        // Full with a capacity above 100 and a zero time: clamped, no time.
        {"proc/battery-full", BatteryInfo{1.0, false, true, true, std::nullopt}},
        {"proc/no-such-tree", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tree);
        const auto got = BatteryReader::read(test::fixture(c.tree));
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (!got) continue;
        EXPECT_NEAR(got->percent, c.expected->percent, 1e-12);
        EXPECT_EQ(got->isCharging, c.expected->isCharging);
        EXPECT_EQ(got->onAC, c.expected->onAC);
        EXPECT_EQ(got->isCharged, c.expected->isCharged);
        EXPECT_EQ(got->minutesRemaining, c.expected->minutesRemaining);
    }
}
