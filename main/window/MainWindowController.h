#pragma once
// The single owner of the main window. It makes the window on demand, brings it to the front,
// closes it on a toggle, and drops the window with its whole view tree on the turn of the event
// loop after it closed, so nothing of the browser lives or watches the services while the window
// is closed. The frame the user gives the window is kept in the user defaults under "MainWindow.v3"
// and taken by every new window, fitted to a screen with the window manager's frame around it; a
// fitted frame is only shown, so the user's comes back with a screen that holds it, and a move of a
// fitted window keeps the user's size with the new place. Main thread only.
#include "main/window/MainWindowModel.h"

#include <QElapsedTimer>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <optional>

namespace kb {

class UserDefaults;

class MainView;

// On a screen smaller than the window's minimum the window takes the screen: its content lays out
// as small as it can (the tabs and their lists scroll on their own), and below that it scrolls as
// a whole, so every control stays within reach.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowModel& model, QWidget* parent = nullptr);
    // Gives the window `rect` (its client area), smaller than the minimum where that is smaller.
    void place(const QRect& rect);
    // The window manager's frame around the window in logical pixels, as far as it has said.
    std::optional<QMargins> frameExtents() const;
    // Whether the window manager's last report of a move or resize of the window is the user's: it
    // came while a pointer button pressed on the window or its frame was held, or it is the report
    // of what such a hold did, sent once the button was let go (openbox reports a move only then).
    // The program's own placement never is, nor anything while a button held from before the
    // window showed (the click on the tray icon that opened it) or none is held.
    bool handledByUser() const { return userReport_; }

signals:
    void closed();
    void frameMoved();
    void frameExtentsChanged();

protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void pointerPressed();
    void pointerReleased();

    QWidget* content_;
    MainView* view_;
    std::optional<QRect> reported_;  // where the server had the window at its last report
    std::optional<QRect> heldAt_;    // while a press on the window is held: where it stood then
    // After a hold: where the window stood when it began.
    std::optional<QRect> releasedFrom_;
    QElapsedTimer sinceRelease_;
    bool userReport_ = false;
};

class MainWindowController : public QObject {
    Q_OBJECT
public:
    static constexpr QSize firstSize{1120, 820};
    static constexpr QSize minimumSize{780, 560};
    static inline const QString frameKey = QStringLiteral("MainWindow.v3");

    // `defaults`: where the frame is kept; nullptr means the shared user defaults, looked up at
    // every use (a test may install another store after the shared controller was made).
    MainWindowController(MainWindowModel& model, UserDefaults* defaults, QObject* parent = nullptr);
    static MainWindowController& shared();
    // Routes the tray item, the quick menu, the first launch and a second launch to the shared
    // controller and model.
    static void installShellLinks();

    // Selects `tab` (none keeps the current one), makes the window when there is none, and
    // brings it to the front.
    void show(std::optional<MainTab> tab = std::nullopt);
    // Closes a visible window of the active application; otherwise does what show() does.
    void toggle();
    // A window exists, is shown and is not minimised.
    bool isVisible() const;
    // The window while it exists.
    MainWindow* window() const { return window_; }

    // Where a new window goes (its client area) so that it lies, with the window manager's `frame`
    // around it, within one of `screens` (their available areas, the primary first): the stored
    // frame moved onto the screen it mostly lies on, else `firstSize` centred on the first screen.
    // Sizes below the minimum grow, and every size shrinks to what the screen holds, below the
    // minimum too where the screen is smaller.
    static QRect placement(std::optional<QRect> stored, const QList<QRect>& screens, QMargins frame = {});

private:
    MainWindow* makeWindow();
    // Places `window` from `from` (a frame it had, or none) with the window manager's frame known now.
    void place(MainWindow* window, std::optional<QRect> from);
    void frameExtentsChanged(MainWindow* window);
    void windowClosed(MainWindow* window);
    // Keeps the window's frame, when the user made it since it was last kept.
    void saveFrame();
    std::optional<QRect> storedFrame() const;

    MainWindowModel& model_;
    UserDefaults& defaults() const;
    UserDefaults* defaults_;
    QPointer<MainWindow> window_;
    QTimer saveTimer_;
    QRect placed_;               // the client area the program last gave the window
    QSize userSize_;             // the size the user gave the window, which a move keeps
    bool userFrame_ = false;     // the user moved or resized the window since its frame was kept
    // The window manager's frame as it last said: a window placed before it was known is fitted
    // again once it is.
    QMargins frame_;
};

}  // namespace kb
