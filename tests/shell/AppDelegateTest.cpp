// The launch sequence's first-launch rules, which command-line arguments count as theme files, and
// how a widget that opens nothing says so.
#include "main/app/AppDelegate.h"
#include "main/core/AppSettings.h"
#include "main/scene/SceneController.h"
#include "main/widgets/StatusMenu.h"
#include "main/widgets/WidgetManager.h"
#include "main/widgets/WidgetRootView.h"
#include "platform/UserDefaults.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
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
        // The decoration is drawn at once, before the event loop lets any widget draw.
        EXPECT_FALSE(SceneController::shared().windows().empty());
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

TEST(AppDelegate, StoredDataThatCannotBeReadIsNoFirstLaunchAndIsNeverOverwritten) {
    const QByteArray list = R"([{\"id\":\"5B0C1D2E-3F40-4152-8364-758697A8B9CA\",\"kind\":\"clock\",\"origin\":[10,10],)"
                            R"(\"scale\":\"small\",\"skin\":\"paper\"}])";
    // What the first change must keep aside: the stored list (beside the key) or the whole file.
    struct Case { const char* name; QByteArray file; bool listKept; bool fileKept; } cases[] = {
        {"widget list of another type", R"({"widgets.v2":[{"kind":"clock"}],"savedThemes.v1":"[]"})", true, false},
        {"widget list that is not JSON", R"({"widgets.v2":"[{\"kind\":","hasLaunchedBefore":false})", true, false},
        {"launch flag of another type", R"({"hasLaunchedBefore":"yes","widgets.v2":")" + list + R"("})", false, false},
        {"damaged file", "{\"widgets.v2\":\"" + list + "\",\"savedThemes.v1\":\"[...", false, true},
        {"empty file", "", false, true},
    };
    WidgetManager& manager = WidgetManager::shared();
    for (const auto& c : cases) {
        test::ScopedDefaults defaults;
        const QString file = defaults.dir() + "/defaults.json";
        test::writeBytes(file, c.file);
        defaults.store().reload();
        AppSettings::shared().reload();
        Launch launch;
        AppDelegate delegate;
        delegate.applicationDidFinishLaunching();
        EXPECT_TRUE(launch.calls.isEmpty()) << c.name;
        EXPECT_EQ(test::fileBytes(file), c.file) << c.name;
        EXPECT_EQ(test::entries(defaults.dir()), QStringList{"defaults.json"}) << c.name;
        // The user's own change replaces the list, keeping what could not be read beside it.
        manager.add(WidgetKind::memory);
        const UserDefaults again(file);
        EXPECT_TRUE(again.stringValue(WidgetManager::storageKey)->contains("memory")) << c.name;
        EXPECT_EQ(again.value(WidgetManager::unreadableKey).toArray().size(), c.listKept ? 1 : 0) << c.name;
        const QStringList kept = test::entries(defaults.dir()).filter("defaults.json.unreadable-");
        ASSERT_EQ(kept.size(), c.fileKept ? 1 : 0) << c.name;
        if (c.fileKept) {
            EXPECT_EQ(test::fileBytes(defaults.dir() + '/' + kept.front()), c.file) << c.name;
        }
        if (c.file.contains("\"yes\"")) {
            EXPECT_EQ(again.value("hasLaunchedBefore").toString(), "yes");
        }
        manager.removeAll();
    }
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

// A click on Storage where no disk-usage program is installed says so in the alert every other
// question and failure shows in: the programs named as the user knows them, one OK, no warning icon.
TEST(AppDelegate, AWidgetThatOpensNothingSaysSoInTheOneAlert) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    AppSettings::shared().setClickToOpen(true);
    const QTemporaryDir empty;
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", empty.path().toLocal8Bit());
    AppDelegate delegate;
    WidgetManager& manager = WidgetManager::shared();
    WidgetController* storage = manager.add(WidgetKind::disk, Skin::glass);

    QStringList texts, buttons;
    bool messageBox = true, icon = true, answered = false;
    test::answerModal<QDialog>([&] {
        widgetTapped(*storage);
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000)) << "the alert showed";
    }, [&](QDialog& dialog) {
        test::keep(dialog.grab().toImage(), "alert-nothing-to-open.png");
        messageBox = qobject_cast<QMessageBox*>(&dialog) != nullptr;
        icon = false;
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (!label->pixmap().isNull()) icon = true;
            if (!label->text().isEmpty()) texts << label->text();
        }
        for (QPushButton* b : dialog.findChildren<QPushButton*>()) buttons << b->text();
        answered = true;
        buttons.isEmpty() ? dialog.reject() : dialog.findChildren<QPushButton*>().front()->click();
    });
    dataDirs.isNull() ? qunsetenv("XDG_DATA_DIRS") : qputenv("XDG_DATA_DIRS", dataDirs);
    manager.removeAll();
    EXPECT_EQ(texts, (QStringList{"Couldn't open a disk usage app",
                                  "None of these is installed or could be started: Disk Usage Analyzer, Filelight, Disks."}));
    EXPECT_EQ(buttons, QStringList{"OK"});
    EXPECT_FALSE(messageBox);
    EXPECT_FALSE(icon);
}
