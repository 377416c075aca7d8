#pragma once
// Making a release of a bundle folder (the tree `cmake --install` writes): sign every file,
// pack the folder as Kestrelboard.app/ in a .tar.gz, and write the feed document for it.
// The private key comes from the caller; no key lives in the program.
#include "platform/update/SafeArchive.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace kb::ReleasePackage {

struct Made {
    QString archive;    // <out>/Kestrelboard-<version>.tar.gz
    QString feed;       // <out>/feed.json
    QString version;
    QString sha256;
};

// Where a bundle keeps its Info.json.
inline constexpr const char* kInfoPath = "share/kestrelboard/resources/Info.json";

// Drops group and world write bits in `bundle`, signs it, packs it and writes the feed, whose
// "url" is `archiveUrl`. Nullopt with `error` set on failure.
std::optional<Made> make(const QString& bundle, const QByteArray& privateKeyPem, const QUrl& archiveUrl,
                         const QString& outFolder, QString* error);

// Every entry of `folder` as archive items under `prefix` (folders before what they hold).
QList<SafeArchive::Item> itemsOf(const QString& folder, const QString& prefix, QString* error);

}  // namespace kb::ReleasePackage
