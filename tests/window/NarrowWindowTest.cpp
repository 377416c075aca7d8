// The main window at its least size, as the user sees it live: every tab's header shows its texts
// whole and the Widgets tab's category chips stay inside the tab. Kept as narrow-<tab>.png when
// KB_RENDER_DIR names a folder.
#include "main/core/AppSettings.h"
#include "main/settings/Controls.h"
#include "main/settings/SettingsTab.h"
#include "main/themes/DesktopSnapshots.h"
#include "main/themes/ThemeStore.h"
#include "main/wallpapers/WallpaperCache.h"
#include "main/window/MainTabs.h"
#include "main/window/MainView.h"
#include "main/window/MainWindowController.h"
#include "main/window/MyThemesList.h"
#include "main/window/TabHeader.h"
#include "main/window/WallpapersTab.h"
#include "main/window/WidgetsTab.h"
#include "platform/view/DrawnTextLog.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace kb {
namespace {

// Builds the main view at the controller's minimum size once for each case, grabs it as a picture,
// and checks the texts drawn and where the filter chips lie. SetUp has to register the tab makers
// before the test creates a view, and TearDown takes them away because they are static. The text
// log is opened before the grab, since it gathers texts from the drawing itself.
struct NarrowCase {
    // Names the picture and the test, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    MainTab tab;
    // Tells the two cases of the Themes tab apart; the others pass `themes`.
    ThemesSection section;
};

class NarrowWindow : public ::testing::TestWithParam<NarrowCase> {
protected:
    void SetUp() override {
        // The shared settings and store outlive each test, so they are read again from the scoped
        // defaults.
        AppSettings::shared().reload();
        ThemeStore::shared().reload();
        MainTabs::setMaker(MainTab::widgets, [](QWidget* parent) -> QWidget* { return new WidgetsTab(parent); });
        MainTabs::setMaker(MainTab::wallpapers, [](QWidget* parent) -> QWidget* { return new WallpapersTab(parent); });
        MainTabs::setMaker(MainTab::settings, [](QWidget* parent) -> QWidget* {
            auto* tab = new SettingsTab(parent);
            // The header comes from the maker, and the test looks for one in every tab.
            tab->setHeader(new TabHeader(SettingsTab::headerTitle(), SettingsTab::headerSubtitle()));
            return tab;
        });
        MainTabs::setMyThemesMaker([](QWidget* parent) -> QWidget* { return new MyThemesList(nullptr, parent); });
        // Asked for before the view exists, so the grab need not wait for pictures.
        for (Skin s : allSkins) WallpaperStore::shared().imageNow(s);
        DesktopSnapshots::shared().renderPresetsNow();
    }
    void TearDown() override {
        for (MainTab t : {MainTab::widgets, MainTab::wallpapers, MainTab::settings}) MainTabs::setMaker(t, {});
        MainTabs::setMyThemesMaker({});
    }
    // A member, so it is in place before SetUp and still there in TearDown.
    test::ScopedDefaults defaults_;
};

TEST_P(NarrowWindow, HeaderAndChipsShowWhole) {
    const NarrowCase c = GetParam();
    MainWindowModel model;
    model.setTab(c.tab);
    model.setThemesSection(c.section);
    MainView view(model);
    view.resize(MainWindowController::minimumSize);
    view.show();
    QCoreApplication::processEvents();
    // Contents that need more room would push the view larger, and the checks below would then
    // pass in a wider window.
    ASSERT_EQ(view.size(), MainWindowController::minimumSize);

    auto* header = view.tabView()->findChild<TabHeader*>();
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(header->subtitle());
    view::DrawnTextLog log;
    const QImage picture = view.grab().toImage();
    test::keep(picture, QStringLiteral("narrow-%1.png").arg(QLatin1String(c.name)));
    QStringList drawn;
    // A wrapped text is logged with line breaks; as spaces they let it match the plain title. A
    // text cut short still differs.
    for (const QString& t : log.texts()) drawn << QString(t).replace(QLatin1Char('\n'), QLatin1Char(' '));
    EXPECT_TRUE(drawn.contains(header->title())) << drawn.join(QLatin1String(" | ")).toStdString();
    EXPECT_TRUE(drawn.contains(*header->subtitle())) << drawn.join(QLatin1String(" | ")).toStdString();

    // Tab and chips are both mapped to the view, as a chip's own position is relative to its
    // parent.
    const QRect tabArea(view.tabView()->mapTo(&view, QPoint(0, 0)), view.tabView()->size());
    // A tab without chips passes here with nothing to check.
    for (const FilterChip* chip : view.tabView()->findChildren<FilterChip*>()) {
        if (!chip->isVisibleTo(&view)) continue;
        const QRect at(chip->mapTo(&view, QPoint(0, 0)), chip->size());
        EXPECT_TRUE(tabArea.contains(at)) << chip->accessibleName().toStdString();
    }
}

// The last argument puts the case's name in the test's:
// EveryTab/NarrowWindow.HeaderAndChipsShowWhole/mythemes.
INSTANTIATE_TEST_SUITE_P(EveryTab, NarrowWindow,
                         ::testing::Values(NarrowCase{"themes", MainTab::themes, ThemesSection::themes},
                                           NarrowCase{"mythemes", MainTab::themes, ThemesSection::mine},
                                           NarrowCase{"widgets", MainTab::widgets, ThemesSection::themes},
                                           NarrowCase{"wallpapers", MainTab::wallpapers, ThemesSection::themes},
                                           NarrowCase{"settings", MainTab::settings, ThemesSection::themes}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kb
