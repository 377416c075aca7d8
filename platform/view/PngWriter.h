#pragma once
// PNG files with fixed encoder setups, so the same picture always gives the same bytes.
//  - encodePng: any picture, 8-bit straight RGBA through libspng.
//  - encodeOpaquePng: opaque pictures (wallpapers) as 8-bit RGB, filtered and deflated in fixed
//    strips on several threads and joined into one zlib stream: much faster on large frames, and
//    the strip size and level are constants, so the bytes do not depend on the thread count. The
//    strips run on the calling thread and on whatever threads of Qt's global pool are idle, so
//    the strip encoders may be called from that pool's own threads, all of them at once.
//  - encodeQuickPng: any picture the same way, as 8-bit straight RGBA: several times faster than
//    encodePng, for files in their hundreds, at some cost in size.
//
// The RGBA encoder: one fixed encoder setup (libspng: zlib level `compressionLevel`, adaptive filter
// choice fixed), so the same picture always gives the same bytes. Pixels are written as 8-bit
// straight RGBA; the pixel ratio is not recorded.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace kb::view {

inline constexpr int pngCompressionLevel = 6;

inline constexpr int opaquePngCompressionLevel = 1;
inline constexpr int opaquePngStripRows = 64;

// The PNG bytes of `image`; empty on failure (with `error` set when given).
QByteArray encodePng(const QImage& image, QString* error = nullptr);
// RGB PNG bytes of `image` flattened on black (premultiplied colour is written as is); empty when
// the image is null.
QByteArray encodeOpaquePng(const QImage& image);
// Straight RGBA PNG bytes of `image` in the strip encoder's form; empty when the image is null.
QByteArray encodeQuickPng(const QImage& image);
// Writes atomically (a temporary file renamed into place). False with `error` set on failure.
bool writePng(const QImage& image, const QString& path, QString* error = nullptr);

}  // namespace kb::view
