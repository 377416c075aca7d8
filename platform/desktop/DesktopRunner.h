#pragma once
// The one way the desktop-picture backends reach the desktop: programs started with an argument
// list (never through a shell, so a file path is always one argument of data) and method calls on
// the session bus. Tests install a recording fake; the system runner does the real thing. Every
// call waits for its answer, so the backends run on the desktop-picture worker thread
// (AsyncDesktopPicture), never on the main thread.
#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace kb {

struct Command {
    QString program;  // looked up in PATH
    QStringList arguments;
    bool operator==(const Command&) const = default;
};

struct CommandResult {
    bool ok = false;  // started, exited normally with status 0
    QString output;   // standard output, UTF-8
    QString error;    // standard error, or why the program could not run
};

struct BusCall {
    QString service;
    QString path;
    QString interface;
    QString method;
    QVariantList arguments;
};

struct BusReply {
    bool ok = false;
    QVariantList values;
    QString error;  // the D-Bus error's name and message
};

class DesktopRunner {
public:
    static constexpr int kTimeoutMs = 5000;

    virtual ~DesktopRunner() = default;
    virtual CommandResult run(const Command& command) = 0;
    virtual BusReply call(const BusCall& call) = 0;
    virtual bool hasProgram(const QString& program) = 0;
    virtual bool hasService(const QString& service) = 0;

    // Real processes and the session bus, `kTimeoutMs` a call.
    static DesktopRunner& system();
    // The same on another bus, with another limit (tests).
    static std::unique_ptr<DesktopRunner> make(QDBusConnection bus, int timeoutMs);
    // While set, the real runners stop waiting at once and report a failure: the worker must not
    // outlive the application waiting for a hung tool.
    static void setAbandoned(bool abandoned);
};

}  // namespace kb
