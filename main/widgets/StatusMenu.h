#pragma once
// The quick menu's entries, a pure function of the state of the moment the menu opens, so what
// the menu offers can be read without showing it; and what each entry does. The tray item that
// shows the menu is StatusItemController.
//
// The main window and the updater are reached through `ShellLinks`; until they exist, their
// links do nothing and the updater reads as disabled. Main thread only.
#include <QKeySequence>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace kb {

enum class QuickMenuTab { themes, widgets, settings };

enum class QuickAction {
    installUpdate,
    openMainWindow,
    showThemes,
    showWidgets,
    toggleFocus,
    toggleEditing,
    toggleLocked,
    showSettings,
    checkForUpdates,
    quit,
};

// What the menu is built from, read once when it opens.
struct QuickMenuState {
    std::optional<QString> updateVersion;  // the available release's version, when there is one
    bool updaterEnabled = false;           // a feed address is configured
    bool focusRunning = false;
    QString focusPhaseTitle;  // the title of the focus timer's current phase
    bool editing = false;
    bool locked = false;
};

struct QuickMenuEntry {
    bool separator = false;
    QString title;   // as shown (no mnemonic escaping)
    QString symbol;  // symbol name, empty for none
    QString key;     // key equivalent used with Ctrl, empty for none
    bool checked = false;
    QuickAction action = QuickAction::openMainWindow;
};

std::vector<QuickMenuEntry> quickMenuEntries(const QuickMenuState& state);
// The entry's key with Ctrl, as the menu shows it and the main window answers it; empty for none.
QKeySequence quickMenuShortcut(const QuickMenuEntry& entry);

// Links from the application shell (tray item, quick menu, launch sequence) to the parts that
// live elsewhere: the main window and the updater. Unset links do nothing; an unset
// `availableUpdate` or `updaterEnabled` reads as "none" and "off".
struct ShellLinks {
    std::function<void()> showWelcome;  // the Themes tab's welcome banner, at the first launch
    std::function<void()> startUpdater;
    std::function<void(std::optional<QuickMenuTab>)> showMainWindow;  // no tab: the last one shown
    std::function<void()> toggleMainWindow;
    std::function<void()> showMyThemes;  // after a theme file was imported
    std::function<std::optional<QString>()> availableUpdate;  // version text
    std::function<bool()> updaterEnabled;
    std::function<void()> installUpdate;    // starts the work and returns at once
    std::function<void()> checkForUpdates;  // likewise
    std::function<bool()> trayIconShown;    // the tray item is up (a tray is there to show it)
    static ShellLinks& shared();
};

// The menu state of this moment, from the settings, the focus timer and the links.
QuickMenuState currentQuickMenuState();
// Carries out an entry's action.
void performQuickAction(QuickAction action);

}  // namespace kb
