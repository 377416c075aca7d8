#include "main/core/AppDelegate.h"

#include "main/core/AppSettings.h"
#include "main/core/AppearanceFollower.h"
#include "main/faces/PhotoFace.h"
#include "main/services/Automation.h"
#include "main/services/SystemMonitor.h"
#include "main/themes/ThemeApply.h"
#include "main/themes/ThemeFiles.h"
#include "main/update/Updater.h"
#include "main/wallpapers/DesktopPictures.h"
#include "main/wallpapers/WallpaperCache.h"
#include "main/widgets/EditMode.h"
#include "main/widgets/OverlapWatcher.h"
#include "main/widgets/ScreenModel.h"
#include "main/widgets/StatusMenu.h"
#include "main/widgets/WidgetManager.h"
#include "platform/view/Timeline.h"

#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

namespace kb {

namespace {
bool isThemeFile(const QFileInfo& info) {
    return info.isFile() && info.fileName().endsWith(QStringLiteral(".kestrelboard"), Qt::CaseInsensitive);
}

void showAlert(const ThemeFiles::Alert& alert) {
    view::PauseGate::Hold pause;  // periodic work rests while the alert is up
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Kestrelboard"), alert.text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(alert.informativeText);
    // The informative label guesses its format on its own; file names must stay plain text.
    for (QLabel* label : box.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    box.exec();
}
}  // namespace

AppDelegate::AppDelegate(QObject* parent) : QObject(parent) {
    // The widget windows reach the shell's parts through the manager's hooks.
    WidgetManager& manager = WidgetManager::shared();
    OverlapWatcher::install();
    EditBackdrops::install();
    AppearanceFollower::install();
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
}

AppDelegate::~AppDelegate() = default;

QStringList AppDelegate::themeFiles(const std::vector<std::string>& args) {
    QStringList files;
    for (size_t i = 1; i < args.size(); ++i) {
        const QFileInfo info(QString::fromLocal8Bit(args[i].c_str()));
        if (isThemeFile(info)) files << info.absoluteFilePath();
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
    if (links.startUpdater) links.startUpdater();
    PhotoFace::setSample(WallpaperCache::image(Skin::polar));

    if (!settings.hasLaunchedBefore()) {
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
}

void AppDelegate::openFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        const ThemeFiles::ImportResult result = ThemeFiles::importFile(path);
        if (!result.imported && result.alert) showAlert(*result.alert);
    }
}

bool AppDelegate::applicationShouldHandleReopen() {
    if (ShellLinks::shared().showMainWindow) ShellLinks::shared().showMainWindow(std::nullopt);
    return false;
}

}  // namespace kb
