/*
 * Checks how AppSettings reads its values from a defaults store and how its setters write and
 * announce them. The reading tests put raw values into the store under their key names, then build
 * an AppSettings over it and look at the getters. The writing tests go the other way and look at
 * the store, at a spy on the changed signal and at a second AppSettings built over the same store.
 * Each test makes its own ScopedDefaults before the AppSettings that uses it, so the store
 * outlives the object.
 */
#include "main/core/AppSettings.h"

#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QLocale>
#include <QMetaEnum>
#include <QSet>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <iterator>

using namespace kb;

// Nothing is stored here, so these are the values a missing key falls back to. The tests below for
// unreadable values expect the same ones.
TEST(AppSettings, EmptyDefaults) {
    test::ScopedDefaults defaults;
    AppSettings s(&defaults.store());
    EXPECT_EQ(s.layer(), WidgetLayer::desktop);
    EXPECT_FALSE(s.locked());
    EXPECT_EQ(s.interval(), 2.0);
    EXPECT_EQ(s.defaultSkin(), Skin::glass);
    EXPECT_EQ(s.weatherCity(), "");
    // This fallback depends on the machine's locale, so the expectation is worked out the same
    // way. Only the US system counts: a British locale reports ImperialUKSystem and gets Celsius.
    EXPECT_EQ(s.useFahrenheit(), QLocale::system().measurementSystem() == QLocale::ImperialUSSystem);
    EXPECT_TRUE(s.excludedCalendars().isEmpty());
    EXPECT_EQ(s.downloadResetMinutes(), 0);
    EXPECT_EQ(s.wallpaperShuffleMinutes(), 0);
    EXPECT_TRUE(s.showScene());
    EXPECT_TRUE(s.customWallpapers().isEmpty());
    EXPECT_TRUE(s.clickToOpen());
    EXPECT_TRUE(s.animations());
    EXPECT_EQ(s.overlap(), OverlapBehavior::fade);
    EXPECT_FALSE(s.followAppearance());
    EXPECT_EQ(s.focusMinutes(), 25);
    EXPECT_EQ(s.breakMinutes(), 5);
    EXPECT_EQ(s.longBreakMinutes(), 15);
    EXPECT_TRUE(s.focusSound());
    EXPECT_TRUE(s.checkForUpdates());
    EXPECT_TRUE(s.installUpdates());
    EXPECT_FALSE(s.editing());
    EXPECT_FALSE(s.hasLaunchedBefore());
}

// Apart from useFahrenheit, whose fallback follows the locale, these keys fall back to true or to
// a number above zero. A reader that took a stored false or 0 for a missing key would therefore
// return true, 25, 5 or 15 and fail here.
TEST(AppSettings, StoredFalseAndZeroStayInForce) {
    test::ScopedDefaults defaults;
    auto& d = defaults.store();
    for (const char* key : {"useFahrenheit", "showScene", "clickToOpen", "animations", "focusSound",
                            "checkForUpdates", "installUpdates"})
        d.set(key, false);
    d.set("focusMinutes", 0);
    d.set("breakMinutes", 0);
    d.set("longBreakMinutes", 0);
    AppSettings s(&d);
    EXPECT_FALSE(s.useFahrenheit());
    EXPECT_FALSE(s.showScene());
    EXPECT_FALSE(s.clickToOpen());
    EXPECT_FALSE(s.animations());
    EXPECT_FALSE(s.focusSound());
    EXPECT_FALSE(s.checkForUpdates());
    EXPECT_FALSE(s.installUpdates());
    EXPECT_EQ(s.focusMinutes(), 0);
    EXPECT_EQ(s.breakMinutes(), 0);
    EXPECT_EQ(s.longBreakMinutes(), 0);
}

// The stored values differ from the fallbacks in EmptyDefaults, so a key that is not read shows up
// as a failure. The exception is useFahrenheit on a US locale, where true is the fallback as well.
TEST(AppSettings, StoredValuesRead) {
    test::ScopedDefaults defaults;
    auto& d = defaults.store();
    d.set("layer", "floating");
    d.set("locked", true);
    d.set("defaultSkin", "fieldDark");
    d.set("weatherCity", "Bergen");
    d.set("useFahrenheit", true);
    d.set("excludedCalendars", QJsonArray{"a", 7, "b"});  // the bad entry costs nothing else
    d.set("downloadResetMinutes", 60);
    d.set("wallpaperShuffleMinutes", 15);
    d.set("customWallpapers", QJsonArray{"/x/y.png"});
    d.set("overlap", "hide");
    d.set("followAppearance", true);
    d.set("focusMinutes", 50);
    d.set("hasLaunchedBefore", true);
    AppSettings s(&d);
    EXPECT_EQ(s.layer(), WidgetLayer::floating);
    EXPECT_TRUE(s.locked());
    EXPECT_EQ(s.defaultSkin(), Skin::fieldDark);
    EXPECT_EQ(s.weatherCity(), "Bergen");
    EXPECT_TRUE(s.useFahrenheit());
    // Lists are filtered entry by entry: the number 7 is dropped, and the texts around it keep
    // their order.
    EXPECT_EQ(s.excludedCalendars(), (QStringList{"a", "b"}));
    EXPECT_EQ(s.downloadResetMinutes(), 60);
    EXPECT_EQ(s.wallpaperShuffleMinutes(), 15);
    EXPECT_EQ(s.customWallpapers(), QStringList{"/x/y.png"});
    EXPECT_EQ(s.overlap(), OverlapBehavior::hide);
    EXPECT_TRUE(s.followAppearance());
    EXPECT_EQ(s.focusMinutes(), 50);
    EXPECT_TRUE(s.hasLaunchedBefore());
}

// A value of the wrong type, or a text that names no enum case, reads like a missing key. Nothing
// is converted on the way: "30" gives 25 minutes and not 30.
TEST(AppSettings, FallbacksForUnreadableValues) {
    struct Case { const char* key; QJsonValue stored; };
    test::ScopedDefaults defaults;
    auto& d = defaults.store();
    d.set("layer", "Floating");        // capitalised: no case
    d.set("overlap", "dim");           // a backdrop name
    d.set("defaultSkin", "Glassy");
    d.set("focusMinutes", "30");       // a text is not a number
    d.set("breakMinutes", 4.5);        // not a whole number
    // A boolean is not read as the number 1, so the fallback of 15 holds.
    d.set("longBreakMinutes", true);
    d.set("showScene", 0);             // a number is not a boolean
    d.set("locked", "yes");
    // A bare text is not taken for a list of one entry.
    d.set("excludedCalendars", "cal");
    // The number is not turned into the text "3"; the city stays empty.
    d.set("weatherCity", 3);
    AppSettings s(&d);
    EXPECT_EQ(s.layer(), WidgetLayer::desktop);
    EXPECT_EQ(s.overlap(), OverlapBehavior::fade);
    EXPECT_EQ(s.defaultSkin(), Skin::glass);
    EXPECT_EQ(s.focusMinutes(), 25);
    EXPECT_EQ(s.breakMinutes(), 5);
    EXPECT_EQ(s.longBreakMinutes(), 15);
    EXPECT_TRUE(s.showScene());
    EXPECT_FALSE(s.locked());
    EXPECT_TRUE(s.excludedCalendars().isEmpty());
    EXPECT_EQ(s.weatherCity(), "");
}

// Two rules meet here. A missing, non-numeric, zero or negative interval gives the fallback 2.0,
// while a positive number is brought into the range 0.5 to 3600. So 0.0 reads as 2.0, but 1e-9
// reads as 0.5.
TEST(AppSettings, IntervalFallsBackAndStaysInRange) {
    struct Case { QJsonValue stored; double expected; } cases[] = {
        {QJsonValue(), 2.0}, {0.0, 2.0}, {-1.0, 2.0}, {0.5, 0.5}, {1.0, 1.0}, {5.0, 5.0},
        {0.1, 0.5}, {1e-9, 0.5}, {1e9, 3600.0}, {"3", 2.0}, {true, 2.0},
    };
    for (const auto& c : cases) {
        test::ScopedDefaults defaults;
        // A default-built QJsonValue is null and stands for "nothing stored": the set is skipped,
        // so the key is really absent rather than present with a null.
        if (!c.stored.isNull()) defaults.store().set("interval", c.stored);
        // Exact comparison of doubles works because the expected values, such as 0.5 and 3600,
        // have exact binary forms.
        EXPECT_EQ(AppSettings(&defaults.store()).interval(), c.expected) << c.stored.toVariant().toString().toStdString();
    }
    test::ScopedDefaults defaults;
    AppSettings s(&defaults.store());
    // The setter applies the lower bound before it writes: the store ends up with 0.5, not with
    // the 0.01 passed in.
    s.setInterval(0.01);
    EXPECT_EQ(s.interval(), 0.5);
    EXPECT_EQ(defaults.store().doubleValue("interval"), 0.5);
}

// A negative number is readable but out of range, so it becomes 0 and not the fallback: -5 focus
// minutes read as 0, where the text "30" reads as 25.
TEST(AppSettings, NegativeMinutesReadAsZero) {
    test::ScopedDefaults defaults;
    auto& d = defaults.store();
    for (const char* key : {"downloadResetMinutes", "wallpaperShuffleMinutes", "focusMinutes", "breakMinutes",
                            "longBreakMinutes"})
        d.set(key, -5);
    AppSettings s(&d);
    EXPECT_EQ(s.downloadResetMinutes(), 0);
    EXPECT_EQ(s.wallpaperShuffleMinutes(), 0);
    EXPECT_EQ(s.focusMinutes(), 0);
    EXPECT_EQ(s.breakMinutes(), 0);
    EXPECT_EQ(s.longBreakMinutes(), 0);
    // The same bound holds for a value that comes in through the setter.
    s.setFocusMinutes(-3);
    EXPECT_EQ(s.focusMinutes(), 0);
}

TEST(AppSettings, AssignmentsWriteTheirKeysAndAnnounceThem) {
    test::ScopedDefaults defaults;
    auto& d = defaults.store();
    AppSettings s(&d);
    // Connected before the first setter runs, so that the count below takes in every announcement.
    QSignalSpy spy(&s, &AppSettings::changed);
    s.setLayer(WidgetLayer::floating);
    s.setOverlap(OverlapBehavior::show);
    s.setDefaultSkin(Skin::cork);
    s.setShowScene(false);
    s.setFocusMinutes(40);
    s.setInterval(3.5);
    s.setCustomWallpapers({"/a.png", "/b.jpg"});
    s.setLayer(WidgetLayer::floating);  // unchanged values are announced too
    // Enum settings are stored as the text of their case, which is also what the reading tests put
    // in.
    EXPECT_EQ(d.stringValue("layer"), QString("floating"));
    EXPECT_EQ(d.stringValue("overlap"), QString("show"));
    EXPECT_EQ(d.stringValue("defaultSkin"), QString("cork"));
    EXPECT_EQ(d.boolValue("showScene"), false);
    // JSON has a single number type, so the minutes set as an integer can be read as a double.
    EXPECT_EQ(d.doubleValue("focusMinutes"), 40.0);
    EXPECT_EQ(d.doubleValue("interval"), 3.5);
    EXPECT_EQ(d.value("customWallpapers").toArray().size(), 2);
    // Seven different setters plus the repeated setLayer make eight signals. It has to be an
    // ASSERT, since at(7) below would be out of range with fewer.
    ASSERT_EQ(spy.size(), 8);
    // at(0).at(0) is the first argument of the first signal, the key of the setting that was
    // assigned.
    EXPECT_EQ(spy.at(0).at(0).value<AppSettings::Key>(), AppSettings::Key::layer);
    EXPECT_EQ(spy.at(7).at(0).value<AppSettings::Key>(), AppSettings::Key::layer);

    // A fresh store reads back what was written.
    AppSettings again(&d);
    EXPECT_EQ(again.layer(), WidgetLayer::floating);
    EXPECT_EQ(again.defaultSkin(), Skin::cork);
    EXPECT_FALSE(again.showScene());
    EXPECT_EQ(again.customWallpapers(), (QStringList{"/a.png", "/b.jpg"}));
}

// Each setter stores under the name earlier versions wrote (files keep working), announces its own
// setting, and a fresh store reads the value back from that name.
TEST(AppSettings, EverySettingKeepsItsStoredName) {
    using Key = AppSettings::Key;
    // One row per stored setting. The setter in a row must move away from the fallback, or
    // readBack would pass even if nothing had been stored: interval uses 7 because 2 is the
    // fallback. The lambdas capture nothing, which lets them convert to the plain function
    // pointers.
    const struct {
        const char* name;
        Key key;
        void (*set)(AppSettings&);
        bool (*readBack)(const AppSettings&);
    } cases[] = {
        {"layer", Key::layer, [](AppSettings& s) { s.setLayer(WidgetLayer::floating); },
         [](const AppSettings& s) { return s.layer() == WidgetLayer::floating; }},
        {"locked", Key::locked, [](AppSettings& s) { s.setLocked(true); }, [](const AppSettings& s) { return s.locked(); }},
        {"interval", Key::interval, [](AppSettings& s) { s.setInterval(7); },
         [](const AppSettings& s) { return s.interval() == 7; }},
        {"defaultSkin", Key::defaultSkin, [](AppSettings& s) { s.setDefaultSkin(Skin::cork); },
         [](const AppSettings& s) { return s.defaultSkin() == Skin::cork; }},
        {"weatherCity", Key::weatherCity, [](AppSettings& s) { s.setWeatherCity("Oslo"); },
         [](const AppSettings& s) { return s.weatherCity() == "Oslo"; }},
        // The opposite of the locale's default.
        {"useFahrenheit", Key::useFahrenheit, [](AppSettings& s) { s.setUseFahrenheit(!s.useFahrenheit()); },
         [](const AppSettings& s) {
             // The setter inverted the locale's choice, so a value read from the store must differ
             // from it; a fallback would equal it.
             return s.useFahrenheit() != (QLocale::system().measurementSystem() == QLocale::ImperialUSSystem);
         }},
        {"excludedCalendars", Key::excludedCalendars, [](AppSettings& s) { s.setExcludedCalendars({"work"}); },
         [](const AppSettings& s) { return s.excludedCalendars() == QStringList{"work"}; }},
        {"downloadResetMinutes", Key::downloadResetMinutes, [](AppSettings& s) { s.setDownloadResetMinutes(60); },
         [](const AppSettings& s) { return s.downloadResetMinutes() == 60; }},
        {"wallpaperShuffleMinutes", Key::wallpaperShuffleMinutes, [](AppSettings& s) { s.setWallpaperShuffleMinutes(30); },
         [](const AppSettings& s) { return s.wallpaperShuffleMinutes() == 30; }},
        {"showScene", Key::showScene, [](AppSettings& s) { s.setShowScene(false); },
         [](const AppSettings& s) { return !s.showScene(); }},
        {"customWallpapers", Key::customWallpapers, [](AppSettings& s) { s.setCustomWallpapers({"/a.png"}); },
         [](const AppSettings& s) { return s.customWallpapers() == QStringList{"/a.png"}; }},
        {"clickToOpen", Key::clickToOpen, [](AppSettings& s) { s.setClickToOpen(false); },
         [](const AppSettings& s) { return !s.clickToOpen(); }},
        {"animations", Key::animations, [](AppSettings& s) { s.setAnimations(false); },
         [](const AppSettings& s) { return !s.animations(); }},
        {"overlap", Key::overlap, [](AppSettings& s) { s.setOverlap(OverlapBehavior::show); },
         [](const AppSettings& s) { return s.overlap() == OverlapBehavior::show; }},
        {"followAppearance", Key::followAppearance, [](AppSettings& s) { s.setFollowAppearance(true); },
         [](const AppSettings& s) { return s.followAppearance(); }},
        {"focusMinutes", Key::focusMinutes, [](AppSettings& s) { s.setFocusMinutes(50); },
         [](const AppSettings& s) { return s.focusMinutes() == 50; }},
        {"breakMinutes", Key::breakMinutes, [](AppSettings& s) { s.setBreakMinutes(10); },
         [](const AppSettings& s) { return s.breakMinutes() == 10; }},
        {"longBreakMinutes", Key::longBreakMinutes, [](AppSettings& s) { s.setLongBreakMinutes(30); },
         [](const AppSettings& s) { return s.longBreakMinutes() == 30; }},
        {"focusSound", Key::focusSound, [](AppSettings& s) { s.setFocusSound(false); },
         [](const AppSettings& s) { return !s.focusSound(); }},
        {"checkForUpdates", Key::checkForUpdates, [](AppSettings& s) { s.setCheckForUpdates(false); },
         [](const AppSettings& s) { return !s.checkForUpdates(); }},
        {"installUpdates", Key::installUpdates, [](AppSettings& s) { s.setInstallUpdates(false); },
         [](const AppSettings& s) { return !s.installUpdates(); }},
        {"hasLaunchedBefore", Key::hasLaunchedBefore, [](AppSettings& s) { s.setHasLaunchedBefore(true); },
         [](const AppSettings& s) { return s.hasLaunchedBefore(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each row: the contains check cannot be met by a key an earlier row
        // wrote, and the spy sees this row's setter only.
        test::ScopedDefaults defaults;
        auto& d = defaults.store();
        AppSettings s(&d);
        QSignalSpy spy(&s, &AppSettings::changed);
        c.set(s);
        EXPECT_EQ(AppSettings::keyName(c.key), QString::fromLatin1(c.name));
        EXPECT_TRUE(d.contains(QString::fromLatin1(c.name)));
        // The launch record is the one stored value that is not announced.
        const qsizetype announced = c.key == Key::hasLaunchedBefore ? 0 : 1;
        EXPECT_EQ(spy.size(), announced);
        // The size check above does not stop the test, so the first signal is looked at only if
        // there is one.
        if (announced && !spy.isEmpty()) {
            EXPECT_EQ(spy.at(0).at(0).value<Key>(), c.key);
        }
        // Reads through a second object over the same store, so the value must have gone through
        // the store and not just through the memory of `s`.
        EXPECT_TRUE(c.readBack(AppSettings(&d)));
    }
    // Every stored setting is in the table above, and no two share a name.
    EXPECT_EQ(std::size(cases) + 1, static_cast<std::size_t>(QMetaEnum::fromType<Key>().keyCount()));  // + editing
    // The set merges equal names, so its size matches the number of keys only when all names
    // differ. The name of the editing key counts too, although it is never written.
    QSet<QString> names;
    for (int i = 0; i < QMetaEnum::fromType<Key>().keyCount(); ++i)
        names.insert(AppSettings::keyName(static_cast<Key>(QMetaEnum::fromType<Key>().value(i))));
    EXPECT_EQ(names.size(), QMetaEnum::fromType<Key>().keyCount());
}

// Editing behaves like the other settings towards listeners, but lasts only as long as its object.
TEST(AppSettings, EditingIsNeverStored) {
    test::ScopedDefaults defaults;
    auto& d = defaults.store();
    {
        // The block ends the first object before the next one is built, as a restart of the
        // program would.
        AppSettings s(&d);
        QSignalSpy spy(&s, &AppSettings::changed);
        s.setEditing(true);
        EXPECT_TRUE(s.editing());
        ASSERT_EQ(spy.size(), 1);
        EXPECT_EQ(spy.at(0).at(0).value<AppSettings::Key>(), AppSettings::Key::editing);
        EXPECT_FALSE(d.contains("editing"));
    }
    EXPECT_FALSE(AppSettings(&d).editing());
}

// The store is changed behind an object that has already read the key once. A value kept from
// construction or from the first call would still be false.
TEST(AppSettings, HasLaunchedBeforeReadsTheStoreEveryTime) {
    test::ScopedDefaults defaults;
    AppSettings s(&defaults.store());
    EXPECT_FALSE(s.hasLaunchedBefore());
    defaults.store().set("hasLaunchedBefore", true);
    EXPECT_TRUE(s.hasLaunchedBefore());
    s.setHasLaunchedBefore(false);
    EXPECT_EQ(defaults.store().boolValue("hasLaunchedBefore"), false);
}

TEST(AppSettings, SharedInstanceFollowsTheSharedDefaults) {
    test::ScopedDefaults defaults;
    AppSettings local;  // no store given: the shared user defaults
    local.setLocked(true);
    EXPECT_EQ(defaults.store().boolValue("locked"), true);
    // Only a pointer is handed over: shared() must return this very object, not a copy.
    AppSettings::setShared(&local);
    EXPECT_EQ(&AppSettings::shared(), &local);
    // Must come before `local` goes out of scope, or the shared pointer would be left pointing at
    // a destroyed object.
    AppSettings::setShared(nullptr);
}
