#pragma once
// The desktop application's delegate: once the event loop runs it starts the services, opens the
// widgets, creates the tray item, handles the very first launch; it imports theme files opened
// with the application and shows the main window when the application is opened again.
// Main thread only.
#include "main/themes/ImportQueue.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kb {

class StatusItemController;

class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    // The launch sequence; call once, from the running event loop.
    void applicationDidFinishLaunching();
    // Queues the files (absolute native paths) for import, in order (ImportQueue.h); each failure
    // is shown in an alert, one alert at a time. `done` hears which were refused once all were tried.
    void openFiles(const QList<QByteArray>& paths, ImportQueue::Done done = {});
    // The application was opened again: shows the main window. Always false.
    bool applicationShouldHandleReopen();

    StatusItemController* statusItem() const { return statusItem_.get(); }

    // The command-line arguments that name files to open: every argument after the program that
    // does not begin with "-", in order, as absolute native paths (the bytes as given; a name need
    // not be UTF-8). Whether each is a theme file is for the import to find out and report.
    static QList<QByteArray> themeFiles(const std::vector<std::string>& args);

    // Sets the makers of the main window's tabs (MainTabs.h); the delegate does it as it is made,
    // and the interface screens' render before it builds its windows.
    static void installTabMakers();

private:
    // Shows the alert after those before it, one at a time, from the event loop.
    void queueAlert(const ThemeFiles::Alert& alert);
    void showAlerts();

    std::unique_ptr<StatusItemController> statusItem_;
    ImportQueue imports_;
    std::deque<ThemeFiles::Alert> alerts_;
    std::optional<ThemeFiles::Alert> shownAlert_;
    bool showingAlerts_ = false;
};

}  // namespace kb
