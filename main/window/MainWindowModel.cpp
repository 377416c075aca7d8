/*
 * Maps tabs to their raw text, title and symbol, and changes the window's state through setters
 * that share one pattern. A setter leaves when the value is unchanged, so repeated calls emit
 * nothing, and stores the new value before it emits, so a slot that reads the model sees the new
 * state.
 */
#include "main/window/MainWindowModel.h"

namespace kb {

QString rawValue(MainTab tab) {
    switch (tab) {
    case MainTab::themes: return QStringLiteral("themes");
    case MainTab::widgets: return QStringLiteral("widgets");
    case MainTab::wallpapers: return QStringLiteral("wallpapers");
    case MainTab::settings: return QStringLiteral("settings");
    }
    return {};
}

// Compares against rawValue itself, so the two directions can't drift apart. The match is
// case-sensitive: "widgets" gives a tab, "Widgets" gives nullopt.
std::optional<MainTab> mainTabFromRaw(const QString& text) {
    for (MainTab tab : allMainTabs)
        if (rawValue(tab) == text) return tab;
    return std::nullopt;
}

QString title(MainTab tab) {
    const QString raw = rawValue(tab);
    // "themes" becomes "T" + "hemes"; for empty text both parts are empty.
    return raw.left(1).toUpper() + raw.mid(1);
}

QString symbolName(MainTab tab) {
    switch (tab) {
    case MainTab::themes: return QStringLiteral("rectangle.on.rectangle.angled.fill");
    case MainTab::widgets: return QStringLiteral("square.grid.2x2.fill");
    case MainTab::wallpapers: return QStringLiteral("photo.on.rectangle.angled");
    case MainTab::settings: return QStringLiteral("gearshape.fill");
    }
    return {};
}

MainWindowModel& MainWindowModel::shared() {
    static auto* model = new MainWindowModel;  // kept until the process ends
    return *model;
}

void MainWindowModel::setTab(MainTab tab) {
    if (tab_ == tab) return;
    tab_ = tab;
    emit tabChanged();
}

void MainWindowModel::setShowWelcome(bool on) {
    if (showWelcome_ == on) return;
    showWelcome_ = on;
    emit themesChanged();
}

void MainWindowModel::setThemesSection(ThemesSection section) {
    if (themesSection_ == section) return;
    themesSection_ = section;
    emit themesChanged();
}

void MainWindowModel::setThemeGroup(std::optional<ThemeGroup> group) {
    if (themeGroup_ == group) return;
    themeGroup_ = group;
    emit themesChanged();
}

}  // namespace kb
