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
    if (!writeFileAtomically(path, bytes, &error)) return {false, error};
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
    return {std::move(contents), std::nullopt, {}};
}

std::vector<QUuid> add(std::vector<Contents> files, ThemeStore& store) {
    std::vector<QUuid> ids;
    std::vector<SavedTheme> themes;
    QJsonObject accents;
    const QDateTime now = Clock::shared().now().toUTC();
    for (Contents& file : files) {
        SavedTheme& theme = themes.emplace_back(std::move(file.theme));
        theme.id = QUuid::createUuid();
        theme.created = now;
        ids.push_back(theme.id);
        for (auto it = file.accents.begin(); it != file.accents.end(); ++it)
            if (ThemeAccent::colorFromHex(it.value().toString())) accents.insert(it.key(), it.value());
    }
    store.add(std::move(themes));
    if (!accents.isEmpty()) ThemeAccent::shared().apply(accents);
    return ids;
}

ImportResult importNativePath(const QByteArray& path, ThemeStore& store) {
    ReadResult read = readNativePath(path);
    if (!read.contents) return {false, {}, std::move(read.alert), std::move(read.reason)};
    std::vector<Contents> one;
    one.push_back(std::move(*read.contents));
    return {true, add(std::move(one), store).front(), std::nullopt, {}};
}

ImportResult importFile(const QString& path, ThemeStore& store) { return importNativePath(QFile::encodeName(path), store); }

ImportResult importFile(const QString& path) { return importFile(path, ThemeStore::shared()); }

std::vector<ImportResult> importFiles(const QStringList& paths, ThemeStore& store) {
    std::vector<ImportResult> out;
    std::vector<Contents> read;
    for (const QString& path : paths) {
        ReadResult r = readNativePath(QFile::encodeName(path));
        out.push_back({r.contents.has_value(), {}, std::move(r.alert), std::move(r.reason)});
        if (r.contents) read.push_back(std::move(*r.contents));
    }
    // One write of the store for them all.
    const std::vector<QUuid> ids = add(std::move(read), store);
    auto id = ids.begin();
    for (ImportResult& r : out)
        if (r.imported) r.id = *id++;
    return out;
}

std::vector<ImportResult> importFiles(const QStringList& paths) { return importFiles(paths, ThemeStore::shared()); }

}  // namespace kb::ThemeFiles
