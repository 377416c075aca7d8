#pragma once
// The single owner of the main window. It makes the window on demand, brings it to the front,
// closes it on a toggle, and drops the window with its whole view tree on the turn of the event
// loop after it closed, so nothing of the browser lives or watches the services while the window
// is closed. The window's frame is kept in the user defaults under "MainWindow.v3" and taken by
// every new window. Main thread only.
#include "main/window/MainWindowModel.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <optional>

namespace kb {

class UserDefaults;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowModel& model, QWidget* parent = nullptr);

signals:
    void closed();
    void frameMoved();

protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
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

    // Where a new window goes: the stored frame when it still lies on one of `screens` (their
    // available areas), else `firstSize` centred on the first screen. Sizes below the minimum grow.
    static QRect placement(std::optional<QRect> stored, const QList<QRect>& screens);

private:
    MainWindow* makeWindow();
    void windowClosed(MainWindow* window);
    void saveFrame();
    std::optional<QRect> storedFrame() const;

    MainWindowModel& model_;
    UserDefaults& defaults() const;
    UserDefaults* defaults_;
    QPointer<MainWindow> window_;
    QTimer saveTimer_;
};

}  // namespace kb
