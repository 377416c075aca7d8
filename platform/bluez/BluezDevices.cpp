#include "platform/bluez/BluezDevices.h"

#include "main/core/base/OutsideText.h"
#include "platform/PlatformLog.h"
#include "platform/mpris/MprisClient.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <cmath>

namespace kb {

std::optional<QString> bluetoothTypeForIcon(const QString& icon) {
    static const QMap<QString, QString> table = {
        {"audio-headset", "Headset"},   {"audio-headphones", "Headphones"},
        {"audio-card", "Speaker"},      {"audio-speakers", "Speaker"},
        {"input-keyboard", "Keyboard"}, {"input-mouse", "Mouse"},
        {"input-gaming", "Gamepad"},    {"input-tablet", "Tablet"},
        {"phone", "Phone"},             {"computer", "Computer"},
    };
    const QString key = sanitizedOutsideText(icon, 64).trimmed().toLower();
    if (key.isEmpty()) return std::nullopt;
    return table.value(key, key);
}

namespace {
std::optional<double> percentage(const QVariant& v) {
    const auto n = mprisNumber(v);  // any numeric D-Bus type
    if (!n || *n < 0 || *n > 100) return std::nullopt;
    return *n;
}
}  // namespace

std::vector<BluetoothDevice> connectedBluetoothDevices(const BluezObjects& objects) {
    std::vector<BluetoothDevice> out;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const auto device = it->constFind(QStringLiteral("org.bluez.Device1"));
        if (device == it->cend()) continue;
        const QVariantMap& p = *device;
        const QVariant connected = p.value(QStringLiteral("Connected"));
        if (connected.metaType().id() != QMetaType::Bool || !connected.toBool()) continue;
        QString name;
        for (const char* key : {"Alias", "Name"}) {
            const QVariant v = p.value(QLatin1String(key));
            if (v.metaType().id() == QMetaType::QString) {
                name = sanitizedOutsideText(v.toString()).trimmed();
                if (!name.isEmpty()) break;
            }
        }
        if (name.isEmpty()) continue;
        BluetoothDevice d;
        d.name = name;
        const QVariant icon = p.value(QStringLiteral("Icon"));
        if (icon.metaType().id() == QMetaType::QString) d.type = bluetoothTypeForIcon(icon.toString());
        const QVariant address = p.value(QStringLiteral("Address"));
        if (address.metaType().id() == QMetaType::QString) d.address = sanitizedOutsideText(address.toString(), 64);
        const auto battery = it->constFind(QStringLiteral("org.bluez.Battery1"));
        if (battery != it->cend()) d.mainLevel = percentage(battery->value(QStringLiteral("Percentage")));
        out.push_back(std::move(d));
    }
    return out;
}

BluezReader::BluezReader(std::optional<QDBusConnection> connection, int timeoutMs)
    : connection_(std::move(connection)), timeoutMs_(timeoutMs) {}

std::vector<BluetoothDevice> BluezReader::read() const {
    const QDBusConnection conn = connection_ ? *connection_ : QDBusConnection::systemBus();
    if (!conn.isConnected()) {
        logOnce(lcDBus(), QtInfoMsg, QStringLiteral("Bluetooth devices unavailable: no system bus"));
        return {};
    }
    auto msg = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/"),
                                              QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                              QStringLiteral("GetManagedObjects"));
    const QDBusMessage reply = conn.call(msg, QDBus::Block, timeoutMs_);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("a{oa{sa{sv}}}")) {
        logOnce(lcDBus(), QtInfoMsg, QStringLiteral("Bluetooth devices unavailable: BlueZ does not answer (") +
                                         (reply.errorName().isEmpty() ? reply.signature() : reply.errorName()) + u')');
        return {};
    }
    BluezObjects objects;
    const auto arg = reply.arguments().first().value<QDBusArgument>();
    arg.beginMap();
    while (!arg.atEnd()) {
        arg.beginMapEntry();
        QDBusObjectPath path;
        arg >> path;
        QMap<QString, QVariantMap>& interfaces = objects[path.path()];
        arg.beginMap();
        while (!arg.atEnd()) {
            arg.beginMapEntry();
            QString name;
            QVariantMap props;
            arg >> name >> props;
            interfaces.insert(name, props);
            arg.endMapEntry();
        }
        arg.endMap();
        arg.endMapEntry();
    }
    arg.endMap();
    return connectedBluetoothDevices(objects);
}

}  // namespace kb
