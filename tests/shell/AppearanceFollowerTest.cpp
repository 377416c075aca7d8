// The appearance follower against a test portal on the private session bus: switching the
// portal's colour scheme swaps the light and dark partner skins of widgets, default skin and
// wallpaper, and nothing while the setting is off.
#include "main/core/AppSettings.h"
#include "main/app/AppearanceFollower.h"
#include "main/widgets/WidgetManager.h"
#include "platform/SystemAppearance.h"
#include "platform/UserDefaults.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace kb;

namespace {

class TestPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    uint colorScheme = 0;

public slots:
    QDBusVariant Read(const QString& ns, const QString& key) {
        QVariant v;
        if (ns == "org.freedesktop.appearance" && key == "color-scheme") v = colorScheme;
        return QDBusVariant(QVariant::fromValue(QDBusVariant(v)));
    }
};

struct Follower : ::testing::Test {
    test::ScopedDefaults defaults;
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "shell-test-portal");
    // A name of this process only: parallel tests never meet on the shared bus.
    QString service = QStringLiteral("org.kestrelboard.test.ShellPortal.p%1").arg(QCoreApplication::applicationPid());
    TestPortal portal;

    Follower() {
        AppSettings::shared().reload();
        bus.registerObject("/org/freedesktop/portal/desktop", &portal, QDBusConnection::ExportAllSlots);
        bus.registerService(service);
    }
    ~Follower() override { bus.unregisterService(service); }

    void setScheme(uint scheme) {
        portal.colorScheme = scheme;
        QDBusMessage signal = QDBusMessage::createSignal("/org/freedesktop/portal/desktop",
                                                         "org.freedesktop.portal.Settings", "SettingChanged");
        signal << QString("org.freedesktop.appearance") << QString("color-scheme") << QVariant::fromValue(QDBusVariant(scheme));
        bus.send(signal);
    }

    // The appearance subscribes to the portal by its name, whose owner the bus looks up meanwhile: a
    // change announced before that answer is lost, as no portal announces one so soon after start.
    // The change is announced again until it is seen.
    bool announceScheme(uint scheme, const std::function<bool()>& seen) {
        for (int i = 0; i < 50; ++i) {
            setScheme(scheme);
            if (QTest::qWaitFor(seen, 200)) return true;
        }
        return false;
    }

    static std::vector<Skin> skins(const WidgetManager& m) {
        std::vector<Skin> out;
        for (const auto& c : m.controllers()) out.push_back(c->config().skin);
        return out;
    }
};

}  // namespace

TEST(AppearanceRules, OnlyPartnerSkinsInTheWrongHalfAreMismatched) {
    struct Case {
        Skin skin;
        bool inDark, inLight;
    };
    const std::vector<Case> cases = {
        {Skin::paper, true, false}, {Skin::lumen, true, false}, {Skin::field, true, false},
        {Skin::mono, false, true},  {Skin::slate, false, true}, {Skin::fieldDark, false, true},
        {Skin::glass, false, false}, {Skin::cork, false, false}, {Skin::polar, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppearanceFollower::mismatched(c.skin, true), c.inDark) << rawValue(c.skin).toStdString();
        EXPECT_EQ(AppearanceFollower::mismatched(c.skin, false), c.inLight) << rawValue(c.skin).toStdString();
    }
}

TEST_F(Follower, SwitchingThePortalSchemeSwapsThePartnerSkins) {
    WidgetManager manager;
    for (Skin s : {Skin::paper, Skin::lumen, Skin::field, Skin::mono, Skin::glass, Skin::cork})
        ASSERT_NE(manager.add(WidgetKind::clock, s), nullptr);
    AppSettings::shared().setDefaultSkin(Skin::paper);

    SystemAppearance appearance(QDBusConnection::sessionBus(), service);
    AppearanceFollower follower(appearance, manager);
    std::optional<Skin> wallpaper = Skin::lumen;
    std::vector<Skin> wallpapersSet;
    follower.askWallpaper = [&](auto answer) { answer(wallpaper); };
    follower.applyWallpaper = [&](Skin s) {
        wallpapersSet.push_back(s);
        wallpaper = s;
    };
    int saves = 0;
    QObject::connect(&UserDefaults::shared(), &UserDefaults::changed, [&](const QString& key) {
        if (key == WidgetManager::storageKey) ++saves;
    });

    // Off: a dark scheme changes nothing.
    follower.start();
    ASSERT_TRUE(announceScheme(1, [&] { return appearance.isDark(); }));
    QTest::qWait(AppearanceFollower::kSyncDelayMs + 200);
    EXPECT_EQ(skins(manager), (std::vector<Skin>{Skin::paper, Skin::lumen, Skin::field, Skin::mono, Skin::glass, Skin::cork}));
    EXPECT_EQ(AppSettings::shared().defaultSkin(), Skin::paper);
    EXPECT_TRUE(wallpapersSet.empty());

    // Switched on while dark (the Settings tab syncs at once): the light halves turn dark, one save.
    AppSettings::shared().setFollowAppearance(true);
    follower.sync();
    EXPECT_EQ(skins(manager), (std::vector<Skin>{Skin::mono, Skin::slate, Skin::fieldDark, Skin::mono, Skin::glass, Skin::cork}));
    EXPECT_EQ(AppSettings::shared().defaultSkin(), Skin::mono);
    EXPECT_EQ(wallpapersSet, std::vector<Skin>{Skin::slate});
    EXPECT_EQ(saves, 1);
    follower.sync();  // nothing left to change
    EXPECT_EQ(saves, 1);

    // Light again, through the portal: everything swaps back after the delay.
    setScheme(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return skins(manager).front() == Skin::paper; }, 10000));
    EXPECT_EQ(skins(manager), (std::vector<Skin>{Skin::paper, Skin::lumen, Skin::field, Skin::paper, Skin::glass, Skin::cork}));
    EXPECT_EQ(AppSettings::shared().defaultSkin(), Skin::paper);
    EXPECT_EQ(wallpapersSet, (std::vector<Skin>{Skin::slate, Skin::lumen}));
}

TEST_F(Follower, DefaultSkinAloneSavesNothingAndOtherPicturesStay) {
    WidgetManager manager;
    ASSERT_NE(manager.add(WidgetKind::clock, Skin::glass), nullptr);
    portal.colorScheme = 1;
    SystemAppearance appearance(QDBusConnection::sessionBus(), service);
    ASSERT_TRUE(QTest::qWaitFor([&] { return appearance.isDark(); }, 10000));
    AppearanceFollower follower(appearance, manager);
    bool wallpaperSet = false;
    follower.askWallpaper = [](auto answer) { answer(std::nullopt); };  // a picture of the user's own
    follower.applyWallpaper = [&](Skin) { wallpaperSet = true; };
    AppSettings::shared().setDefaultSkin(Skin::field);
    AppSettings::shared().setFollowAppearance(true);
    int saves = 0;
    QObject::connect(&UserDefaults::shared(), &UserDefaults::changed, [&](const QString& key) {
        if (key == WidgetManager::storageKey) ++saves;
    });
    follower.sync();
    EXPECT_EQ(AppSettings::shared().defaultSkin(), Skin::fieldDark);
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(wallpaperSet);
}

#include "AppearanceFollowerTest.moc"

// The desktop may take seconds to say which wallpaper it shows: the answer is weighed by the
// setting and the appearance as they are when it comes.
TEST_F(Follower, ALateWallpaperAnswerFollowsTheStateItComesTo) {
    WidgetManager manager;
    portal.colorScheme = 1;
    SystemAppearance appearance(QDBusConnection::sessionBus(), service);
    ASSERT_TRUE(QTest::qWaitFor([&] { return appearance.isDark(); }, 10000));
    AppearanceFollower follower(appearance, manager);
    std::vector<std::function<void(std::optional<Skin>)>> asked;
    follower.askWallpaper = [&](auto answer) { asked.push_back(std::move(answer)); };
    std::vector<Skin> set;
    follower.applyWallpaper = [&](Skin s) { set.push_back(s); };
    AppSettings::shared().setFollowAppearance(true);

    follower.sync();
    follower.sync();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(set.empty());  // nothing before the answer
    asked[0](Skin::paper);
    EXPECT_EQ(set, std::vector<Skin>{Skin::mono});
    AppSettings::shared().setFollowAppearance(false);
    asked[1](Skin::lumen);  // the setting went off meanwhile
    EXPECT_EQ(set, std::vector<Skin>{Skin::mono});
}
