#pragma once
// Batteries of peripherals (mice, keyboards, game pads) as the kernel lists them under
// /sys/class/power_supply: the entries whose "scope" is "Device", with "model_name" and
// "capacity". The root is injectable so tests read fixture trees.
#include <QString>
#include <vector>

namespace kb {

struct PeripheralBattery {
    QString product;  // model_name, plain text
    int percent = 0;  // capacity, 0…100

    bool operator==(const PeripheralBattery&) const = default;
};

// Entries in name order; an entry without a product name or a whole-number capacity is skipped.
std::vector<PeripheralBattery> readPeripheralBatteries(
    const QString& root = QStringLiteral("/sys/class/power_supply"));

}  // namespace kb
