#include "main/widgets/DialogsAbove.h"

#include "main/core/AppSettings.h"
#include "main/widgets/WidgetManager.h"
#include "platform/x11/WindowLevels.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <optional>

namespace kb::DialogsAbove {

namespace {

struct Shown {
    QPointer<QWidget> dialog;
    QPointer<QWidget> keyboardBefore;  // the window of ours that held the keyboard as it showed
};

// A window of ours kept over the floating widgets and the backdrops.
struct Kept {
    QPointer<QWidget> window;
    QPointer<QWidget> keyboardBefore;  // while editing: the window of ours that held the keyboard as it came
    bool editing = false;              // it came in this edit mode, and lies over its backdrops
    bool aboveByItself = false;        // in the kept-above layer of its own accord
    bool madeAbove = false;            // put in the kept-above layer here
    bool overTheOthers = false;
};

// Whether `k` is to lie over our layers now.
bool over(const Kept& k) {
    if (!k.window || !k.window->isVisible()) return false;
    return AppSettings::shared().editing() ? k.editing : WidgetManager::shared().anyFloating();
}

bool minimised(const QWidget* window) { return window->windowState().testFlag(Qt::WindowMinimized); }

void restackSoon() {
    // Once Qt has mapped or unmapped the window, or the window manager has answered.
    QTimer::singleShot(0, &WidgetManager::shared(), [] { WidgetManager::shared().restack(); });
}

struct PopupShown {
    QPointer<QWidget> popup;
    QPointer<QWidget> openedOver;  // the active window as it showed
};

// Where the keyboard goes once a dialog closed, when `before` held it as the dialog showed.
QWidget* keyboardAfter(QWidget* before) {
    const bool stillShown = before && before->isVisible();
    const QList<QWidget*> backdrops = WidgetManager::shared().editBackdropWindows();
    if (backdrops.isEmpty()) return stillShown ? before : nullptr;
    // While editing, the keyboard stays on our windows above the backdrops, for Escape: left to
    // the window manager, it went to the main window under them or to none of ours.
    if (stillShown && (backdrops.contains(before) || windows().contains(before))) return before;
    return backdrops.front();
}

QWidget* windowOf(const QWindow* handle) {
    if (!handle) return nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == handle) return top;
    return nullptr;
}

class DialogWatcher : public QObject {
public:
    QList<Shown> shown;
    QList<Kept> kept;
    QList<PopupShown> popups;

    // Whether the keyboard is in the dialog or in a pop-up of it (a completion list, a menu), by
    // the pop-up's parent, transient parent or the window it opened over: a completion list has
    // neither parent, and while it is open it holds the keyboard for its dialog.
    bool keyboardIn(const QWidget* dialog) const {
        const QWidget* w = windowOf(QGuiApplication::focusWindow());
        for (int depth = 0; w && depth < 16; ++depth) {
            if (w == dialog) return true;
            if (w->windowType() != Qt::Popup) return false;
            const QWidget* next = w->parentWidget() ? w->parentWidget()->window() : nullptr;
            if (!next && w->windowHandle()) next = windowOf(w->windowHandle()->transientParent());
            for (const PopupShown& p : popups)
                if (!next && p.popup == w) next = p.openedOver;
            w = next;
        }
        return false;
    }

    // Edit mode is over: what came in it stays over the floating widgets alone, and the keyboard
    // is left to the window manager (the restack that follows puts each in its layer).
    void editingChanged(AppSettings::Key key) {
        if (key != AppSettings::Key::editing || AppSettings::shared().editing()) return;
        for (Kept& k : kept) {
            k.editing = false;
            k.keyboardBefore = nullptr;
        }
    }

    void followLevels() {
        kept.removeIf([](const Kept& k) { return !k.window; });
        for (Kept& k : kept) {
            if (k.aboveByItself) continue;
            const bool above = over(k);
            if (above == k.madeAbove) continue;
            // Sent before the restack: the window manager orders it among ours in their layer.
            WindowLevels::keepAbove(k.window, above);
            k.madeAbove = above;
        }
    }

    Kept* keptOf(const QWidget* window) {
        for (Kept& k : kept)
            if (k.window == window) return &k;
        return nullptr;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowStateChange) ||
            !object->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(object);
        if (!window->isWindow()) return false;
        if (type == QEvent::WindowStateChange || event->spontaneous()) {
            // Minimised or brought back (the window system's own hide and show): a kept window
            // stays kept, stacked again once it shows.
            if (keptOf(window)) {
                restackSoon();
                return false;
            }
            if (type == QEvent::WindowStateChange) return false;
        }
        if (window->windowType() == Qt::Popup) {
            popups.removeIf([window](const PopupShown& p) { return !p.popup || p.popup == window; });
            if (type == QEvent::Show) popups.push_back({window, QApplication::activeWindow()});
            return false;
        }
        std::optional<QPointer<QWidget>> before;
        bool wasKept = false;
        if (type == QEvent::Hide) {
            kept.removeIf([&](const Kept& k) {
                if (k.window != window) return !k.window;
                wasKept = true;
                if (k.editing) before = k.keyboardBefore;
                if (k.madeAbove) WindowLevels::keepAbove(window, false);
                return true;
            });
        }
        if (!wasKept && window->windowType() != Qt::Dialog) return false;
        shown.removeIf([&](const Shown& s) {
            if (s.dialog == window) before = s.keyboardBefore;
            return !s.dialog || s.dialog == window;
        });
        if (type == QEvent::Show) {
            // Sent before Qt maps the window: the window manager takes it in the kept-above layer.
            WindowLevels::keepAbove(window);
            shown.push_back({window, QApplication::activeWindow()});
        } else if (before && !event->spontaneous() && window->windowHandle() && keyboardIn(window)) {
            // Closed with the keyboard in it (Qt has let go of it as the active window already, not
            // yet as the focus window): back to the window it came from. Asked after Qt's unmap, so
            // that the window manager hears it after making its own choice.
            QTimer::singleShot(0, &WidgetManager::shared(),
                               [before = *before] { WindowLevels::activate(keyboardAfter(before)); });
        }
        restackSoon();
        return false;
    }
};

DialogWatcher& dialogWatcher() {
    static DialogWatcher* instance = new DialogWatcher;  // kept until the process ends
    return *instance;
}

}  // namespace

void install() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        QCoreApplication::instance()->installEventFilter(&dialogWatcher());
    }
    WidgetManager::Hooks& hooks = WidgetManager::shared().hooks;
    hooks.dialogWindows = [] { return windows(); };
    hooks.beforeRestack = [] { followLevels(); };
}

void keepOver(QWidget* window, bool overTheOthers) {
    if (!window || !window->isVisible()) return;
    DialogWatcher& watcher = dialogWatcher();
    QObject::connect(&AppSettings::shared(), &AppSettings::changed, &watcher, &DialogWatcher::editingChanged,
                     Qt::UniqueConnection);
    Kept* k = watcher.keptOf(window);
    if (!k) {
        const bool aboveByItself = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        watcher.kept.push_back({window, nullptr, false, aboveByItself, false, overTheOthers});
        k = &watcher.kept.back();
    }
    // Brought up while editing: over the backdrops until edit mode ends, and the keyboard goes
    // back where it was when it hides.
    if (AppSettings::shared().editing() && !k->editing) {
        k->editing = true;
        k->keyboardBefore = QApplication::activeWindow();
    }
    // In its layer before the window manager has placed it, where it can be.
    watcher.followLevels();
    restackSoon();
}

void followLevels() { dialogWatcher().followLevels(); }

QList<QWidget*> windows() {
    QList<QWidget*> list;
    for (const bool overOthers : {false, true})
        for (const Kept& k : dialogWatcher().kept)
            if (k.window && k.overTheOthers == overOthers && (k.aboveByItself || k.madeAbove) &&
                k.window->isVisible() && !minimised(k.window))
                list.push_back(k.window);
    for (const Shown& s : dialogWatcher().shown)
        if (s.dialog) list.push_back(s.dialog);
    return list;
}

}  // namespace kb::DialogsAbove
