#pragma once
// The disk cache of JPEG pictures that survives relaunches: wallpaper thumbnails and preset
// previews in $XDG_CACHE_HOME/<bundle identifier>/Previews. A picture with a pattern as fine as
// its pixels is kept lossless (PNG bytes under the same name; the reader goes by the content). A file's name carries the build number
// and the wallpaper revision, so a new build or revision simply stops reading the old files; the
// application never deletes them. Every file here and every desktop picture is written whole or
// not at all (a temporary file renamed into place), so a reader never meets a torn picture.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace kb {

namespace ImageDiskCache {

inline constexpr int jpegQuality = 88;

// $XDG_CACHE_HOME/<bundle identifier, else "Kestrelboard">/Previews, created when first asked
// for. Empty when there is no cache location or it cannot be made: the disk cache is then off.
QString folder();
// "<key>-b<build>-r<revision>.jpg".
QString fileName(const QString& key, const QString& build, int revision);
// The file of a key in `folder()` with this build's number ("0" when Info.json has none) and the
// current wallpaper revision; empty when the disk cache is off.
QString url(const QString& key);
// The decoded picture of a file; null when it is missing or does not decode.
QImage read(const QString& path);
// Writes the picture as JPEG (PNG when it has a fine pattern), atomically, replacing any file
// there; false on failure.
bool write(const QImage& image, const QString& path);
// True when a quarter of the picture or more is a pattern as fine as its pixels: pixels whose
// brightness stands out sharply from their four neighbours (the classic skin's dots). JPEG
// smears such a pattern, and the smear beats into a moiré once the picture is shown smaller;
// edges of shapes and text cover far less.
bool hasFinePattern(const QImage& image);

// Turns the disk cache off (or on again) for the whole process: `url` then names no file, so every
// picture is made afresh and none is written. The render modes turn it off, so that their files
// never depend on what an earlier run left in the cache.
void setEnabled(bool on);

}  // namespace ImageDiskCache
}  // namespace kb
