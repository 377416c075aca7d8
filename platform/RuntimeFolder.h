#pragma once
// The user's runtime folder, where the running instance's socket lives: $XDG_RUNTIME_DIR when it
// is set to an absolute path of a folder that exists and is private (not so when `su` or `sudo -E`
// left another user's folder there), otherwise "<temp>/kestrelboard-<uid>" (the temp folder is
// $TMPDIR or /tmp), made on first use, and when that one is not usable (another user made it
// first) the user's own "<cache>/com.halvorine.kestrelboard/runtime" ($XDG_CACHE_HOME or ~/.cache).
// Every folder must be a real directory (not a link) owned by the user with mode 0700; anyone else
// who could enter it could read or fake what the instances say.
#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace kb::RuntimeFolder {

struct Result {
    QByteArray path;  // native bytes, without a trailing slash
    QString error;    // why the folder cannot be used, as a sentence for the user; empty when it can
    QString note;     // why $XDG_RUNTIME_DIR (unset, relative, unusable) was passed over for it; empty when used
    bool ok() const { return error.isEmpty(); }
};

// The folder for the current process's user.
Result resolve();
// The fallback in the user's cache folder.
QByteArray ownFallback();

// Checks `path` as a private folder of user `uid`; with `create`, a missing folder is made (0700)
// first. The error names the folder and what is wrong with it.
QString checkPrivate(const QByteArray& path, uid_t uid, bool create);

}  // namespace kb::RuntimeFolder
