#include "platform/notify/Notifier.h"

#include "platform/PlatformLog.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariantMap>

namespace kb {

DBusNotifier::DBusNotifier(QDBusConnection bus, QString appName, int timeoutMs)
    : bus_(std::move(bus)), appName_(std::move(appName)), timeoutMs_(timeoutMs) {}

std::shared_ptr<Notifier> DBusNotifier::create() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCInfo(lcDBus, "Desktop notifications unavailable: no session bus");
        return std::make_shared<NullNotifier>();
    }
    return std::make_shared<DBusNotifier>(bus, QStringLiteral("Kestrelboard"));
}

void DBusNotifier::post(const QString& title, const QString& body) {
    if (!bus_.isConnected()) return;
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                                    QStringLiteral("/org/freedesktop/Notifications"),
                                                    QStringLiteral("org.freedesktop.Notifications"),
                                                    QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: server's)
    m << appName_ << 0u << QString() << title << body << QStringList() << QVariantMap() << -1;
    // The reply (the notification id) is not needed; the time limit keeps a hung server harmless.
    bus_.asyncCall(m, timeoutMs_);
}

}  // namespace kb
