#include "platform/AtomicFile.h"
#include "platform/SystemError.h"

#include "platform/BoundedFile.h"
#include "platform/Clock.h"
#include "platform/PlatformLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kb {

bool failsEveryWrite(int code) { return code == ENOSPC || code == EDQUOT || code == EROFS; }

namespace {
// All of `data` to the descriptor; false with the reason and the system's error number otherwise.
bool writeAll(int fd, const QByteArray& data, WriteError& error) {
    const char* next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, next, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? WriteError{systemError(errno), errno} : WriteError{QStringLiteral("nothing could be written"), 0};
            return false;
        }
        next += n;
        left -= n;
    }
    return true;
}

// File systems that delay allocation (or a network file system) report a full disk only here.
bool syncFile(int fd, WriteError& error) {
    if (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS) return true;
    error = {systemError(errno), errno};
    return false;
}

// Six letters or digits, as QSaveFile names its temporaries (removeLeftoverTemporaries knows them).
QByteArray temporarySuffix() {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray out(6, '0');
    for (char& c : out) c = letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return out;
}

// What replaceInFolder asks of the file it replaces besides being a regular file.
enum class Owner {
    any,       // a folder the user chose to write into
    guarded,   // not another user's, where replacing it would take it from them
};

// `data` as the file `name` of the open folder, whole or not at all: written to a temporary beside
// it and renamed over it by name, so a link in its place is never followed, not even one put there
// meanwhile (the rename replaces the link itself). A link or anything but a regular file found
// there is refused, and with Owner::guarded another user's file where we run as root or the folder
// is not ours; `refused` then says why ("is a symbolic link"). `mode`: the new file's permissions
// exactly; otherwise those of the file it replaces, or the usual ones for a new file.
bool replaceInFolder(int folder, const QString& name, const QByteArray& data, WriteError& error, std::optional<mode_t> mode,
                     Owner owner, QString* refused = nullptr) {
    const auto refuse = [&](const QString& why) {
        error = {name + QLatin1Char(' ') + why, 0};
        if (refused) *refused = why;
        return false;
    };
    const QByteArray target = QFile::encodeName(name);
    struct stat st {};
    if (::fstatat(folder, target.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode)) return refuse(QStringLiteral("is a symbolic link"));
        if (!S_ISREG(st.st_mode)) return refuse(QStringLiteral("is not a regular file"));
        const uid_t me = ::geteuid();
        struct stat here {};
        if (owner == Owner::guarded && st.st_uid != me &&
            (me == 0 || ::fstat(folder, &here) != 0 || here.st_uid != me))
            return refuse(QStringLiteral("belongs to another user"));
        if (!mode) mode = st.st_mode & 0777;
    }
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = target + '.' + temporarySuffix();
        fd = ::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode.value_or(0666));
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = {systemError(errno), errno};
        return false;
    }
    bool ok = true;
    if (mode && ::fchmod(fd, *mode) != 0) {
        error = {systemError(errno), errno};
        ok = false;
    }
    ok = ok && writeAll(fd, data, error) && syncFile(fd, error);
    if (::close(fd) != 0 && ok) {
        error = {systemError(errno), errno};
        ok = false;
    }
    if (ok && ::renameat(folder, temporary.constData(), folder, target.constData()) != 0) {
        error = {systemError(errno), errno};
        ok = false;
    }
    if (!ok) ::unlinkat(folder, temporary.constData(), 0);
    return ok;
}

// Qt's permission flags as the mode bits they stand for.
mode_t modeOf(QFileDevice::Permissions p) {
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR}, {QFileDevice::WriteOwner, S_IWUSR}, {QFileDevice::ExeOwner, S_IXUSR},
        {QFileDevice::ReadGroup, S_IRGRP}, {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH}, {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH},
    };
    mode_t mode = 0;
    for (const auto& [permission, bit] : bits)
        if (p.testFlag(permission)) mode |= bit;
    return mode;
}
}  // namespace

AtomicFile::AtomicFile(const QString& path) : file_(path) {}

AtomicFile::~AtomicFile() {
    if (file_.isOpen()) cancel();
}

bool AtomicFile::fail(const QString& why, int code) {
    if (!failed_) error_ = {why.isEmpty() ? QStringLiteral("unknown error") : why, code};
    failed_ = true;
    if (file_.isOpen()) {
        file_.cancelWriting();
        file_.commit();  // with the write cancelled this only removes the temporary file
    }
    return false;
}

bool AtomicFile::open(std::optional<QFileDevice::Permissions> permissions) {
    const QByteArray native = QFile::encodeName(file_.fileName());
    struct stat st {};
    if (::stat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return fail(QStringLiteral("%1 is not a regular file").arg(QFileInfo(file_.fileName()).fileName()));
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // Qt keeps no error number; a read-only file system shows in the folder's write access.
        int code = errno;
        const QByteArray folder = QFile::encodeName(QFileInfo(file_.fileName()).absolutePath());
        if (!failsEveryWrite(code) && ::access(folder.constData(), W_OK) != 0 && errno == EROFS) code = EROFS;
        return fail(file_.errorString(), code);
    }
    if (permissions && !file_.setPermissions(*permissions)) return fail(file_.errorString());
    return true;
}

bool AtomicFile::write(const QByteArray& data) {
    if (failed_) return false;
    if (!file_.isOpen()) return fail(QStringLiteral("the file is not open"));
    // Straight to the descriptor: a short write then says why (Qt reports "Unknown error").
    WriteError error;
    return writeAll(file_.handle(), data, error) || fail(error.text, error.code);
}

bool AtomicFile::commit() {
    if (failed_) return false;
    if (!file_.isOpen()) return fail(QStringLiteral("the file is not open"));
    if (!file_.flush() || file_.error() != QFileDevice::NoError) return fail(file_.errorString());
    WriteError error;
    if (!syncFile(file_.handle(), error)) return fail(error.text, error.code);
    if (!file_.commit()) {
        failed_ = true;
        error_ = {file_.errorString(), errno};
        return false;
    }
    return true;
}

void AtomicFile::cancel() {
    if (!file_.isOpen()) return;
    file_.cancelWriting();
    file_.commit();
}

bool writeFileAtomically(const QString& path, const QByteArray& data, WriteError& error,
                         std::optional<QFileDevice::Permissions> permissions, Links links) {
    if (links == Links::refuse) {
        // QSaveFile follows a link it finds as it opens; the name is replaced within its folder instead.
        const QFileInfo info(path);
        const int fd = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            error = {QStringLiteral("cannot open the folder %1: %2").arg(info.absolutePath(), systemError(errno)), errno};
            return false;
        }
        const OpenFolder folder(fd, info.absolutePath());
        QString refused;
        if (replaceInFolder(folder.fd(), info.fileName(), data, error,
                            permissions ? std::optional(modeOf(*permissions)) : std::nullopt, Owner::guarded, &refused))
            return true;
        if (!refused.isEmpty())
            logOnce(lcFiles(), QtWarningMsg,
                    QStringLiteral("%1 %2, so it is not written").arg(info.absoluteFilePath(), refused));
        return false;
    }
    AtomicFile file(path);
    if (file.open(permissions) && file.write(data) && file.commit()) return true;
    error = file.error();
    return false;
}

bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error,
                         std::optional<QFileDevice::Permissions> permissions, Links links) {
    WriteError failure;
    if (writeFileAtomically(path, data, failure, permissions, links)) return true;
    if (error) *error = failure.text;
    return false;
}

namespace {
// One folder of the root's path, made when missing, through links; true when a folder is there.
bool makeFolder(const QString& path, WriteError& error) {
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0777) == 0) return true;
    const int made = errno;
    struct stat st {};
    if (made == EEXIST) {
        if (::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
        error = {QStringLiteral("%1 is not a folder").arg(path), 0};
        return false;
    }
    error = {QStringLiteral("cannot create the folder %1: %2").arg(path, systemError(made)), made};
    return false;
}

// The folder `name` of the open folder `parent`, made when missing, opened without following a link.
int openFolderIn(int parent, const QString& name, const QString& path, WriteError& error) {
    const QByteArray native = QFile::encodeName(name);
    if (::mkdirat(parent, native.constData(), 0777) != 0 && errno != EEXIST) {
        error = {QStringLiteral("cannot create the folder %1: %2").arg(path, systemError(errno)), errno};
        return -1;
    }
    const int fd = ::openat(parent, native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) return fd;
    const int failed = errno;
    struct stat st {};
    if (::fstatat(parent, native.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        error = {QStringLiteral("%1 is a symbolic link").arg(path), 0};
    else if (failed == ENOTDIR)
        error = {QStringLiteral("%1 is not a folder").arg(path), 0};
    else
        error = {QStringLiteral("cannot open the folder %1: %2").arg(path, systemError(failed)), failed};
    return -1;
}

}  // namespace

OpenFolder::~OpenFolder() { ::close(fd_); }

std::shared_ptr<const OpenFolder> openFoldersWithin(const QString& root, const QString& relative, WriteError& error) {
    const QString base = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    QString path;
    for (const QString& part : base.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        if (!makeFolder(path, error)) return nullptr;
    }
    if (path.isEmpty()) path = QStringLiteral("/");
    int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = {QStringLiteral("cannot open the folder %1: %2").arg(path, systemError(errno)), errno};
        return nullptr;
    }
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path = QDir(path).filePath(part);
        const int child = openFolderIn(fd, part, path, error);
        ::close(fd);
        if (child < 0) return nullptr;
        fd = child;
    }
    return std::make_shared<const OpenFolder>(fd, path);
}

bool makeFoldersWithin(const QString& root, const QString& relative, QString* error) {
    WriteError failure;
    if (openFoldersWithin(root, relative, failure)) return true;
    if (error) *error = failure.text;
    return false;
}

bool writeFileAtomically(const OpenFolder& folder, const QString& name, const QByteArray& data, WriteError& error) {
    return replaceInFolder(folder.fd(), name, data, error, std::nullopt, Owner::any);
}

int removeLeftoverTemporaries(const QString& path) {
    const QFileInfo target(path);
    QDir dir = target.absoluteDir();
    // QSaveFile's temporary names: the target's name, a dot and six letters or digits.
    const QRegularExpression temporary(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(target.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    int removed = 0;
    const uid_t me = ::getuid();
    for (const QString& name : dir.entryList({target.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (!temporary.match(name).hasMatch()) continue;
        const QByteArray native = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != me) continue;
        if (::unlink(native.constData()) == 0) ++removed;
    }
    return removed;
}

std::optional<QString> keepCopyAside(const QString& path, const QString& label, QString* error) {
    const QString stem = path + '.' + label + '-' + Clock::shared().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QByteArray source = QFile::encodeName(path);
    std::optional<QByteArray> bytes;  // read once, only where no link can be made
    for (int n = 1; n < 1000; ++n) {
        const QString target = n == 1 ? stem : stem + '-' + QString::number(n);
        const QByteArray native = QFile::encodeName(target);
        if (::link(source.constData(), native.constData()) == 0) return target;
        const int linkError = errno;
        if (linkError == EEXIST) continue;
        if (linkError == ENOENT && !QFileInfo::exists(path)) {
            if (error) *error = systemError(linkError);
            return std::nullopt;
        }
        // No hard links here (another file system kind, a protected link): copy the bytes instead.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) continue;
        if (!bytes) {
            const BoundedRead in = readRegularFile(path, maxCopiedBytes);
            if (!in.ok()) {
                if (error) *error = boundedReadFailure(in, maxCopiedBytes);
                return std::nullopt;
            }
            bytes = in.data;
        }
        if (!writeFileAtomically(target, *bytes, error, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return std::nullopt;
        return target;
    }
    if (error) *error = QStringLiteral("too many earlier copies");
    return std::nullopt;
}

}  // namespace kb
