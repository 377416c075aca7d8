// The appearance reader against a fake desktop portal on the private session bus.
#include "platform/SystemAppearance.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    uint colorScheme = 0;
    bool animations = true;

public slots:
    QDBusVariant Read(const QString& ns, const QString& key) {
        QVariant v;
        if (ns == "org.freedesktop.appearance" && key == "color-scheme") v = colorScheme;
        else if (ns == "org.gnome.desktop.interface" && key == "enable-animations") v = animations;
        // The portal wraps the value in a second variant.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(v)));
    }
};

}  // namespace

TEST(SystemAppearance, ReadsThePortalAndFollowsItsChanges) {
    QDBusConnection serviceBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-portal");
    ASSERT_TRUE(serviceBus.isConnected());
    FakePortal portal;
    portal.colorScheme = 1;
    portal.animations = false;
    ASSERT_TRUE(serviceBus.registerObject("/org/freedesktop/portal/desktop", &portal, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serviceBus.registerService("org.kestrelboard.test.Portal"));

    kb::SystemAppearance appearance(QDBusConnection::sessionBus(), "org.kestrelboard.test.Portal");
    EXPECT_TRUE(QTest::qWaitFor([&] { return appearance.isDark() && appearance.reduceMotion(); }, 3000));

    int changes = 0;
    QObject::connect(&appearance, &kb::SystemAppearance::changed, [&] { ++changes; });
    QDBusMessage signal = QDBusMessage::createSignal("/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings", "SettingChanged");
    signal << QString("org.freedesktop.appearance") << QString("color-scheme") << QVariant::fromValue(QDBusVariant(uint(2)));
    serviceBus.send(signal);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !appearance.isDark(); }, 3000));
    EXPECT_EQ(changes, 1);
    serviceBus.unregisterService("org.kestrelboard.test.Portal");
}

TEST(SystemAppearance, WithoutAPortalEverythingReadsLight) {
    kb::SystemAppearance appearance(QDBusConnection::sessionBus(), "org.kestrelboard.test.NoPortal");
    QTest::qWait(100);
    EXPECT_FALSE(appearance.isDark());
    EXPECT_FALSE(appearance.reduceMotion());
    EXPECT_TRUE(kb::SystemAppearance::isDarkScheme(1u));
    EXPECT_FALSE(kb::SystemAppearance::isDarkScheme(2u));
    EXPECT_FALSE(kb::SystemAppearance::isDarkScheme(QString("1x")));
}

#include "SystemAppearanceTest.moc"
