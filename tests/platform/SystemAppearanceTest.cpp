// The appearance reader against a fake desktop portal on the private session bus.
#include "platform/SystemAppearance.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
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

// Holds every colour-scheme read; the test answers them later with the light scheme.
class SlowPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    std::vector<QDBusMessage> held;
    void answerLight(QDBusConnection& bus) {
        for (const QDBusMessage& m : held)
            bus.send(m.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(uint(0)))))));
        held.clear();
    }

public slots:
    QDBusVariant Read(const QString& ns, const QString&) {
        setDelayedReply(true);
        if (ns == "org.freedesktop.appearance") held.push_back(message());
        return {};
    }
};

}  // namespace

TEST(SystemAppearance, AnAnswerOlderThanAnAnnouncedChangeIsDropped) {
    QDBusConnection serviceBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "slow-portal");
    SlowPortal portal;
    ASSERT_TRUE(serviceBus.registerObject("/org/freedesktop/portal/desktop", &portal, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serviceBus.registerService("org.kestrelboard.test.SlowPortal"));

    kb::SystemAppearance appearance(QDBusConnection::sessionBus(), "org.kestrelboard.test.SlowPortal");
    appearance.setGsettingsFallback(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !portal.held.empty(); }, 3000));
    QDBusMessage signal = QDBusMessage::createSignal("/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings", "SettingChanged");
    signal << QString("org.freedesktop.appearance") << QString("color-scheme") << QVariant::fromValue(QDBusVariant(uint(1)));
    serviceBus.send(signal);
    ASSERT_TRUE(QTest::qWaitFor([&] { return appearance.isDark(); }, 3000));

    // The read asked before the change now answers with the light scheme it saw then.
    portal.answerLight(serviceBus);
    QTest::qWait(200);
    EXPECT_TRUE(appearance.isDark());

    // A read asked after the change is taken.
    appearance.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !portal.held.empty(); }, 3000));
    portal.answerLight(serviceBus);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !appearance.isDark(); }, 3000));
    serviceBus.unregisterService("org.kestrelboard.test.SlowPortal");
}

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
