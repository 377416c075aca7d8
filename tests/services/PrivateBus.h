#pragma once
// A D-Bus session bus of a test's own, so services mocked on it never meet another test's mocks,
// plus helpers to run python3-dbusmock on it.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QUuid>

namespace kb::test {

class PrivateBus {
public:
    PrivateBus() : name_(QUuid::createUuid().toString()) {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (daemon_.waitForStarted(10000) && daemon_.waitForReadyRead(10000))
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus() {
        for (QProcess* p : mocks_) {
            p->terminate();
            if (!p->waitForFinished(5000)) p->kill();
            delete p;
        }
        QDBusConnection::disconnectFromBus(name_);
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000)) daemon_.kill();
    }
    bool ok() const { return !address_.isEmpty(); }
    QString address() const { return address_; }
    QDBusConnection connection() { return QDBusConnection::connectToBus(address_, name_); }

    // Starts `python3 -m dbusmock <args>` on this bus and waits until `serviceName` is owned.
    bool startMock(const QStringList& args, const QString& serviceName) {
        auto* p = new QProcess;
        mocks_.push_back(p);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock")} + args);
        if (!p->waitForStarted(10000)) return false;
        QDBusConnection bus = connection();
        return QTest::qWaitFor([&] { return bus.interface()->isServiceRegistered(serviceName).value(); }, 20000);
    }

private:
    QString name_;
    QProcess daemon_;
    QString address_;
    std::vector<QProcess*> mocks_;
};

}  // namespace kb::test
