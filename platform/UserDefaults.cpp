#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>
#include <cmath>
#include <memory>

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
    values_ = {};
    fileUnreadable_ = false;
    QFile file(path_);
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
        fileUnreadable_ = true;
        return;
    }
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        fileUnreadable_ = true;
        return;
    }
    values_ = doc.object();
}

bool UserDefaults::contains(const QString& key) const { return values_.contains(key); }

QJsonValue UserDefaults::value(const QString& key) const {
    return values_.contains(key) ? values_.value(key) : QJsonValue(QJsonValue::Undefined);
}

std::optional<bool> UserDefaults::boolValue(const QString& key) const {
    const QJsonValue v = values_.value(key);
    if (!v.isBool()) return std::nullopt;
    return v.toBool();
}

std::optional<double> UserDefaults::doubleValue(const QString& key) const {
    const QJsonValue v = values_.value(key);
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<QString> UserDefaults::stringValue(const QString& key) const {
    const QJsonValue v = values_.value(key);
    if (!v.isString()) return std::nullopt;
    return v.toString();
}

bool UserDefaults::set(const QString& key, const QJsonValue& value) {
    if (value.isUndefined()) return remove(key);
    if (values_.contains(key) && values_.value(key) == value) return true;
    values_.insert(key, value);
    const bool ok = write();
    emit changed(key);
    return ok;
}

bool UserDefaults::remove(const QString& key) {
    if (!values_.contains(key)) return true;
    values_.remove(key);
    const bool ok = write();
    emit changed(key);
    return ok;
}

bool UserDefaults::write() {
    const QFileInfo info(path_);
    if (!QDir().mkpath(info.absolutePath())) return false;
    if (fileUnreadable_) {
        // Keep the unreadable original beside the new file instead of losing it silently.
        QFile::remove(path_ + ".unreadable");
        QFile::copy(path_, path_ + ".unreadable");
        fileUnreadable_ = false;
    }
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(values_).toJson(QJsonDocument::Compact));
    return file.commit();
}

}  // namespace kb
