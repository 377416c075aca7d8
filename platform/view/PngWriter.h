#pragma once
// PNG files with one fixed encoder setup (libspng: zlib level `compressionLevel`, adaptive filter
// choice fixed), so the same picture always gives the same bytes. Pixels are written as 8-bit
// straight RGBA; the pixel ratio is not recorded.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace kb::view {

inline constexpr int pngCompressionLevel = 6;

// The PNG bytes of `image`; empty on failure (with `error` set when given).
QByteArray encodePng(const QImage& image, QString* error = nullptr);
// Writes atomically (a temporary file renamed into place). False with `error` set on failure.
bool writePng(const QImage& image, const QString& path, QString* error = nullptr);

}  // namespace kb::view
