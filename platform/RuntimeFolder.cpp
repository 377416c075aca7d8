#include "platform/RuntimeFolder.h"
#include "platform/BundleInfo.h"
#include "platform/SystemError.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace kb::RuntimeFolder {

QString checkPrivate(const QByteArray& path, uid_t uid, bool create) {
    const QString shown = QFile::decodeName(path);
    // mkdir never follows a link and fails on anything already there, so a folder made here is ours.
    if (create) {
        if (::mkdir(path.constData(), 0700) == 0) ::chmod(path.constData(), 0700);  // whatever the umask
        else if (errno != EEXIST)
            return QStringLiteral("The folder %1 can't be created: %2.").arg(shown, systemError(errno));
    }
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return QStringLiteral("The folder %1 can't be used: %2.").arg(shown, systemError(errno));
    if (S_ISLNK(st.st_mode)) return QStringLiteral("%1 is a link, not a folder of its own.").arg(shown);
    if (!S_ISDIR(st.st_mode)) return QStringLiteral("%1 is not a folder.").arg(shown);
    if (st.st_uid != uid)
        return QStringLiteral("The folder %1 belongs to another user (uid %2).").arg(shown).arg(st.st_uid);
    if ((st.st_mode & 07777) != 0700)
        return QStringLiteral("The folder %1 can be entered by other users (mode %2; it must be 0700).")
            .arg(shown, QString::number(st.st_mode & 07777, 8).rightJustified(4, QLatin1Char('0')));
    return {};
}

QByteArray ownFallback() {
    QByteArray cache = qgetenv("XDG_CACHE_HOME");
    if (!cache.startsWith('/')) cache = QFile::encodeName(QDir::homePath()) + "/.cache";
    return cache + '/' + BundleInfo::kDefaultIdentifier + "/runtime";
}

namespace {
Result fallback(uid_t uid) {
    const QByteArray path = QFile::encodeName(QDir::tempPath()) + "/kestrelboard-" + QByteArray::number(uid);
    const QString shared = checkPrivate(path, uid, true);
    if (shared.isEmpty()) return {path, {}, {}};
    // Anyone may take that name in the shared temp folder first; nobody else can in the user's home.
    const QByteArray own = ownFallback();
    QDir().mkpath(QFile::decodeName(own.left(own.lastIndexOf('/'))));
    const QString error = checkPrivate(own, uid, true);
    return {own, error.isEmpty() ? QString() : shared + QLatin1Char(' ') + error, {}};
}
}  // namespace

Result resolve() {
    const uid_t uid = ::getuid();
    QByteArray path = qgetenv("XDG_RUNTIME_DIR");
    while (path.size() > 1 && path.endsWith('/')) path.chop(1);
    QString why;
    if (path.isEmpty()) why = QStringLiteral("it is not set.");
    else if (!path.startsWith('/')) why = QStringLiteral("\u201C%1\u201D is not an absolute path.").arg(QFile::decodeName(path));
    else if ((why = checkPrivate(path, uid, false)).isEmpty()) return {path, {}, {}};
    const QString passedOver = QStringLiteral("XDG_RUNTIME_DIR is not used: ") + why;
    Result result = fallback(uid);
    if (result.ok()) result.note = passedOver + QStringLiteral(" Using %1 instead.").arg(QFile::decodeName(result.path));
    else result.error = passedOver + QLatin1Char(' ') + result.error;
    return result;
}

}  // namespace kb::RuntimeFolder
