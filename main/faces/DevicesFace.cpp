#include "main/faces/DevicesFace.h"

#include "main/core/base/Numeric.h"
#include "main/services/SystemMonitor.h"

namespace kb::DevicesFace {

using namespace view;

std::vector<DeviceRow> rows(const std::vector<DeviceRow>& devices, const std::optional<BatteryInfo>& battery) {
    std::vector<DeviceRow> out;
    if (battery)
        out.push_back(DeviceRow{.name = QStringLiteral("Computer"), .kind = DeviceRow::Kind::mac,
                                .battery = battery->percent, .charging = battery->isCharging, .detail = std::nullopt});
    for (const DeviceRow& d : devices) {
        if (int(out.size()) >= maxRows) break;
        out.push_back(d);
    }
    return out;
}

QString percentText(double level) {
    return QString::number(saturatingRound<int>(clampFinite(level, 0, 1, 0) * 100)) + QLatin1Char('%');
}

QColor levelColor(const DeviceRow& row, const SkinStyle& style) {
    const double v = row.battery ? clampFinite(*row.battery, 0, 1, 0) : 0;
    return v >= 0.2 || row.charging ? style.accent : style.down;
}

View line(const SkinStyle& style, const DeviceRow& row) {
    // A name a shade too wide narrows before it is cut ("Computer" in the skins with wide letters).
    Views text2{text(row.name).font(style.body(12)).foreground(style.ink).lineLimit(1).minimumScaleFactor(0.85).id("name")};
    if (row.battery)
        text2.push_back(SharedControls::levelBar(*row.battery, levelColor(row, style), style.faint).frame(std::nullopt, 2.5).id("level"));
    View trailing;
    if (row.battery) {
        Views parts;
        if (row.charging) parts.push_back(symbol(QStringLiteral("bolt.fill")).font(Fonts::sf(8, FontWeight::bold)).foreground(style.accent).id("bolt"));
        parts.push_back(text(percentText(*row.battery)).font(style.body(10.5)).foreground(style.soft).monospacedDigit().id("percent"));
        trailing = hstack(VAlign::center, 2, std::move(parts)).fixedSize();
    } else {
        trailing = text(QStringLiteral("On")).font(style.body(10.5)).foreground(style.soft).id("on");
    }
    return hstack(VAlign::center, 6, {
        symbol(DeviceRow::symbol(row.kind)).font(Fonts::sf(11.5, FontWeight::medium)).foreground(style.soft).frame(16, std::nullopt),
        vstack(HAlign::leading, 3, std::move(text2)),
        spacer(2),
        trailing,
    });
}

View view(const SkinStyle& style, const std::vector<DeviceRow>& devices, const std::optional<BatteryInfo>& battery) {
    const std::vector<DeviceRow> shown = rows(devices, battery);
    Views children{SharedControls::header(style, QStringLiteral("Devices"), QStringLiteral("dot.radiowaves.left.and.right"))};
    if (shown.empty()) {
        children.push_back(spacer(0));
        children.push_back(text(QStringLiteral("No Bluetooth devices connected")).font(style.body(11)).foreground(style.soft).id("empty"));
    } else {
        for (const DeviceRow& r : shown) children.push_back(line(style, r).id(QStringLiteral("row:") + r.name));
        children.push_back(spacer(0));
    }
    return SharedControls::sharedPadding(vstack(HAlign::leading, 6, std::move(children)), style);
}

}  // namespace kb::DevicesFace
