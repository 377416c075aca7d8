#pragma once
// The main window's state for the whole life of the process: the selected tab and the Themes
// tab's section, group filter and welcome banner. It outlives the window, so closing and opening
// the window again keeps all four; nothing of it is stored. Main thread only.
#include "main/core/Skin.h"

#include <QObject>
#include <QString>
#include <array>
#include <optional>

namespace kb {

enum class MainTab { themes, widgets, wallpapers, settings };
inline constexpr std::array<MainTab, 4> allMainTabs = {MainTab::themes, MainTab::widgets, MainTab::wallpapers,
                                                       MainTab::settings};

QString rawValue(MainTab tab);                            // "themes" …
std::optional<MainTab> mainTabFromRaw(const QString& text);  // exact raw values only
QString title(MainTab tab);                               // the raw value capitalised
QString symbolName(MainTab tab);

// The two sections of the Themes tab: every preset, or the saved desktops.
enum class ThemesSection { themes, mine };

class MainWindowModel : public QObject {
    Q_OBJECT
public:
    explicit MainWindowModel(QObject* parent = nullptr) : QObject(parent) {}
    static MainWindowModel& shared();

    MainTab tab() const { return tab_; }
    bool showWelcome() const { return showWelcome_; }
    ThemesSection themesSection() const { return themesSection_; }
    std::optional<ThemeGroup> themeGroup() const { return themeGroup_; }

    void setTab(MainTab tab);
    void setShowWelcome(bool on);
    void setThemesSection(ThemesSection section);
    void setThemeGroup(std::optional<ThemeGroup> group);

signals:
    void tabChanged();
    // The welcome flag, the section or the group filter changed.
    void themesChanged();

private:
    MainTab tab_ = MainTab::themes;
    bool showWelcome_ = false;
    ThemesSection themesSection_ = ThemesSection::themes;
    std::optional<ThemeGroup> themeGroup_;
};

}  // namespace kb
