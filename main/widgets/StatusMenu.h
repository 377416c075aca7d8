#pragma once
// The tray item and its quick menu. A plain click on the item shows or hides the main window; a
// right-click or a Control-click opens the quick menu, built afresh every time it opens so that
// titles and checks show that moment's state. The menu's entries come from a pure function of
// that state, so what the menu offers can be read without showing it.
//
// The main window and the updater are reached through `ShellLinks`; until they exist, their
// links do nothing and the updater reads as disabled. Main thread only.
//
// The tray item is made only once a tray is there to show it (`TrayHostWatch`): Qt settles on its
// tray protocol when the first item is made. Without a tray the user is told once, with a line on
// standard error and a desktop notification, and the item comes up when a tray does.
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

class QMenu;
class QSystemTrayIcon;

namespace kb {

class Notifier;
class TrayHostWatch;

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

// Links from the application shell (tray item, quick menu, launch sequence) to the parts that
// live elsewhere: the main window and the updater. Unset links do nothing; an unset
// `availableUpdate` or `updaterEnabled` reads as "none" and "off".
struct ShellLinks {
    std::function<void()> showWelcome;  // the Themes tab's welcome banner, at the first launch
    std::function<void()> startUpdater;
    std::function<void(std::optional<QuickMenuTab>)> showMainWindow;  // no tab: the last one shown
    std::function<void()> toggleMainWindow;
    std::function<std::optional<QString>()> availableUpdate;  // version text
    std::function<bool()> updaterEnabled;
    std::function<void()> installUpdate;    // starts the work and returns at once
    std::function<void()> checkForUpdates;  // likewise
    static ShellLinks& shared();
};

// The menu state of this moment, from the settings, the focus timer and the links.
QuickMenuState currentQuickMenuState();
// Carries out an entry's action.
void performQuickAction(QuickAction action);

class StatusItemController : public QObject {
    Q_OBJECT
public:
    // Watches the session bus and the display, tells through the desktop's notifications and
    // standard error.
    explicit StatusItemController(QObject* parent = nullptr);
    // `hosts` is taken over; without a tray, `err` gets its line before this returns.
    StatusItemController(TrayHostWatch* hosts, std::shared_ptr<Notifier> notifier, std::ostream& err,
                         QObject* parent = nullptr);
    ~StatusItemController() override;

    // Null until a tray is there.
    QSystemTrayIcon* item() const { return item_.get(); }
    QMenu* menu() const { return menu_.get(); }

    // Fills the menu with the entries of this moment (done whenever it is about to open).
    void rebuildMenu();
    // Opens the quick menu at the pointer.
    void showQuickMenu();

    // What the user is told when there is no tray: the line, the notification's title and body.
    static const char* const kNoTrayLine;
    static const char* const kNoTrayTitle;
    static const char* const kNoTrayBody;

private:
    void makeItem();
    void clicked(int reason);
    void holdGate(bool on);

    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> item_;
    TrayHostWatch* hosts_ = nullptr;  // a child, until the item is made
    bool holding_ = false;
    QTimer gateSafety_;
};

}  // namespace kb
