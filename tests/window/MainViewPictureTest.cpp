// The main window drawn into a picture, as the eye sees it: sidebar, header, chips and cards with
// their rendered previews. Kept as ui-themes.png when KB_RENDER_DIR names a folder.
#include "main/settings/AppPalette.h"
#include "main/themes/DesktopSnapshots.h"
#include "main/wallpapers/WallpaperCache.h"
#include "main/window/CardGrid.h"
#include "main/window/MainView.h"
#include "main/window/ThemesTab.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace kb {
namespace {

TEST(MainViewPicture, ThemesTabWithItsPreviews) {
    test::ScopedDefaults defaults;
    // Everything the cards show is made here, on this thread, so no background work outlives the test.
    for (Skin s : allSkins) WallpaperStore::shared().imageNow(s);
    DesktopSnapshots::shared().renderPresetsNow();

    MainWindowModel model;
    model.setShowWelcome(true);
    QWidget root;
    setSnapshot(&root, true);
    auto* view = new MainView(model, &root);
    root.resize(1120, 1000);
    view->resize(1120, 1000);
    view->show();
    QCoreApplication::processEvents();
    const QImage picture = view->grab().toImage();
    test::keep(picture, QStringLiteral("ui-themes.png"));

    ASSERT_EQ(picture.size(), QSize(1120, 1000));
    EXPECT_EQ(QColor(picture.pixel(100, 300)).rgb(), AppPalette::sidebar().rgb()) << "the sidebar's own colour";
    auto* tab = qobject_cast<ThemesTab*>(view->tabView());
    ASSERT_NE(tab, nullptr);
    ASSERT_NE(tab->grid(), nullptr);
    EXPECT_EQ(tab->grid()->cards().size(), 6u);
    EXPECT_TRUE(tab->banner()->isVisibleTo(view));
}

}  // namespace
}  // namespace kb
