#include "platform/SingleInstance.h"
#include "platform/SystemError.h"

#include "platform/RuntimeFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kb {

namespace {
const QString kNoChannel = QStringLiteral("Kestrelboard can't make sure it runs only once, so it does not start.");


bool peerIsSameUser(qintptr fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    return cred.uid == getuid();
}

QString encodedPath(const QByteArray& path) { return QString::fromLatin1(path.toPercentEncoding("/")); }

std::optional<QByteArray> decodedPath(const QJsonValue& v) {
    if (!v.isString()) return std::nullopt;
    const QString text = v.toString();
    for (const QChar c : text)
        if (c.unicode() > 0x7E || c.unicode() < 0x20) return std::nullopt;
    const QByteArray path = QByteArray::fromPercentEncoding(text.toLatin1());
    if (!path.startsWith('/') || path.contains('\0')) return std::nullopt;
    return path;
}

QByteArray line(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n'; }
}  // namespace

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance() {
    // The socket goes before the lock, so a launch that takes the lock finds no answering socket.
    delete server_;
    if (lockFd_ >= 0) ::close(lockFd_);
}

QByteArray SingleInstance::encodeRequest(const QList<QByteArray>& files) {
    QJsonArray list;
    for (const QByteArray& f : files) list.append(encodedPath(f));
    return line({{QStringLiteral("files"), list}});
}

std::optional<QList<QByteArray>> SingleInstance::decodeRequest(const QByteArray& message) {
    const QJsonDocument doc = QJsonDocument::fromJson(message.trimmed());
    const QJsonValue list = doc.object().value(QStringLiteral("files"));
    if (!list.isArray()) return std::nullopt;
    QList<QByteArray> files;
    for (const QJsonValue& v : list.toArray()) {
        const auto path = decodedPath(v);
        if (!path) return std::nullopt;
        files << *path;
    }
    return files;
}

QByteArray SingleInstance::encodeAnswer(const std::vector<RefusedFile>& refused) {
    QJsonArray list;
    for (const RefusedFile& r : refused)
        list.append(QJsonObject{{QStringLiteral("file"), encodedPath(r.path)}, {QStringLiteral("reason"), r.reason}});
    return line({{QStringLiteral("refused"), list}});
}

QByteArray SingleInstance::encodeError(const QString& error) { return line({{QStringLiteral("error"), error}}); }

std::optional<std::vector<RefusedFile>> SingleInstance::decodeAnswer(const QByteArray& message, QString* error) {
    const QJsonObject o = QJsonDocument::fromJson(message.trimmed()).object();
    if (error) *error = o.value(QStringLiteral("error")).toString();
    const QJsonValue list = o.value(QStringLiteral("refused"));
    if (!list.isArray()) return std::nullopt;
    std::vector<RefusedFile> refused;
    for (const QJsonValue& v : list.toArray()) {
        const auto path = decodedPath(v.toObject().value(QStringLiteral("file")));
        const QJsonValue reason = v.toObject().value(QStringLiteral("reason"));
        if (!path || !reason.isString()) return std::nullopt;
        refused.push_back({*path, reason.toString()});
    }
    return refused;
}

SingleInstance::Launch SingleInstance::launch(const QList<QByteArray>& files, int timeoutMs) {
    const RuntimeFolder::Result folder = RuntimeFolder::resolve();
    if (!folder.ok()) return {Outcome::failed, folder.error + QLatin1Char(' ') + kNoChannel, {}};
    const QByteArray base = folder.path + '/' + QFile::encodeName(name_);
    const QByteArray lockPath = base + ".lock", socketPath = base + ".socket";
    if (lockFd_ < 0) lockFd_ = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (lockFd_ < 0)
        return {Outcome::failed,
                QStringLiteral("The lock file %1 can't be opened: %2. ").arg(QFile::decodeName(lockPath), systemError(errno)) +
                    kNoChannel,
                {}};

    const QByteArray request = encodeRequest(files);
    QElapsedTimer clock;
    clock.start();
    const auto left = [&] { return std::max<qint64>(0, timeoutMs - clock.elapsed()); };
    for (;;) {
        if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return {Outcome::owner, listen(socketPath), {}};
        if (errno != EWOULDBLOCK && errno != EINTR)
            return {Outcome::failed,
                    QStringLiteral("The lock file %1 can't be locked: %2. ").arg(QFile::decodeName(lockPath), systemError(errno)) +
                        kNoChannel,
                    {}};
        if (left() == 0) break;

        // The owner may not listen yet (it is starting) or any more (it is ending): try again.
        QLocalSocket socket;
        socket.connectToServer(QFile::decodeName(socketPath));
        if (!socket.waitForConnected(static_cast<int>(std::min<qint64>(left(), 500)))) {
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left(), 50)));
            continue;
        }
        if (!peerIsSameUser(socket.socketDescriptor()))
            return {Outcome::failed, QStringLiteral("The socket %1 is held by another user. ").arg(QFile::decodeName(socketPath)) + kNoChannel, {}};
        socket.write(request);
        socket.flush();
        while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState && left() > 0)
            socket.waitForReadyRead(static_cast<int>(left()));
        if (socket.canReadLine()) {
            QString error;
            auto refused = decodeAnswer(socket.readLine(kMaxMessage), &error);
            if (!refused)
                return {Outcome::failed,
                        QStringLiteral("The running Kestrelboard refused the request: %1")
                            .arg(error.isEmpty() ? QStringLiteral("its answer can't be read.") : error),
                        {}};
            return {Outcome::handedOver, {}, std::move(*refused)};
        }
        // Closed without an answer: the owner ended; its lock is free now or soon.
    }
    return {Outcome::failed,
            QStringLiteral("Kestrelboard is running but did not answer within %1 seconds; it may still open the files.")
                .arg(timeoutMs / 1000),
            {}};
}

QString SingleInstance::listen(const QByteArray& socketPath) {
    // Holding the lock makes any socket file there a leftover of an instance that has ended.
    ::unlink(socketPath.constData());
    server_ = new QLocalServer(this);
    if (!server_->listen(QFile::decodeName(socketPath))) {
        const QString error = QStringLiteral("Kestrelboard can't listen on %1 (%2): later launches can't hand it files.")
                                  .arg(QFile::decodeName(socketPath), server_->errorString());
        delete server_;
        server_ = nullptr;
        return error;
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return {};
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!peerIsSameUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Nothing beyond the cap is buffered; a message that stops half way is dropped.
        socket->setReadBufferSize(kMaxMessage + 1);
        auto* deadline = new QTimer(socket);
        deadline->setObjectName(QStringLiteral("messageDeadline"));
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        deadline->start(messageTimeoutMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { serve(socket); });
    }
}

void SingleInstance::serve(QLocalSocket* socket) {
    auto* deadline = socket->findChild<QTimer*>(QStringLiteral("messageDeadline"));
    if (!deadline || !deadline->isActive()) return;  // one message per connection; it is being answered
    const auto answer = [socket = QPointer<QLocalSocket>(socket)](const QByteArray& bytes) {
        if (!socket || socket->state() != QLocalSocket::ConnectedState) return;
        socket->write(bytes);
        socket->disconnectFromServer();  // after the answer is written
    };
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() <= kMaxMessage) return;
        deadline->stop();
        answer(encodeError(QStringLiteral("the message is longer than %1 bytes.").arg(kMaxMessage)));
        return;
    }
    deadline->stop();
    const auto files = decodeRequest(socket->readLine(kMaxMessage + 1));
    if (!files) {
        answer(encodeError(QStringLiteral("the message can't be read.")));
        return;
    }
    if (files->isEmpty()) {
        answer(encodeAnswer({}));
        emit reopened();
        return;
    }
    if (!handler_) {
        std::vector<RefusedFile> refused;
        for (const QByteArray& f : *files) refused.push_back({f, QStringLiteral("nothing here opens files")});
        answer(encodeAnswer(refused));
        return;
    }
    handler_(*files, [answer](const std::vector<RefusedFile>& refused) { answer(encodeAnswer(refused)); });
}

}  // namespace kb
