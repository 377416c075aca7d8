#pragma once
// Desktop notifications: the freedesktop Notifications service (org.freedesktop.Notifications on
// the session bus), or nothing where there is no bus. Posting is fire-and-forget.
#include <QDBusConnection>
#include <QString>
#include <memory>

namespace kb {

class Notifier {
public:
    virtual ~Notifier() = default;
    // Shows a notification now. Title and body are plain text written by us (servers may read
    // the body as markup, so it must not carry outside text).
    virtual void post(const QString& title, const QString& body) = 0;
};

class NullNotifier : public Notifier {
public:
    void post(const QString&, const QString&) override {}
};

class DBusNotifier : public Notifier {
public:
    static constexpr int kCallTimeoutMs = 5000;

    DBusNotifier(QDBusConnection bus, QString appName, int timeoutMs = kCallTimeoutMs);
    // Over the session bus, or a do-nothing notifier without one.
    static std::shared_ptr<Notifier> create();

    void post(const QString& title, const QString& body) override;

private:
    QDBusConnection bus_;
    QString appName_;
    int timeoutMs_;
};

}  // namespace kb
