#pragma once
// Fades floating widgets while a window of another application lies under or over them (or hides
// them, by the "overlap" setting). Runs a 0.8-s check only while there is something to watch:
// overlap handling on, at least one widget floating, edit mode off. Otherwise it rests and every
// widget is fully visible. The check skips its turn while a menu or alert holds the pause gate.
// Main thread only.
#include "platform/x11/WindowList.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace kb {

class WidgetManager;

class OverlapWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 800;

    static OverlapWatcher& shared();  // watches WidgetManager::shared()
    explicit OverlapWatcher(WidgetManager& manager, QObject* parent = nullptr);

    // Where the windows come from (tests give their own list).
    std::function<QVector<WindowInfo>()> windowSource;

    // Starts or stops the watcher to match the settings and the widgets.
    void update();
    // One pass over the window list and the widgets.
    void check();
    bool isRunning() const { return timer_.isActive(); }
    // The time between checks, kIntervalMs unless changed (tests shorten it).
    void setInterval(int ms) { timer_.setInterval(ms); }

    // Connects the widget manager's hook to the shared watcher.
    static void install();

private:
    bool shouldRun() const;

    WidgetManager& manager_;
    QTimer timer_;
};

}  // namespace kb
