#pragma once
// The tray item. A plain click on it shows or hides the main window; a right-click or a
// Control-click opens the quick menu (StatusMenu.h), built afresh every time it opens so that
// titles and checks show that moment's state. Main thread only.
//
// The tray item is made only once a tray is there to show it (`TrayHostWatch`): Qt settles on its
// tray protocol when the first item is made. Without a tray the user is told once, with a line on
// standard error and a desktop notification, and the item comes up when a tray does.
#include "main/widgets/StatusMenu.h"

#include <QObject>
#include <QTimer>
#include <memory>
#include <ostream>

class QMenu;
class QSystemTrayIcon;

namespace kb {

class Notifier;
class TrayHostWatch;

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
