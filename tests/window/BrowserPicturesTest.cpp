// The Widgets tab, My Themes and the Wallpapers tab drawn into pictures of the main window, as the
// eye sees them. Kept as ui-widgets.png, ui-mythemes(-empty).png and ui-wallpapers.png when
// KB_RENDER_DIR names a folder.
#include "main/core/AppSettings.h"
#include "main/settings/AppPalette.h"
#include "main/themes/DesktopSnapshots.h"
#include "main/themes/ThemeStore.h"
#include "main/wallpapers/DesktopPictures.h"
#include "main/wallpapers/WallpaperCache.h"
#include "main/window/MainTabs.h"
#include "main/window/MainView.h"
#include "main/window/MyThemesList.h"
#include "main/window/WallpapersTab.h"
#include "main/window/WidgetsTab.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace kb {
namespace {

// The window's content at `size` showing `tab`, drawn as a picture.
struct Picture {
    // Members are destroyed in reverse order, so root goes first and takes the MainView it owns
    // with it; the model the view was built on has to outlive it and therefore stays declared
    // first.
    MainWindowModel model;
    QWidget root;
    MainView* view = nullptr;
    Picture(MainTab tab, QSize size, ThemesSection section = ThemesSection::themes) {
        // The makers must be in place before the MainView is built, because its constructor
        // already makes the page of the model's current tab, and a tab without a maker gets an
        // empty page.
        MainTabs::setMaker(MainTab::widgets, [](QWidget* parent) -> QWidget* { return new WidgetsTab(parent); });
        MainTabs::setMaker(MainTab::wallpapers, [](QWidget* parent) -> QWidget* { return new WallpapersTab(parent); });
        MainTabs::setMyThemesMaker([](QWidget* parent) -> QWidget* { return new MyThemesList(nullptr, parent); });
        for (Skin s : allSkins) WallpaperStore::shared().imageNow(s);
        // Tab and section are set ahead of the view for the same reason: the first page built is
        // then already the one wanted.
        model.setTab(tab);
        model.setThemesSection(section);
        setSnapshot(&root, true);
        view = new MainView(model, &root);
        // Root is given no layout here, so resizing it would not resize the view; both get the
        // size by hand.
        root.resize(size);
        view->resize(size);
        root.show();
        QCoreApplication::processEvents();
    }
    // The makers are shared by the whole process, so they are cleared again for tests that expect
    // empty pages. This also clears them for another Picture still alive, so lifetimes should not
    // overlap.
    ~Picture() {
        MainTabs::setMaker(MainTab::widgets, {});
        MainTabs::setMaker(MainTab::wallpapers, {});
        MainTabs::setMyThemesMaker({});
    }
    QImage take(const QString& name) {
        const QImage image = view->grab().toImage();
        test::keep(image, name);
        return image;
    }
};

// Every widget gets the same skin and medium size. Its point is stored in the SavedWidget beside
// the config, whose own position stays (0, 0).
SavedTheme desktop(const QString& name, std::optional<Skin> wallpaper, std::vector<std::pair<WidgetKind, QPointF>> widgets, Skin skin) {
    std::vector<SavedWidget> list;
    for (auto [k, f] : widgets) list.push_back({WidgetConfig(k, skin, WidgetScale::medium, QPointF(0, 0)), f.x(), f.y()});
    SavedTheme t = SavedTheme::make(name, wallpaper, std::move(list));
    // A fixed moment keeps whatever is shown of it the same from run to run. Noon UTC is still 5
    // March in zones from UTC-12 to just short of UTC+12.
    t.created = QDateTime(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC);
    return t;
}

TEST(BrowserPictures, WidgetsTab) {
    test::ScopedDefaults defaults;
    // The shared settings live on from test to test, so they are read again once the scoped
    // defaults are in place.
    AppSettings::shared().reload();
    Picture picture(MainTab::widgets, {1120, 1300});
    const QImage image = picture.take(QStringLiteral("ui-widgets.png"));
    auto* tab = qobject_cast<WidgetsTab*>(picture.view->tabView());
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->tiles().size(), 20u);
    EXPECT_EQ(tab->skin(), Skin::glass);
    // The chip rows are 900 points wide and cut what does not fit.
    EXPECT_GT(tab->skinChips().back()->mapTo(tab, QPoint(0, 0)).x(), 900);
    // The sidebar is 200 points wide, so x = 100 falls in its middle.
    EXPECT_EQ(QColor(image.pixel(100, 600)).rgb(), AppPalette::sidebar().rgb());
}

TEST(BrowserPictures, MyThemes) {
    test::ScopedDefaults defaults;
    // Dates and numbers formatted with the default locale now come out alike on any machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppSettings::shared().reload();
    ThemeStore::shared().reload();
    {
        // The inner scope ends this picture, and with it the makers it registered, before the next
        // Picture registers them again.
        Picture empty(MainTab::themes, {1120, 760}, ThemesSection::mine);
        empty.take(QStringLiteral("ui-mythemes-empty.png"));
        auto* list = empty.view->findChild<MyThemesList*>();
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->showsEmptyState());
    }
    ThemeStore::shared().add(desktop("Evening desk", std::nullopt,
                                     {{WidgetKind::clock, {0.1, 0.1}}, {WidgetKind::weather, {0.9, 0.2}}, {WidgetKind::cpu, {0.5, 0.9}}}, Skin::glass));
    // Both themes have the same creation date, so the check below that this one comes first cannot
    // be met by sorting on the date.
    ThemeStore::shared().add(desktop("Paper studio", Skin::paper, {{WidgetKind::calendar, {0.2, 0.3}}}, Skin::paper));
    Picture two(MainTab::themes, {1120, 760}, ThemesSection::mine);
    two.view->grab();  // queues the previews
    // Both conditions are needed: a job may be running with nothing queued, or one may be queued
    // with none running yet. A timeout is only an EXPECT, so the picture is still taken for
    // looking at.
    EXPECT_TRUE(QTest::qWaitFor([] { return !DesktopSnapshots::shared().isWorking() && DesktopSnapshots::shared().queued().empty(); }, 30000));
    QCoreApplication::processEvents();
    two.take(QStringLiteral("ui-mythemes.png"));
    auto* list = two.view->findChild<MyThemesList*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->cards().size(), 2u);
    EXPECT_EQ(list->cards()[0]->theme().name, "Paper studio");
    EXPECT_EQ(list->countText(), "2 saved desktops");
}

TEST(BrowserPictures, WallpapersTab) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    // Declared before the picture, so the folder and the photo in it are still there when the tab
    // is torn down.
    QTemporaryDir dir;
    QImage photo(1200, 800, QImage::Format_RGB32);
    photo.fill(QColor(40, 90, 140));
    ASSERT_TRUE(photo.save(dir.filePath("Harbour.png")));
    AppSettings::shared().setCustomWallpapers({dir.filePath("Harbour.png")});
    // The thumbnail need not be ready on the first request, so the wait below repeats it with the
    // same path until an image comes back, for up to five seconds.
    CustomThumbnails::shared().image(dir.filePath("Harbour.png"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return CustomThumbnails::shared().image(dir.filePath("Harbour.png")).has_value(); }, 5000));
    Picture picture(MainTab::wallpapers, {1120, 2500});
    picture.take(QStringLiteral("ui-wallpapers.png"));
    auto* tab = qobject_cast<WallpapersTab*>(picture.view->tabView());
    ASSERT_NE(tab, nullptr);
    // The last 1 is the custom photo added above. It comes after all the others, titled with its
    // file name without the extension.
    EXPECT_EQ(tab->tiles().size(), 30u + Wallpaper::extras().size() + 1);
    EXPECT_EQ(tab->tiles().back()->entry().title, "Harbour");
}

}  // namespace
}  // namespace kb
