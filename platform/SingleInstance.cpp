#include "platform/SingleInstance.h"
#include "platform/SystemError.h"

#include "platform/AtomicFile.h"
#include "platform/BoundedFile.h"
#include "platform/RuntimeFolder.h"

#include <QCryptographicHash>
#include <QDir>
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
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace kb {

namespace {
const QString kNoChannel = QStringLiteral("Kestrelboard can't make sure it runs only once, so it does not start.");
constexpr qint64 kMaxAddress = 4096;

// -1 with the reason and the system's error when the lock file can't be opened.
int openLock(const QByteArray& path, QString* why, int* code = nullptr) {
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd >= 0) return fd;
    if (code) *code = errno;
    *why = QStringLiteral("The lock file %1 can't be opened: %2.").arg(QFile::decodeName(path), systemError(errno));
    return -1;
}

// Errors that say the settings folder takes no new file, though it may hold a lock file already.
bool cannotWrite(int error) { return error == EROFS || error == ENOSPC || error == EDQUOT; }

// Why the settings folder takes no new file, as this launch sees it; empty when it would take one.
QString whyUnwritable(const QByteArray& folder) {
    struct statvfs fs {};
    if (::statvfs(folder.constData(), &fs) == 0) {
        if (fs.f_flag & ST_RDONLY) return QStringLiteral("can't be written: %1").arg(systemError(EROFS));
        if (fs.f_files > 0 && fs.f_favail == 0) return QStringLiteral("has no free inodes");
        if (fs.f_blocks > 0 && fs.f_bavail == 0) return QStringLiteral("is full");
    }
    if (::access(folder.constData(), W_OK) != 0) return QStringLiteral("can't be written: %1").arg(systemError(errno));
    return {};
}

// 0 when taken, EWOULDBLOCK while another holds it, else the error.
int tryLock(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        if (errno != EINTR) return errno;
    return 0;
}

QString lockFailure(const QByteArray& path, int error) {
    return QStringLiteral("The lock file %1 can't be locked: %2.").arg(QFile::decodeName(path), systemError(error));
}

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

SingleInstance::SingleInstance(QByteArray folder, QString name, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), name_(std::move(name)) {}

SingleInstance::~SingleInstance() {
    // The address and the socket go before the lock, so a launch that takes the lock finds no
    // answering socket.
    if (published_) ::unlink(inFolder(".address").constData());
    delete server_;
    if (lockFd_ >= 0) ::close(lockFd_);
    if (folderFd_ >= 0) ::close(folderFd_);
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

QByteArray SingleInstance::inFolder(const char* suffix) const { return folder_ + '/' + QFile::encodeName(name_) + suffix; }

QByteArray SingleInstance::runtimeName(const char* suffix) const {
    const QByteArray key = QCryptographicHash::hash(folder_, QCryptographicHash::Sha256).toHex().left(8);
    return QFile::encodeName(name_) + '-' + key + suffix;
}

SingleInstance::Launch SingleInstance::launch(const QList<QByteArray>& files, int timeoutMs) {
    const QByteArray request = encodeRequest(files);
    QElapsedTimer clock;
    clock.start();
    const auto left = [&] { return static_cast<int>(std::max<qint64>(0, timeoutMs - clock.elapsed())); };
    const auto failed = [](const QString& why, const QString& note = {}) {
        return Launch{Outcome::failed, why + QLatin1Char(' ') + kNoChannel, {}, note};
    };

    QByteArray lockPath = inFolder(".lock");
    QString why;
    // A failure to make the folder shows as the lock file's.
    QDir().mkpath(QFile::decodeName(folder_));
    // The folder itself first: the one lock every launch can take, whether or not it can make the lock
    // file, so a copy that could not make it (a read-only folder, no free inodes) is not joined by one
    // that can. A file system that locks no folders (NFS) leaves the lock file alone to decide, for
    // every launch alike.
    folderFd_ = ::open(folder_.constData(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (folderFd_ >= 0) {
        const int folderError = tryLock(folderFd_);
        if (folderError != 0 && folderError != EWOULDBLOCK) {
            ::close(folderFd_);
            folderFd_ = -1;
        }
    }
    int error = 0;
    lockFd_ = openLock(lockPath, &why, &error);
    // A folder that takes no new file: the lock file a run left there is shared read-only, else the
    // folder's lock stands alone. Its owner can leave no address there.
    if (lockFd_ < 0 && (cannotWrite(error) || (error == EACCES && ::access(lockPath.constData(), F_OK) != 0 && errno == ENOENT))) {
        lockFd_ = ::open(lockPath.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
        error = lockFd_ >= 0 || (errno == ENOENT && folderFd_ >= 0) ? 0 : errno;
        if (lockFd_ < 0 && error == ENOENT) error = EROFS;  // neither lock: the runtime folder's below
    }
    // Another user's lock file (left by a launch through sudo) must not let this one start too.
    if (error != 0 && error != EROFS) return failed(why);
    if (error == 0) error = tryLocks();
    QString note;
    if (error != 0 && error != EWOULDBLOCK) {
        // Some network file systems lock nothing, and a read-only folder can't hold a lock file. The
        // lock then lives in the runtime folder, and a running instance that answers at the settings
        // folder's address still counts.
        if (lockFd_ >= 0) {
            why = lockFailure(lockPath, error);
            ::close(lockFd_);
        }
        const RuntimeFolder::Result runtime = RuntimeFolder::resolve();
        if (!runtime.ok()) return failed(why + QLatin1Char(' ') + runtime.error);
        lockPath = runtime.path + '/' + runtimeName(".lock");
        note = why + QStringLiteral(" Kestrelboard locks %1 instead.").arg(QFile::decodeName(lockPath));
        lockFd_ = openLock(lockPath, &why);
        if (lockFd_ < 0) return failed(why, note);
        error = tryLocks();
        if (error == 0)
            if (const std::optional<QByteArray> socket = address(nullptr))
                if (std::optional<Launch> done = handOver(*socket, request, left())) {
                    done->note = note;
                    return *done;
                }
    }

    // Where an owner that shares this launch's runtime folder listens, address or not.
    const RuntimeFolder::Result runtime = RuntimeFolder::resolve();
    const QByteArray nearbyPath = runtime.ok() ? socketIn(runtime.path) : QByteArray();
    QString unreachable;  // why the running instance's address can't be used, as last seen
    QElapsedTimer unusable;  // since when it could not; an owner that is starting replaces it at once
    for (;;) {
        if (error == 0) return becomeOwner(note);
        if (error != EWOULDBLOCK) return failed(lockFailure(lockPath, error), note);
        if (left() == 0 || (!unreachable.isEmpty() && unusable.elapsed() >= kStartUpAllowanceMs)) break;
        // The owner may not listen yet (it is starting) or any more (it is ending): try again.
        const std::optional<QByteArray> socket = address(&unreachable);
        // An owner that could not write its address listens in its runtime folder: this launch's
        // too when they share one.
        const std::optional<QByteArray> nearby = ownSocket(nearbyPath);
        std::optional<Launch> done;
        for (const std::optional<QByteArray>& target : {socket, nearby != socket ? nearby : std::nullopt})
            if (target && !done) done = handOver(*target, request, left());
        if (done) {
            done->note = note;
            return *done;
        }
        // An owner writes its address as soon as it holds the lock: one that has not by the end of
        // the allowance never will (whatever kept it from writing), and one out of this launch's
        // runtime folder stays out of reach.
        if (!socket && unreachable.isEmpty()) unreachable = noAddress(nearbyPath);
        if (unreachable.isEmpty()) unusable.invalidate();
        else if (!unusable.isValid()) unusable.start();
        if (!socket && !nearby) QThread::msleep(static_cast<unsigned long>(std::min(left(), 50)));
        error = tryLocks();
    }
    if (!unreachable.isEmpty())
        return {Outcome::failed, QStringLiteral("Kestrelboard is running but can't be reached: %1").arg(unreachable), {}, note};
    return {Outcome::failed,
            QStringLiteral("Kestrelboard is running but did not answer within %1 seconds; it may still open the files.")
                .arg(timeoutMs / 1000),
            {}, note};
}

int SingleInstance::tryLocks() const {
    // Always in this order, so two launches never each hold one of them.
    if (folderFd_ >= 0)
        if (const int error = tryLock(folderFd_); error != 0) return error;
    return lockFd_ >= 0 ? tryLock(lockFd_) : 0;
}

QString SingleInstance::noAddress(const QByteArray& nearbyPath) const {
    const QString folder = QFile::decodeName(folder_);
    const QString unwritable = whyUnwritable(folder_);
    const QString where = nearbyPath.isEmpty()
                              ? QStringLiteral("this launch has no runtime folder to look in")
                              : QStringLiteral("it does not answer in this launch's runtime folder %1")
                                    .arg(QFile::decodeName(nearbyPath.left(nearbyPath.lastIndexOf('/'))));
    const QString advice = QStringLiteral(" (start Kestrelboard with the same XDG_RUNTIME_DIR as the running copy).");
    if (!unwritable.isEmpty())
        return QStringLiteral("its settings folder %1 %2, so it could not leave its address there, and %3").arg(folder, unwritable, where) + advice;
    return QStringLiteral("it left no address in its settings folder %1, and %2").arg(folder, where) + advice;
}

QByteArray SingleInstance::socketIn(const QByteArray& runtimeFolder) const { return runtimeFolder + '/' + runtimeName(".socket"); }

std::optional<QByteArray> SingleInstance::ownSocket(const QByteArray& path) {
    struct stat st {};
    if (path.isEmpty() || ::lstat(path.constData(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::getuid())
        return std::nullopt;
    return path;
}

std::optional<QByteArray> SingleInstance::address(QString* whyNot) const {
    QString ignored;
    QString& why = whyNot ? *whyNot : ignored;
    why.clear();
    const QByteArray file = inFolder(".address");
    const BoundedRead read = readRegularFile(file, kMaxAddress);
    if (!read.ok()) {
        // None yet: the owner is starting.
        if (read.error != BoundedReadError::cannotOpen || read.systemError != ENOENT)
            why = QStringLiteral("%1 can't be read: %2.").arg(QFile::decodeName(file), boundedReadFailure(read, kMaxAddress));
        return std::nullopt;
    }
    const QByteArray& path = read.data;
    const qsizetype slash = path.lastIndexOf('/');
    if (!path.startsWith('/') || path.contains('\0') || slash <= 0) {
        why = QStringLiteral("%1 names no socket.").arg(QFile::decodeName(file));
        return std::nullopt;
    }
    why = RuntimeFolder::checkPrivate(path.left(slash), ::getuid(), false);
    if (!why.isEmpty()) return std::nullopt;
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        why = QStringLiteral("The socket %1 can't be used: %2.").arg(QFile::decodeName(path), systemError(errno));
    else if (!S_ISSOCK(st.st_mode) || st.st_uid != ::getuid())
        why = QStringLiteral("%1 is not a socket of this user.").arg(QFile::decodeName(path));
    if (!why.isEmpty()) return std::nullopt;
    return path;
}

std::optional<SingleInstance::Launch> SingleInstance::handOver(const QByteArray& socketPath, const QByteArray& request, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    const auto left = [&] { return static_cast<int>(std::max<qint64>(0, timeoutMs - clock.elapsed())); };
    QLocalSocket socket;
    socket.connectToServer(QFile::decodeName(socketPath));
    if (!socket.waitForConnected(std::min(left(), 500))) {
        QThread::msleep(static_cast<unsigned long>(std::min(left(), 50)));
        return std::nullopt;
    }
    if (!peerIsSameUser(socket.socketDescriptor()))
        return Launch{Outcome::failed, QStringLiteral("The socket %1 is held by another user. ").arg(QFile::decodeName(socketPath)) + kNoChannel, {}, {}};
    socket.write(request);
    socket.flush();
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState && left() > 0)
        socket.waitForReadyRead(left());
    if (!socket.canReadLine()) return std::nullopt;  // closed without an answer: the owner ended
    QString error;
    auto refused = decodeAnswer(socket.readLine(kMaxMessage), &error);
    if (!refused)
        return Launch{Outcome::failed,
                      QStringLiteral("The running Kestrelboard refused the request: %1")
                          .arg(error.isEmpty() ? QStringLiteral("its answer can't be read.") : error),
                      {}, {}};
    return Launch{Outcome::handedOver, {}, std::move(*refused), {}};
}

SingleInstance::Launch SingleInstance::becomeOwner(QString note) {
    const RuntimeFolder::Result runtime = RuntimeFolder::resolve();
    if (!runtime.ok()) {
        ::close(lockFd_);
        lockFd_ = -1;
        return {Outcome::failed, runtime.error + QLatin1Char(' ') + kNoChannel, {}, std::move(note)};
    }
    const QByteArray socketPath = socketIn(runtime.path);
    QString error = listen(socketPath);
    if (error.isEmpty()) error = publish(socketPath);
    else ::unlink(inFolder(".address").constData());  // a dead owner's
    return {Outcome::owner, error, {}, std::move(note)};
}

QString SingleInstance::publish(const QByteArray& socketPath) {
    const QString file = QFile::decodeName(inFolder(".address"));
    // Holding the lock makes any address there, and any temporary of one, a dead owner's.
    removeLeftoverTemporaries(file);
    QString why;
    if (!writeFileAtomically(file, socketPath, &why, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return QStringLiteral("Kestrelboard can't write %1 (%2): only later launches with the same runtime folder can "
                              "hand it files.")
            .arg(file, why);
    published_ = true;
    return {};
}

QString SingleInstance::listen(const QByteArray& socketPath) {
    // Holding the lock makes any socket file of this name a leftover of an instance that has ended.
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
