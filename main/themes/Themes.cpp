/*
 * Applies presets and saved desktops to a screen and captures a screen's widgets as a saved
 * desktop, joining the widget manager, the placement code and the store. Both apply paths resolve
 * the target, look it up in a fresh screen model, have ThemeApply work out a replacement from the
 * widgets now shown, and hand its added widgets to the manager. The short overloads forward to the
 * full ones with the shared instances.
 */
#include "main/themes/Themes.h"

#include "main/themes/ThemeApply.h"
#include "main/themes/ThemeStore.h"
#include "main/wallpapers/DesktopPictures.h"
#include "main/widgets/ScreenModel.h"
#include "main/widgets/WidgetManager.h"

namespace kb::Themes {

namespace {

std::vector<WidgetConfig> currentConfigs(const WidgetManager& manager) {
    std::vector<WidgetConfig> configs;
    configs.reserve(manager.controllers().size());
    for (const auto& c : manager.controllers()) configs.push_back(c->configAsShown());
    return configs;
}

// Fills the hook only while it is empty, so a setter installed earlier is kept. Callers run it
// after the replacement is known, so an apply that returns early leaves the hook alone.
void ensureWallpaperHook(WidgetManager& manager) {
    if (!manager.hooks.applyWallpaper) manager.hooks.applyWallpaper = setWallpaper;
}

}  // namespace

void setWallpaper(Skin skin, const QList<QScreen*>& screens) {
    std::optional<QList<DesktopScreen>> list;
    if (!screens.isEmpty()) {
        list.emplace();
        for (const QScreen* s : screens) list->push_back(DesktopScreen::of(s));
    }
    // An empty `screens` leaves the optional unset, rather than passing an empty list, which is
    // how "every screen" is told apart.
    Wallpaper::apply(skin, list);
}

bool hasWidgets() { return !WidgetManager::shared().controllers().empty(); }

bool applyPreset(Skin skin, bool withWallpaper, QScreen* screen) {
    return applyPreset(skin, withWallpaper, screen, WidgetManager::shared());
}

bool applyPreset(Skin skin, bool withWallpaper, QScreen* screen, WidgetManager& manager) {
    QScreen* target = manager.targetScreen(screen);
    const ScreenModel model = ScreenModel::current();
    const WidgetPlacement::Screen* s = model.of(target);
    // A target the model does not hold ends here, before the hook or any widget is touched.
    if (!s) return false;
    const auto replacement = ThemeApply::applyPreset(skin, model.screens, s, currentConfigs(manager));
    if (!replacement) return false;
    ensureWallpaperHook(manager);
    return manager.applyPreset(skin, replacement->added, withWallpaper, target);
}

bool applySaved(const SavedTheme& theme, bool withWallpaper, QScreen* screen) {
    return applySaved(theme, withWallpaper, screen, WidgetManager::shared());
}

bool applySaved(const SavedTheme& theme, bool withWallpaper, QScreen* screen, WidgetManager& manager) {
    QScreen* target = manager.targetScreen(screen);
    const ScreenModel model = ScreenModel::current();
    const WidgetPlacement::Screen* s = model.of(target);
    if (!s) return false;
    const auto replacement = ThemeApply::applySaved(theme, model.screens, s, currentConfigs(manager));
    if (!replacement) return false;
    ensureWallpaperHook(manager);
    return manager.applySaved(replacement->added, theme.wallpaper, withWallpaper, target);
}

SavedTheme snapshot(const QString& name, QScreen* screen) { return snapshot(name, screen, WidgetManager::shared()); }

SavedTheme snapshot(const QString& name, QScreen* screen, const WidgetManager& manager) {
    const ScreenModel model = ScreenModel::current();
    const WidgetPlacement::Screen* s = model.of(manager.targetScreen(screen));
    // Unlike the apply functions, this passes `s` on even when it is null, so ThemeApply::snapshot
    // must accept that.
    return ThemeApply::snapshot(name, Wallpaper::currentSkin(), model.screens, s, currentConfigs(manager));
}

SavedTheme saveDesktop(const QString& name, QScreen* screen) {
    return saveDesktop(name, screen, WidgetManager::shared(), ThemeStore::shared());
}

SavedTheme saveDesktop(const QString& name, QScreen* screen, const WidgetManager& manager, ThemeStore& store) {
    SavedTheme theme = snapshot(name, screen, manager);
    // The store takes its parameter by value, so `theme` is still whole for the return, with the
    // same id.
    store.add(theme);
    return theme;
}

}  // namespace kb::Themes
