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
#include <algorithm>
#include <optional>
#include <utility>

namespace kb::DialogsAbove {

namespace {

struct Shown {
    QPointer<QWidget> dialog;
    QPointer<QWidget> keyboardBefore;  // the window of ours that held the keyboard as it showed
};

// A window of ours kept over the backdrops while editing.
struct Kept {
    QPointer<QWidget> window;
    QPointer<QWidget> keyboardBefore;  // the window of ours that held the keyboard as it came
    bool madeAbove = false;            // it was kept above for edit mode only
    bool overTheOthers = false;
};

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

    // Edit mode is over: the windows kept over go back to their own layers.
    void editingChanged(AppSettings::Key key) {
        if (key != AppSettings::Key::editing || AppSettings::shared().editing()) return;
        for (const Kept& k : std::exchange(kept, {}))
            if (k.window && k.madeAbove) WindowLevels::keepAbove(k.window, false);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Hide) || !object->isWidgetType()) return false;
        auto* window = static_cast<QWidget*>(object);
        if (!window->isWindow()) return false;
        if (window->windowType() == Qt::Popup) {
            popups.removeIf([window](const PopupShown& p) { return !p.popup || p.popup == window; });
            if (type == QEvent::Show) popups.push_back({window, QApplication::activeWindow()});
            return false;
        }
        std::optional<QPointer<QWidget>> before;
        if (type == QEvent::Hide) {
            kept.removeIf([&](const Kept& k) {
                if (k.window != window) return !k.window;
                before = k.keyboardBefore;
                if (k.madeAbove) WindowLevels::keepAbove(window, false);
                return true;
            });
        }
        if (!before && window->windowType() != Qt::Dialog) return false;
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
        // Once Qt has mapped or unmapped it.
        QTimer::singleShot(0, &WidgetManager::shared(), [] { WidgetManager::shared().restack(); });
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
    WidgetManager::shared().hooks.dialogWindows = [] { return windows(); };
}

void keepOver(QWidget* window, bool overTheOthers) {
    if (!window || !window->isVisible() || !AppSettings::shared().editing()) return;
    DialogWatcher& watcher = dialogWatcher();
    QObject::connect(&AppSettings::shared(), &AppSettings::changed, &watcher, &DialogWatcher::editingChanged,
                     Qt::UniqueConnection);
    watcher.kept.removeIf([](const Kept& k) { return !k.window; });
    const bool listed = std::any_of(watcher.kept.begin(), watcher.kept.end(), [window](const Kept& k) { return k.window == window; });
    if (!listed) {
        // In the kept-above layer, where the backdrops are: the order among them is ours.
        const bool above = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        if (!above) WindowLevels::keepAbove(window);
        watcher.kept.push_back({window, QApplication::activeWindow(), !above, overTheOthers});
    }
    QTimer::singleShot(0, &WidgetManager::shared(), [] { WidgetManager::shared().restack(); });
}

QList<QWidget*> windows() {
    QList<QWidget*> list;
    for (const bool over : {false, true})
        for (const Kept& k : dialogWatcher().kept)
            if (k.window && k.overTheOthers == over) list.push_back(k.window);
    for (const Shown& s : dialogWatcher().shown)
        if (s.dialog) list.push_back(s.dialog);
    return list;
}

}  // namespace kb::DialogsAbove
