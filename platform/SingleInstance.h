#pragma once
// One running application per user. The first instance listens on a local socket in
// $XDG_RUNTIME_DIR (owner-only); a later launch connects, hands over the files it was asked to
// open (or asks the first to show its main window) and exits. Connections from another user are
// refused by checking the peer's credentials.
#include <QObject>
#include <QStringList>
#include <optional>

class QLocalServer;

namespace kb {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `name` is the socket's file name inside the runtime folder.
    explicit SingleInstance(QString name = QStringLiteral("kestrelboard.socket"), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Tries to hand `files` (absolute paths; empty = "show yourself") to a running instance.
    // True when one took them: this process should exit.
    bool handOff(const QStringList& files, int timeoutMs = 2000);
    // Becomes the running instance; false when the socket cannot be made.
    bool listen();

    QString socketPath() const;

    // The message a launch sends, and its reading (pure; a malformed message reads as nothing).
    static QByteArray encode(const QStringList& files);
    static std::optional<QStringList> decode(const QByteArray& message);
    // The paths a running instance takes from a message: absolute paths of existing regular
    // files ending in ".kestrelboard", in order; anything else is dropped.
    static QStringList acceptedFiles(const QStringList& paths);

signals:
    // Theme files to open (never empty); a message whose files were all refused emits nothing.
    void filesOpened(const QStringList& files);
    void reopened();

private:
    void accept();

    QString name_;
    QLocalServer* server_ = nullptr;
};

}  // namespace kb
