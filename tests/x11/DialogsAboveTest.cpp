// The program's alerts and confirmations on the private X server, over what of ours lies on the
// desktop: edit mode's backdrops, or widgets floating above other windows. Each comes above all of
// it, keeps its place when the window manager raises what the user clicks beside it, and takes a
// real click on its button; after it the widgets are above the backdrops again, and the keyboard
// is back where it was, so Escape ends edit mode as the backdrop's hint says. The main window lies
// over widgets floating above other windows in the same way.
#include "main/app/AppDelegate.h"
#include "main/core/AppSettings.h"
#include "main/scene/SceneController.h"
#include "main/settings/Alerts.h"
#include "main/settings/Controls.h"
#include "main/settings/SettingsActions.h"
#include "main/themes/DesktopSnapshots.h"
#include "main/widgets/DialogsAbove.h"
#include "main/widgets/EditBackdrops.h"
#include "main/widgets/StatusMenu.h"
#include "main/widgets/WidgetController.h"
#include "main/widgets/WidgetManager.h"
#include "main/widgets/WidgetPanel.h"
#include "main/window/MainWindowController.h"
#include "main/window/ThemeCard.h"
#include "platform/ScreenCoordinates.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"
#include "tests/x11/KeptMainWindowState.h"
#include "tests/x11/X11TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace kb;

namespace {

using kb::test::screenCaughtUp;
using kb::test::stackIndex;
using kb::test::xdotool;

struct DialogsAboveX11 : ::testing::Test {
    test::ScopedDefaults defaults;
    DialogsAboveX11() {
        AppSettings::shared().reload();
        AppSettings::shared().setClickToOpen(false);
        EditBackdrops::install();
        DialogsAbove::install();
        SceneController::shared();  // its look keeps the order when the window manager upsets it
    }
    ~DialogsAboveX11() override {
        WidgetManager::shared().setEditing(false);
        AppSettings::shared().setLayer(WidgetLayer::desktop);
        WidgetManager::shared().removeAll();
    }

    static void click(QPoint global) { test::clickAt(global); }
    static QPoint centreOf(QWidget* w) { return w->mapToGlobal(w->rect().center()); }
};

// Whether `top` lies above each of `others` in the window manager's stacking order.
bool stackedAbove(QWidget* top, const QList<QWidget*>& others) {
    const int at = stackIndex(top);
    if (at < 0) return false;
    for (QWidget* w : others)
        if (stackIndex(w) >= at) return false;
    return true;
}

// An ordinary window of another program: a client of its own, mapped in the window manager's
// layer of ordinary windows.
class OtherProgramWindow {
public:
    OtherProgramWindow() : own_(x11::connectOwn(qgetenv("DISPLAY").constData())) {
        if (!own_.connection) return;
        id_ = xcb_generate_id(own_.connection);
        xcb_create_window(own_.connection, XCB_COPY_FROM_PARENT, id_, own_.root, 0, 0, 640, 480, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(own_.connection, id_);
        xcb_flush(own_.connection);
    }
    ~OtherProgramWindow() {
        if (own_.connection) xcb_disconnect(own_.connection);
    }
    OtherProgramWindow(const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

    xcb_window_t id() const { return id_; }
    int stackIndex() const {
        return id_ == XCB_NONE ? -1 : x11::property32(x11::rootWindow(), x11::atoms().netClientListStacking).indexOf(id_);
    }
    // Raised as its program asks, as high as the window manager lets an ordinary window go.
    void raise() const { xdotool({"windowraise", QString::number(id_)}); }

private:
    x11::OwnConnection own_;
    xcb_window_t id_ = XCB_NONE;
};

}  // namespace

// With the widgets On top, the main window lies above every one of them, and an alert it asks lies
// above it: the layer switch that a widget lies over takes the real pointer, and "Desktop" puts the
// widgets back on the desktop, where the main window stacks as an ordinary window again. Edit mode
// dims it as it dims any window; minimised and brought back it is above the widgets again; once it
// closes, they float above another program's window as chosen. Set KB_RENDER_DIR to keep the
// screen with the switch in reach.
TEST_F(DialogsAboveX11, TheMainWindowStaysAboveWidgetsOnTopSoItsSwitchTakesThemBack) {
    const test::KeptMainWindowState kept;
    AppDelegate::installTabMakers();
    const auto& atoms = x11::atoms();
    MainWindowController& controller = MainWindowController::shared();
    controller.show(MainTab::settings);
    QPointer<MainWindow> window = controller.window();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    PillPicker* layer = nullptr;
    for (PillPicker* p : window->findChildren<PillPicker*>())
        if (p->accessibleName() == QStringLiteral("Widget layer")) layer = p;
    ASSERT_TRUE(layer);
    const auto segment = [&](int index) {
        return layer->mapToGlobal(QPoint(layer->width() * (2 * index + 1) / 4, layer->height() / 2));
    };
    ASSERT_EQ(layer->segmentAt(layer->mapFromGlobal(segment(0))), 0);
    ASSERT_EQ(layer->segmentAt(layer->mapFromGlobal(segment(1))), 1);

    // One widget over "Desktop", one over the window's right edge.
    const QRectF primary = ScreenCoordinates::primaryQt();
    QList<QWidget*> widgets;
    for (const QPoint at : {segment(0), QPoint(window->geometry().right(), window->geometry().center().y())}) {
        WidgetController* c =
            WidgetManager::shared().add(WidgetKind::cpu, Skin::glass, ScreenCoordinates::pointFromQt(QPointF(at), primary));
        ASSERT_TRUE(c);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c->panel()));
        widgets.push_back(c->panel());
    }
    const QRectF overSwitch = ScreenCoordinates::toQt(WidgetManager::shared().controllers().front()->widgetFrame(), primary);
    ASSERT_TRUE(overSwitch.contains(segment(0)));
    ASSERT_TRUE(screenCaughtUp(widgets));

    // A click of the real pointer, once nothing lies over the switch there; true once the layer is set.
    const auto choose = [&](int index, WidgetLayer chosen) {
        const QPoint p = segment(index);
        xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
        if (!test::pointerAt(p) || !test::pointerOver(window)) return false;
        xdotool({"click", "1"});
        return QTest::qWaitFor([&] { return AppSettings::shared().layer() == chosen; }, 10000);
    };
    // Settled: the window manager has caught up, and it still holds.
    const auto holds = [](const std::function<bool()>& state) {
        return QTest::qWaitFor([&] { return state() && test::windowManagerCaughtUp() && state(); }, 10000);
    };
    const auto onTop = [&] {
        return std::all_of(widgets.begin(), widgets.end(), [&](QWidget* w) { return test::hasState(w, atoms.netWmStateAbove); });
    };
    const auto aboveWidgets = [&] { return onTop() && test::hasState(window, atoms.netWmStateAbove) && stackedAbove(window, widgets); };

    ASSERT_TRUE(choose(1, WidgetLayer::floating));
    EXPECT_TRUE(holds(aboveWidgets)) << "the main window lies under the floating widgets";
    // It kept the keyboard, and the switch under the widget lies in reach.
    EXPECT_TRUE(test::holdsInputFocus(window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return layer->selection() == std::vector<int>{1} && !layer->animating(); }, 5000));
    ASSERT_TRUE(screenCaughtUp(widgets));
    test::keep(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), QStringLiteral("x11-main-window-over-widgets-on-top.png"));

    // An alert of the main window comes above it and takes the click on its button.
    bool alertAbove = false, closedByClick = false;
    QTimer::singleShot(0, [&] {
        QWidget* alert = nullptr;
        if (!QTest::qWaitFor([&] {
                alert = QApplication::activeModalWidget();
                return alert && alert->windowHandle() && alert->windowHandle()->isExposed();
            }, 10000))
            return;
        alertAbove = holds([&] { return stackedAbove(alert, widgets + QList<QWidget*>{window}); });
        for (QPushButton* b : alert->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Apply with Wallpaper")) click(centreOf(b));
        closedByClick = QTest::qWaitFor([&] { return !alert->isVisible(); }, 10000);
        if (!closedByClick) alert->close();
    });
    EXPECT_EQ(Alerts::run(ThemeCardActions::confirmation(Skin::glass, true), window), 0);
    EXPECT_TRUE(alertAbove);
    EXPECT_TRUE(closedByClick);
    EXPECT_TRUE(holds(aboveWidgets));

    // Edit mode from the window's button dims it with the rest of the desktop; over the widgets
    // again once it ends.
    WidgetManager::shared().setEditing(true);
    ASSERT_FALSE(EditBackdrops::windows().empty());
    QWidget* backdrop = EditBackdrops::windows().front().get();
    EXPECT_TRUE(holds([&] { return !test::hasState(window, atoms.netWmStateAbove) && stackedAbove(backdrop, {window}); }));
    WidgetManager::shared().setEditing(false);
    EXPECT_TRUE(holds(aboveWidgets));

    // "Desktop", under the widget's place: the widgets go back, and the main window with them into
    // the layer of ordinary windows.
    ASSERT_TRUE(choose(0, WidgetLayer::desktop));
    EXPECT_TRUE(holds([&] {
        return std::all_of(widgets.begin(), widgets.end(), [&](QWidget* w) { return test::hasState(w, atoms.netWmStateBelow); }) &&
               !test::hasState(window, atoms.netWmStateAbove);
    }));

    // On top again, and another program's window raised meanwhile.
    ASSERT_TRUE(choose(1, WidgetLayer::floating));
    EXPECT_TRUE(holds(aboveWidgets));
    const OtherProgramWindow other;
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.stackIndex() >= 0; }, 10000));
    const auto widgetsAboveOther = [&] {
        other.raise();
        return holds([&] {
            return std::all_of(widgets.begin(), widgets.end(), [&](QWidget* w) { return stackIndex(w) > other.stackIndex(); });
        });
    };

    // Minimised, then brought back as the taskbar does: above the widgets again.
    xdotool({"windowminimize", QString::number(test::idOf(window))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMinimized(); }, 10000));
    EXPECT_TRUE(widgetsAboveOther());
    xdotool({"windowactivate", QString::number(test::idOf(window))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isMinimized(); }, 10000));
    EXPECT_TRUE(holds(aboveWidgets)) << "brought back under the floating widgets";

    // Closed: the widgets float above the other program's window, as chosen.
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window; }, 10000));
    EXPECT_TRUE(widgetsAboveOther());
}

TEST_F(DialogsAboveX11, AnAlertComesAboveOurLayersAndTakesTheClickOnItsButton) {
    // The routes the program shows its alerts by: the main window's confirmations (a dialog of its
    // own, over the main window) and the settings' alerts (a message box, like a widget's).
    struct Raiser {
        const char* name;
        QString button;  // the first, whose index the alert returns
        std::function<int(QWidget* mainWindow)> show;
    };
    const Raiser raisers[] = {
        {"the theme confirmation", QStringLiteral("Apply with Wallpaper"),
         [](QWidget* mainWindow) { return Alerts::run(ThemeCardActions::confirmation(Skin::glass, true), mainWindow); }},
        {"a settings alert", QStringLiteral("OK"),
         [](QWidget*) {
             SettingsActions actions;
             return actions.runAlert({QStringLiteral("Couldn't change the login item"), QStringLiteral("A reason."),
                                      {QStringLiteral("OK")}});
         }},
    };
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const bool editing : {true, false}) {
        for (const Raiser& raiser : raisers) {
            SCOPED_TRACE(std::string(editing ? "edit mode, " : "layer on top, ") + raiser.name);
            // The main window, an ordinary window in the middle of the screen.
            QWidget mainWindow;
            mainWindow.setGeometry(QRect(screen.center() - QPoint(400, 250), QSize(800, 500)));
            mainWindow.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));

            AppSettings::shared().setLayer(editing ? WidgetLayer::desktop : WidgetLayer::floating);
            WidgetManager::shared().applyLayer();
            // Two widgets: the alert's button is put over the first on top; the second is clicked.
            WidgetController* c = WidgetManager::shared().add(WidgetKind::cpu, Skin::glass, QPointF(1000, 300));
            WidgetController* other = WidgetManager::shared().add(WidgetKind::memory, Skin::glass, QPointF(1600, 800));
            ASSERT_TRUE(c && other);
            QWidget* widget = c->panel();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(other->panel()));
            QWidget* backdrop = nullptr;
            if (editing) {
                WidgetManager::shared().setEditing(true);
                ASSERT_FALSE(EditBackdrops::windows().empty());
                backdrop = EditBackdrops::windows().front().get();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(backdrop));
                ASSERT_TRUE(QTest::qWaitFor([&] { return stackedAbove(widget, {backdrop}); }, 10000));
            } else {
                ASSERT_TRUE(QTest::qWaitFor([&] { return stackedAbove(widget, {&mainWindow}); }, 10000));
            }
            QList<QWidget*> ours{widget, other->panel()};
            if (backdrop) ours.push_back(backdrop);

            bool shown = false, aboveAll = false, keptAbove = false, closedByClick = false;
            QTimer::singleShot(0, [&] {
                QWidget* alert = nullptr;
                QPushButton* button = nullptr;
                shown = QTest::qWaitFor([&] {
                    alert = QApplication::activeModalWidget();
                    return alert && alert->windowHandle() && alert->windowHandle()->isExposed();
                }, 10000);
                if (!shown) return;
                for (QPushButton* b : alert->findChildren<QPushButton*>())
                    if (b->text() == raiser.button) button = b;
                if (!button) {
                    alert->close();
                    return;
                }
                // On top, the alert's button is put over the floating widget: covered unless the
                // alert is above it. In edit mode it lies over the backdrop alone.
                if (!editing) {
                    alert->move(alert->pos() + centreOf(widget) - centreOf(button));
                    EXPECT_TRUE(QTest::qWaitFor([&] { return centreOf(button) == centreOf(widget); }, 10000));
                }
                aboveAll = QTest::qWaitFor([&] { return stackedAbove(alert, ours); }, 10000);
                // A click beside the alert, on the backdrop or the other widget, and the window
                // manager raising that window by itself: our windows are put back in order.
                QWidget* besideWindow = editing ? backdrop : other->panel();
                const QPoint beside = editing ? screen.topLeft() + QPoint(60, 60) : centreOf(besideWindow);
                if (alert->frameGeometry().contains(beside)) ADD_FAILURE() << "the place beside lies under the alert";
                click(beside);
                xdotool({"windowraise", QString::number(test::idOf(besideWindow))});
                // The window manager and the program hand the focus and the top to each other for
                // a moment: the order counts once it holds after the window manager has caught up.
                const auto inOrder = [&] {
                    return stackedAbove(alert, ours) && (!backdrop || stackedAbove(widget, {backdrop})) &&
                           test::holdsInputFocus(alert);
                };
                keptAbove = QTest::qWaitFor([&] { return inOrder() && test::windowManagerCaughtUp() && inOrder(); }, 10000);
                click(centreOf(button));
                closedByClick = QTest::qWaitFor([&] { return !alert->isVisible(); }, 10000);
                if (!closedByClick) alert->close();  // lets the test go on
            });
            const int answer = raiser.show(&mainWindow);
            EXPECT_TRUE(shown);
            EXPECT_TRUE(aboveAll);
            EXPECT_TRUE(keptAbove);
            EXPECT_TRUE(closedByClick);
            if (closedByClick) {
                EXPECT_EQ(answer, 0);
            }
            EXPECT_EQ(AppSettings::shared().editing(), editing);
            // The widgets are above the backdrop again, and it still ends edit mode.
            if (editing) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return stackedAbove(widget, {backdrop}); }, 10000));
                click(screen.topLeft() + QPoint(60, 60));
                EXPECT_TRUE(QTest::qWaitFor([] { return !AppSettings::shared().editing(); }, 10000));
            }

            WidgetManager::shared().setEditing(false);
            WidgetManager::shared().removeAll();
        }
    }
}

// Closed with a key or a click, each kind of dialog leaves the keyboard on the backdrop, so Escape
// ends edit mode: left to itself, the window manager hands it to the main window under the backdrop
// (when open) or to none of ours. The main window brought up by a theme file handed over (as a later
// launch does) comes over the backdrop with the keyboard, and Escape there ends edit mode too. Set
// KB_RENDER_DIR to keep the screen as it came.
TEST_F(DialogsAboveX11, EscapeEndsEditModeAfterADialogCloses) {
    struct Case {
        const char* name;
        bool mainWindowOpen;
        std::function<void(QWidget* mainWindow)> run;  // brings a window up; a dialog's is back once it closed
        std::function<void(QWidget* dialog)> close;    // what the user does; none: it stays, holding the keyboard
    };
    const auto press = [](const char* key) { return [key](QWidget*) { xdotool({"key", key}); }; };
    const auto clickOn = [](const QString& label) {
        return [label](QWidget* dialog) {
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->text() == label) return click(centreOf(b));
            ADD_FAILURE() << "no button " << label.toStdString();
        };
    };
    QTemporaryDir photos;
    ASSERT_TRUE(photos.isValid());
    const Case cases[] = {
        {"an alert", false,
         [](QWidget*) {
             SettingsActions actions;
             actions.runAlert({QStringLiteral("Couldn't change the login item"), QStringLiteral("A reason."),
                               {QStringLiteral("OK")}});
         },
         press("Return")},
        {"a confirmation", true,
         [](QWidget*) {
             SettingsActions actions;
             actions.runAlert({QStringLiteral("Remove all widgets?"), QStringLiteral("A reason."),
                               {QStringLiteral("Remove All"), QStringLiteral("Cancel")}});
         },
         clickOn(QStringLiteral("Cancel"))},
        {"a file chooser", true,
         [](QWidget* mainWindow) {
             QFileDialog dialog(mainWindow);
             dialog.setOption(QFileDialog::DontUseNativeDialog);
             dialog.setFileMode(QFileDialog::ExistingFiles);
             dialog.exec();
         },
         press("Escape")},
        // The path typed, the completion list still open as Return is pressed: the list holds the
        // keyboard as the chooser goes, not the chooser itself.
        {"a folder chooser closed with Return from its completion list", false,
         [](QWidget*) {
             QFileDialog dialog;
             dialog.setOption(QFileDialog::DontUseNativeDialog);
             dialog.setFileMode(QFileDialog::Directory);
             dialog.setOption(QFileDialog::ShowDirsOnly);
             dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Use Folder"));
             dialog.exec();
         },
         [&photos](QWidget* dialog) {
             xdotool({"type", "--delay", "20", photos.path()});
             const bool listOpen = QTest::qWaitFor([dialog] {
                 QWidget* popup = QApplication::activePopupWidget();
                 return popup && popup->isVisible() && dialog->isVisible();
             }, 10000);
             if (!listOpen) ADD_FAILURE() << "the completion list never opened";
             xdotool({"key", "Return"});
         }},
        // The hand-over of a later launch, in this process: the delegate imports the file and shows
        // My Themes in the main window, which stays up.
        {"the main window brought up by a theme file handed over", false,
         [](QWidget*) {
             const WidgetManager::Hooks hooks = WidgetManager::shared().hooks;
             const test::KeptMainWindowState kept;
             {
                 AppDelegate delegate;
                 MainWindowController::installShellLinks();
                 delegate.openFiles({QFile::encodeName(test::fixture(QStringLiteral("themes/desk.kestrelboard")))});
                 EXPECT_TRUE(QTest::qWaitFor([] { return MainWindowController::shared().isVisible(); }, 10000));
             }
             WidgetManager::shared().hooks = hooks;
         },
         {}},
    };
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Edit mode started from the main window when it is open, as its button does.
        QWidget mainWindow;
        if (c.mainWindowOpen) {
            mainWindow.setGeometry(QRect(screen.center() - QPoint(400, 250), QSize(800, 500)));
            mainWindow.show();
            mainWindow.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
        }
        WidgetManager::shared().setEditing(true);
        ASSERT_FALSE(EditBackdrops::windows().empty());
        QWidget* backdrop = EditBackdrops::windows().front().get();
        const auto keyboardOn = [](QWidget* w) { return QApplication::activeWindow() == w && test::holdsInputFocus(w); };
        ASSERT_TRUE(QTest::qWaitFor([&] { return keyboardOn(backdrop); }, 10000));

        bool ready = false, closed = false, looked = false;
        QPointer<QWidget> cameUp;
        QTimer::singleShot(0, [&] {
            // The user acts once the window is seen above the backdrop and has the keyboard.
            ready = QTest::qWaitFor([&] {
                cameUp = QApplication::activeWindow();
                return cameUp && cameUp != backdrop && stackedAbove(cameUp, {backdrop}) && keyboardOn(cameUp);
            }, 10000);
            if (ready && !c.close) {
                // The hint makes way for it where the screen has room.
                QWidget* hint = EditBackdrops::windows().front()->hint();
                EXPECT_TRUE(QTest::qWaitFor([&] { return !hint->geometry().intersects(cameUp->frameGeometry()); }, 10000));
                test::keep(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), QStringLiteral("x11-edit-window-brought-up.png"));
            }
            if (ready && c.close) {
                c.close(cameUp);
                closed = QTest::qWaitFor([&] { return !cameUp || !cameUp->isVisible(); }, 10000);
            }
            // Lets the test go on.
            if (QWidget* left = QApplication::activeModalWidget(); !closed && left) left->close();
            looked = true;
        });
        c.run(&mainWindow);
        // A window that stays up is looked at once it came.
        EXPECT_TRUE(QTest::qWaitFor([&] { return looked; }, 20000));
        EXPECT_TRUE(ready) << "no window of ours came above the backdrop with the keyboard";
        // Escape goes where the keyboard is once the window manager is done: back on the backdrop
        // after a dialog, still in a window that stays.
        QWidget* holder = c.close ? backdrop : cameUp.get();
        if (c.close) {
            EXPECT_TRUE(closed);
        }
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return keyboardOn(holder) && test::windowManagerCaughtUp() && keyboardOn(holder); }, 10000))
            << "the keyboard is not where Escape should reach it";
        xdotool({"key", "Escape"});
        EXPECT_TRUE(
            QTest::qWaitFor([] { return !AppSettings::shared().editing() && EditBackdrops::windows().empty(); }, 10000));
        // A window brought up while editing stays, back in the layer of ordinary windows.
        if (!c.close && cameUp) {
            EXPECT_TRUE(cameUp->isVisible());
            EXPECT_TRUE(QTest::qWaitFor([&] { return !test::hasState(cameUp, x11::atoms().netWmStateAbove); }, 10000));
        }
        WidgetManager::shared().setEditing(false);
        if (MainWindow* w = MainWindowController::shared().window()) {
            w->close();
            EXPECT_TRUE(QTest::qWaitFor([] { return MainWindowController::shared().window() == nullptr; }, 5000));
        }
        // Background work of the main window's cards ends before the next case.
        EXPECT_TRUE(QTest::qWaitFor(
            [] { return !DesktopSnapshots::shared().isWorking() && DesktopSnapshots::shared().queued().empty(); }, 30000));
    }
}
