#include "main/themes/ThemeFiles.h"

#include "main/core/ThemeAccent.h"
#include "main/themes/ThemeStore.h"
#include "platform/AtomicFile.h"
#include "platform/BoundedFile.h"
#include "platform/Clock.h"

#include <QFile>

namespace kb::ThemeFiles {

ExportResult exportTo(const SavedTheme& theme, const QString& path) {
    const QByteArray bytes = encode(theme, ThemeAccent::hexOverrides());
    QString error;
    if (!writeFileAtomically(path, bytes, &error, std::nullopt, Links::follow)) return {false, error};
    return {true, {}};
}

namespace {
QString readFailure(const BoundedRead& read) {
    if (!read.ok()) return boundedReadFailure(read, maxFileBytes);
    return QStringLiteral("not a Kestrelboard theme file, or made by a newer version");
}
}  // namespace

ReadResult readNativePath(const QByteArray& path) {
    const BoundedRead read = readRegularFile(path, maxFileBytes);
    std::optional<Contents> contents = read.ok() ? decode(read.data) : std::nullopt;
    if (!contents)
        return {std::nullopt, failureAlert(QFile::decodeName(path), read.ok() ? QString() : readFailure(read)), readFailure(read)};
    // Given now, so that the room it takes is known before it is added.
    contents->theme.id = QUuid::createUuid();
    contents->theme.created = Clock::shared().now().toUTC();
    return {std::move(contents), std::nullopt, {}};
}

Alert fullAlert(const QByteArray& path) {
    Alert alert = failureAlert(QFile::decodeName(path));
    alert.informativeText = ThemeStore::fullText;
    return alert;
}

bool reserveRoom(const Contents& contents, const ThemeStore& store, qint64& pending) {
    // And room for the blank and digits its name may gain beside a desktop of the same name.
    constexpr qint64 numberRoom = 11;
    const qint64 bytes = ThemeStore::storedBytes(contents.theme) + numberRoom;
    if (!store.hasRoomFor(pending + bytes)) return false;
    pending += bytes;
    return true;
}

std::vector<QUuid> add(std::vector<Contents> files, ThemeStore& store) {
    std::vector<QUuid> ids;
    std::vector<SavedTheme> themes;
    QJsonObject accents;
    // A desktop imported beside one of its name (often the very one it was exported from) would
    // show as a second card that cannot be told apart.
    QSet<QString> taken;
    for (const SavedTheme& t : store.themes()) taken.insert(t.name);
    for (Contents& file : files) {
        file.theme.name = distinctName(file.theme.name, taken);
        taken.insert(file.theme.name);
        ids.push_back(themes.emplace_back(std::move(file.theme)).id);
        for (auto it = file.accents.begin(); it != file.accents.end(); ++it)
            if (ThemeAccent::colorFromHex(it.value().toString())) accents.insert(it.key(), it.value());
    }
    if (!store.add(std::move(themes))) return {};
    if (!accents.isEmpty()) ThemeAccent::shared().apply(accents);
    return ids;
}

ImportResult importNativePath(const QByteArray& path, ThemeStore& store) {
    ReadResult read = readNativePath(path);
    if (!read.contents) return {false, {}, std::move(read.alert), std::move(read.reason)};
    std::vector<Contents> one;
    one.push_back(std::move(*read.contents));
    const std::vector<QUuid> ids = add(std::move(one), store);
    if (ids.empty()) return {false, {}, fullAlert(path), fullReason};
    return {true, ids.front(), std::nullopt, {}};
}

ImportResult importFile(const QString& path, ThemeStore& store) { return importNativePath(QFile::encodeName(path), store); }

ImportResult importFile(const QString& path) { return importFile(path, ThemeStore::shared()); }

std::vector<ImportResult> importFiles(const QStringList& paths, ThemeStore& store) {
    std::vector<ImportResult> out;
    std::vector<Contents> read;
    qint64 pending = 0;
    for (const QString& path : paths) {
        const QByteArray native = QFile::encodeName(path);
        ReadResult r = readNativePath(native);
        if (r.contents && !reserveRoom(*r.contents, store, pending)) {
            out.push_back({false, {}, fullAlert(native), fullReason});
            continue;
        }
        out.push_back({r.contents.has_value(), {}, std::move(r.alert), std::move(r.reason)});
        if (r.contents) read.push_back(std::move(*r.contents));
    }
    // One write of the store for them all.
    const std::vector<QUuid> ids = add(std::move(read), store);
    auto id = ids.begin();
    for (qsizetype i = 0; i < paths.size(); ++i) {
        ImportResult& r = out[size_t(i)];
        if (!r.imported) continue;
        if (id == ids.end()) r = {false, {}, fullAlert(QFile::encodeName(paths[i])), fullReason};
        else r.id = *id++;
    }
    return out;
}

std::vector<ImportResult> importFiles(const QStringList& paths) { return importFiles(paths, ThemeStore::shared()); }

}  // namespace kb::ThemeFiles
