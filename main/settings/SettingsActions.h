#pragma once
// Everything the Settings tab reads besides the settings store, and every call it makes after
// storing a value: the widget manager, the services, the updater, the login item, alerts and
// quitting. The standard instance talks to the shared objects; tests derive and record.
//
// Settings store themselves and do nothing else, so each follow-up call here is made by the tab
// right after it stored the value the call reads. Main thread only.
#include "main/services/EventsService.h"
#include "main/services/WeatherService.h"
#include "main/settings/Alerts.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace kb {

// What the Updates group shows of the updater.
struct UpdaterState {
    bool enabled = false;  // an update feed address is configured
    QString currentVersion;
    QString status;                     // the one-line text of the current phase
    std::optional<QString> available;   // the version of a known newer release
    bool busy = false;                  // checking, downloading or installing
    bool checking = false;
};

class SettingsActions : public QObject {
    Q_OBJECT
public:
    explicit SettingsActions(QObject* parent = nullptr);
    // The standard instance, built when the first tab is made.
    static SettingsActions& shared();

    // The automation's "shuffle now" and the restart of its countdown, which live above the
    // settings; the composition root sets them.
    static inline std::function<void()> shuffleWallpaper;
    static inline std::function<void()> restartShuffleCountdown;

    // Follow-up calls.
    virtual void applyLayer();
    virtual void refreshScene();
    virtual void updateOverlap();
    virtual void restartMonitor(double interval);
    virtual void syncAppearance();
    virtual void focusDurationsChanged();
    virtual void refreshWeather(bool reusingPlace);
    virtual void reloadEvents();
    virtual void shuffleWallpaperNow();
    virtual void shuffleIntervalChosen();
    virtual void resetSessionTotals();
    virtual void beginEditing();
    virtual void removeAllWidgets();
    virtual void checkForUpdates();
    virtual void installUpdate();
    virtual void quit();

    // What the tab shows.
    virtual std::vector<EventCalendar> calendars() const;  // the iCalendar sources the events service reads
    // The folder of calendar files the events service reads, once it has read them (an Events
    // widget starts it); nullopt before.
    virtual std::optional<QString> calendarFolder() const;
    virtual int widgetCount() const;
    // Why the weather faces show no weather for the place asked for, as they say it now.
    virtual WeatherTrouble weatherTrouble() const;
    virtual UpdaterState updater() const;
    virtual QString appVersion() const;  // CFBundleShortVersionString, "1.0" when absent

    // The login item: whether it starts the application now, and turning it on or off (the
    // reason, for the user, when that failed).
    virtual bool launchesAtLogin() const;
    virtual std::optional<QString> setLaunchAtLogin(bool on);

    // Runs a modal alert (Alerts.h); the index of the button chosen (-1 when closed otherwise).
    virtual int runAlert(const AlertRequest& alert);

signals:
    // The widgets, the calendars, the weather or the updater changed: the tab reads them again.
    void changed();

private:
    void watchShared();
};

}  // namespace kb
