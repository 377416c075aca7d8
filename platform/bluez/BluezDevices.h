#pragma once
// Connected Bluetooth devices from BlueZ (org.bluez on the system bus): the Device1 objects of
// ObjectManager.GetManagedObjects that are connected, with Battery1.Percentage where the device
// reports one. One blocking call with a timeout; meant for a worker thread. Without a system bus
// (containers, tests) the reader returns nothing.
#include <QDBusConnection>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace kb {

// One connected device. Levels are percentages (0…100) as the device reports them.
struct BluetoothDevice {
    QString name;                // Alias, else Name; plain text
    std::optional<QString> type; // a short type word derived from BlueZ's Icon ("Headset", "Mouse", …)
    std::optional<double> mainLevel;
    std::optional<double> leftLevel;
    std::optional<double> rightLevel;
    std::optional<double> caseLevel;
    QString address;

    bool operator==(const BluetoothDevice&) const = default;
};

// object path -> interface -> properties, as GetManagedObjects returns it.
using BluezObjects = QMap<QString, QMap<QString, QVariantMap>>;

// The connected devices among the objects, in object-path order.
std::vector<BluetoothDevice> connectedBluetoothDevices(const BluezObjects& objects);

// The type word for a freedesktop icon name that BlueZ gives a device; nullopt for none.
std::optional<QString> bluetoothTypeForIcon(const QString& icon);

class BluezReader {
public:
    // Reads from the given connection; without one, from the system bus.
    explicit BluezReader(std::optional<QDBusConnection> connection = std::nullopt, int timeoutMs = 3000);
    std::vector<BluetoothDevice> read() const;

private:
    std::optional<QDBusConnection> connection_;
    int timeoutMs_;
};

}  // namespace kb
