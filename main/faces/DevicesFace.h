#pragma once
// The devices face: this computer's battery and the connected Bluetooth devices with their
// levels.
#include "main/faces/SharedControls.h"
#include "main/services/BatteryReader.h"
#include "main/services/DevicesService.h"

#include <optional>
#include <vector>

namespace kb {

namespace DevicesFace {

inline constexpr int maxRows = 4;

// The rows shown: "Computer" first when the computer has a battery, then the devices; at most 4.
std::vector<DeviceRow> rows(const std::vector<DeviceRow>& devices, const std::optional<BatteryInfo>& battery);
// "73%": round(level × 100), halves away from zero, the level clamped to 0…1.
QString percentText(double level);
// The bar's colour: the accent from 0.2 up or while charging, else `down`.
QColor levelColor(const DeviceRow& row, const SkinStyle& style);

view::View line(const SkinStyle& style, const DeviceRow& row);
view::View view(const SkinStyle& style, const std::vector<DeviceRow>& devices, const std::optional<BatteryInfo>& battery);

}  // namespace DevicesFace
}  // namespace kb
