#include "main/core/WidgetActions.h"

#include "platform/DesktopEntries.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace kb::WidgetActions {

namespace {

// The Linux counterparts of the related applications and settings pages, each with the words the
// user is told when none of its entries opens.
struct Target {
    const char* what;
    QStringList ids;
};
const Target kClock = {"a clock app or the date and time settings",
                       {"org.gnome.clocks.desktop", "org.kde.kclock.desktop",  // no clock app: the settings
                        "gnome-datetime-panel.desktop", "kcm_clock.desktop", "xfce4-datetime-settings.desktop"}};
const Target kCalendar = {"a calendar app",
                          {"org.gnome.Calendar.desktop", "org.kde.merkuro.calendar.desktop", "org.kde.korganizer.desktop",
                           "thunderbird.desktop"}};
const Target kSystemMonitor = {"the system monitor",
                               {"org.gnome.SystemMonitor.desktop", "gnome-system-monitor.desktop",
                                "org.kde.plasma-systemmonitor.desktop", "org.kde.ksysguard.desktop",
                                "xfce4-taskmanager.desktop", "lxtask.desktop"}};
const Target kStorage = {"a disk usage app",
                         {"org.gnome.baobab.desktop", "org.kde.filelight.desktop", "org.gnome.DiskUtility.desktop"}};
const Target kPower = {"the power settings",
                       {"gnome-power-panel.desktop", "kcm_powerdevilprofilesconfig.desktop",
                        "xfce4-power-manager-settings.desktop"}};
const Target kNetwork = {"the network settings",
                         {"gnome-network-panel.desktop", "gnome-wifi-panel.desktop", "kcm_networkmanagement.desktop",
                          "nm-connection-editor.desktop"}};
const Target kWeather = {"a weather app", {"org.gnome.Weather.desktop", "org.kde.kweather.desktop"}};
const Target kReminders = {"a to-do or calendar app",
                           {"org.gnome.Todo.desktop", "org.gnome.Calendar.desktop", "org.kde.korganizer.desktop"}};
const Target kScreenTime = {"the screen time settings", {"gnome-wellbeing-panel.desktop", "org.gnome.Usage.desktop"}};
const Target kBluetooth = {"the Bluetooth settings",
                           {"gnome-bluetooth-panel.desktop", "kcm_bluetooth.desktop", "blueman-manager.desktop"}};
const Target kSpotify = {"Spotify", {"spotify.desktop", "com.spotify.Client.desktop"}};
const Target kMusic = {"a music player",
                       {"org.gnome.Music.desktop", "org.gnome.Rhythmbox3.desktop", "rhythmbox.desktop",
                        "org.kde.elisa.desktop", "io.bassi.Amberol.desktop", "org.gnome.Lollypop.desktop"}};
const Target kNothing = {"", {}};

const Target& target(WidgetKind kind, const QString& playingApp) {
    switch (kind) {
    case WidgetKind::clock: return kClock;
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
    case WidgetKind::quote: return kNothing;
    }
    return kNothing;
}

}  // namespace

QStringList candidates(WidgetKind kind, const QString& playingApp) { return target(kind, playingApp).ids; }

bool hasAction(WidgetKind kind) { return !candidates(kind).isEmpty(); }

Failure failure(WidgetKind kind, const QString& playingApp) {
    const Target& t = target(kind, playingApp);
    return {QStringLiteral("Couldn't open ") + QString::fromUtf8(t.what),
            QStringLiteral("None of these is installed or could be started: ") + t.ids.join(QStringLiteral(", ")) +
                QLatin1Char('.')};
}

void open(WidgetKind kind, const QString& playingApp, const Failed& failed, const Launcher& launcher) {
    const QStringList ids = candidates(kind, playingApp);
    if (ids.isEmpty()) return;
    if (launcher) {
        if (!launcher(ids) && failed) failed(failure(kind, playingApp));
        return;
    }
    // Reading the entries and starting a program wait on the disk and the program: not on the
    // main thread. The answer comes back to it.
    QThreadPool::globalInstance()->start([f = failure(kind, playingApp), ids, failed] {
        if (DesktopEntries::launchFirst(ids) || !failed) return;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [f, failed] { failed(f); },
                                  Qt::QueuedConnection);
    });
}

}  // namespace kb::WidgetActions
