#include "main/services/DevicesService.h"
#include "platform/bluez/BluezDevices.h"
#include "platform/bluez/PeripheralBatteries.h"
#include "ServiceTestSupport.h"
#include "tests/support/RowTexts.h"
#include "tests/support/TestSupport.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <gtest/gtest.h>

using namespace kb;
using K = DeviceRow::Kind;
using kb::test::waitUntil;

namespace {
BluetoothDevice bt(QString name, std::optional<QString> type, std::optional<double> main = {},
                   std::optional<double> left = {}, std::optional<double> right = {},
                   std::optional<double> cs = {}) {
    BluetoothDevice d;
    d.name = std::move(name);
    d.type = std::move(type);
    d.mainLevel = main;
    d.leftLevel = left;
    d.rightLevel = right;
    d.caseLevel = cs;
    return d;
}
QStringList names(const std::vector<DeviceRow>& rows) { return kb::test::texts(rows, &DeviceRow::name); }
}  // namespace

TEST(DeviceKind, KeywordsInOrder) {
    struct Case {
        QString name;
        std::optional<QString> type;
        K kind;
    };
    const std::vector<Case> cases = {
        {"AirPods Pro", "Headphones", K::earbuds},   {"Galaxy Buds2", std::nullopt, K::earbuds},
        {"Beats Buds", std::nullopt, K::earbuds},     // "buds" before "beats"
        {"Keyboard and Mouse", std::nullopt, K::keyboard},
        {"Wireless Trackpad", std::nullopt, K::trackpad}, {"MX Master 3", "Mouse", K::mouse},
        {"Xbox Wireless", "Gamepad", K::controller},   {"Pro CONTROLLER", std::nullopt, K::controller},
        {"Flight Joystick", std::nullopt, K::controller}, {"Kitchen", "Speaker", K::speaker},
        {"WH-1000XM4", "Headset", K::headphones},     {"Studio", "Headphones", K::headphones},
        {"Beats Solo", std::nullopt, K::headphones},  {"Pixel 7", "Phone", K::other},
        {"Thing", std::nullopt, K::other},
    };
    for (const auto& c : cases) EXPECT_EQ(deviceKind(c.name, c.type), c.kind) << c.name.toStdString();
    EXPECT_EQ(DeviceRow::symbol(K::earbuds), "airpodspro");
    EXPECT_EQ(DeviceRow::symbol(K::other), "dot.radiowaves.left.and.right");
    EXPECT_EQ(DeviceRow::symbol(K::mac), "laptopcomputer");
}

TEST(DeviceRows, LevelsAndDetail) {
    struct Case {
        const char* what;
        BluetoothDevice in;
        bool kept;
        std::optional<double> battery;
        std::optional<QString> detail;
        K kind = K::other;
    };
    const QString dot = QString::fromUtf8(" \u00B7 ");
    const std::vector<Case> cases = {
        {"earbuds with buds and case", bt("Pixel Buds Pro", "Headphones", {}, 82, 85, 60), true, 0.82,
         "L 82" + dot + "R 85" + dot + "Case 60", K::earbuds},
        {"left bud alone", bt("Buds", "Headphones", {}, 29), true, 0.29, "L 29", K::earbuds},
        {"case level alone", bt("Buds", "Headphones", {}, {}, {}, 60), true, std::nullopt, std::nullopt, K::earbuds},
        {"main level wins over buds", bt("Buds", "Headphones", 90, 80, 70), true, 0.90, "L 80" + dot + "R 70", K::earbuds},
        {"percentage integer part", bt("Buds", std::nullopt, {}, 82.9, 85.2), true, 0.829, "L 82" + dot + "R 85", K::earbuds},
        {"no type, no level", bt("Mystery", std::nullopt), false, std::nullopt, std::nullopt},
        {"type only", bt("Desk Speaker", "Speaker"), true, std::nullopt, std::nullopt, K::speaker},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto row = deviceRow(c.in);
        ASSERT_EQ(row.has_value(), c.kept);
        if (!row) continue;
        ASSERT_EQ(row->battery.has_value(), c.battery.has_value());
        if (c.battery) {
            EXPECT_NEAR(*row->battery, *c.battery, 1e-12);
        }
        EXPECT_EQ(row->detail, c.detail);
        EXPECT_EQ(row->kind, c.kind);
        EXPECT_FALSE(row->charging);
    }
}

TEST(DeviceRows, MergeAndSort) {
    // Same name: the peripheral's level replaces the Bluetooth one and clears the detail; the
    // Bluetooth side decides the kind.
    auto rows = mergeDevices({bt("Keyboard K380", "Keyboard"), bt("Buds", "Headphones", {}, 50, 60)},
                             {{"Keyboard K380", 64}, {"Buds", 40}});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Buds");
    EXPECT_EQ(rows[0].kind, K::earbuds);
    EXPECT_DOUBLE_EQ(*rows[0].battery, 0.40);
    EXPECT_FALSE(rows[0].detail);
    EXPECT_EQ(rows[1].name, "Keyboard K380");
    EXPECT_EQ(rows[1].kind, K::keyboard);
    EXPECT_DOUBLE_EQ(*rows[1].battery, 0.64);

    // Names are compared exactly: two rows, the one with a battery first.
    rows = mergeDevices({bt("Office Keyboard", "Keyboard")}, {{"Keyboard K380", 70}});
    EXPECT_EQ(names(rows), (QStringList{"Keyboard K380", "Office Keyboard"}));
    EXPECT_EQ(rows[0].kind, K::keyboard);  // from its own product name

    // An unmatched peripheral takes its kind from its own name.
    rows = mergeDevices({}, {{"Wireless Controller", 80}});
    EXPECT_EQ(rows[0].kind, K::controller);

    // Battery first, numbers by value, case-insensitive; a later duplicate replaces an earlier one.
    rows = mergeDevices({bt("Mouse 10", "Mouse", 50), bt("mouse 9", "Mouse", 40), bt("Alpha", "Speaker"),
                         bt("Zed", "Keyboard", 10), bt("Alpha", "Speaker", 5)},
                        {});
    EXPECT_EQ(names(rows), (QStringList{"Alpha", "mouse 9", "Mouse 10", "Zed"}));
    rows = mergeDevices({bt("Mouse 10", "Mouse", 50), bt("Mouse 9", "Mouse"), bt("Aardvark", "Speaker")}, {});
    EXPECT_EQ(names(rows), (QStringList{"Mouse 10", "Aardvark", "Mouse 9"}));
}

TEST(PeripheralBatteries, ReadsDeviceScopeOnly) {
    const auto got = readPeripheralBatteries(kb::test::fixture("services/power_supply"));
    const std::vector<PeripheralBattery> expected = {{"MX Master 3", 55}, {"Wireless Controller", 80}};
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(readPeripheralBatteries("/nonexistent/power_supply").empty());
}

TEST(BluezDecoding, ConnectedDevicesOnly) {
    auto dev = [](QVariantMap p) { return QMap<QString, QVariantMap>{{"org.bluez.Device1", p}}; };
    BluezObjects objects;
    objects["/org/bluez/hci0"] = {{"org.bluez.Adapter1", {{"Name", "host"}}}};
    objects["/org/bluez/hci0/dev_1"] = dev({{"Connected", true}, {"Alias", " MX\nAnywhere 3 "}, {"Name", "raw"},
                                            {"Icon", "input-mouse"}});
    objects["/org/bluez/hci0/dev_1"]["org.bluez.Battery1"] = {{"Percentage", QVariant::fromValue<uchar>(18)}};
    objects["/org/bluez/hci0/dev_2"] = dev({{"Connected", false}, {"Alias", "Sleeping Keyboard"}});
    objects["/org/bluez/hci0/dev_3"] = dev({{"Connected", true}, {"Name", "Speaker X"}, {"Icon", "audio-card"}});
    objects["/org/bluez/hci0/dev_4"] = dev({{"Connected", "yes"}, {"Alias", "Wrong Type"}});
    objects["/org/bluez/hci0/dev_5"] = dev({{"Connected", true}, {"Alias", ""}});
    objects["/org/bluez/hci0/dev_6"] = dev({{"Connected", true}, {"Alias", "Odd"}, {"Icon", 7}});
    objects["/org/bluez/hci0/dev_6"]["org.bluez.Battery1"] = {{"Percentage", 250}};
    const auto got = connectedBluetoothDevices(objects);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].name, "MX Anywhere 3");
    EXPECT_EQ(got[0].type, QString("Mouse"));
    EXPECT_EQ(got[0].mainLevel, 18.0);
    EXPECT_EQ(got[1].name, "Speaker X");
    EXPECT_EQ(got[1].type, QString("Speaker"));
    EXPECT_FALSE(got[1].mainLevel);
    EXPECT_EQ(got[2].name, "Odd");
    EXPECT_FALSE(got[2].type);
    EXPECT_FALSE(got[2].mainLevel);  // out of range
}

TEST(DevicesService, PreviewBlocksStartAndScanPublishes) {
    int scans = 0;
    DevicesService::Sources sources{[&] {
                                        ++scans;
                                        return std::vector<BluetoothDevice>{bt("Pad", "Gamepad", 30)};
                                    },
                                    [] { return std::vector<PeripheralBattery>{}; }};
    {
        DevicesService service(sources);
        service.loadPreviewData();
        // Devices as BlueZ reports them, in general names: one level each, no left, right or case.
        ASSERT_EQ(service.devices().size(), 3u);
        EXPECT_EQ(names(service.devices()), (QStringList{"Earbuds", "Keyboard", "Mouse"}));
        for (const DeviceRow& d : service.devices()) EXPECT_FALSE(d.detail) << d.name.toStdString();
        EXPECT_EQ(service.devices()[0].kind, K::earbuds);
        service.start();
        kb::test::spin(100);
        EXPECT_EQ(scans, 0);
        EXPECT_EQ(service.devices()[2].name, "Mouse");
    }
    DevicesService service(sources);
    service.start();
    service.start();
    ASSERT_TRUE(waitUntil([&] { return !service.devices().empty(); }));
    EXPECT_EQ(service.devices()[0].kind, K::controller);
    kb::test::spin(50);
    EXPECT_EQ(scans, 1);
}

TEST(DevicesService, NoSystemBusMeansNoRows) {
    // A bus address that does not exist stands for a machine without a system bus.
    QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), "no-bus");
    EXPECT_TRUE(BluezReader(none, 500).read().empty());
    QDBusConnection::disconnectFromBus("no-bus");
}

// BlueZ as python-dbusmock's bluez5 template plays it, on a private "system" bus.
TEST(DevicesService, BluezOnAPrivateSystemBus) {
    QProcess daemon;
    daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    ASSERT_TRUE(daemon.waitForStarted());
    QByteArray address;
    ASSERT_TRUE(waitUntil([&] {
        address += daemon.readAllStandardOutput();
        return address.contains('\n');
    }));
    address = address.trimmed();
    QProcess mock;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SYSTEM_BUS_ADDRESS", QString::fromUtf8(address));
    mock.setProcessEnvironment(env);
    mock.start("/usr/bin/python3", {"-m", "dbusmock", "--system", "--template", "bluez5"});
    ASSERT_TRUE(mock.waitForStarted());

    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromUtf8(address), "mock-system");
    ASSERT_TRUE(bus.isConnected());
    auto call = [&](const QString& path, const QString& iface, const QString& method, QVariantList args) {
        auto msg = QDBusMessage::createMethodCall("org.bluez", path, iface, method);
        msg.setArguments(args);
        return bus.call(msg, QDBus::Block, 5000);
    };
    ASSERT_TRUE(waitUntil([&] {
        return call("/", "org.bluez.Mock", "AddAdapter", {"hci0", "host"}).type() == QDBusMessage::ReplyMessage;
    }, 20000));
    const QDBusMessage kb1 = call("/", "org.bluez.Mock", "AddDevice", {"hci0", "11:22:33:44:55:66", "Keyboard K380"});
    const QDBusMessage kb2 = call("/", "org.bluez.Mock", "AddDevice", {"hci0", "11:22:33:44:55:77", "Far Away Mouse"});
    ASSERT_EQ(kb1.type(), QDBusMessage::ReplyMessage);
    ASSERT_EQ(kb2.type(), QDBusMessage::ReplyMessage);
    const QString path = kb1.arguments().value(0).toString();
    QVariantMap props{{"Connected", true}, {"Icon", "input-keyboard"}};
    EXPECT_EQ(call(path, "org.freedesktop.DBus.Mock", "UpdateProperties",
                   {"org.bluez.Device1", props}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(call(path, "org.freedesktop.DBus.Mock", "AddProperties",
                   {"org.bluez.Battery1", QVariantMap{{"Percentage", QVariant::fromValue<uchar>(64)}}}).type(),
              QDBusMessage::ReplyMessage);

    DevicesService::Sources sources{[bus] { return BluezReader(bus, 5000).read(); },
                                    [] { return readPeripheralBatteries(kb::test::fixture("services/power_supply")); }};
    DevicesService service(sources);
    service.start();
    ASSERT_TRUE(waitUntil([&] { return !service.devices().empty(); }, 20000));
    const auto& rows = service.devices();
    ASSERT_EQ(names(rows), (QStringList{"Keyboard K380", "MX Master 3", "Wireless Controller"}));
    EXPECT_EQ(rows[0].kind, K::keyboard);
    EXPECT_DOUBLE_EQ(*rows[0].battery, 0.64);

    QDBusConnection::disconnectFromBus("mock-system");
    mock.kill();
    mock.waitForFinished();
    daemon.kill();
    daemon.waitForFinished();
}
