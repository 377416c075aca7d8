#include "main/app/AppDelegate.h"

#include "main/core/AppSettings.h"
#include "main/app/AppearanceFollower.h"
#include "main/core/SettingsAlerts.h"
#include "main/core/ThemeAccent.h"
#include "main/faces/PhotoFace.h"
#include "main/scene/SceneController.h"
#include "main/app/Automation.h"
#include "main/services/SystemMonitor.h"
#include "main/settings/Alerts.h"
#include "main/settings/SettingsActions.h"
#include "main/settings/SettingsTab.h"
#include "main/settings/WidgetSettingsView.h"
#include "main/themes/ThemeApply.h"
#include "main/themes/ThemeFiles.h"
#include "main/update/Updater.h"
#include "main/wallpapers/DesktopPictures.h"
#include "main/wallpapers/Wallpaper.h"
#include "main/widgets/EditBackdrops.h"
#include "main/widgets/CoverWatcher.h"
#include "main/widgets/DialogsAbove.h"
#include "main/widgets/OverlapWatcher.h"
#include "main/widgets/ScreenModel.h"
#include "main/widgets/StatusItemController.h"
#include "main/widgets/WidgetManager.h"
#include "main/window/MainTabs.h"
#include "main/window/MyThemesList.h"
#include "main/window/TabHeader.h"
#include "main/window/WallpapersTab.h"
#include "main/window/WidgetsTab.h"

#include <QScreen>
#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace kb {

namespace {
// In the main window's one alert, as every other question and failure is told.
void showAlert(const ThemeFiles::Alert& alert) {
    Alerts::run({.message = alert.text, .informative = alert.informativeText, .buttons = {QStringLiteral("OK")}}, nullptr);
}

// The main window builds its Themes tab itself; the other tabs' views come from these makers.
void installMainTabs() {
    MainTabs::setMaker(MainTab::settings, [](QWidget* parent) -> QWidget* {
        auto* tab = new SettingsTab(parent);
        tab->setHeader(new TabHeader(SettingsTab::headerTitle(), SettingsTab::headerSubtitle()));
        return tab;
    });
    MainTabs::setMaker(MainTab::widgets, [](QWidget* parent) -> QWidget* { return new WidgetsTab(parent); });
    MainTabs::setMaker(MainTab::wallpapers, [](QWidget* parent) -> QWidget* { return new WallpapersTab(parent); });
    MainTabs::setMyThemesMaker([](QWidget* parent) -> QWidget* { return new MyThemesList(nullptr, parent); });
}
}  // namespace

AppDelegate::AppDelegate(QObject* parent) : QObject(parent) {
    SettingsAlerts::install();  // before anything can write a setting
    connect(&imports_, &ImportQueue::alert, this, &AppDelegate::queueAlert);
    connect(&imports_, &ImportQueue::imported, this, [] {
        if (ShellLinks::shared().showMyThemes) ShellLinks::shared().showMyThemes();
    });
    // The widget windows reach the shell's parts through the manager's hooks.
    WidgetManager& manager = WidgetManager::shared();
    OverlapWatcher::install();
    CoverWatcher::install();
    EditBackdrops::install();
    DialogsAbove::install();  // every alert over the backdrops and floating widgets
    AppearanceFollower::install();
    WidgetSettingsView::install();
    // A widget's failure to open something is told as a theme file's is; asked again while its
    // alert is up or waiting, it is told once.
    manager.hooks.alert = [this](const QString& text, const QString& informative) {
        const ThemeFiles::Alert alert{text, informative};
        if (alert == shownAlert_ || std::find(alerts_.begin(), alerts_.end(), alert) != alerts_.end()) return;
        queueAlert(alert);
    };
    SettingsActions::shuffleWallpaper = [] { Automation::shared().shuffleWallpaper(); };
    SettingsActions::restartShuffleCountdown = [] { Automation::shared().restartShuffleCountdown(); };
    installMainTabs();
    // The decoration follows the widgets, the accents and its switch (the Settings tab calls the
    // hook); nothing else redraws it.
    manager.hooks.refreshScene = [] { SceneController::shared().refreshSoon(); };
    connect(&ThemeAccent::shared(), &ThemeAccent::revisionChanged, this, [] { SceneController::shared().refreshSoon(); });
    manager.hooks.applyWallpaper = [](Skin skin, const QList<QScreen*>& screens) {
        if (screens.isEmpty()) {
            Wallpaper::apply(skin);
            return;
        }
        QList<DesktopScreen> list;
        for (QScreen* s : screens) list.push_back(DesktopScreen::of(s));
        Wallpaper::apply(skin, list);
    };
    ShellLinks& links = ShellLinks::shared();
    links.startUpdater = [] { Updater::shared().start(); };
    links.updaterEnabled = [] { return Updater::shared().isEnabled(); };
    links.availableUpdate = []() -> std::optional<QString> {
        // A copy that cannot update itself offers nothing to install.
        if (const auto release = Updater::shared().available(); release && !Updater::shared().offReason())
            return release->version;
        return std::nullopt;
    };
    links.installUpdate = [] { Updater::shared().install(); };
    links.checkForUpdates = [] { Updater::shared().check(); };
    links.trayIconShown = [this] { return statusItem_ && statusItem_->item(); };
}

AppDelegate::~AppDelegate() { ShellLinks::shared().trayIconShown = {}; }

void AppDelegate::installTabMakers() { installMainTabs(); }

QList<QByteArray> AppDelegate::themeFiles(const std::vector<std::string>& args) {
    QByteArray cwd;
    if (char* here = ::getcwd(nullptr, 0)) {
        cwd = here;
        std::free(here);
    }
    QList<QByteArray> files;
    for (size_t i = 1; i < args.size(); ++i) {
        const QByteArray arg = QByteArray::fromStdString(args[i]);
        if (arg.isEmpty() || arg.startsWith('-')) continue;
        files << (arg.startsWith('/') ? arg : cwd + '/' + arg);
    }
    return files;
}

void AppDelegate::applicationDidFinishLaunching() {
    AppSettings& settings = AppSettings::shared();
    WidgetManager& manager = WidgetManager::shared();
    ShellLinks& links = ShellLinks::shared();

    SystemMonitor::shared().start(settings.interval());
    manager.load();  // also follows screen changes, re-matching widgets with displays
    statusItem_ = std::make_unique<StatusItemController>();
    Automation::shared().start();
    AppearanceFollower::shared().start();
    // A new X session without a desktop of its own starts without the picture the user chose.
    Wallpaper::restoreForgotten();
    // Known in time for a desktop to be saved: the desktop may take seconds to say.
    Wallpaper::askCurrentPath({});
    if (links.startUpdater) links.startUpdater();
    // The photo widget's sample, painted at the size it is shown at (the thumbnail store's
    // screen-sized copy and its disk write would raise the memory peak by megabytes), and only
    // once a preview shows it: the desktop's own widgets never do.
    PhotoFace::setSampleMaker([] {
        QImage sample = Wallpaper::render(Skin::polar, QSizeF(768, 480));
        sample.convertTo(QImage::Format_RGB32);
        return sample;
    });

    // Stored data that cannot be read (a damaged file, a flag or widget list of another type) says
    // someone launched before: the preset must never be laid over it, nor the flag rewritten.
    const bool unreadable = settings.launchRecordUnreadable() || manager.storedListUnreadable();
    if (!settings.hasLaunchedBefore() && !unreadable) {
        settings.setHasLaunchedBefore(true);
        if (manager.controllers().empty()) {
            std::vector<WidgetConfig> current;
            const ScreenModel screens = ScreenModel::current();
            const Skin skin = settings.defaultSkin();
            if (const auto preset = ThemeApply::applyPreset(skin, screens.screens, nullptr, current))
                manager.applyPreset(skin, preset->added, false);
        }
        if (links.showWelcome) links.showWelcome();
        if (links.showMainWindow) links.showMainWindow(QuickMenuTab::themes);
    }
    // The decoration is drawn now, before any window draws: the layers its ornaments pass through
    // are freed before the widgets' pictures take their memory, which keeps the start-up peak low.
    SceneController::shared().refresh();
}

void AppDelegate::openFiles(const QList<QByteArray>& paths, ImportQueue::Done done) { imports_.add(paths, std::move(done)); }

void AppDelegate::queueAlert(const ThemeFiles::Alert& alert) {
    alerts_.push_back(alert);
    // Shown from the event loop, never from inside the import, the hand-over or the click that found it.
    if (!showingAlerts_) QMetaObject::invokeMethod(this, &AppDelegate::showAlerts, Qt::QueuedConnection);
}

void AppDelegate::showAlerts() {
    if (showingAlerts_) return;
    showingAlerts_ = true;
    // Each alert is modal; failures found meanwhile wait their turn here.
    while (!alerts_.empty()) {
        shownAlert_ = alerts_.front();
        alerts_.pop_front();
        showAlert(*shownAlert_);
    }
    shownAlert_.reset();
    showingAlerts_ = false;
}

bool AppDelegate::applicationShouldHandleReopen() {
    if (ShellLinks::shared().showMainWindow) ShellLinks::shared().showMainWindow(std::nullopt);
    return false;
}

}  // namespace kb
