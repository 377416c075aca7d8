// Applying presets and saved desktops through a widget manager, and saving the desktop as a theme,
// on the offscreen platform (one 800 × 800 screen without a menu bar).
#include "main/themes/Themes.h"

#include "main/core/AppSettings.h"
#include "main/themes/Presets.h"
#include "main/themes/ThemeStore.h"
#include "main/wallpapers/DesktopPictures.h"
#include "main/widgets/WidgetManager.h"
#include "main/widgets/WidgetPanel.h"
#include "platform/desktop/AsyncDesktopPicture.h"
#include "platform/desktop/DesktopPicture.h"
#include "tests/support/FakeDesktopPicture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace kb;

namespace {

using FakeDesktop = test::FakeDesktopPicture;

struct ThemesTest : ::testing::Test {
    test::ScopedDefaults defaults;
    FakeDesktop desktop;
    ThemesTest() { AppSettings::shared().reload(); }

    int storedCount() {
        const auto text = defaults.store().stringValue("widgets.v2");
        return text ? int(QJsonDocument::fromJson(text->toUtf8()).array().size()) : -1;
    }
    static QRectF visibleFrame() { return QRectF(0, 0, 800, 800); }  // y up
};

std::vector<WidgetConfig> configs(const WidgetManager& m) {
    std::vector<WidgetConfig> out;
    for (const auto& c : m.controllers()) out.push_back(c->config());
    return out;
}

}  // namespace

TEST_F(ThemesTest, PresetReplacesTheWidgetsAndBecomesTheDefaultSkin) {
    AppSettings::shared().setDefaultSkin(Skin::paper);
    WidgetManager manager;
    manager.add(WidgetKind::quote, Skin::paper);
    ASSERT_TRUE(Themes::applyPreset(Skin::slate, false, nullptr, manager));

    const auto placed = preset(Skin::slate).frames(Skin::slate, visibleFrame().size());
    const auto list = configs(manager);
    ASSERT_EQ(list.size(), placed.size());
    const double k = placed[0].config.fit;
    EXPECT_LT(k, 1);  // 800 points cannot hold the 890-point arrangement
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].kind, placed[i].config.kind);
        EXPECT_EQ(list[i].skin, Skin::slate);
        EXPECT_EQ(list[i].fit, k);
        // Top-left from the visible frame's top-left corner, y up.
        EXPECT_DOUBLE_EQ(list[i].origin.x(), placed[i].frame.x());
        EXPECT_DOUBLE_EQ(800 - list[i].origin.y() - list[i].size().height(), placed[i].frame.y());
        EXPECT_TRUE(visibleFrame().adjusted(-1, -1, 1, 1).contains(QRectF(list[i].origin, list[i].size())));
    }
    EXPECT_EQ(AppSettings::shared().defaultSkin(), Skin::slate);
    EXPECT_EQ(storedCount(), int(placed.size()));
    EXPECT_EQ(desktop.calls, 0);  // no wallpaper asked for
}

TEST_F(ThemesTest, PresetWithWallpaperSetsTheSkinsPictureOnTheScreen) {
    WidgetManager manager;
    ASSERT_TRUE(Themes::applyPreset(Skin::mono, true, nullptr, manager));
    // Known once the desktop has answered the set.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Wallpaper::currentSkin() == Skin::mono; }, 60000));
    ASSERT_EQ(desktop.shown.size(), 1);
    const QString path = desktop.shown.first();
    EXPECT_EQ(path, Wallpaper::folder() + "/mono-r16-800x800.png");
}

TEST_F(ThemesTest, SnapshotAndApplyRoundTripThroughTheManager) {
    AppSettings::shared().setDefaultSkin(Skin::lumen);
    desktop.shown[DesktopScreen::of(QGuiApplication::primaryScreen()).name] = Wallpaper::folder() + "/field-r16-800x800.png";
    // Saving reads the last answer, as the application has it from its first question at launch.
    bool asked = false;
    Wallpaper::askCurrentPath([&](const std::optional<QString>&) { asked = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked; }, 10000));
    WidgetManager manager;
    manager.add(WidgetKind::cpu, Skin::field, QPointF(200, 600));
    manager.add(WidgetKind::clock, Skin::fieldDark, QPointF(500, 200));
    // Dragged partly off the right edge (a drop lands wholly on the screen).
    WidgetController* off = manager.add(WidgetKind::weather, Skin::field, QPointF(600, 200));
    ASSERT_TRUE(off);
    off->panel()->setFrameRect(off->panel()->frameRect().translated(800 - off->widgetFrame().right() + 100, 0));
    off->dragEnded();
    const auto before = configs(manager);

    ThemeStore store(&defaults.store());
    const SavedTheme saved = Themes::saveDesktop("Desk", nullptr, manager, store);
    ASSERT_EQ(store.themes().size(), 1u);
    EXPECT_EQ(store.themes()[0].id, saved.id);
    EXPECT_EQ(saved.name, "Desk");
    EXPECT_EQ(saved.wallpaper, Skin::field);
    ASSERT_EQ(saved.widgets.size(), 3u);
    EXPECT_GT(saved.widgets[2].fx, 1);  // stored as measured

    // Reloaded from the defaults, applied on the same screen: the same widgets at the same places
    // (the one sticking out is pulled inside), with new identities; the default skin stays.
    ThemeStore again(&defaults.store());
    ASSERT_EQ(again.themes().size(), 1u);
    manager.removeAll();
    ASSERT_TRUE(Themes::applySaved(again.themes()[0], false, nullptr, manager));
    const auto after = configs(manager);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].kind, before[i].kind);
        EXPECT_EQ(after[i].skin, before[i].skin);
        EXPECT_NE(after[i].id, before[i].id);
        if (i < 2) {
            EXPECT_NEAR(after[i].origin.x(), before[i].origin.x(), 1e-9);
            EXPECT_NEAR(after[i].origin.y(), before[i].origin.y(), 1e-9);
        }
    }
    EXPECT_DOUBLE_EQ(after[2].origin.x() + after[2].size().width(), 800);
    EXPECT_EQ(AppSettings::shared().defaultSkin(), Skin::lumen);
    EXPECT_EQ(storedCount(), 3);

    // With the wallpaper: the saved desktop's wallpaper skin goes on the screen.
    AsyncDesktopPicture::shared().settle();  // forgets the answers
    desktop.shown.clear();
    ASSERT_TRUE(Themes::applySaved(saved, true, nullptr, manager));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Wallpaper::currentSkin() == Skin::field; }, 60000));
    EXPECT_EQ(desktop.shown.size(), 1);
    EXPECT_EQ(configs(manager).size(), 3u);  // replaced, not added
}

TEST_F(ThemesTest, WallpaperGoesThroughTheManagersHookOnlyWhenThereIsOne) {
    WidgetManager manager;
    std::vector<std::pair<Skin, int>> asked;  // skin, number of screens named
    manager.hooks.applyWallpaper = [&](Skin skin, const QList<QScreen*>& screens) { asked.push_back({skin, int(screens.size())}); };
    SavedTheme bare = SavedTheme::make("Bare", std::nullopt, {});
    bare.widgets.push_back({WidgetConfig(WidgetKind::disk, Skin::polar, WidgetScale::medium, QPointF()), 0.5, 0.5});
    ASSERT_TRUE(Themes::applySaved(bare, true, nullptr, manager));  // names no wallpaper skin
    ASSERT_EQ(manager.controllers().size(), 1u);
    EXPECT_TRUE(asked.empty());
    // An installed hook is kept; with one screen attached it is asked for every screen.
    ASSERT_TRUE(Themes::applyPreset(Skin::kyoto, true, nullptr, manager));
    EXPECT_EQ(asked, (std::vector<std::pair<Skin, int>>{{Skin::kyoto, 0}}));
    EXPECT_EQ(desktop.calls, 0);
}
