// The launch sequence's first-launch rules and which command-line arguments count as theme files.
#include "main/core/AppDelegate.h"
#include "main/core/AppSettings.h"
#include "main/widgets/StatusMenu.h"
#include "main/widgets/WidgetManager.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kb;

namespace {

struct Launch {
    QStringList calls;
    Launch() {
        ShellLinks::shared() = ShellLinks{};
        ShellLinks::shared().showWelcome = [this] { calls << "welcome"; };
        ShellLinks::shared().showMainWindow = [this](std::optional<QuickMenuTab> tab) {
            calls << (tab == QuickMenuTab::themes ? "show themes" : tab ? "show other" : "show last");
        };
    }
    ~Launch() { ShellLinks::shared() = ShellLinks{}; }
};

// Closes the widgets as a quit would, keeping the stored list for the next launch.
void relaunch(test::ScopedDefaults& defaults, WidgetManager& manager) {
    const auto text = defaults.store().stringValue(WidgetManager::storageKey);
    manager.removeAll();
    if (text) defaults.store().set(WidgetManager::storageKey, *text);
}

}  // namespace

TEST(AppDelegate, FirstLaunchLaysOutThePresetOnceAndShowsTheWelcome) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    WidgetManager& manager = WidgetManager::shared();
    {
        Launch launch;
        AppDelegate delegate;
        delegate.applicationDidFinishLaunching();
        EXPECT_TRUE(AppSettings::shared().hasLaunchedBefore());
        ASSERT_FALSE(manager.controllers().empty());
        for (const auto& c : manager.controllers()) EXPECT_EQ(c->config().skin, Skin::glass);
        EXPECT_TRUE(defaults.store().stringValue(WidgetManager::storageKey).has_value());
        EXPECT_EQ(launch.calls, (QStringList{"welcome", "show themes"}));
        EXPECT_NE(delegate.statusItem(), nullptr);

        // Opened again while it runs: the main window, on the tab it last showed.
        launch.calls.clear();
        EXPECT_FALSE(delegate.applicationShouldHandleReopen());
        EXPECT_EQ(launch.calls, QStringList{"show last"});
    }
    // A later launch opens no main window and keeps the widgets.
    const size_t count = manager.controllers().size();
    {
        Launch launch;
        relaunch(defaults, manager);
        AppDelegate delegate;
        delegate.applicationDidFinishLaunching();
        EXPECT_TRUE(launch.calls.isEmpty());
        EXPECT_EQ(manager.controllers().size(), count);
    }
    // A first launch with stored widgets keeps them and still shows the welcome.
    AppSettings::shared().setHasLaunchedBefore(false);
    AppSettings::shared().setDefaultSkin(Skin::paper);
    {
        Launch launch;
        relaunch(defaults, manager);
        AppDelegate delegate;
        delegate.applicationDidFinishLaunching();
        EXPECT_EQ(manager.controllers().size(), count);
        for (const auto& c : manager.controllers()) EXPECT_EQ(c->config().skin, Skin::glass);
        EXPECT_EQ(launch.calls, (QStringList{"welcome", "show themes"}));
    }
    manager.removeAll();
}

TEST(AppDelegate, EveryArgumentButOptionsIsAFileToOpen) {
    // Whatever they are (a folder, a missing file, a name that is not UTF-8): the import reports on each.
    QTemporaryDir dir;
    const QString here = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const QByteArray d = QFile::encodeName(QDir(dir.path()).canonicalPath());
    const QList<QByteArray> files = AppDelegate::themeFiles(
        {"kestrelboard", "a.kestrelboard", "notes.txt", "--render-ui", "-", "", "caf\xe9.kestrelboard", "/abs/x.kestrelboard"});
    QDir::setCurrent(here);
    EXPECT_EQ(files, (QList<QByteArray>{d + "/a.kestrelboard", d + "/notes.txt", d + "/caf\xe9.kestrelboard", "/abs/x.kestrelboard"}));
}
