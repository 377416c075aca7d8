#include "platform/update/UpdateScratch.h"

#include "platform/SystemError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kb {

namespace {
// A descriptor of the folder with its lock taken, or -1 when another process holds the lock or the
// folder cannot be opened (it is gone, or a link).
int lockFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}
}  // namespace

std::unique_ptr<UpdateScratch> UpdateScratch::create(const QString& tempDir, QString* error) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QString folder = tempDir + '/' + prefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        const QByteArray native = QFile::encodeName(folder);
        if (::mkdir(native.constData(), 0700) != 0) {
            if (errno == EEXIST) continue;
            if (error) *error = QStringLiteral("Couldn't create the folder %1: %2.").arg(folder, systemError(errno));
            return nullptr;
        }
        ::chmod(native.constData(), 0700);  // whatever the umask
        // Between the folder's making and its lock, another copy's clean-up may have taken it away.
        const int lock = lockFolder(native);
        struct stat held {}, there {};
        if (lock >= 0 && ::fstat(lock, &held) == 0 && ::lstat(native.constData(), &there) == 0 &&
            held.st_dev == there.st_dev && held.st_ino == there.st_ino)
            return std::unique_ptr<UpdateScratch>(new UpdateScratch(folder, lock));
        if (lock >= 0) ::close(lock);
    }
    if (error) *error = QStringLiteral("Couldn't create a folder in %1.").arg(tempDir);
    return nullptr;
}

UpdateScratch::~UpdateScratch() { ::close(lock_); }

void UpdateScratch::remove(bool keepFolder) const {
    ::unlink(QFile::encodeName(download()).constData());
    std::error_code ignored;
    if (!keepFolder) std::filesystem::remove_all(QFile::encodeName(folder_).toStdString(), ignored);  // links are not followed
}

int UpdateScratch::removeLeftovers(const QString& tempDir) {
    static const QRegularExpression ours(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(QLatin1String(prefix)) + QStringLiteral("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}(") +
        QRegularExpression::escape(QLatin1String(downloadSuffix)) + QStringLiteral(")?")));
    const QDir dir(tempDir);
    const uid_t me = ::getuid();
    int removed = 0;
    const QStringList names = dir.entryList({QLatin1String(prefix) + '*'}, QDir::AllEntries | QDir::Hidden | QDir::System,
                                            QDir::Name);
    for (const QString& name : names) {
        if (!ours.match(name).hasMatch()) continue;
        const bool isDownload = name.endsWith(QLatin1String(downloadSuffix));
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || st.st_uid != me) continue;
        if (isDownload ? !S_ISREG(st.st_mode) : !S_ISDIR(st.st_mode)) continue;
        // Held while removing, so that nobody takes it up meanwhile. A download's folder is made
        // before it and locked by the fetch that writes it: without a folder it is nobody's.
        const QByteArray folder = isDownload ? path.chopped(int(qstrlen(downloadSuffix))) : path;
        const int lock = lockFolder(folder);
        if (lock < 0 && (!isDownload || ::access(folder.constData(), F_OK) == 0)) continue;
        std::error_code failed;
        if (isDownload) removed += ::unlink(path.constData()) == 0;
        else removed += std::filesystem::remove_all(path.toStdString(), failed) > 0 && !failed;
        if (lock >= 0) ::close(lock);
    }
    return removed;
}

}  // namespace kb
