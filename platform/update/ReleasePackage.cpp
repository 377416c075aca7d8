/*
 * Turns a bundle folder into a signed archive and the feed document that announces it. make reads
 * the identifier and version from the bundle, settles file modes, signs, packs, hashes, and writes
 * the feed last, so a feed is written only for an archive that was finished and read back. itemsOf
 * has to run after signing, or the archive would lack the new signature folder. The modes are
 * changed in the given bundle itself and stay changed when a later step fails.
 */
#include "platform/update/ReleasePackage.h"

#include "platform/AtomicFile.h"
#include "platform/update/BundleManifest.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <sys/stat.h>

namespace kb::ReleasePackage {

namespace {
bool normaliseModes(const QString& bundle, QString* error) {
    const auto entries = BundleManifest::scan(bundle, error);
    if (!entries) return false;
    for (const BundleManifest::Entry& e : *entries) {
        // 0775 has the bit 0020 outside 0755 and becomes 0755; 0644 has none and is left alone.
        // Links are skipped because chmod would act on their target.
        if (e.type == BundleManifest::Entry::Type::symlink || (e.mode & ~0755) == 0) continue;
        if (::chmod(QFile::encodeName(bundle + '/' + e.path).constData(), mode_t(e.mode & 0755)) != 0) {
            *error = "cannot change the mode of " + e.path;
            return false;
        }
    }
    return true;
}
}  // namespace

QList<SafeArchive::Item> itemsOf(const QString& folder, const QString& prefix, QString* error) {
    QList<SafeArchive::Item> items;
    // The signature folder is packed too; scan() leaves it out, so add it by hand.
    QList<BundleManifest::Entry> entries;
    if (const auto scanned = BundleManifest::scan(folder, error)) entries = *scanned;
    else return {};
    const QString signature = QString::fromLatin1(BundleManifest::kFolder);
    if (QFileInfo(folder + '/' + signature).isDir()) {
        BundleManifest::Entry dir;
        dir.path = signature;
        dir.type = BundleManifest::Entry::Type::dir;
        dir.mode = 0755;
        entries.push_back(dir);
        // Takes only the files directly in the signature folder, and gives them mode 0644 whatever
        // they have on disk. The folder's own entry went in just before, so it is unpacked first.
        for (const QString& name : QDir(folder + '/' + signature).entryList(QDir::Files)) {
            BundleManifest::Entry file;
            file.path = signature + '/' + name;
            file.mode = 0644;
            entries.push_back(file);
        }
    }
    // The prefix folder is always the first item, so a successful result is never empty and make
    // can take an empty list as failure.
    SafeArchive::Item top;
    top.path = prefix;
    top.type = SafeArchive::Item::Type::dir;
    top.mode = 0755;
    items.push_back(top);
    for (const BundleManifest::Entry& e : entries) {
        SafeArchive::Item item;
        item.path = prefix + '/' + e.path;
        item.mode = e.mode;
        if (e.type == BundleManifest::Entry::Type::dir) {
            item.type = SafeArchive::Item::Type::dir;
        } else if (e.type == BundleManifest::Entry::Type::symlink) {
            item.type = SafeArchive::Item::Type::symlink;
            item.target = e.target;
        } else {
            QFile file(folder + '/' + e.path);
            if (!file.open(QIODevice::ReadOnly)) {
                *error = "cannot read " + e.path;
                return {};
            }
            // Contents stay in memory until the archive is written, so packing needs room for all
            // the bundle's file data at once.
            item.data = file.readAll();
        }
        items.push_back(item);
    }
    return items;
}

std::optional<Made> make(const QString& bundle, const QByteArray& privateKeyPem, const QUrl& archiveUrl,
                         const QString& outFolder, QString* error) {
    QFile infoFile(bundle + '/' + kInfoPath);
    if (!infoFile.open(QIODevice::ReadOnly)) {
        *error = "no " + QString::fromLatin1(kInfoPath) + " in " + bundle;
        return std::nullopt;
    }
    // Malformed JSON gives an empty object, hence empty strings, and ends in the same error as
    // missing fields.
    const QJsonObject info = QJsonDocument::fromJson(infoFile.readAll()).object();
    const QString identifier = info.value(QLatin1String("CFBundleIdentifier")).toString();
    const QString version = info.value(QLatin1String("CFBundleShortVersionString")).toString();
    if (identifier.isEmpty() || version.isEmpty()) {
        *error = "Info.json names no identifier or version";
        return std::nullopt;
    }
    // The modes come first, so signing sees the tree as it will be packed; if they cannot be set,
    // nothing is signed.
    if (!normaliseModes(bundle, error) || !BundleManifest::sign(bundle, privateKeyPem, identifier, version, error))
        return std::nullopt;
    const QList<SafeArchive::Item> items = itemsOf(bundle, QStringLiteral("Kestrelboard.app"), error);
    if (items.isEmpty()) return std::nullopt;

    Made made;
    made.version = version;
    made.archive = outFolder + "/Kestrelboard-" + version + ".tar.gz";
    made.feed = outFolder + "/feed.json";
    if (!QDir().mkpath(outFolder) || !SafeArchive::writeTarGz(made.archive, items, error)) return std::nullopt;
    // The hash covers the compressed file as it lies on disk, so it can be compared with a
    // download before anything is unpacked.
    const std::optional<QString> digest = BundleManifest::fileSha256(made.archive);
    if (!digest) {
        *error = "cannot read " + made.archive;
        return std::nullopt;
    }
    made.sha256 = *digest;
    const QJsonObject feed{{"version", version}, {"url", archiveUrl.toString()}, {"sha256", made.sha256}};
    QString why;
    if (!writeFileAtomically(made.feed, QJsonDocument(feed).toJson(), &why, std::nullopt, Links::follow)) {
        *error = "cannot write " + made.feed + ": " + why;
        return std::nullopt;
    }
    return made;
}

}  // namespace kb::ReleasePackage
