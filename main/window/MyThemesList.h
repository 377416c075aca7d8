#pragma once
// "My Themes", the Themes tab's section of saved desktops: a header with the count, "Import…" and
// "Save Current Desktop", then one card per saved desktop (newest first) or, while nothing is
// saved, an empty state inviting the first save. A card shows the desktop in a laptop, its name and
// details, "Apply" (asking about the wallpaper and, with several displays, which one) and a menu
// of Rename, Export and Delete. The list holds no state: everything follows the theme store.
#include "main/settings/Alerts.h"
#include "main/themes/SavedTheme.h"
#include "main/themes/ThemeFiles.h"
#include "main/window/CardGrid.h"

#include <QList>
#include <functional>
#include <optional>

class QMenu;
class QScreen;

namespace kb {

class Button;
class ThemeStore;

// Asks for a name in a modal alert with a text field holding `defaultValue` and the buttons
// "Save" and "Cancel"; the name confirmed with "Save", without white space at its ends, or nothing
// (cancelled, or blank).
std::optional<QString> prompt(const QString& title, const QString& message, const QString& defaultValue,
                              QWidget* parent = nullptr);

// What the section and its cards do beyond the store; tests replace the calls.
struct SavedThemeActions {
    std::function<bool(const SavedTheme& theme, bool withWallpaper, QScreen* screen)> applySaved;
    std::function<SavedTheme(const QString& name, QScreen* screen)> snapshot;
    std::function<QList<QScreen*>()> screens;
    std::function<QScreen*()> defaultScreen;
    std::function<bool()> hasWidgets;  // widgets on the desktop now, which applying replaces
    // The file a desktop is exported to (a save panel), empty when cancelled.
    std::function<QString(const SavedTheme& theme, QWidget* parent)> exportPath;
    // The theme files to import (an open panel), empty when cancelled.
    std::function<QStringList(QWidget* parent)> importPaths;
    static SavedThemeActions& shared();
};

namespace MyThemesModel {
// "Nothing saved yet", "1 saved desktop", "3 saved desktops".
QString countText(size_t count);
// "My Theme <count + 1>".
QString proposedName(size_t count);
// "<n> widgets · <dominant skin> · <abbreviated date>".
QString details(const SavedTheme& theme);
// The skin whose wallpaper the preview shows: the recorded one, else the dominant skin.
Skin previewSkin(const SavedTheme& theme);
// The apply alert: nothing when the desktop records no wallpaper and one screen is attached
// (applied at once), else the question with its buttons, which says the current widgets will be
// replaced only when there are any.
std::optional<AlertRequest> applyQuestion(const SavedTheme& theme, int screenCount, bool replacesWidgets);
AlertRequest deleteQuestion(const SavedTheme& theme);
// "Couldn't save “<name>”" when the saved desktops have no room for it (or for its new name).
AlertRequest fullAlert(const QString& name);
}  // namespace MyThemesModel

namespace MyThemesActions {
// Asks for a name and saves the default display's widgets first in the store; an alert when the
// saved desktops have no room for them.
void saveCurrent(QWidget* parent, ThemeStore& store, const SavedThemeActions& actions = SavedThemeActions::shared());
// Lets the user pick theme files and imports each; one alert per file that fails.
void importFiles(QWidget* parent, ThemeStore& store, const SavedThemeActions& actions = SavedThemeActions::shared());
void apply(const SavedTheme& theme, QWidget* parent, const SavedThemeActions& actions = SavedThemeActions::shared());
void rename(const SavedTheme& theme, QWidget* parent, ThemeStore& store);
// Writes the theme file where the user says; an alert when it cannot be written.
void exportTheme(const SavedTheme& theme, QWidget* parent, const SavedThemeActions& actions = SavedThemeActions::shared());
void remove(const SavedTheme& theme, QWidget* parent, ThemeStore& store);
// The card's menu: "Rename…", "Export…", a divider, "Delete…".
void fillMenu(QMenu& menu, const SavedTheme& theme, QWidget* parent, ThemeStore& store);
}  // namespace MyThemesActions

class SavedThemeCard : public PreviewCard {
    Q_OBJECT
public:
    SavedThemeCard(SavedTheme theme, ThemeStore& store, QWidget* parent = nullptr);
    const SavedTheme& theme() const { return theme_; }
    Button* applyButton() const { return apply_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    SavedTheme theme_;
    Button* apply_ = nullptr;
};

class MyThemesList : public QWidget {
    Q_OBJECT
public:
    // nullptr: the shared store.
    explicit MyThemesList(ThemeStore* store = nullptr, QWidget* parent = nullptr);
    QString countText() const;
    Button* saveButton() const { return save_; }
    Button* importButton() const { return import_; }
    // The cards shown now; empty while nothing is saved.
    std::vector<SavedThemeCard*> cards() const;
    bool showsEmptyState() const { return empty_ != nullptr; }

private:
    void rebuild();
    ThemeStore& store_;
    QWidget* body_ = nullptr;
    QWidget* empty_ = nullptr;
    CardGrid* grid_ = nullptr;
    Button* save_ = nullptr;
    Button* import_ = nullptr;
};

}  // namespace kb
