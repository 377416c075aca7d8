#include "main/themes/ThemeFiles.h"

#include "main/core/ThemeAccent.h"
#include "main/themes/ThemeStore.h"
#include "platform/AtomicFile.h"
#include "platform/BoundedFile.h"
#include "platform/Clock.h"

#include <QFile>
#include <cstring>

namespace kb::ThemeFiles {

ExportResult exportTo(const SavedTheme& theme, const QString& path) {
    const QByteArray bytes = encode(theme, ThemeAccent::hexOverrides());
    QString error;
    if (!writeFileAtomically(path, bytes, &error)) return {false, error};
    return {true, {}};
}

namespace {
QString readFailure(const BoundedRead& read) {
    switch (read.error) {
    case BoundedReadError::none: break;
    case BoundedReadError::cannotOpen:
    case BoundedReadError::readFailed: return QString::fromLocal8Bit(std::strerror(read.systemError));
    case BoundedReadError::notRegularFile: return QStringLiteral("not a regular file");
    case BoundedReadError::tooLarge: return QStringLiteral("larger than %1 MB").arg(maxFileBytes / (1024 * 1024));
    }
    return QStringLiteral("not a Kestrelboard theme file, or made by a newer version");
}
}  // namespace

ImportResult importNativePath(const QByteArray& path, ThemeStore& store) {
    const BoundedRead read = readRegularFile(path, maxFileBytes);
    std::optional<Contents> contents = read.ok() ? decode(read.data) : std::nullopt;
    if (!contents) return {false, {}, failureAlert(QFile::decodeName(path)), readFailure(read)};

    SavedTheme theme = std::move(contents->theme);
    theme.id = QUuid::createUuid();
    theme.created = Clock::shared().now().toUTC();
    const QUuid id = theme.id;
    store.add(std::move(theme));
    if (!contents->accents.isEmpty()) ThemeAccent::shared().apply(contents->accents);
    return {true, id, std::nullopt, {}};
}

ImportResult importFile(const QString& path, ThemeStore& store) { return importNativePath(QFile::encodeName(path), store); }

ImportResult importFile(const QString& path) { return importFile(path, ThemeStore::shared()); }

std::vector<ImportResult> importFiles(const QStringList& paths, ThemeStore& store) {
    std::vector<ImportResult> out;
    out.reserve(static_cast<size_t>(paths.size()));
    for (const QString& path : paths) out.push_back(importFile(path, store));
    return out;
}

std::vector<ImportResult> importFiles(const QStringList& paths) { return importFiles(paths, ThemeStore::shared()); }

}  // namespace kb::ThemeFiles
