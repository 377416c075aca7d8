#include "platform/desktop/DesktopRunner.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>

namespace kb {

namespace {

constexpr int kTimeoutMs = 5000;

class SystemRunner final : public DesktopRunner {
public:
    CommandResult run(const Command& command) override {
        CommandResult result;
        const QString program = QStandardPaths::findExecutable(command.program);
        if (program.isEmpty()) {
            result.error = command.program + QStringLiteral(" is not installed");
            return result;
        }
        QProcess process;
        process.start(program, command.arguments, QIODevice::ReadOnly);
        if (!process.waitForStarted(kTimeoutMs)) {
            result.error = process.errorString();
            return result;
        }
        if (!process.waitForFinished(kTimeoutMs)) {
            process.kill();
            process.waitForFinished(1000);
            result.error = command.program + QStringLiteral(" did not finish in time");
            return result;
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
        const QDBusMessage answer = QDBusConnection::sessionBus().call(message, QDBus::Block, kTimeoutMs);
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
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        return bus && bus->isServiceRegistered(service).value();
    }
};

}  // namespace

DesktopRunner& DesktopRunner::system() {
    static SystemRunner runner;
    return runner;
}

}  // namespace kb
