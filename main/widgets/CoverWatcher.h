#pragma once
// Stops drawing the widgets nobody can see: a desktop-level widget whose whole frame lies under
// opaque windows of other applications, and every widget while the screen saver blanks the
// screens. Such a widget builds, paints and moves nothing until it can be seen again. Asked again
// whenever the X server reports a change of the window arrangement (settled for a moment, so a
// window being dragged costs one look) and whenever the widgets change. Main thread only.
#include "platform/x11/WindowList.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace kb {

class WidgetManager;

class CoverWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int kSettleMs = 250;

    static CoverWatcher& shared();  // watches WidgetManager::shared() and DesktopChanges::shared()
    explicit CoverWatcher(WidgetManager& manager, QObject* parent = nullptr);

    // Where the windows come from (tests give their own list).
    std::function<QVector<WindowInfo>()> windowSource;

    // Looks again once things have settled.
    void schedule() { settle_.start(); }
    // One look at the windows, the screen saver and the widgets.
    void check();
    void setScreenBlank(bool blank);

    // Connects the watcher to the widget manager's overlap hook and the X server's reports.
    static void install();

private:
    WidgetManager& manager_;
    QTimer settle_;
    bool blank_ = false;
};

}  // namespace kb
