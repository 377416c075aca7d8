/*
 * Reads the application's Info.json once, on first use, and shares the result for the rest of the
 * run. A missing or malformed file parses as an empty object, so the defaults stand.
 */
#include "platform/BundleInfo.h"

#include "platform/Resources.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace kb {

BundleInfo BundleInfo::fromJson(const QByteArray& json) {
    BundleInfo info;
    info.identifier = QString::fromLatin1(kDefaultIdentifier);
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    // Leaves `out` untouched when the key is absent, empty or not a string, which keeps the
    // default identifier set above.
    auto text = [&](const char* key, QString& out) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isString() && !v.toString().isEmpty()) out = v.toString();
    };
    text("CFBundleShortVersionString", info.shortVersion);
    text("CFBundleVersion", info.buildVersion);
    text("CFBundleIdentifier", info.identifier);
    text("KBUpdateFeedURL", info.updateFeedUrl);
    // Anything but an array counts as an empty list.
    for (const QJsonValue& key : o.value(QLatin1String("KBUpdatePublicKeys")).toArray())
        if (key.isString() && !key.toString().isEmpty()) info.updatePublicKeys << key.toString();
    return info;
}

const BundleInfo& BundleInfo::main() {
    static const BundleInfo info = [] {
        QFile file(Resources::path(QStringLiteral("Info.json")));
        return fromJson(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }();
    return info;
}

}  // namespace kb
