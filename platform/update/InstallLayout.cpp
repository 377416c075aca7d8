/*
 * Finds the versioned folder layout around a running bundle, puts a new version into it and clears
 * out the others. locate accepts a bundle only when `current` resolves to it; install and
 * removeOtherVersions then work from the root it found. install does the slow, fallible work under
 * a hidden staging name, and the version goes live only when a new link is renamed over `current`.
 * removeOtherVersions keeps just what `current` resolves to at that moment.
 */
#include "platform/update/InstallLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kb {

namespace {
QByteArray enc(const QString& path) { return QFile::encodeName(path); }

// Reads errno, so call it before anything else that may change errno.
QString errnoText(const QString& what) { return what + ": " + QString::fromLocal8Bit(std::strerror(errno)); }

QString uniqueSuffix() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }
}  // namespace

std::optional<InstallLayout> InstallLayout::locate(const QString& bundle) {
    // Links are resolved first, so a bundle given as <root>/current becomes
    // <root>/versions/<version>, whose parent can be tested by name. A missing path gives an empty
    // string.
    const QString canonical = QFileInfo(bundle).canonicalFilePath();
    if (canonical.isEmpty()) return std::nullopt;
    const QFileInfo versions(QFileInfo(canonical).path());
    if (versions.fileName() != QLatin1String("versions")) return std::nullopt;
    InstallLayout layout{versions.path(), canonical};
    const QFileInfo current(layout.currentLink());
    if (!current.isSymLink() || current.canonicalFilePath() != canonical) return std::nullopt;
    return layout;
}

bool InstallLayout::isBuildTree(const QString& binaryFolder) {
    for (QDir dir(binaryFolder); ; ) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("CMakeCache.txt")))) return true;
        if (!dir.cdUp()) return false;
    }
}

bool copyTree(const QString& from, const QString& to, QString* error) {
    struct stat st {};
    if (::lstat(enc(from).constData(), &st) != 0) {
        *error = errnoText(from);
        return false;
    }
    // A link is recreated with the same target text. It returns before the chmod at the end, which
    // would follow the link and change its target.
    if (S_ISLNK(st.st_mode)) {
        QByteArray raw(4096, '\0');
        const ssize_t n = ::readlink(enc(from).constData(), raw.data(), size_t(raw.size()));
        if (n < 0 || ::symlink(raw.left(n).constData(), enc(to).constData()) != 0) {
            *error = errnoText(to);
            return false;
        }
        return true;
    }
    if (S_ISDIR(st.st_mode)) {
        // The new folder is writable by its owner while it is filled. The source's mode may be
        // read-only, so it is set only after the children are in.
        if (::mkdir(enc(to).constData(), 0700) != 0) {
            *error = errnoText(to);
            return false;
        }
        // System makes the list include broken links and pipes, so a link is copied and a pipe is
        // refused instead of being silently dropped.
        const QStringList names = QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : names)
            if (!copyTree(from + '/' + name, to + '/' + name, error)) return false;
    } else if (S_ISREG(st.st_mode)) {
        if (!QFile::copy(from, to)) {
            *error = "cannot copy " + from;
            return false;
        }
    } else {
        *error = from + " is not a file, folder or link";
        return false;
    }
    if (::chmod(enc(to).constData(), st.st_mode & 07777) != 0) {
        *error = errnoText(to);
        return false;
    }
    return true;
}

bool InstallLayout::install(const QString& newBundle, const QString& version,
                            const std::function<bool(const QString&)>& verify, QString* error) const {
    const QString versions = root + "/versions";
    const QString staging = versions + "/.incoming-" + uniqueSuffix();
    // Serves only the steps up to the rename of the staging folder; after that there is nothing
    // under the staging name to remove.
    auto fail = [&](const QString& why) {
        *error = why;
        QDir(staging).removeRecursively();
        return false;
    };
    if (!copyTree(newBundle, staging, error)) return fail(*error);
    // The copy is what will run, so the copy is what gets checked.
    if (!verify(staging)) return fail(QStringLiteral("the copied version did not verify"));
    const QString target = versionFolder(version);
    // Moving the running version's folder aside would leave `current` dangling.
    if (target == bundle) return fail(QStringLiteral("that version is the one running"));
    // exists() follows links, so a dangling link needs its own test. The old entry is moved aside
    // because rename cannot replace a folder that has contents.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        // Left by an earlier attempt that never became current.
        if (::rename(enc(target).constData(), enc(versions + "/.stale-" + uniqueSuffix()).constData()) != 0)
            return fail(errnoText(target));
    }
    if (::rename(enc(staging).constData(), enc(target).constData()) != 0) return fail(errnoText(target));

    const QString link = root + "/.current-" + uniqueSuffix();
    // The target is relative to the root, where both this temporary link and `current` lie, so it
    // stays right after the rename.
    if (::symlink(enc("versions/" + version).constData(), enc(link).constData()) != 0) {
        *error = errnoText(link);
        return false;
    }
    // symlink() cannot overwrite an existing name, but rename replaces the old link in one step,
    // so `current` is never absent.
    if (::rename(enc(link).constData(), enc(currentLink()).constData()) != 0) {
        *error = errnoText(currentLink());
        ::unlink(enc(link).constData());
        return false;
    }
    // The switch must survive a power cut once we report success.
    const int fd = ::open(enc(root).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

void InstallLayout::removeOtherVersions() const {
    const QString current = QFileInfo(currentLink()).canonicalFilePath();
    // Without a working `current` there is no telling which version to keep, so nothing is
    // deleted.
    if (current.isEmpty()) return;
    QDir versions(root + "/versions");
    for (const QString& name : versions.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = versions.filePath(name);
        if (QFileInfo(path).canonicalFilePath() == current) continue;
        // A link is removed itself, not the folder it points to.
        if (QFileInfo(path).isSymLink() || !QFileInfo(path).isDir())
            QFile::remove(path);
        else
            QDir(path).removeRecursively();
    }
    for (const QString& name : QDir(root).entryList({QStringLiteral(".current-*")}, QDir::System | QDir::Hidden))
        QFile::remove(root + '/' + name);
}

}  // namespace kb
