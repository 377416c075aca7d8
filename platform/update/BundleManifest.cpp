#include "platform/update/BundleManifest.h"

#include "platform/AtomicFile.h"

#include "platform/update/Ed25519.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace kb::BundleManifest {

namespace {
constexpr qint64 kMaxManifestBytes = 16 * 1024 * 1024;

const char* typeName(Entry::Type t) {
    switch (t) {
    case Entry::Type::file: return "file";
    case Entry::Type::dir: return "dir";
    case Entry::Type::symlink: return "symlink";
    }
    return "";
}

bool scanFolder(const QString& root, const QString& relative, QList<Entry>& out, QString* error) {
    const QString folder = relative.isEmpty() ? root : root + '/' + relative;
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        const QString rel = relative.isEmpty() ? name : relative + '/' + name;
        if (rel == QLatin1String(kFolder)) continue;
        const QString full = root + '/' + rel;
        struct stat st {};
        if (::lstat(QFile::encodeName(full).constData(), &st) != 0) {
            *error = "cannot read " + rel;
            return false;
        }
        Entry e;
        e.path = rel;
        if (S_ISREG(st.st_mode)) {
            e.type = Entry::Type::file;
            e.mode = int(st.st_mode & 07777);
            e.size = st.st_size;
            const std::optional<QString> digest = fileSha256(full);
            if (!digest) {
                *error = "cannot read " + rel;
                return false;
            }
            e.sha256 = *digest;
            out << e;
        } else if (S_ISDIR(st.st_mode)) {
            e.type = Entry::Type::dir;
            e.mode = int(st.st_mode & 07777);
            out << e;
            if (!scanFolder(root, rel, out, error)) return false;
        } else if (S_ISLNK(st.st_mode)) {
            e.type = Entry::Type::symlink;
            // The raw link text, not the resolved path: that is what the manifest pins.
            QByteArray raw(4096, '\0');
            const ssize_t n = ::readlink(QFile::encodeName(full).constData(), raw.data(), size_t(raw.size()));
            if (n < 0 || n >= raw.size()) {
                *error = "cannot read the link " + rel;
                return false;
            }
            e.target = QFile::decodeName(raw.left(n));
            if (!linkStaysInside(rel, e.target)) {
                *error = "the link " + rel + " leads out of the bundle";
                return false;
            }
            out << e;
        } else {
            *error = rel + " is not a file, folder or link";
            return false;
        }
    }
    return true;
}

std::optional<QList<Entry>> parse(const QJsonArray& files) {
    QList<Entry> entries;
    for (const QJsonValue& v : files) {
        const QJsonObject o = v.toObject();
        Entry e;
        e.path = o.value(QLatin1String("path")).toString();
        const QString type = o.value(QLatin1String("type")).toString();
        if (type == QLatin1String("file")) {
            e.type = Entry::Type::file;
            e.size = qint64(o.value(QLatin1String("size")).toDouble(-1));
            e.sha256 = o.value(QLatin1String("sha256")).toString();
        } else if (type == QLatin1String("dir")) {
            e.type = Entry::Type::dir;
        } else if (type == QLatin1String("symlink")) {
            e.type = Entry::Type::symlink;
            e.target = o.value(QLatin1String("target")).toString();
        } else {
            return std::nullopt;
        }
        if (e.type != Entry::Type::symlink) {
            bool ok = false;
            e.mode = o.value(QLatin1String("mode")).toString().toInt(&ok, 8);
            if (!ok) return std::nullopt;
        }
        entries << e;
    }
    return entries;
}
}  // namespace

std::optional<QString> fileSha256(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (const uchar* mapped = file.size() > 0 ? file.map(0, file.size()) : nullptr)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(mapped), file.size()));
    else if (!hash.addData(&file))
        return std::nullopt;
    return QString::fromLatin1(hash.result().toHex());
}

bool linkStaysInside(const QString& linkPath, const QString& target) {
    if (target.isEmpty() || target.startsWith('/')) return false;
    // Depth of the folder holding the link, then walk the target's parts from there.
    int depth = int(linkPath.count('/'));
    for (const QString& part : target.split('/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..")) {
            if (--depth < 0) return false;
        } else if (part != QLatin1String(".")) {
            ++depth;
        }
    }
    return true;
}

std::optional<QList<Entry>> scan(const QString& bundle, QString* error) {
    QList<Entry> entries;
    QString why;
    if (!scanFolder(bundle, {}, entries, &why)) {
        if (error) *error = why;
        return std::nullopt;
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    return entries;
}

QByteArray document(const QString& identifier, const QString& version, const QList<Entry>& entries) {
    QJsonArray files;
    for (const Entry& e : entries) {
        QJsonObject o{{"path", e.path}, {"type", typeName(e.type)}};
        if (e.type != Entry::Type::symlink) o.insert("mode", QString::number(e.mode, 8));
        if (e.type == Entry::Type::file) {
            o.insert("size", double(e.size));
            o.insert("sha256", e.sha256);
        }
        if (e.type == Entry::Type::symlink) o.insert("target", e.target);
        files.append(o);
    }
    const QJsonObject root{{"format", 1}, {"identifier", identifier}, {"version", version}, {"files", files}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool sign(const QString& bundle, const QByteArray& privateKeyPem, const QString& identifier, const QString& version,
          QString* error) {
    const auto entries = scan(bundle, error);
    if (!entries) return false;
    const QByteArray manifest = document(identifier, version, *entries);
    const QByteArray signature = Ed25519::sign(privateKeyPem, manifest, error);
    if (signature.isEmpty()) return false;
    const QString folder = bundle + '/' + kFolder;
    if (!QDir().mkpath(folder)) {
        if (error) *error = "cannot create " + folder;
        return false;
    }
    for (const auto& [name, bytes] : {std::pair{"Manifest.json", manifest}, std::pair{"Manifest.sig", signature}}) {
        QString why;
        if (!writeFileAtomically(folder + '/' + name, bytes, &why, std::nullopt, Links::follow)) {
            if (error) *error = "cannot write " + folder + '/' + name + ": " + why;
            return false;
        }
    }
    return true;
}

bool verify(const QString& bundle, const QStringList& pinnedKeys, const QString& identifier, const QString& version) {
    // The signature folder holds the two files and nothing else.
    const QString folder = bundle + '/' + kFolder;
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    QStringList present =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    if (present != QStringList{QStringLiteral("Manifest.json"), QStringLiteral("Manifest.sig")}) return false;
    QByteArray parts[2];
    const char* names[2] = {"/Manifest.json", "/Manifest.sig"};
    for (int i = 0; i < 2; ++i) {
        const QString path = folder + names[i];
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_size > kMaxManifestBytes)
            return false;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return false;
        parts[i] = file.readAll();
    }
    const QByteArray& manifest = parts[0];
    bool signedByPinned = false;
    for (const QString& key : pinnedKeys)
        signedByPinned = signedByPinned || Ed25519::verify(QByteArray::fromBase64(key.toLatin1()), manifest, parts[1]);
    if (!signedByPinned) return false;

    const QJsonObject root = QJsonDocument::fromJson(manifest).object();
    if (root.value(QLatin1String("format")).toInt() != 1 ||
        root.value(QLatin1String("identifier")).toString() != identifier ||
        root.value(QLatin1String("version")).toString() != version)
        return false;
    const auto listed = parse(root.value(QLatin1String("files")).toArray());
    const auto found = scan(bundle, nullptr);
    return listed && found && *listed == *found;
}

}  // namespace kb::BundleManifest
