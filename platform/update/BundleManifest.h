#pragma once
// The signed list of every file of an application bundle. A release carries
// _CodeSignature/Manifest.json (every entry of the tree but that folder: path, type, permission
// bits, and size and SHA-256 for files, target for links) and _CodeSignature/Manifest.sig (an
// Ed25519 signature of the manifest's exact bytes). A bundle verifies when the signature checks
// out under one of the pinned keys and the tree on disk is exactly what the manifest lists.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kb::BundleManifest {

struct Entry {
    enum class Type { file, dir, symlink };
    QString path;  // relative, "/"-separated
    Type type = Type::file;
    int mode = 0;       // permission bits (files and folders)
    qint64 size = 0;    // files
    QString sha256;     // files, lower-case hex
    QString target;     // links
    bool operator==(const Entry&) const = default;
};

// Every entry under `bundle` but _CodeSignature, sorted by path, read without following links.
// Nullopt with `error` set for anything else than files, folders and links that stay inside.
std::optional<QList<Entry>> scan(const QString& bundle, QString* error);

// The manifest document for `entries`: compact JSON with sorted keys.
QByteArray document(const QString& identifier, const QString& version, const QList<Entry>& entries);

// Writes the manifest and its signature into `bundle`/_CodeSignature.
bool sign(const QString& bundle, const QByteArray& privateKeyPem, const QString& identifier,
          const QString& version, QString* error);

// True when `bundle` carries a manifest signed by one of `pinnedKeys` (base64 of 32 raw bytes)
// for this identifier and version, and its tree matches the manifest exactly. No key, no pass.
bool verify(const QString& bundle, const QStringList& pinnedKeys, const QString& identifier, const QString& version);

// The SHA-256 of a file's content as 64 lower-case hex digits, read through a memory mapping
// where the file allows one; nullopt when it cannot be read.
std::optional<QString> fileSha256(const QString& path);

// True when `target`, a link at `linkPath` (relative to the bundle), stays inside the bundle.
bool linkStaysInside(const QString& linkPath, const QString& target);

inline constexpr const char* kFolder = "_CodeSignature";

}  // namespace kb::BundleManifest
