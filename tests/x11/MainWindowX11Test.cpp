// The main window on the private X server: opened from the quick menu on the Themes tab, a theme
// applied from its card through the confirmation alert, and the desktop's widgets, default skin
// and wallpaper following. Set KB_RENDER_DIR to keep screenshots of the window and the desktop.
#include "main/core/AppSettings.h"
#include "main/settings/Alerts.h"
#include "main/themes/DesktopSnapshots.h"
#include "main/widgets/StatusMenu.h"
#include "main/widgets/WidgetController.h"
#include "main/widgets/WidgetManager.h"
#include "main/window/CardGrid.h"
#include "main/window/DisplayChooser.h"
#include "main/window/MainView.h"
#include "main/window/MainWindowController.h"
#include "main/window/ThemeCard.h"
#include "main/window/ThemesTab.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"
#include "tests/x11/TwoMonitors.h"
#include "tests/x11/X11TestSupport.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace kb;

namespace {

ThemeCard* cardOf(MainWindow* window, Skin skin) {
    for (ThemeCard* c : window->findChildren<ThemeCard*>())
        if (c->skin() == skin && c->isVisible()) return c;
    return nullptr;
}

}  // namespace

TEST(MainWindowX11, QuickMenuOpensThemesAndACardAppliesItsPreset) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    WidgetManager& manager = WidgetManager::shared();
    manager.removeAll();
    std::vector<std::pair<Skin, int>> wallpapers;  // skin, screens given
    const auto savedHook = manager.hooks.applyWallpaper;
    manager.hooks.applyWallpaper = [&](Skin skin, const QList<QScreen*>& screens) { wallpapers.emplace_back(skin, int(screens.size())); };
    const ShellLinks savedLinks = ShellLinks::shared();
    MainWindowController::installShellLinks();
    MainWindowModel::shared().setThemeGroup(ThemeGroup::modern);  // six cards to render

    performQuickAction(QuickAction::showThemes);
    MainWindowController& controller = MainWindowController::shared();
    ASSERT_NE(controller.window(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.window()));
    EXPECT_TRUE(controller.isVisible());
    EXPECT_EQ(MainWindowModel::shared().tab(), MainTab::themes);

    ThemeCard* card = cardOf(controller.window(), Skin::midnight);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->active());
    // The previews of the cards on screen arrive without any action.
    EXPECT_TRUE(QTest::qWaitFor([] { return !DesktopSnapshots::shared().image(Skin::midnight).isNull(); }, 20000));
    // The pointer over a card lifts its laptop and deepens its shadow; leaving it settles back.
    const QPoint centre = card->mapToGlobal(card->rect().center());
    QProcess::execute("xdotool", {"mousemove", QString::number(centre.x()), QString::number(centre.y())});
    EXPECT_TRUE(QTest::qWaitFor([&] { return card->hoverProgress() == 1.0; }, 3000));
    test::keep(controller.window()->grab().toImage(), QStringLiteral("x11-main-window.png"));
    QProcess::execute("xdotool", {"mousemove", "5", "5"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return card->hoverProgress() == 0.0; }, 3000));

    AlertRequest asked;
    Alerts::setPresenter([&](const AlertRequest& r, QWidget*) {
        asked = r;
        return 0;  // "Apply with Wallpaper"
    });
    QTest::mouseClick(card->applyButton(), Qt::LeftButton);
    Alerts::setPresenter({});
    EXPECT_EQ(asked.message, QStringLiteral("Apply Midnight?"));

    ASSERT_FALSE(manager.controllers().empty());
    for (const auto& c : manager.controllers()) EXPECT_EQ(c->config().skin, Skin::midnight);
    EXPECT_EQ(AppSettings::shared().defaultSkin(), Skin::midnight);
    ASSERT_EQ(wallpapers.size(), 1u);
    EXPECT_EQ(wallpapers[0].first, Skin::midnight);
    EXPECT_TRUE(QTest::qWaitFor([&] { return card->active(); }, 2000)) << "the card turns active";
    EXPECT_EQ(card->applyButton()->look().isEmpty(), false);
    EXPECT_TRUE(test::screenCaughtUp({}));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        test::keep(screen->grabWindow(0).toImage(), QStringLiteral("x11-desktop-after-apply.png"));

    // The quick menu's toggle closes the window of the active application, or brings it forward.
    controller.window()->close();
    EXPECT_FALSE(controller.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.window() == nullptr; }, 2000));
    // Background work of the cards ends before the test does.
    EXPECT_TRUE(QTest::qWaitFor([] { return !DesktopSnapshots::shared().isWorking() && DesktopSnapshots::shared().queued().empty(); }, 30000));

    manager.removeAll();
    manager.hooks.applyWallpaper = savedHook;
    ShellLinks::shared() = savedLinks;
    MainWindowModel::shared().setThemeGroup(std::nullopt);
}

TEST(MainWindowX11, TwoDisplaysAskWhichOneAndPreferTheWindows) {
    test::TwoMonitors monitors;
    ASSERT_TRUE(monitors.ok);
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    const ShellLinks savedLinks = ShellLinks::shared();
    MainWindowModel::shared().setTab(MainTab::settings);  // an empty page: nothing renders
    MainWindowController& controller = MainWindowController::shared();
    controller.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.window()));
    // The window goes to the second display; the default display follows it.
    controller.window()->move(screens[1]->geometry().topLeft() + QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.window()->screen() == screens[1]; }, 5000));
    EXPECT_EQ(DisplayChooser::defaultScreen(), screens[1]);

    std::vector<QScreen*> applied;
    const ThemeActions actions{
        .applyPreset = [&](Skin, bool, QScreen* s) {
            applied.push_back(s);
            return true;
        },
        .setWallpaperOnly = [](Skin) {},
        .screens = [] { return QGuiApplication::screens(); },
        .defaultScreen = [] { return DisplayChooser::defaultScreen(); },
        .hasWidgets = [] { return true; },
    };
    QStringList items;
    int preselected = -1;
    Alerts::setPresenter([&](const AlertRequest& r, QWidget*) {
        auto* popup = qobject_cast<QComboBox*>(r.accessory);
        if (!popup) return -1;
        for (int i = 0; i < popup->count(); ++i) items << popup->itemText(i);
        preselected = popup->currentIndex();
        popup->setCurrentIndex(0);  // the user picks the first display
        return 1;
    });
    ThemeCardActions::confirmAndApply(Skin::mono, controller.window(), actions);
    Alerts::setPresenter({});
    EXPECT_EQ(items, QStringList({"Display: " + DisplayChooser::displayName(screens[0]), "Display: " + DisplayChooser::displayName(screens[1])}));
    EXPECT_EQ(preselected, 1) << "the display the window is on";
    QMenu menu;
    ThemeCardActions::fillMenu(menu, Skin::mono, actions);
    menu.actions()[0]->trigger();  // the menu asks nothing: the window's display
    EXPECT_EQ(applied, (std::vector<QScreen*>{screens[0], screens[1]}));

    controller.window()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.window() == nullptr; }, 2000));
    EXPECT_EQ(DisplayChooser::defaultScreen(), QGuiApplication::primaryScreen()) << "no window: the main display";
    ShellLinks::shared() = savedLinks;
    MainWindowModel::shared().setTab(MainTab::themes);
}
