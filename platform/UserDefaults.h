#pragma once
// The application's "user defaults": one JSON object file of typed values,
// $XDG_CONFIG_HOME/kestrelboard/defaults.json, rewritten atomically with mode 0600 on every change,
// by name within its folder: never through a link in its place nor over another user's file where
// that would take it from them (AtomicFile.h's Links::refuse; such a change is held for the run).
//
// Reads are strict about type: a text is not a number and a number is not a boolean, so a
// hand-edited or damaged value reads as absent and the caller falls back to its default. A value
// that cannot be read is never rewritten by a read; only an explicit set() replaces it.
//
// A file that is not a JSON object is kept as it is until the first change; that change first keeps
// it under a new timestamped name beside it ("defaults.json.unreadable-<yyyyMMdd-HHmmss>") and
// writes nothing when that copy could not be made. A write that fails leaves the file as it was.
//
// The file is read as theme files are: only a regular file (a FIFO would block the start, a link
// to a device never ends), at most `maxFileBytes`. Something else in the file's place (a FIFO, a
// device, a folder) stays where it is: the store starts empty and no change is written over it.
// Nor is a change kept that would make the file larger than that: the next start could not read it.
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <map>
#include <optional>

namespace kb {

class UserDefaults : public QObject {
    Q_OBJECT
public:
    // A store backed by the given file. The file need not exist yet.
    explicit UserDefaults(QString filePath, QObject* parent = nullptr);

    // The process-wide store at the standard location (or the one set with setShared).
    static UserDefaults& shared();
    // Replaces the shared store (tests); the caller keeps ownership. nullptr restores the standard one.
    static void setShared(UserDefaults* store);
    // $XDG_CONFIG_HOME/kestrelboard/defaults.json
    static QString standardPath();

    // Larger files are not read, and no change is kept that would make the file larger.
    static constexpr qint64 maxFileBytes = 32 * 1024 * 1024;
    // The bytes `value` takes in the file (compact JSON, texts escaped once more).
    static qint64 storedSize(const QJsonValue& value);
    // How many bytes the file may still grow by, as the values stand now.
    qint64 room() const { return maxFileBytes - documentBytes_; }

    QString filePath() const { return path_; }

    bool contains(const QString& key) const;
    QJsonValue value(const QString& key) const;  // Undefined when absent
    std::optional<bool> boolValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;  // finite numbers only
    std::optional<QString> stringValue(const QString& key) const;

    // Each change is written to disk before it returns; false when the file could not be written
    // (the value is still held in memory for this run, and the next change tries again), or when
    // the change would make the file larger than maxFileBytes (then it is not held either, and
    // writeFailed says so).
    bool set(const QString& key, const QJsonValue& value);
    bool remove(const QString& key);

    // Keeps a stored value that could not be read before its key is overwritten: appended to the
    // list under `asideKey` (oldest first; a value already there is not added twice). False when that
    // could not be written, and then the caller must not overwrite the value either.
    bool keepAside(const QString& asideKey, const QJsonValue& unread);
    // Sets `key` to `value` and keeps `unread` (what `key` held that could not be read) as keepAside
    // does, in one write: the file never holds the old value beside its copy. False, changing
    // nothing and telling nobody, when the two would take the file past maxFileBytes; the caller
    // decides what goes then. A write that fails is told and tried again as with set().
    bool setKeepingAside(const QString& key, const QJsonValue& value, const QString& asideKey, const QJsonValue& unread);

    // Re-reads the file (after another process changed it).
    void reload();

    // The file exists but could not be read as a JSON object (nothing of it is held).
    bool fileUnreadable() const { return fileUnreadable_; }
    // Why, when it could not even be read ("not a regular file", "larger than 32 MB", the
    // system's words); empty for a file that was read but is no JSON object.
    QString unreadableReason() const { return unreadableReason_; }

signals:
    void changed(const QString& key);
    // A change could not be written, with the reason; the earlier file is still whole.
    void writeFailed(const QString& reason);
    // The unreadable file was kept at `copyPath` before the first change replaced it.
    void unreadableKeptAside(const QString& copyPath);

private:
    QByteArray document() const;
    QJsonArray withAside(const QString& asideKey, const QJsonValue& unread) const;
    bool write(const QByteArray& document);
    bool writeFile(const QByteArray& document, QString* why);

    QString path_;
    // Not a QJsonObject: changing a value in place there keeps the old value's bytes until the
    // object is copied, and widget lists are rewritten at every drag.
    std::map<QString, QJsonValue> values_;
    bool fileUnreadable_ = false;  // the file exists but is not a JSON object: keep it until a set()
    bool unsaved_ = false;         // the last write failed: the same value set again still writes
    QString asideCopy_;            // where the unreadable file was kept, once per reading
    QString unreadableReason_;
    qint64 documentBytes_ = 0;  // the size of the file the values make
};

}  // namespace kb
