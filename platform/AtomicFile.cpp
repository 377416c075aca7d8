#include "platform/AtomicFile.h"
#include "platform/SystemError.h"

#include "platform/BoundedFile.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace kb {

AtomicFile::AtomicFile(const QString& path, Links links) : file_(path), links_(links) {}

AtomicFile::~AtomicFile() {
    if (file_.isOpen()) cancel();
}

bool AtomicFile::fail(const QString& why) {
    if (!failed_) error_ = why.isEmpty() ? QStringLiteral("unknown error") : why;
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
    // QSaveFile writes to what a link points at.
    if (links_ == Links::refuse && ::lstat(native.constData(), &st) == 0 && S_ISLNK(st.st_mode))
        return fail(QStringLiteral("%1 is a symbolic link").arg(QFileInfo(file_.fileName()).fileName()));
    if (::stat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return fail(QStringLiteral("%1 is not a regular file").arg(QFileInfo(file_.fileName()).fileName()));
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(file_.errorString());
    if (permissions && !file_.setPermissions(*permissions)) return fail(file_.errorString());
    return true;
}

bool AtomicFile::write(const QByteArray& data) {
    if (failed_) return false;
    if (!file_.isOpen()) return fail(QStringLiteral("the file is not open"));
    // Straight to the descriptor: a short write then says why (Qt reports "Unknown error").
    const char* next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(file_.handle(), next, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(n < 0 ? systemError(errno) : QStringLiteral("nothing could be written"));
        next += n;
        left -= n;
    }
    return true;
}

bool AtomicFile::commit() {
    if (failed_) return false;
    if (!file_.isOpen()) return fail(QStringLiteral("the file is not open"));
    if (!file_.flush() || file_.error() != QFileDevice::NoError) return fail(file_.errorString());
    // File systems that delay allocation (or a network file system) report a full disk only here.
    if (::fsync(file_.handle()) != 0 && errno != EINVAL && errno != EROFS) return fail(systemError(errno));
    if (!file_.commit()) {
        failed_ = true;
        error_ = file_.errorString();
        return false;
    }
    return true;
}

void AtomicFile::cancel() {
    if (!file_.isOpen()) return;
    file_.cancelWriting();
    file_.commit();
}

bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error,
                         std::optional<QFileDevice::Permissions> permissions, Links links) {
    AtomicFile file(path, links);
    if (file.open(permissions) && file.write(data) && file.commit()) return true;
    if (error) *error = file.errorString();
    return false;
}

namespace {
// One folder, made when missing; true when a folder is there (through a link only if `follow`).
bool makeFolder(const QString& path, Links links, QString* error) {
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0777) == 0) return true;
    const int made = errno;
    struct stat st {};
    if (made == EEXIST && ::lstat(native.constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode) && links == Links::refuse) {
            if (error) *error = QStringLiteral("%1 is a symbolic link").arg(path);
            return false;
        }
        if (S_ISDIR(st.st_mode) || (S_ISLNK(st.st_mode) && ::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode)))
            return true;
        if (error) *error = QStringLiteral("%1 is not a folder").arg(path);
        return false;
    }
    if (error) *error = QStringLiteral("cannot create the folder %1: %2").arg(path, systemError(made));
    return false;
}
}  // namespace

bool makeFoldersWithin(const QString& root, const QString& relative, QString* error) {
    const QString base = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    QString path;
    for (const QString& part : base.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        if (!makeFolder(path, Links::follow, error)) return false;
    }
    if (path.isEmpty()) path = QStringLiteral("/");
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path = QDir(path).filePath(part);
        if (!makeFolder(path, Links::refuse, error)) return false;
    }
    return true;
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
