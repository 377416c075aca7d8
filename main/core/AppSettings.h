#pragma once
// The user's application-wide settings: one shared store whose every setting is backed by one key
// of the user defaults, named after the setting. Setting a value only stores it (and announces the
// change); the caller makes any follow-up call itself (restart the monitor, re-apply the layer).
//
// Reading is lenient: a missing or wrongly typed value takes the setting's default. Booleans and
// minutes marked "stored false/0 stays" keep a stored false or 0; the sampling interval is kept
// within 0.5 s … 1 hour, falling back to 2 s unless the stored value is positive; negative minute
// settings read as 0. Main thread only.
#include "main/core/Skin.h"
#include "main/core/WidgetKinds.h"

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QStringList>

namespace kb {

class UserDefaults;

class AppSettings : public QObject {
    Q_OBJECT
public:
    static constexpr double defaultInterval = 2.0;
    static constexpr double minimumInterval = 0.5;
    static constexpr double maximumInterval = 3600.0;

    // Every setting, and edit mode: what `changed` announces and, for the stored ones, the key
    // they are stored under (`keyName`). The launch record is stored but never announced.
    enum class Key {
        layer, locked, interval, defaultSkin, weatherCity, useFahrenheit, excludedCalendars, downloadResetMinutes,
        wallpaperShuffleMinutes, showScene, customWallpapers, clickToOpen, animations, overlap, followAppearance,
        focusMinutes, breakMinutes, longBreakMinutes, focusSound, checkForUpdates, installUpdates, editing,
        hasLaunchedBefore,  // keep last: the name table is checked against it
    };
    Q_ENUM(Key)
    // The user-defaults key of a setting, spelt as the setting ("layer", "interval" …); files
    // written by every earlier version use these names, so they never change. Editing is never
    // stored.
    static QString keyName(Key key);

    // Reads every setting from `store`; nullptr means the shared user defaults (looked up at every
    // read and write, so a test that swaps the shared store never leaves a dangling reference).
    explicit AppSettings(UserDefaults* store = nullptr, QObject* parent = nullptr);

    // The process-wide store, built on first use from the shared user defaults.
    static AppSettings& shared();
    // Replaces the shared instance (tests); the caller keeps ownership. nullptr restores the standard one.
    static void setShared(AppSettings* settings);

    // Re-reads every stored setting (editing is left alone). For tests and tools.
    void reload();

    WidgetLayer layer() const { return layer_; }
    void setLayer(WidgetLayer value);
    bool locked() const { return locked_; }
    void setLocked(bool value);
    double interval() const { return interval_; }  // seconds
    void setInterval(double seconds);
    Skin defaultSkin() const { return defaultSkin_; }
    void setDefaultSkin(Skin value);
    QString weatherCity() const { return weatherCity_; }  // empty = current location
    void setWeatherCity(const QString& value);
    bool useFahrenheit() const { return useFahrenheit_; }
    void setUseFahrenheit(bool value);
    QStringList excludedCalendars() const { return excludedCalendars_; }
    void setExcludedCalendars(const QStringList& value);
    int downloadResetMinutes() const { return downloadResetMinutes_; }  // 0 = never
    void setDownloadResetMinutes(int value);
    int wallpaperShuffleMinutes() const { return wallpaperShuffleMinutes_; }  // 0 = off
    void setWallpaperShuffleMinutes(int value);
    bool showScene() const { return showScene_; }
    void setShowScene(bool value);
    QStringList customWallpapers() const { return customWallpapers_; }  // file paths
    void setCustomWallpapers(const QStringList& value);
    bool clickToOpen() const { return clickToOpen_; }
    void setClickToOpen(bool value);
    bool animations() const { return animations_; }
    void setAnimations(bool value);
    OverlapBehavior overlap() const { return overlap_; }
    void setOverlap(OverlapBehavior value);
    bool followAppearance() const { return followAppearance_; }
    void setFollowAppearance(bool value);
    int focusMinutes() const { return focusMinutes_; }
    void setFocusMinutes(int value);
    int breakMinutes() const { return breakMinutes_; }
    void setBreakMinutes(int value);
    int longBreakMinutes() const { return longBreakMinutes_; }
    void setLongBreakMinutes(int value);
    bool focusSound() const { return focusSound_; }
    void setFocusSound(bool value);
    bool checkForUpdates() const { return checkForUpdates_; }
    void setCheckForUpdates(bool value);
    bool installUpdates() const { return installUpdates_; }
    void setInstallUpdates(bool value);
    // Edit mode: memory only, false at every launch.
    bool editing() const { return editing_; }
    void setEditing(bool value);

    // Not cached: reads and writes its key directly. Emits nothing.
    bool hasLaunchedBefore() const;
    void setHasLaunchedBefore(bool value);
    // "hasLaunchedBefore" is stored but is not a boolean, or the settings file itself could not be
    // read: someone launched before, though the flag reads false.
    bool launchRecordUnreadable() const;

signals:
    // After every assignment (also of an unchanged value), with the setting assigned.
    void changed(AppSettings::Key key);

private:
    UserDefaults& store() const;
    void write(Key key, const QJsonValue& value);

    UserDefaults* store_;
    WidgetLayer layer_ = WidgetLayer::desktop;
    bool locked_ = false;
    double interval_ = defaultInterval;
    Skin defaultSkin_ = Skin::glass;
    QString weatherCity_;
    bool useFahrenheit_ = false;
    QStringList excludedCalendars_;
    int downloadResetMinutes_ = 0;
    int wallpaperShuffleMinutes_ = 0;
    bool showScene_ = true;
    QStringList customWallpapers_;
    bool clickToOpen_ = true;
    bool animations_ = true;
    OverlapBehavior overlap_ = OverlapBehavior::fade;
    bool followAppearance_ = false;
    int focusMinutes_ = 25;
    int breakMinutes_ = 5;
    int longBreakMinutes_ = 15;
    bool focusSound_ = true;
    bool checkForUpdates_ = true;
    bool installUpdates_ = true;
    bool editing_ = false;
};

}  // namespace kb
