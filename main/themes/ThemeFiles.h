#pragma once
// Exporting a saved desktop as a theme file and importing theme files into My Themes (the file
// format is ThemeFileFormat.h). The panels and alerts are the caller's: these functions take the
// chosen paths and return what to show. Main thread.
#include "main/themes/ThemeFileFormat.h"

#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>
#include <vector>

namespace kb {
class ThemeStore;
}

namespace kb::ThemeFiles {

struct ExportResult {
    bool ok = false;
    QString error;  // why the file could not be written, for the error alert; empty when ok
};
// Writes the theme file of `theme`, with the user's accent overrides of the skins it uses, to
// `path`, atomically: a failed write leaves any earlier file there as it was. The saved desktop
// itself is not changed.
ExportResult exportTo(const SavedTheme& theme, const QString& path);

struct ImportResult {
    bool imported = false;
    QUuid id;                    // the new saved desktop's id when imported
    std::optional<Alert> alert;  // the failure alert otherwise
    QString reason;              // and what went wrong, a short phrase for messages outside the alert
};
// Reads the theme file at `path` (a regular file of at most `maxFileBytes`), adds its desktop to
// `store` first in the list with a new id, the current date and a name no saved desktop has yet
// (distinctName), and applies the accents it carries to the shared accent store. On any failure
// nothing changes and the result holds the alert (the saved desktops being full is one,
// `fullAlert`). After a success the caller shows My Themes.
ImportResult importFile(const QString& path, ThemeStore& store);
ImportResult importFile(const QString& path);  // into the shared store
// The same for a path given by its bytes (a file name need not be UTF-8).
ImportResult importNativePath(const QByteArray& path, ThemeStore& store);

// A theme file read and checked, not yet added: its contents (the desktop with a new id and the
// current date), or the failure alert and reason.
struct ReadResult {
    std::optional<Contents> contents;
    std::optional<Alert> alert;
    QString reason;
};
ReadResult readNativePath(const QByteArray& path);
// The alert and reason of a file whose desktop does not fit in the saved desktops.
Alert fullAlert(const QByteArray& path);
inline const QString fullReason = QStringLiteral("the saved desktops are full");
// Whether `contents` fits in `store` besides the `pending` bytes of files read before it and not
// yet added; when it does, its bytes are added to `pending`.
bool reserveRoom(const Contents& contents, const ThemeStore& store, qint64& pending);
// Adds read theme files to `store` in order, each first in the list under a name none before it
// has, with one write of the store, then applies their accents (a later file's over an earlier
// one's). The new ids, in order; none, and nothing added, when they do not all fit.
std::vector<QUuid> add(std::vector<Contents> files, ThemeStore& store);

// Each file on its own, in order (files chosen in the open panel, or opened with the application).
std::vector<ImportResult> importFiles(const QStringList& paths, ThemeStore& store);
std::vector<ImportResult> importFiles(const QStringList& paths);  // into the shared store

}  // namespace kb::ThemeFiles
