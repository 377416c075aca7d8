#include "main/widgets/DialogsAbove.h"

#include "main/widgets/WidgetManager.h"
#include "platform/x11/WindowLevels.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace kb::DialogsAbove {

namespace {

class DialogWatcher : public QObject {
public:
    QList<QPointer<QWidget>> shown;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Hide) || !object->isWidgetType()) return false;
        auto* window = static_cast<QWidget*>(object);
        if (!window->isWindow() || window->windowType() != Qt::Dialog) return false;
        shown.removeAll(nullptr);
        shown.removeAll(window);
        if (type == QEvent::Show) {
            // Sent before Qt maps the window: the window manager takes it in the kept-above layer.
            WindowLevels::keepAbove(window);
            shown.push_back(window);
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

QList<QWidget*> windows() {
    QList<QWidget*> list;
    for (const QPointer<QWidget>& w : dialogWatcher().shown)
        if (w) list.push_back(w);
    return list;
}

}  // namespace kb::DialogsAbove
