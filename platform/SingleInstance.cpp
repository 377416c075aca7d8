#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace kb {

namespace {
constexpr qint64 kMaxMessage = 1 << 20;

QString runtimeFolder() {
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir(dir).exists()) dir = QDir::tempPath() + QStringLiteral("/kestrelboard-%1").arg(getuid());
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir;
}

bool peerIsSameUser(qintptr fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    return cred.uid == getuid();
}
}  // namespace

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPath() const { return runtimeFolder() + '/' + name_; }

QByteArray SingleInstance::encode(const QStringList& files) {
    QJsonObject o;
    o.insert(QStringLiteral("open"), QJsonArray::fromStringList(files));
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<QStringList> SingleInstance::decode(const QByteArray& message) {
    const QJsonDocument doc = QJsonDocument::fromJson(message.trimmed());
    if (!doc.isObject()) return std::nullopt;
    const QJsonValue open = doc.object().value(QStringLiteral("open"));
    if (!open.isArray()) return std::nullopt;
    QStringList files;
    for (const QJsonValue& v : open.toArray()) {
        if (!v.isString() || !QDir::isAbsolutePath(v.toString())) return std::nullopt;
        files << v.toString();
    }
    return files;
}

QStringList SingleInstance::acceptedFiles(const QStringList& paths) {
    QStringList accepted;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!QDir::isAbsolutePath(path) || !info.isFile()) continue;
        if (!info.fileName().endsWith(QStringLiteral(".kestrelboard"), Qt::CaseInsensitive)) continue;
        accepted << path;
    }
    return accepted;
}

bool SingleInstance::handOff(const QStringList& files, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(encode(files));
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    // The running instance answers once it has taken the message.
    return socket.waitForReadyRead(timeoutMs) && socket.readAll().startsWith("ok");
}

bool SingleInstance::listen() {
    const QString path = socketPath();
    // Listening with access options replaces an existing socket file silently, so first make
    // sure nobody answers on it; a file left by a crashed instance is then taken over.
    {
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(500)) return false;
    }
    QLocalServer::removeServer(path);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) return false;
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!peerIsSameUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() > kMaxMessage) {
                socket->abort();
                return;
            }
            if (!socket->canReadLine()) return;
            const auto files = decode(socket->readLine(kMaxMessage));
            socket->write(files ? "ok\n" : "error\n");
            socket->flush();
            socket->disconnectFromServer();
            if (!files) return;
            if (files->isEmpty()) {
                emit reopened();
                return;
            }
            // The sender is our own user, but its paths are still outside input.
            const QStringList accepted = acceptedFiles(*files);
            if (!accepted.isEmpty()) emit filesOpened(accepted);
        });
    }
}

}  // namespace kb
