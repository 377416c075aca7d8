#pragma once
// The computer's own battery from /sys/class/power_supply (kernel power-supply class ABI).
//
// The battery is the first supply, by name, of type "Battery" whose scope is not "Device"
// (peripherals such as mice and headsets report scope "Device"). Charge is read from "capacity",
// else energy_now/energy_full (µWh), else charge_now/charge_full (µAh). The time left comes from
// time_to_full_now / time_to_empty_now when the driver gives it, else from energy over power or
// charge over current.
#include <QString>
#include <optional>

namespace kb {

struct BatteryInfo {
    double percent = 0;      // 0…1, not 0…100
    bool isCharging = false;
    bool onAC = false;
    bool isCharged = false;
    std::optional<int> minutesRemaining;  // to full while charging, to empty otherwise
    bool operator==(const BatteryInfo&) const = default;
};

struct BatteryReader {
    // Reads <root>/sys/class/power_supply; absent when there is no internal battery.
    static std::optional<BatteryInfo> read(const QString& root = QStringLiteral("/"));
};

}  // namespace kb
