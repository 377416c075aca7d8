/*
 * Forwards the settings tab's requests to the application's shared objects and gathers what it
 * displays from them. Calls go straight through to the widget manager, services and updater, while
 * a change in those objects comes back as the single signal changed(), which carries no detail, so
 * a listener has to read again whatever it shows. Apart from the two static shuffle callbacks, the
 * object holds no data, and each getter asks its source anew. A caller must store a setting before
 * making the matching follow-up call.
 */
#include "main/settings/SettingsActions.h"

#include "main/services/FocusTimer.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/update/Updater.h"
#include "main/widgets/WidgetManager.h"
#include "platform/BundleInfo.h"
#include "platform/LoginItem.h"
#include "platform/update/InstallLayout.h"

#include <QCoreApplication>
#include <QDir>

namespace kb {

namespace {
// The launcher autostart runs: the install's stable `current` link when there is one, so an
// update never leaves the entry pointing at a removed version; else this program.
LoginItem loginItem() {
    const QString binary = QCoreApplication::applicationFilePath();
    // Cleaning the path is purely textual: a program in /opt/app/bin gives /opt/app, the directory
    // handed to locate().
    const auto layout = InstallLayout::locate(QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/..")));
    return LoginItem(layout ? layout->launcher() : binary);
}
}  // namespace

// Connects nothing, so a derived instance can be built without creating the shared services; only
// shared() calls watchShared().
SettingsActions::SettingsActions(QObject* parent) : QObject(parent) {}

SettingsActions& SettingsActions::shared() {
    // Built once, on the first call, and owned by the application object. The services reached
    // through watchShared() must not call shared() while they are being built, because this static
    // is still initialising then.
    static SettingsActions* instance = [] {
        auto* actions = new SettingsActions(qApp);
        actions->watchShared();
        return actions;
    }();
    return *instance;
}

void SettingsActions::watchShared() {
    // Signals are connected directly to a signal, so each one re-emits changed() at once, and
    // several changes in a row are not merged.
    connect(&WidgetManager::shared(), &WidgetManager::controllersChanged, this, &SettingsActions::changed);
    connect(&EventsService::shared(), &EventsService::calendarsChanged, this, &SettingsActions::changed);
    connect(&EventsService::shared(), &EventsService::statusChanged, this, &SettingsActions::changed);
    connect(&Updater::shared(), &Updater::changed, this, &SettingsActions::changed);
    connect(&WeatherService::shared(), &WeatherService::changed, this, &SettingsActions::changed);
}

void SettingsActions::applyLayer() { WidgetManager::shared().applyLayer(); }

void SettingsActions::refreshScene() {
    WidgetManager& manager = WidgetManager::shared();
    // Without a hook installed the request is silently dropped.
    if (manager.hooks.refreshScene) manager.hooks.refreshScene();
}

void SettingsActions::updateOverlap() { WidgetManager::shared().updateOverlap(); }
void SettingsActions::restartMonitor(double interval) { SystemMonitor::shared().start(interval); }

void SettingsActions::syncAppearance() {
    WidgetManager& manager = WidgetManager::shared();
    if (manager.hooks.syncAppearance) manager.hooks.syncAppearance();
}

void SettingsActions::focusDurationsChanged() { FocusTimer::shared().durationsChanged(); }
void SettingsActions::refreshWeather(bool reusingPlace) { WeatherService::shared().refresh(reusingPlace); }
void SettingsActions::reloadEvents() { EventsService::shared().reload(); }

void SettingsActions::shuffleWallpaperNow() {
    // Calling an empty std::function throws std::bad_function_call, so the test must stay for runs
    // where no callback was set.
    if (shuffleWallpaper) shuffleWallpaper();
}

void SettingsActions::shuffleIntervalChosen() {
    if (restartShuffleCountdown) restartShuffleCountdown();
}

void SettingsActions::resetSessionTotals() { SystemMonitor::shared().resetSessionTotals(); }
void SettingsActions::beginEditing() { WidgetManager::shared().setEditing(true); }
void SettingsActions::removeAllWidgets() { WidgetManager::shared().removeAll(); }
void SettingsActions::checkForUpdates() { Updater::shared().check(); }
void SettingsActions::installUpdate() { Updater::shared().install(); }
void SettingsActions::quit() { QCoreApplication::quit(); }

std::vector<EventCalendar> SettingsActions::calendars() const { return EventsService::shared().calendars(); }

std::optional<QString> SettingsActions::calendarFolder() const {
    const EventsService& events = EventsService::shared();
    // Its status text stands until it has read the calendars.
    if (events.status()) return std::nullopt;
    return events.calendarFolder();
}
int SettingsActions::widgetCount() const { return static_cast<int>(WidgetManager::shared().controllers().size()); }
WeatherTrouble SettingsActions::weatherTrouble() const { return WeatherService::shared().trouble(); }

UpdaterState SettingsActions::updater() const {
    const Updater& u = Updater::shared();
    UpdaterState s;
    s.enabled = u.isEnabled();
    s.currentVersion = u.currentVersion();
    s.status = u.status();
    // With no known release the field stays nullopt, which differs from an empty version string.
    if (const auto release = u.available()) s.available = release->version;
    s.busy = u.isBusy();
    s.checking = u.phase().kind == Updater::PhaseKind::checking;
    return s;
}

QString SettingsActions::appVersion() const { return BundleInfo::main().shortVersionOr(QStringLiteral("1.0")); }

bool SettingsActions::launchesAtLogin() const { return loginItem().status() == LoginItem::Status::enabled; }
// Returns nullopt on success, otherwise the reason to show.
std::optional<QString> SettingsActions::setLaunchAtLogin(bool on) { return loginItem().setEnabled(on); }

int SettingsActions::runAlert(const AlertRequest& alert) { return Alerts::run(alert, nullptr); }

}  // namespace kb
