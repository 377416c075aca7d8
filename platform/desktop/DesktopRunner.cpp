#include "platform/desktop/DesktopRunner.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <atomic>

namespace kb {

namespace {

std::atomic<bool> abandoned{false};

// Waits in short steps, so an abandoned wait ends within one step.
constexpr int kStepMs = 20;

class SystemRunner final : public DesktopRunner {
public:
    SystemRunner(QDBusConnection bus, int timeoutMs) : bus_(std::move(bus)), timeoutMs_(timeoutMs) {}

    CommandResult run(const Command& command) override {
        CommandResult result;
        const QString program = QStandardPaths::findExecutable(command.program);
        if (program.isEmpty()) {
            result.error = command.program + QStringLiteral(" is not installed");
            return result;
        }
        if (abandoned) {
            result.error = QStringLiteral("the application is quitting");
            return result;
        }
        QProcess process;
        process.start(program, command.arguments, QIODevice::ReadOnly);
        if (!process.waitForStarted(timeoutMs_)) {
            result.error = process.errorString();
            return result;
        }
        const QDeadlineTimer deadline(timeoutMs_);
        while (process.state() != QProcess::NotRunning && !process.waitForFinished(kStepMs)) {
            if (deadline.hasExpired() || abandoned) {
                process.kill();
                process.waitForFinished(1000);
                result.error = command.program + QStringLiteral(" did not finish in time");
                return result;
            }
        }
        result.output = QString::fromUtf8(process.readAllStandardOutput());
        result.error = QString::fromUtf8(process.readAllStandardError()).trimmed();
        result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        return result;
    }

    BusReply call(const BusCall& call) override {
        BusReply reply;
        QDBusMessage message = QDBusMessage::createMethodCall(call.service, call.path, call.interface, call.method);
        message.setArguments(call.arguments);
        // The bus's own thread takes the answer in; this one only looks for it now and then.
        QDBusPendingCall pending = bus_.asyncCall(message, timeoutMs_);
        const QDeadlineTimer deadline(timeoutMs_ + 1000);
        while (!pending.isFinished()) {
            if (deadline.hasExpired() || abandoned) {
                reply.error = call.service + QStringLiteral(" did not answer in time");
                return reply;
            }
            QThread::msleep(kStepMs);
        }
        const QDBusMessage answer = pending.reply();
        if (answer.type() == QDBusMessage::ReplyMessage) {
            reply.ok = true;
            reply.values = answer.arguments();
        } else {
            reply.error = answer.errorName() + QStringLiteral(": ") + answer.errorMessage();
        }
        return reply;
    }

    bool hasProgram(const QString& program) override { return !QStandardPaths::findExecutable(program).isEmpty(); }

    bool hasService(const QString& service) override {
        const BusReply owned = call({QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                     QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"), {service}});
        return owned.ok && owned.values.value(0).toBool();
    }

private:
    QDBusConnection bus_;
    int timeoutMs_;
};

}  // namespace

DesktopRunner& DesktopRunner::system() {
    static SystemRunner runner(QDBusConnection::sessionBus(), kTimeoutMs);
    return runner;
}

std::unique_ptr<DesktopRunner> DesktopRunner::make(QDBusConnection bus, int timeoutMs) {
    return std::make_unique<SystemRunner>(std::move(bus), timeoutMs);
}

void DesktopRunner::setAbandoned(bool value) { abandoned = value; }

}  // namespace kb
