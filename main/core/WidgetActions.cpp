/*
 * Turns a widget kind into an ordered list of desktop entries and tries to start one of them.
 * Constant tables hold both the entry ids and the words for the user, and target picks the table,
 * so candidates and failure speak of the same programs. open stops early for a kind without
 * entries; otherwise it calls the given launcher at once on the calling thread, or hands the work
 * to the global thread pool. Success is silent, while a failure reaches the callback, which on the
 * pool path is queued to the thread of the application object.
 */
#include "main/core/WidgetActions.h"

#include "platform/DesktopEntries.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <vector>

namespace kb::WidgetActions {

namespace {

// The Linux counterparts of the related applications and settings pages, each with the words the
// user is told when none of its entries opens: what was wanted, and each program by the name the
// user knows it by (a settings page with the settings program that holds it).
struct Entry {
    // Desktop entry id with its .desktop suffix. candidates reads it as Latin-1, so keep it to
    // plain ASCII.
    const char* id;
    // Read as UTF-8 by failure. Entries for the same program must spell it identically, or the
    // message lists that program twice.
    const char* name;
};
struct Target {
    // Put straight after "Couldn't open ", so it starts in lower case with its article, unless it
    // is a proper name such as Spotify.
    const char* what;
    // Order is preference: the ids are passed on in this order, so an entry placed earlier is
    // tried earlier.
    std::vector<Entry> entries;
};
const Target kClock = {"a clock app or the date and time settings",
                       {{"org.gnome.clocks.desktop", "Clocks"},
                        {"org.kde.kclock.desktop", "KClock"},  // no clock app: the settings
                        {"gnome-datetime-panel.desktop", "Date & Time (GNOME Settings)"},
                        {"kcm_clock.desktop", "Date & Time (KDE System Settings)"},
                        {"xfce4-datetime-settings.desktop", "Date and Time (Xfce)"}}};
const Target kCalendar = {"a calendar app",
                          {{"org.gnome.Calendar.desktop", "GNOME Calendar"},
                           {"org.kde.merkuro.calendar.desktop", "Merkuro Calendar"},
                           {"org.kde.korganizer.desktop", "KOrganizer"},
                           {"thunderbird.desktop", "Thunderbird"}}};
// Two ids share the name GNOME System Monitor; the failure message therefore lists five names for
// these six entries.
const Target kSystemMonitor = {"the system monitor",
                               {{"org.gnome.SystemMonitor.desktop", "GNOME System Monitor"},
                                {"gnome-system-monitor.desktop", "GNOME System Monitor"},
                                {"org.kde.plasma-systemmonitor.desktop", "Plasma System Monitor"},
                                {"org.kde.ksysguard.desktop", "KSysGuard"},
                                {"xfce4-taskmanager.desktop", "Xfce Task Manager"},
                                {"lxtask.desktop", "LXTask"}}};
const Target kStorage = {"a disk usage app",
                         {{"org.gnome.baobab.desktop", "Disk Usage Analyzer"},
                          {"org.kde.filelight.desktop", "Filelight"},
                          {"org.gnome.DiskUtility.desktop", "Disks"}}};
const Target kPower = {"the power settings",
                       {{"gnome-power-panel.desktop", "Power (GNOME Settings)"},
                        {"kcm_powerdevilprofilesconfig.desktop", "Energy Saving (KDE System Settings)"},
                        {"xfce4-power-manager-settings.desktop", "Power Manager (Xfce)"}}};
const Target kNetwork = {"the network settings",
                         {{"gnome-network-panel.desktop", "Network (GNOME Settings)"},
                          {"gnome-wifi-panel.desktop", "Wi-Fi (GNOME Settings)"},
                          {"kcm_networkmanagement.desktop", "Connections (KDE System Settings)"},
                          {"nm-connection-editor.desktop", "Network Connections"}}};
const Target kWeather = {"a weather app", {{"org.gnome.Weather.desktop", "GNOME Weather"}, {"org.kde.kweather.desktop", "KWeather"}}};
// Calendar apps follow the to-do app as fallbacks, so two of these entries also stand in
// kCalendar.
const Target kReminders = {"a to-do or calendar app",
                           {{"org.gnome.Todo.desktop", "Endeavour"},
                            {"org.gnome.Calendar.desktop", "GNOME Calendar"},
                            {"org.kde.korganizer.desktop", "KOrganizer"}}};
const Target kScreenTime = {"the screen time settings",
                            {{"gnome-wellbeing-panel.desktop", "Wellbeing (GNOME Settings)"}, {"org.gnome.Usage.desktop", "GNOME Usage"}}};
const Target kBluetooth = {"the Bluetooth settings",
                           {{"gnome-bluetooth-panel.desktop", "Bluetooth (GNOME Settings)"},
                            {"kcm_bluetooth.desktop", "Bluetooth (KDE System Settings)"},
                            {"blueman-manager.desktop", "Blueman"}}};
// Both ids have one name, which makes failure use its singular sentence: "Spotify isn't installed
// or couldn't be started."
const Target kSpotify = {"Spotify", {{"spotify.desktop", "Spotify"}, {"com.spotify.Client.desktop", "Spotify"}}};
const Target kMusic = {"a music player",
                       {{"org.gnome.Music.desktop", "GNOME Music"},
                        {"org.gnome.Rhythmbox3.desktop", "Rhythmbox"},
                        {"rhythmbox.desktop", "Rhythmbox"},
                        {"org.kde.elisa.desktop", "Elisa"},
                        {"io.bassi.Amberol.desktop", "Amberol"},
                        {"org.gnome.Lollypop.desktop", "Lollypop"}}};
// The empty entry list is what marks a kind as having no action: hasAction turns false and open
// returns before doing anything.
const Target kNothing = {"", {}};

// Returns a reference to one of the constants above, never to a temporary, so callers may hold it
// without copying. The player name matters for nowPlaying alone.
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
    // A case-insensitive substring test, so "com.spotify.Client" matches as well as "Spotify". An
    // empty name does not match and gives the general music players.
    case WidgetKind::nowPlaying: return playingApp.toLower().contains(QLatin1String("spotify")) ? kSpotify : kMusic;
    case WidgetKind::reminders: return kReminders;
    case WidgetKind::activity: return kScreenTime;
    case WidgetKind::devices: return kBluetooth;
    case WidgetKind::photo:
    case WidgetKind::focus:
    case WidgetKind::quote: return kNothing;
    }
    // Reached only by a value that has no case above; it then behaves as a kind without an action.
    // The switch has no default, which lets compilers warn about an enumerator that lacks a case.
    return kNothing;
}

}  // namespace

QStringList candidates(WidgetKind kind, const QString& playingApp) {
    QStringList ids;
    for (const Entry& e : target(kind, playingApp).entries) ids << QString::fromLatin1(e.id);
    return ids;
}

// Asks without a player name. That is enough for nowPlaying too, because both of its possible
// tables have entries.
bool hasAction(WidgetKind kind) { return !candidates(kind).isEmpty(); }

// Builds the message from the table alone, without checking what is installed, so it can be
// prepared before anything is tried. It expects a kind with entries; open returns earlier for the
// others.
Failure failure(WidgetKind kind, const QString& playingApp) {
    const Target& t = target(kind, playingApp);
    QStringList names;  // one per program, where two entries start the same one
    for (const Entry& e : t.entries)
        if (!names.contains(QString::fromUtf8(e.name))) names << QString::fromUtf8(e.name);
    // Counts distinct names, not entries. Two weather apps give "None of these is installed or
    // could be started: GNOME Weather, KWeather."
    const QString tried = names.size() == 1
                              ? names.front() + QStringLiteral(" isn't installed or couldn't be started.")
                              : QStringLiteral("None of these is installed or could be started: ") + names.join(QStringLiteral(", ")) +
                                    QLatin1Char('.');
    return {QStringLiteral("Couldn't open ") + QString::fromUtf8(t.what), tried};
}

void open(WidgetKind kind, const QString& playingApp, const Failed& failed, const Launcher& launcher) {
    const QStringList ids = candidates(kind, playingApp);
    if (ids.isEmpty()) return;
    // This path finishes before open returns, including the call to failed, and never touches the
    // thread pool.
    if (launcher) {
        if (!launcher(ids) && failed) failed(failure(kind, playingApp));
        return;
    }
    // Reading the entries and starting a program wait on the disk and the program: not on the
    // main thread. The answer comes back to it.
    QThreadPool::globalInstance()->start([f = failure(kind, playingApp), ids, failed] {
        // Runs on a pool thread. It ends here when a program was started, or when the caller gave
        // no callback to tell.
        if (DesktopEntries::launchFirst(ids) || !failed) return;
        // The inner lambda copies the message and the callback, because the pool task may be gone
        // by the time the main event loop runs it. That loop must be running for the answer to
        // arrive.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [f, failed] { failed(f); },
                                  Qt::QueuedConnection);
    });
}

}  // namespace kb::WidgetActions
