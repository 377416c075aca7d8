#include "main/core/WidgetActions.h"

#include "platform/DesktopEntries.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace kb::WidgetActions {

namespace {

// The Linux counterparts of the related applications and settings pages.
const QStringList kClock = {"org.gnome.clocks.desktop", "org.kde.kclock.desktop"};
const QStringList kDateTimeSettings = {"gnome-datetime-panel.desktop", "kcm_clock.desktop", "xfce4-datetime-settings.desktop"};
const QStringList kCalendar = {"org.gnome.Calendar.desktop", "org.kde.merkuro.calendar.desktop", "org.kde.korganizer.desktop", "thunderbird.desktop"};
const QStringList kSystemMonitor = {"org.gnome.SystemMonitor.desktop", "gnome-system-monitor.desktop", "org.kde.plasma-systemmonitor.desktop",
                                    "org.kde.ksysguard.desktop", "xfce4-taskmanager.desktop", "lxtask.desktop"};
const QStringList kStorage = {"org.gnome.baobab.desktop", "org.kde.filelight.desktop", "org.gnome.DiskUtility.desktop"};
const QStringList kPower = {"gnome-power-panel.desktop", "kcm_powerdevilprofilesconfig.desktop", "xfce4-power-manager-settings.desktop"};
const QStringList kNetwork = {"gnome-network-panel.desktop", "gnome-wifi-panel.desktop", "kcm_networkmanagement.desktop", "nm-connection-editor.desktop"};
const QStringList kWeather = {"org.gnome.Weather.desktop", "org.kde.kweather.desktop"};
const QStringList kReminders = {"org.gnome.Todo.desktop", "org.gnome.Calendar.desktop", "org.kde.korganizer.desktop"};
const QStringList kScreenTime = {"gnome-wellbeing-panel.desktop", "org.gnome.Usage.desktop"};
const QStringList kBluetooth = {"gnome-bluetooth-panel.desktop", "kcm_bluetooth.desktop", "blueman-manager.desktop"};
const QStringList kSpotify = {"spotify.desktop", "com.spotify.Client.desktop"};
const QStringList kMusic = {"org.gnome.Music.desktop", "org.gnome.Rhythmbox3.desktop", "rhythmbox.desktop", "org.kde.elisa.desktop",
                            "io.bassi.Amberol.desktop", "org.gnome.Lollypop.desktop"};

}  // namespace

QStringList candidates(WidgetKind kind, const QString& playingApp) {
    switch (kind) {
    case WidgetKind::clock: return kClock + kDateTimeSettings;  // no clock application: the date and time settings
    case WidgetKind::calendar:
    case WidgetKind::events:
    case WidgetKind::countdown: return kCalendar;
    case WidgetKind::cpu:
    case WidgetKind::memory:
    case WidgetKind::processes: return kSystemMonitor;
    case WidgetKind::disk: return kStorage;
    case WidgetKind::battery: return kPower;
    case WidgetKind::network:
    case WidgetKind::downloads: return kNetwork;
    case WidgetKind::weather:
    case WidgetKind::sky: return kWeather;
    case WidgetKind::nowPlaying: return playingApp.toLower().contains(QLatin1String("spotify")) ? kSpotify : kMusic;
    case WidgetKind::reminders: return kReminders;
    case WidgetKind::activity: return kScreenTime;
    case WidgetKind::devices: return kBluetooth;
    case WidgetKind::photo:
    case WidgetKind::focus:
    case WidgetKind::quote: return {};
    }
    return {};
}

bool hasAction(WidgetKind kind) { return !candidates(kind).isEmpty(); }

Failure failure(WidgetKind kind, const QStringList& tried) {
    return {QStringLiteral("Couldn't open the ") + title(kind) + QStringLiteral(" app"),
            QStringLiteral("None of these is installed or could be started: ") + tried.join(QStringLiteral(", ")) +
                QLatin1Char('.')};
}

void open(WidgetKind kind, const QString& playingApp, const Failed& failed, const Launcher& launcher) {
    const QStringList ids = candidates(kind, playingApp);
    if (ids.isEmpty()) return;
    if (launcher) {
        if (!launcher(ids) && failed) failed(failure(kind, ids));
        return;
    }
    // Reading the entries and starting a program wait on the disk and the program: not on the
    // main thread. The answer comes back to it.
    QThreadPool::globalInstance()->start([kind, ids, failed] {
        if (DesktopEntries::launchFirst(ids) || !failed) return;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [f = failure(kind, ids), failed] { failed(f); },
                                  Qt::QueuedConnection);
    });
}

}  // namespace kb::WidgetActions
