#pragma once
// A fast, byte-stable PNG encoder for opaque pictures (8-bit RGB). Rows are filtered and
// deflated in fixed strips on several threads and joined into one zlib stream; the strip size and
// the compression level are constants, so the bytes do not depend on the thread count.
#include <QByteArray>
#include <QImage>

namespace kb::PngWriter {

inline constexpr int compressionLevel = 1;
inline constexpr int stripRows = 64;

// PNG data of the image flattened on black (premultiplied colour is written as is); empty when
// the image is null.
QByteArray encode(const QImage& image);

}  // namespace kb::PngWriter
