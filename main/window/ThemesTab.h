#pragma once
// The Themes tab: a header with the section picker ("All Themes" / "My Themes"), the welcome
// banner after the first launch, and either the group chips over the grid of theme cards, or the
// saved desktops ("My Themes", made by MainTabs). It keeps no state of its own: section, group
// filter and banner live in the window model, and the tab rebuilds its parts when they change.
#include "main/settings/Controls.h"
#include "main/window/MainWindowModel.h"

#include <QWidget>
#include <functional>
#include <vector>

class QVBoxLayout;

namespace kb {

class CardGrid;
class TabHeader;
class ThemeStore;

namespace ThemesTabModel {
// The grid's skins: every skin of the group (all with none) in catalogue order; a picture keeps
// the first six.
std::vector<Skin> skins(std::optional<ThemeGroup> group, bool snapshot);
// The chips: "All" with every skin, then each group with its count.
struct Chip {
    QString title;
    int count = 0;
    std::optional<ThemeGroup> group;
};
std::vector<Chip> chips();
QString title(ThemesSection section);
QString subtitle(ThemesSection section);
// The picker's two labels; the second counts the saved desktops when there are any.
QStringList pickerLabels(size_t savedCount);
// The welcome banner's text; it tells where the window is found again: behind the tray icon, or
// (no tray to show one) by launching the application again.
QString welcomeText(bool trayIcon);
}  // namespace ThemesTabModel

class WelcomeBanner : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeBanner(std::function<void()> dismiss, QWidget* parent = nullptr);
    // Runs the close button's action.
    void dismiss();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::function<void()> dismiss_;
};

class ThemesTab : public QWidget {
    Q_OBJECT
public:
    explicit ThemesTab(MainWindowModel& model, QWidget* parent = nullptr);

    TabHeader* header() const { return header_; }
    PillPicker* picker() const { return picker_; }
    WelcomeBanner* banner() const { return banner_; }
    const std::vector<FilterChip*>& chips() const { return chips_; }
    // The card grid of the themes section; nullptr in the mine section.
    CardGrid* grid() const { return grid_; }
    // The My Themes view of the mine section; nullptr in the themes section.
    QWidget* mine() const { return mine_; }

private:
    void rebuildHeader();
    void rebuildSection();
    void follow();
    MainWindowModel& model_;
    QVBoxLayout* column_ = nullptr;
    TabHeader* header_ = nullptr;
    PillPicker* picker_ = nullptr;
    WelcomeBanner* banner_ = nullptr;
    QWidget* section_ = nullptr;
    std::vector<FilterChip*> chips_;
    CardGrid* grid_ = nullptr;
    QWidget* mine_ = nullptr;
    ThemesSection shownSection_ = ThemesSection::themes;
    std::optional<ThemeGroup> shownGroup_;
    size_t shownSaved_ = 0;
};

}  // namespace kb
