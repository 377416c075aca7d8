#pragma once
// The theme file: one saved desktop carried between computers as a JSON envelope, extension
// "kestrelboard", type "com.halvorine.kestrelboard.theme" (a kind of JSON).
//
//   { "accents": { skin raw value: "#RRGGBB", … },   left out when empty
//     "format": "Kestrelboard Theme",
//     "theme": saved desktop (see SavedTheme.h),
//     "version": 1 }
//
// Written with sorted keys at every level and four-space indentation. Read as untrusted input:
// the format text must match exactly, the version must be an integer (its value is not compared),
// at most `maxWidgets` widgets; then every number is clamped into a sane range (a widget's shrink
// factor to no less than the smallest a preset uses), photo folders and
// remembered displays are dropped and texts lose control characters (the desktop's name its
// bidirectional controls too) and are cut to a sane length.
// These functions are pure; ThemeFiles.h reads, writes and imports files.
#include "main/core/base/OutsideText.h"
#include "main/themes/SavedTheme.h"

#include <QByteArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <optional>

namespace kb::ThemeFiles {

inline const QString fileExtension = QStringLiteral("kestrelboard");
inline const QString contentType = QStringLiteral("com.halvorine.kestrelboard.theme");
inline const QString formatName = QStringLiteral("Kestrelboard Theme");
inline constexpr int formatVersion = 1;

// Limits on files read. A saved desktop of 200 widgets is under 200 KB as written.
inline constexpr qint64 maxFileBytes = 2 * 1024 * 1024;
inline constexpr int maxWidgets = kMaxDesktopWidgets;
inline constexpr int maxNameLength = kNameMaxLength;  // desktop names, cities, countdown titles
inline constexpr int maxTimeZoneLength = 64;
inline constexpr double maxCoordinate = 1e6;     // points, either sign
inline constexpr double maxFraction = 1e3;       // position fractions, either sign
inline constexpr int minPhotoInterval = 1;       // minutes
inline constexpr int maxPhotoInterval = 24 * 60;

// The bytes of the theme file for `theme`: photo folders removed, and the entries of
// `accentOverrides` (skin raw value → colour text) for the skins its widgets use.
QByteArray encode(const SavedTheme& theme, const QJsonObject& accentOverrides);

struct Contents {
    SavedTheme theme;    // as in the file, made safe; id and creation date as written
    QJsonObject accents; // entries whose key names a skin and whose value is a text
};
// The contents of a theme file; nullopt when the bytes are no theme file or break a limit.
std::optional<Contents> decode(const QByteArray& bytes);

// A file name for exporting a desktop of this name: characters that would make it a path, hide it
// or disguise it ("/", "\", ":", control and bidirectional characters, leading dots, dashes and
// blanks) removed, cut to a length every
// file system takes, "My Theme" when nothing is left, and the extension added.
QString proposedFileName(const QString& themeName);

// The name an imported desktop takes beside saved desktops of the names in `taken`: its own while
// none has it, else the first free of "Name 2", "Name 3" …, counting on from a number the name
// already ends in ("Desk 2" taken gives "Desk 3"). Never longer than `maxNameLength`.
QString distinctName(const QString& name, const QSet<QString>& taken);

// Texts of the export and import panels and of the failure alert. Shown as plain text.
QString exportMessage(const QString& themeName);  // "Export “…” to share it or move it to another computer."
inline const QString exportPrompt = QStringLiteral("Export");
inline const QString importMessage = QStringLiteral("Choose Kestrelboard theme files to add to My Themes.");

struct Alert {
    QString text;
    QString informativeText;
    bool operator==(const Alert&) const = default;
};
// The alert for a file that cannot be imported, naming the file's last path component (made safe
// to show: no control or bidirectional characters). A file that was read but holds no theme gets
// the one informative text; `unreadBecause`, when given, says why the file could not be read.
Alert failureAlert(const QString& path, const QString& unreadBecause = {});

}  // namespace kb::ThemeFiles
