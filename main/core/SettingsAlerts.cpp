#include "main/core/SettingsAlerts.h"

#include "platform/UserDefaults.h"
#include "platform/notify/Notifier.h"

#include <QCoreApplication>
#include <iostream>

namespace kb {

namespace {
std::string local(const QString& text) { return text.toLocal8Bit().toStdString(); }
}  // namespace

SettingsAlerts::SettingsAlerts(UserDefaults& store, std::shared_ptr<Notifier> notifier, std::ostream& err,
                               QObject* parent)
    : QObject(parent), store_(store), notifier_(std::move(notifier)), err_(err) {
    connect(&store_, &UserDefaults::writeFailed, this, &SettingsAlerts::unsaved);
    connect(&store_, &UserDefaults::unreadableKeptAside, this, &SettingsAlerts::keptAside);
    if (!store_.fileUnreadable()) return;
    if (!store_.unreadableReason().isEmpty())
        err_ << "kestrelboard: the settings file " << local(store_.filePath()) << " could not be read ("
             << local(store_.unreadableReason()) << "); Kestrelboard starts with the default settings\n";
    else
        err_ << "kestrelboard: the settings file " << local(store_.filePath())
             << " could not be read; it stays as it is until a setting changes, and is then kept beside it\n";
}

void SettingsAlerts::install() {
    static SettingsAlerts* alerts =
        new SettingsAlerts(UserDefaults::shared(), DBusNotifier::create(), std::cerr, QCoreApplication::instance());
    (void)alerts;
}

void SettingsAlerts::unsaved(const QString& reason) {
    if (toldUnsaved_) return;
    toldUnsaved_ = true;
    err_ << "kestrelboard: cannot save the settings to " << local(store_.filePath()) << ": " << local(reason) << '\n';
    err_.flush();
    notifier_->post(QStringLiteral("Settings cannot be saved"),
                    QStringLiteral("Your changes stay in effect until Kestrelboard quits, but they cannot be saved: %1.")
                        .arg(reason));
}

void SettingsAlerts::keptAside(const QString& copyPath) {
    if (toldAside_) return;
    toldAside_ = true;
    err_ << "kestrelboard: the settings file could not be read; it was kept at " << local(copyPath) << '\n';
    err_.flush();
    notifier_->post(QStringLiteral("Settings file kept aside"),
                    QStringLiteral("Kestrelboard could not read its settings file, so it started afresh. The old file "
                                   "was kept at %1.")
                        .arg(copyPath));
}

}  // namespace kb
