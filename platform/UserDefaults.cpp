#include "platform/UserDefaults.h"

#include "platform/AtomicFile.h"
#include "platform/BoundedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <cerrno>
#include <cmath>
#include <memory>
#include <utility>
#include <sys/stat.h>

namespace kb {

namespace {
UserDefaults* g_override = nullptr;
}

UserDefaults::UserDefaults(QString filePath, QObject* parent) : QObject(parent), path_(std::move(filePath)) {
    reload();
}

QString UserDefaults::standardPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + "/.config";
    return base + "/kestrelboard/defaults.json";
}

UserDefaults& UserDefaults::shared() {
    if (g_override) return *g_override;
    static UserDefaults* standard = new UserDefaults(standardPath());
    return *standard;
}

void UserDefaults::setShared(UserDefaults* store) { g_override = store; }

void UserDefaults::reload() {
    values_.clear();
    documentBytes_ = 0;
    fileUnreadable_ = false;
    asideCopy_.clear();
    unreadableReason_.clear();
    const BoundedRead read = readRegularFile(path_, maxFileBytes);
    if (read.error == BoundedReadError::cannotOpen && read.systemError == ENOENT) return;  // no file yet
    if (!read.ok()) {
        fileUnreadable_ = true;
        unreadableReason_ = boundedReadFailure(read, maxFileBytes);
        return;
    }
    documentBytes_ = read.data.size();
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(read.data, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        fileUnreadable_ = true;
        documentBytes_ = 0;
        return;
    }
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) values_.emplace(it.key(), it.value());
}

qint64 UserDefaults::storedSize(const QJsonValue& value) {
    // Inside an array, as Qt writes it: "[" value "]".
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).size() - 2;
}

bool UserDefaults::contains(const QString& key) const { return values_.contains(key); }

QJsonValue UserDefaults::value(const QString& key) const {
    const auto it = values_.find(key);
    return it != values_.end() ? it->second : QJsonValue(QJsonValue::Undefined);
}

std::optional<bool> UserDefaults::boolValue(const QString& key) const {
    const QJsonValue v = value(key);
    if (!v.isBool()) return std::nullopt;
    return v.toBool();
}

std::optional<double> UserDefaults::doubleValue(const QString& key) const {
    const QJsonValue v = value(key);
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<QString> UserDefaults::stringValue(const QString& key) const {
    const QJsonValue v = value(key);
    if (!v.isString()) return std::nullopt;
    return v.toString();
}

bool UserDefaults::set(const QString& key, const QJsonValue& value) {
    if (value.isUndefined()) return remove(key);
    const auto it = values_.find(key);
    if (it != values_.end() && it->second == value && !unsaved_) return true;
    std::optional<QJsonValue> before;
    if (it != values_.end()) before = std::exchange(it->second, value);
    else values_.emplace(key, value);
    const QByteArray bytes = document();
    if (bytes.size() > maxFileBytes) {
        // Written, it would cost every setting at the next start.
        if (before) values_.insert_or_assign(key, *before);
        else values_.erase(key);
        emit writeFailed(QStringLiteral("the settings file would grow past %1 MB, more than Kestrelboard reads back")
                             .arg(maxFileBytes / (1024 * 1024)));
        return false;
    }
    const bool ok = write(bytes);
    emit changed(key);
    return ok;
}

bool UserDefaults::remove(const QString& key) {
    if (!values_.erase(key)) return unsaved_ ? write(document()) : true;
    const bool ok = write(document());
    emit changed(key);
    return ok;
}

QJsonArray UserDefaults::withAside(const QString& asideKey, const QJsonValue& unread) const {
    const QJsonValue before = value(asideKey);
    QJsonArray aside = before.isArray() ? before.toArray() : QJsonArray();
    if (!before.isArray() && !before.isUndefined()) aside.append(before);
    if (!aside.contains(unread)) aside.append(unread);
    return aside;
}

bool UserDefaults::keepAside(const QString& asideKey, const QJsonValue& unread) {
    return set(asideKey, withAside(asideKey, unread));
}

bool UserDefaults::setKeepingAside(const QString& key, const QJsonValue& value, const QString& asideKey,
                                   const QJsonValue& unread) {
    const std::map<QString, QJsonValue> before = values_;  // the values share their data
    values_.insert_or_assign(asideKey, withAside(asideKey, unread));
    values_.insert_or_assign(key, value);
    const QByteArray bytes = document();
    if (bytes.size() > maxFileBytes) {
        values_ = before;
        return false;
    }
    write(bytes);
    emit changed(asideKey);
    emit changed(key);
    return true;
}

QByteArray UserDefaults::document() const {
    QJsonObject object;
    for (const auto& [key, value] : values_) object.insert(key, value);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

bool UserDefaults::write(const QByteArray& document) {
    documentBytes_ = document.size();
    QString why;
    unsaved_ = !writeFile(document, &why);
    if (unsaved_) emit writeFailed(why);
    return !unsaved_;
}

bool UserDefaults::writeFile(const QByteArray& document, QString* why) {
    const QFileInfo info(path_);
    if (!QDir().mkpath(info.absolutePath())) {
        *why = QStringLiteral("cannot create the folder %1").arg(info.absolutePath());
        return false;
    }
    // A FIFO, a device or a folder in the file's place is left there: neither copied nor replaced.
    struct stat st {};
    if (::stat(QFile::encodeName(path_).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        *why = QStringLiteral("%1 is not a regular file").arg(path_);
        return false;
    }
    if (fileUnreadable_ && asideCopy_.isEmpty() && (info.exists() || info.isSymLink())) {
        QString error;
        const std::optional<QString> copy = keepCopyAside(path_, QStringLiteral("unreadable"), &error);
        if (!copy) {
            *why = QStringLiteral("the unreadable settings file could not be kept aside (%1)").arg(error);
            return false;
        }
        asideCopy_ = *copy;
        emit unreadableKeptAside(asideCopy_);
    }
    if (!writeFileAtomically(path_, document, why,
                             QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    fileUnreadable_ = false;
    return true;
}

}  // namespace kb
