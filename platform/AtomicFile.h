#pragma once
// Every file the application writes goes through here, whole or not at all: the bytes go straight
// to a temporary file beside the target, which is synced with every error checked, and only then
// renamed over the target. A full disk, a quota or a file-size limit therefore leaves the earlier
// file exactly as it was, and the caller hears why. (QSaveFile alone is not enough: a buffered
// write that fails only at the flush inside commit() still replaces the target.)
#include <QByteArray>
#include <QFileDevice>
#include <QSaveFile>
#include <QString>
#include <memory>
#include <optional>

namespace kb {

// Whether a symbolic link in the target's place is written through or refused. Every file of the
// program's own folders (settings, data, cache, runtime, autostart) refuses: there a link planted
// by someone else, or met by a program run as root with another user's home, would send the write
// elsewhere. Only a path the user named (a render job's folder, a theme exported where the user
// chose) follows.
//
// Refusing, the file is replaced by name within its folder: a link is never followed, also one put
// there while the file is written, and a link or anything but a regular file in its place stays as
// it is. Another user's file stays too where replacing it would take it from them: where we run as
// root, or in a folder that is not ours. In our own folder it is replaced (renaming over it hands
// nothing to anyone): a file an earlier run as root left there must not stop every later change.
// Each refusal is logged once per file, as a warning of "kb.platform.files".
enum class Links { follow, refuse };

// Why a write failed: the reason for the user, and the system's error number where it gave one.
struct WriteError {
    QString text;
    int code = 0;
};
// A failure that every later write to the same file system meets too: no space left, a quota
// reached, a read-only file system.
bool failsEveryWrite(int code);

class AtomicFile {
public:
    explicit AtomicFile(const QString& path);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();  // an uncommitted file is discarded

    // Creates the temporary file; `permissions` apply to the new file (otherwise those of the file
    // it replaces, or the usual ones for a new file). Refuses a target that exists and is not a
    // regular file (a folder, a FIFO, a device): renaming over it would put a plain file in its place.
    // A symbolic link in its place is written through.
    bool open(std::optional<QFileDevice::Permissions> permissions = std::nullopt);
    bool write(const QByteArray& data);
    // Flushes and syncs the temporary file, then renames it over the target. False (with the
    // reason in errorString()) when any step failed; the target is then untouched.
    bool commit();
    // Drops what was written; the target is untouched.
    void cancel();
    QString errorString() const { return error_.text; }
    WriteError error() const { return error_; }

private:
    bool fail(const QString& why, int code = 0);

    QSaveFile file_;
    WriteError error_;
    bool failed_ = false;
};

// The whole of `data` to `path`: with Links::refuse by name within its folder as the OpenFolder
// writer below, with Links::follow through an AtomicFile; false (with `error`) when any step failed
// or the file was refused, leaving whatever was at `path` before. `permissions`: the new file's;
// otherwise those of the file it replaces, or the usual ones for a new file.
bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error = nullptr,
                         std::optional<QFileDevice::Permissions> permissions = std::nullopt,
                         Links links = Links::refuse);
// The same, telling the system's error number too.
bool writeFileAtomically(const QString& path, const QByteArray& data, WriteError& error,
                         std::optional<QFileDevice::Permissions> permissions = std::nullopt,
                         Links links = Links::refuse);

// A folder held open: files are made in it by name, through the folder itself, so they land in it
// wherever it has been moved since it was opened and whatever stands at its old path now (another
// user who may rename things around it cannot send the writes elsewhere with a link).
class OpenFolder {
public:
    OpenFolder(int fd, QString path) : fd_(fd), path_(std::move(path)) {}
    ~OpenFolder();
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    int fd() const { return fd_; }
    // The path it was opened by, and a file's in it, for messages.
    QString path() const { return path_; }
    QString filePath(const QString& name) const { return path_ + QLatin1Char('/') + name; }

private:
    int fd_;
    QString path_;
};

// Makes the folder `relative` ("themes/paper/widgets") inside `root`, with every folder missing on
// the way, and opens it. `root` is made as "mkdir -p" makes it, through links, as the user named
// it; inside it no link that is already there is followed: a link (or a file) where a folder should
// be is refused. Nullptr with `error` naming the folder and the reason (the system's words, "is a
// symbolic link", "is not a folder").
std::shared_ptr<const OpenFolder> openFoldersWithin(const QString& root, const QString& relative, WriteError& error);
bool makeFoldersWithin(const QString& root, const QString& relative, QString* error);

// Writes `data` as the file `name` of `folder`, whole or not at all as above. A symbolic link or
// anything else but a regular file in its place is refused.
bool writeFileAtomically(const OpenFolder& folder, const QString& name, const QByteArray& data, WriteError& error);

// Removes the temporaries that writes of `path` left behind when the process died between creating
// and renaming them ("<name>.XXXXXX" beside it: regular files of this user). Only for a file that
// no other process writes at the same time. The number removed.
int removeLeftoverTemporaries(const QString& path);

// Keeps the file at `path` under a new name beside it, "<name>.<label>-<yyyyMMdd-HHmmss>" (with
// "-2", "-3" … when that is taken), never replacing any file. A hard link where the file system
// allows one (it needs no room for the data), else a copy written whole (of a regular file of at
// most `maxCopiedBytes`). The new path, or nullopt with `error` when no copy could be made.
inline constexpr qint64 maxCopiedBytes = 64 * 1024 * 1024;
std::optional<QString> keepCopyAside(const QString& path, const QString& label, QString* error = nullptr);

}  // namespace kb
