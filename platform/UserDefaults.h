#pragma once
// The application's "user defaults": one JSON object file of typed values,
// $XDG_CONFIG_HOME/kestrelboard/defaults.json, rewritten atomically with mode 0600 on every change.
//
// Reads are strict about type: a text is not a number and a number is not a boolean, so a
// hand-edited or damaged value reads as absent and the caller falls back to its default. A value
// that cannot be read is never rewritten by a read; only an explicit set() replaces it.
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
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

    QString filePath() const { return path_; }

    bool contains(const QString& key) const;
    QJsonValue value(const QString& key) const;  // Undefined when absent
    std::optional<bool> boolValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;  // finite numbers only
    std::optional<QString> stringValue(const QString& key) const;

    // Each change is written to disk before it returns; false when the file could not be written
    // (the value is still held in memory for this run).
    bool set(const QString& key, const QJsonValue& value);
    bool remove(const QString& key);

    // Re-reads the file (after another process changed it).
    void reload();

signals:
    void changed(const QString& key);

private:
    bool write();

    QString path_;
    QJsonObject values_;
    bool fileUnreadable_ = false;  // the file exists but is not a JSON object: keep it until a set()
};

}  // namespace kb
