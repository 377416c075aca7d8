#include "main/services/DevicesService.h"

#include "main/core/base/Numeric.h"

#include "main/services/StandardCompare.h"
#include "platform/MainThread.h"
#include "platform/view/Timeline.h"

#include <QPointer>
#include <QtConcurrent>
#include <algorithm>
#include <map>

namespace kb {

QString DeviceRow::symbol(Kind kind) {
    switch (kind) {
    case Kind::mac: return QStringLiteral("laptopcomputer");
    case Kind::headphones: return QStringLiteral("headphones");
    case Kind::earbuds: return QStringLiteral("airpodspro");
    case Kind::keyboard: return QStringLiteral("keyboard");
    case Kind::mouse: return QStringLiteral("magicmouse");
    case Kind::trackpad: return QStringLiteral("rectangle.and.hand.point.up.left");
    case Kind::controller: return QStringLiteral("gamecontroller");
    case Kind::speaker: return QStringLiteral("hifispeaker");
    case Kind::other: break;
    }
    return QStringLiteral("dot.radiowaves.left.and.right");
}

DeviceRow::Kind deviceKind(const QString& name, const std::optional<QString>& type) {
    using K = DeviceRow::Kind;
    // Order matters: the first keyword found decides.
    static const std::pair<const char*, K> keywords[] = {
        {"airpods", K::earbuds},       {"buds", K::earbuds},         {"earbud", K::earbuds},
        {"keyboard", K::keyboard},     {"trackpad", K::trackpad},    {"mouse", K::mouse},
        {"gamepad", K::controller},    {"controller", K::controller}, {"joystick", K::controller},
        {"speaker", K::speaker},       {"headset", K::headphones},   {"headphone", K::headphones},
        {"beats", K::headphones},
    };
    const QString text = (name + QLatin1Char(' ') + type.value_or(QString())).toLower();
    for (const auto& [keyword, kind] : keywords) {
        if (text.contains(QLatin1String(keyword))) return kind;
    }
    return K::other;
}

std::optional<DeviceRow> deviceRow(const BluetoothDevice& d) {
    const bool hasBuds = d.leftLevel || d.rightLevel;
    if (!d.type && !d.mainLevel && !hasBuds) return std::nullopt;
    DeviceRow row;
    row.name = d.name;
    row.kind = deviceKind(d.name, d.type);
    if (hasBuds) {
        QStringList parts;
        auto part = [&](const char* label, const std::optional<double>& level) {
            if (level) parts << QLatin1String(label) + QString::number(saturatingCast<qint64>(*level));
        };
        part("L ", d.leftLevel);
        part("R ", d.rightLevel);
        part("Case ", d.caseLevel);
        row.detail = parts.join(QStringLiteral(" \u00B7 "));
    }
    if (d.mainLevel) {
        row.battery = *d.mainLevel / 100.0;
    } else if (hasBuds) {
        // The weaker bud: that one runs out first. The case never counts.
        const double l = d.leftLevel.value_or(d.rightLevel.value_or(0));
        const double r = d.rightLevel.value_or(l);
        row.battery = std::min(l, r) / 100.0;
    }
    return row;
}

void sortDevices(std::vector<DeviceRow>& rows) {
    const StandardCompare less;
    std::stable_sort(rows.begin(), rows.end(), [&](const DeviceRow& a, const DeviceRow& b) {
        if (a.battery.has_value() != b.battery.has_value()) return a.battery.has_value();
        return less(a.name, b.name);
    });
}

std::vector<DeviceRow> mergeDevices(const std::vector<BluetoothDevice>& bluetooth,
                                    const std::vector<PeripheralBattery>& peripherals) {
    std::map<QString, DeviceRow> table;
    for (const BluetoothDevice& d : bluetooth) {
        if (auto row = deviceRow(d)) table[row->name] = std::move(*row);
    }
    for (const PeripheralBattery& p : peripherals) {
        DeviceRow row;
        row.name = p.product;
        const auto found = table.find(p.product);
        row.kind = found != table.end() ? found->second.kind : deviceKind(p.product, std::nullopt);
        row.battery = p.percent / 100.0;
        table[p.product] = std::move(row);
    }
    std::vector<DeviceRow> rows;
    rows.reserve(table.size());
    for (auto& [name, row] : table) rows.push_back(std::move(row));
    sortDevices(rows);
    return rows;
}

DevicesService::Sources DevicesService::systemSources() {
    return {[] { return BluezReader().read(); }, [] { return readPeripheralBatteries(); }};
}

DevicesService& DevicesService::shared() {
    static auto* service = new DevicesService();
    return *service;
}

DevicesService::DevicesService(Sources sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)) {}

std::vector<DeviceRow> DevicesService::scan(const Sources& sources) {
    return mergeDevices(sources.bluetooth ? sources.bluetooth() : std::vector<BluetoothDevice>{},
                        sources.peripherals ? sources.peripherals() : std::vector<PeripheralBattery>{});
}

void DevicesService::start() {
    if (started_ || preview_) return;
    started_ = true;
    refresh();
    timer_ = new view::GridTimer(this);  // on the whole minutes, with the clocks' steps
    timer_->start(kRefreshIntervalMs / 1000.0, [this] { refresh(); });
}

void DevicesService::refresh() {
    QPointer<DevicesService> self(this);
    Sources sources = sources_;
    (void)QtConcurrent::run([self, sources] {
        std::vector<DeviceRow> rows = scan(sources);
        deliverOnMainThread(self, [rows = std::move(rows)](DevicesService& me) mutable { me.setDevices(std::move(rows)); });
    });
}

void DevicesService::loadPreviewData() {
    preview_ = true;
    setDevices({
        {QStringLiteral("Earbuds"), DeviceRow::Kind::earbuds, 0.82, false, std::nullopt},
        {QStringLiteral("Keyboard"), DeviceRow::Kind::keyboard, 0.64, false, std::nullopt},
        {QStringLiteral("Mouse"), DeviceRow::Kind::mouse, 0.18, false, std::nullopt},
    });
}

void DevicesService::setDevices(std::vector<DeviceRow> rows) {
    devices_ = std::move(rows);
    emit devicesChanged();
}

}  // namespace kb
