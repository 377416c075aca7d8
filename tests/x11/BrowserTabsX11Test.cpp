// The Widgets tab and My Themes in the main window on the private X server: a tile dragged with
// the pointer onto the desktop becomes one widget where it was released, a drop on the window adds
// nothing, and a desktop is saved, renamed, exported, deleted and imported again. Set
// KB_RENDER_DIR to keep screenshots of the tabs.
#include "main/core/AppSettings.h"
#include "main/settings/Alerts.h"
#include "main/themes/DesktopSnapshots.h"
#include "main/themes/ThemeStore.h"
#include "main/wallpapers/WallpaperCache.h"
#include "main/widgets/WidgetController.h"
#include "main/widgets/WidgetManager.h"
#include "main/window/MainTabs.h"
#include "main/window/MainWindowController.h"
#include "main/window/MyThemesList.h"
#include "main/window/WallpapersTab.h"
#include "main/window/WidgetsTab.h"
#include "platform/ScreenCoordinates.h"
#include "platform/UserDefaults.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"
#include "tests/x11/X11TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace kb;

namespace {

QJsonArray storedWidgets() {
    const QJsonValue v = UserDefaults::shared().value(WidgetManager::storageKey);
    if (v.isArray()) return v.toArray();
    return QJsonDocument::fromJson(v.toString().toUtf8()).array();
}

// Presses on `from`, moves in steps to `to` and releases there, while the event loop runs; true
// once the program has taken the release, which after a drag comes back when the drop rule has run.
bool dragWithPointer(QPoint from, QPoint to) {
    QStringList args{"mousemove", QString::number(from.x()), QString::number(from.y()), "sleep", "0.3", "mousedown", "1", "sleep", "0.3"};
    for (int i = 1; i <= 6; ++i) {
        const QPoint p = from + (to - from) * i / 6;
        args << "mousemove" << QString::number(p.x()) << QString::number(p.y()) << "sleep" << "0.15";
    }
    args << "mousemove" << QString::number(to.x()) << QString::number(to.y()) << "sleep" << "0.4" << "mouseup" << "1";
    test::ReleaseCount releases;
    QProcess xdotool;
    xdotool.start("xdotool", args);
    if (!xdotool.waitForStarted()) return false;
    const bool done = QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 20000);
    return done && xdotool.exitCode() == 0 && QTest::qWaitFor([&] { return releases.count() > 0; }, 5000);
}

// Whether the tile shows its picture: a skin's wallpaper or a file's thumbnail, made in the
// background (a file that cannot be read has an empty one).
bool showsPicture(WallpaperTile* tile) {
    const WallpapersModel::Entry& entry = tile->entry();
    if (entry.skin) return WallpaperStore::shared().contains(*entry.skin);
    return CustomThumbnails::shared().image(entry.path).has_value();
}

struct BrowserWindow {
    test::ScopedDefaults defaults;
    BrowserWindow(MainTab tab) {
        AppSettings::shared().reload();
        WidgetManager::shared().removeAll();
        MainTabs::setMaker(MainTab::widgets, [](QWidget* parent) -> QWidget* { return new WidgetsTab(parent); });
        MainTabs::setMaker(MainTab::wallpapers, [](QWidget* parent) -> QWidget* { return new WallpapersTab(parent); });
        MainTabs::setMyThemesMaker([](QWidget* parent) -> QWidget* { return new MyThemesList(nullptr, parent); });
        MainWindowController::shared().show(tab);
    }
    ~BrowserWindow() {
        MainWindowController& controller = MainWindowController::shared();
        if (controller.window()) controller.window()->close();
        (void)QTest::qWaitFor([&] { return controller.window() == nullptr; }, 2000);
        (void)QTest::qWaitFor([] { return !DesktopSnapshots::shared().isWorking() && DesktopSnapshots::shared().queued().empty(); }, 30000);
        WidgetManager::shared().removeAll();
        MainWindowModel::shared().setTab(MainTab::themes);
        MainWindowModel::shared().setThemesSection(ThemesSection::themes);
    }
    QWidget* window() const { return MainWindowController::shared().window(); }
};

}  // namespace

TEST(BrowserTabsX11, DraggingATileOntoTheDesktopAddsThatWidgetWhereReleased) {
    BrowserWindow browser(MainTab::widgets);
    QWidget* window = browser.window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->move(40, 40);
    // The X server has the window where Qt has it, there: the tiles' places on the screen are known.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return window->frameGeometry().topLeft() == QPoint(40, 40) && x11::windowRect(test::idOf(window)) == window->geometry();
    }, 5000)) << window->frameGeometry().x() << "," << window->frameGeometry().y();
    auto* tab = window->findChild<WidgetsTab*>();
    ASSERT_NE(tab, nullptr);
    QCoreApplication::processEvents();
    test::keep(window->grab().toImage(), QStringLiteral("x11-widgets-tab.png"));

    WidgetTile* tile = tab->tiles().at(1);  // calendar
    const QPoint start = tile->mapToGlobal(QPoint(30, 30));
    const QPoint drop(1600, 640);
    ASSERT_FALSE(window->frameGeometry().contains(drop));
    ASSERT_TRUE(dragWithPointer(start, drop));

    WidgetManager& manager = WidgetManager::shared();
    ASSERT_EQ(manager.controllers().size(), 1u) << "exactly one new widget";
    const WidgetConfig& config = manager.controllers()[0]->config();
    EXPECT_EQ(config.kind, WidgetKind::calendar);
    EXPECT_EQ(config.skin, tab->skin());
    const QRectF frame = ScreenCoordinates::toQt(QRectF(config.origin, config.size()));
    EXPECT_NEAR(frame.center().x(), drop.x(), 2);
    EXPECT_NEAR(frame.center().y(), drop.y(), 2);
    const QJsonArray stored = storedWidgets();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].toObject().value("kind").toString(), "calendar");

    // A release over the window, the title bar too, adds nothing.
    const QPoint onWindow = window->mapToGlobal(QPoint(100, 300));  // the sidebar
    ASSERT_TRUE(dragWithPointer(tile->mapToGlobal(QPoint(30, 30)), onWindow));
    const QPoint titleBar(window->frameGeometry().center().x(), window->frameGeometry().top() + 5);
    if (titleBar.y() < window->geometry().top()) {
        ASSERT_TRUE(dragWithPointer(tile->mapToGlobal(QPoint(30, 30)), titleBar));
    }
    EXPECT_EQ(manager.controllers().size(), 1u);
    EXPECT_EQ(storedWidgets().size(), 1);
}

TEST(BrowserTabsX11, SaveRenameExportDeleteAndImportADesktop) {
    BrowserWindow browser(MainTab::themes);
    MainWindowModel::shared().setThemesSection(ThemesSection::mine);
    QWidget* window = browser.window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    WidgetManager::shared().add(WidgetKind::clock, Skin::paper);
    WidgetManager::shared().add(WidgetKind::cpu, Skin::paper);

    QTemporaryDir dir;
    SavedThemeActions saved = SavedThemeActions::shared();
    SavedThemeActions::shared().exportPath = [&](const SavedTheme&, QWidget*) { return dir.filePath("desk.kestrelboard"); };
    SavedThemeActions::shared().importPaths = [&](QWidget*) { return QStringList{dir.filePath("desk.kestrelboard")}; };
    QString typed = "Paper desk";
    int answer = 0;
    Alerts::setPresenter([&](const AlertRequest& r, QWidget*) {
        if (auto* field = qobject_cast<QLineEdit*>(r.accessory)) field->setText(typed);
        return answer;
    });
    const auto list = [&] { return window->findChild<MyThemesList*>(); };
    ASSERT_NE(list(), nullptr);
    EXPECT_TRUE(list()->showsEmptyState());

    QTest::mouseClick(list()->saveButton(), Qt::LeftButton);
    ThemeStore& store = ThemeStore::shared();
    ASSERT_EQ(store.themes().size(), 1u);
    EXPECT_EQ(store.themes()[0].name, "Paper desk");
    EXPECT_EQ(store.themes()[0].widgets.size(), 2u);
    (void)QTest::qWaitFor([&] { return list()->cards().size() == 1u; }, 3000);
    ASSERT_EQ(list()->cards().size(), 1u);
    EXPECT_EQ(list()->countText(), "1 saved desktop");
    EXPECT_TRUE(QTest::qWaitFor([] { return !DesktopSnapshots::shared().isWorking() && DesktopSnapshots::shared().queued().empty(); }, 30000));
    // The card's picture of the saved desktop and the wallpaper it stands on are there to draw.
    const SavedTheme shown = list()->cards()[0]->theme();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return !DesktopSnapshots::shared().picture(DesktopSnapshots::savedKey(shown.id)).isNull() &&
               WallpaperStore::shared().contains(MyThemesModel::previewSkin(shown));
    }, 30000));
    test::keep(window->grab().toImage(), QStringLiteral("x11-mythemes.png"));

    const auto run = [&](const QString& item) {
        QMenu menu;
        MyThemesActions::fillMenu(menu, list()->cards()[0]->theme(), window, store);
        for (QAction* a : menu.actions())
            if (a->text() == item) a->trigger();
    };
    typed = "  Paper studio ";
    run(QString::fromUtf8("Rename\u2026"));
    EXPECT_EQ(store.themes()[0].name, "Paper studio");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list()->cards().empty() && list()->cards()[0]->theme().name == "Paper studio"; }, 3000));
    run(QString::fromUtf8("Export\u2026"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(dir.filePath("desk.kestrelboard")); }, 3000));
    const QUuid before = store.themes()[0].id;
    run(QString::fromUtf8("Delete\u2026"));
    EXPECT_TRUE(store.themes().empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return list()->showsEmptyState(); }, 3000));
    EXPECT_EQ(WidgetManager::shared().controllers().size(), 2u) << "the desktop's widgets stay";

    QTest::mouseClick(list()->importButton(), Qt::LeftButton);
    (void)QTest::qWaitFor([&] { return store.themes().size() == 1u && list()->cards().size() == 1u; }, 3000);
    ASSERT_EQ(store.themes().size(), 1u);
    EXPECT_EQ(store.themes()[0].name, "Paper studio");
    EXPECT_NE(store.themes()[0].id, before);
    EXPECT_EQ(store.themes()[0].widgets.size(), 2u);
    ASSERT_EQ(list()->cards().size(), 1u);

    // Applying it on the one screen replaces the widgets without a question (no wallpaper skin).
    // The card made for the import is shown and laid out on a later turn.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list()->cards()[0]->applyButton()->visibleRegion().isEmpty(); }, 3000));
    WidgetManager::shared().removeAll();
    answer = -1;
    QTest::mouseClick(list()->cards()[0]->applyButton(), Qt::LeftButton);
    EXPECT_EQ(WidgetManager::shared().controllers().size(), 2u);

    Alerts::setPresenter({});
    SavedThemeActions::shared() = saved;
}

TEST(BrowserTabsX11, WallpapersTabScreenshot) {
    BrowserWindow browser(MainTab::wallpapers);
    QWidget* window = browser.window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* tab = window->findChild<WallpapersTab*>();
    ASSERT_NE(tab, nullptr);
    EXPECT_GE(tab->tiles().size(), 30u);
    // The pictures of the tiles in sight come from the background.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const std::vector<WallpaperTile*> tiles = tab->tiles();
        return std::all_of(tiles.begin(), tiles.end(), [](WallpaperTile* t) { return t->visibleRegion().isEmpty() || showsPicture(t); });
    }, 30000));
    test::keep(window->grab().toImage(), QStringLiteral("x11-wallpapers-tab.png"));
}
