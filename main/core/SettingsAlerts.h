#pragma once
// Tells the user about trouble with the stored settings, each kind once per run, on standard error
// and as a desktop notification: changes that cannot be saved (with the reason; they stay in effect
// until the application quits), and where a settings file that could not be read was kept before
// a change replaced it. Main thread only.
#include <QObject>
#include <QString>
#include <memory>
#include <ostream>

namespace kb {

class Notifier;
class UserDefaults;

class SettingsAlerts : public QObject {
    Q_OBJECT
public:
    SettingsAlerts(UserDefaults& store, std::shared_ptr<Notifier> notifier, std::ostream& err, QObject* parent = nullptr);

    // Watches the shared user defaults for the rest of the run, notifying over the session bus.
    static void install();

private:
    void unsaved(const QString& reason);
    void keptAside(const QString& copyPath);

    UserDefaults& store_;
    std::shared_ptr<Notifier> notifier_;
    std::ostream& err_;
    bool toldUnsaved_ = false;
    bool toldAside_ = false;
};

}  // namespace kb
