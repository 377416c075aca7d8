#pragma once
// The application's information list, Info.json in the resource folder. Keys keep the names the
// rest of the system uses for them: "CFBundleShortVersionString", "CFBundleVersion",
// "CFBundleIdentifier", "KBUpdateFeedURL" and "KBUpdatePublicKeys" (pinned Ed25519 keys, base64).
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace kb {

struct BundleInfo {
    // Empty when the list has no such text: each reader says what stands in for it.
    QString shortVersion;   // "1.0"
    QString buildVersion;   // "1"
    QString identifier;     // "com.halvorine.kestrelboard"
    QString updateFeedUrl;  // empty when no feed is configured
    QStringList updatePublicKeys;

    // The short version, or `fallback` when the list has none.
    QString shortVersionOr(const QString& fallback) const { return shortVersion.isEmpty() ? fallback : shortVersion; }

    // Reads an Info.json text leniently: a missing or mistyped key keeps its default.
    static BundleInfo fromJson(const QByteArray& json);
    // Info.json of the resource folder, read once per process.
    static const BundleInfo& main();

    static constexpr const char* kDefaultIdentifier = "com.halvorine.kestrelboard";
    // The X class of every window of the program; its desktop entries name it as StartupWMClass,
    // so a dock pairs the windows with the entry (resources/linux holds it written out as well).
    static constexpr const char* kWindowClass = "kestrelboard";
};

}  // namespace kb
