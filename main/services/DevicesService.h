#pragma once
// Connected Bluetooth devices and their battery levels, for the devices face.
//
// Two sources are merged: BlueZ's connected devices (name, type, level) and the peripheral
// batteries the kernel lists under /sys/class/power_supply (product name, level). A peripheral
// battery replaces the Bluetooth level of the device with exactly the same name; the Bluetooth
// side decides the kind. Rows with a battery come first, then by name with numbers compared by
// value. The scan runs off the main thread at start and every 60 s.
#include "platform/bluez/BluezDevices.h"
#include "platform/bluez/PeripheralBatteries.h"
#include "platform/view/Ticker.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace kb {

struct DeviceRow {
    enum class Kind { mac, headphones, earbuds, keyboard, mouse, trackpad, controller, speaker, other };

    QString name;  // plain text; also the row's identity
    Kind kind = Kind::other;
    std::optional<double> battery;  // 0…1
    bool charging = false;
    std::optional<QString> detail;  // "L 82 · R 85 · Case 60" for earbuds

    const QString& id() const { return name; }
    bool operator==(const DeviceRow&) const = default;

    // The symbol name the faces draw for a kind ("airpodspro", "keyboard", …).
    static QString symbol(Kind kind);
};

// The kind for a device name and an optional type word, by keyword.
DeviceRow::Kind deviceKind(const QString& name, const std::optional<QString>& type);

// A Bluetooth device as a row; nullopt when it has neither a type nor a main level nor a
// left or right level.
std::optional<DeviceRow> deviceRow(const BluetoothDevice& device);

// Both sources merged and sorted for display.
std::vector<DeviceRow> mergeDevices(const std::vector<BluetoothDevice>& bluetooth,
                                    const std::vector<PeripheralBattery>& peripherals);

// Battery rows first, then by name (numbers by value, case-insensitive, then code points).
void sortDevices(std::vector<DeviceRow>& rows);

class DevicesService : public QObject {
    Q_OBJECT
public:
    // Where the scan reads from; both run on a worker thread.
    struct Sources {
        std::function<std::vector<BluetoothDevice>()> bluetooth;
        std::function<std::vector<PeripheralBattery>()> peripherals;
    };
    static Sources systemSources();

    static DevicesService& shared();
    explicit DevicesService(Sources sources = systemSources(), QObject* parent = nullptr);

    const std::vector<DeviceRow>& devices() const { return devices_; }

    // Scans at once and then every 60 s; later calls, and calls after loadPreviewData(), do nothing.
    void start();
    // One scan off the main thread; its result replaces `devices` when it is done.
    void refresh();
    // Three sample rows; keeps a later start() from reading the system.
    void loadPreviewData();

    // Both sources, merged and sorted; any thread.
    static std::vector<DeviceRow> scan(const Sources& sources);

    static constexpr int kRefreshIntervalMs = 60'000;

signals:
    void devicesChanged();  // on every assignment of `devices`

private:
    void setDevices(std::vector<DeviceRow> rows);

    Sources sources_;
    std::vector<DeviceRow> devices_;
    view::GridTimer* timer_ = nullptr;
    bool started_ = false;
    bool preview_ = false;
};

}  // namespace kb
