#pragma once
// The desktop application's delegate: once the event loop runs it starts the services, opens the
// widgets, creates the tray item, handles the very first launch; it imports theme files opened
// with the application and shows the main window when the application is opened again.
// Main thread only.
#include <QObject>
#include <QStringList>
#include <memory>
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
    // Imports each file in order; a failure is shown in an alert.
    void openFiles(const QStringList& paths);
    // The application was opened again: shows the main window. Always false.
    bool applicationShouldHandleReopen();

    StatusItemController* statusItem() const { return statusItem_.get(); }

    // The command-line arguments that name theme files to open: existing regular files ending in
    // ".kestrelboard", as absolute paths, in order. Everything else is left alone.
    static QStringList themeFiles(const std::vector<std::string>& args);

private:
    std::unique_ptr<StatusItemController> statusItem_;
};

}  // namespace kb
