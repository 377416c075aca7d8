#include "main/faces/DevicesFace.h"
#include "main/skins/SkinRegistry.h"
#include "platform/view/Layout.h"

#include "tests/support/LayoutSupport.h"
#include "tests/support/RowTexts.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace {

DeviceRow device(const QString& name, std::optional<double> level, bool charging = false,
                 DeviceRow::Kind kind = DeviceRow::Kind::headphones) {
    return DeviceRow{.name = name, .kind = kind, .battery = level, .charging = charging, .detail = std::nullopt};
}

BatteryInfo macBattery() {
    BatteryInfo b;
    b.percent = 0.734;
    b.isCharging = true;
    return b;
}

QStringList names(const std::vector<DeviceRow>& rows) { return kb::test::texts(rows, &DeviceRow::name); }

}  // namespace

TEST(DevicesFace, Rows) {
    const std::vector<DeviceRow> six = {device("A", 0.5), device("B", 0.4), device("C", std::nullopt), device("D", 0.1),
                                        device("E", 0.9), device("F", 0.3)};
    const BatteryInfo battery = macBattery();
    struct Case { std::vector<DeviceRow> devices; std::optional<BatteryInfo> battery; QStringList names; };
    const Case cases[] = {
        {{}, std::nullopt, {}},
        {{}, battery, {"Computer"}},
        {six, battery, {"Computer", "A", "B", "C"}},
        {six, std::nullopt, {"A", "B", "C", "D"}},
        {{device("A", 0.5)}, std::nullopt, {"A"}},
    };
    for (const Case& c : cases) EXPECT_EQ(names(DevicesFace::rows(c.devices, c.battery)), c.names);
    const DeviceRow mac = DevicesFace::rows({}, battery).front();
    EXPECT_EQ(mac.kind, DeviceRow::Kind::mac);
    EXPECT_EQ(DeviceRow::symbol(mac.kind), "laptopcomputer");
    EXPECT_EQ(mac.battery, 0.734);
    EXPECT_TRUE(mac.charging);
    EXPECT_FALSE(mac.detail);
}

TEST(DevicesFace, PercentAndColour) {
    const std::pair<double, const char*> cases[] = {
        {0.734, "73%"}, {0.995, "100%"}, {0.004, "0%"}, {0.125, "13%"}, {1.7, "100%"}, {-1, "0%"}, {std::nan(""), "0%"},
    };
    for (auto [v, t] : cases) EXPECT_EQ(DevicesFace::percentText(v), t) << v;
    const SkinStyle s = style(Skin::paper);
    EXPECT_EQ(DevicesFace::levelColor(device("x", 0.19), s), s.down);
    EXPECT_EQ(DevicesFace::levelColor(device("x", 0.19, true), s), s.accent);
    EXPECT_EQ(DevicesFace::levelColor(device("x", 0.2), s), s.accent);
    EXPECT_EQ(DevicesFace::levelColor(device("x", std::nan("")), s), s.down);
}

TEST(DevicesFace, FaceRows) {
    const SkinStyle s = style(Skin::paper);
    const QString empty = layout(DevicesFace::view(s, {}, std::nullopt), QSizeF(170, 170)).dumpText().replace("\\n", " ");
    EXPECT_TRUE(empty.contains("'No Bluetooth devices connected'")) << empty.toStdString();

    const Layout l = layout(DevicesFace::view(s, {device("Keyboard", std::nullopt, false, DeviceRow::Kind::keyboard),
                                                  device("A very long headphone name that cannot fit", 0.5)},
                                              macBattery()),
                            QSizeF(170, 170), kb::test::exact());
    const QString dump = l.dumpText();
    EXPECT_TRUE(dump.contains("'73%'")) << dump.toStdString();
    EXPECT_TRUE(dump.contains("bolt.fill"));
    EXPECT_TRUE(dump.contains("'On'"));
    EXPECT_TRUE(dump.contains("'50%'"));
    // The long name is cut to one line and the percentage keeps its room inside the face.
    const auto entries = l.dump();
    for (const DumpEntry& e : entries) {
        if (e.kind == "Text") {
            EXPECT_LE(e.rect.right(), 170 - 15 + 0.01) << e.text.toStdString();
        }
        if (e.text.startsWith("A very")) {
            EXPECT_TRUE(e.text.endsWith(QChar(0x2026))) << e.text.toStdString();
        }
    }
}
