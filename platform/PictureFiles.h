#pragma once
// Reading a picture only when the file holds all of it. Qt's decoders draw what a cut-off JPEG or
// BMP holds, fill the rest with grey or leave it blank, and say no more than a warning; yet many
// files that are not quite by the book (stray bytes before a marker, no end marker) decode whole.
// So the decoder itself is the judge: a picture is whole when none of its rows depends on bytes
// past the end of the file.
#include <QImage>

#include <functional>

class QIODevice;
class QImageReader;

namespace kb::PictureFiles {

// Decodes the picture in `source` (open for reading, random access, read from its start) with a
// reader that `prepare` has set up (scaled size, transform …). A null image when it does not
// decode or is cut off. A decoder that reads past the end is given filler there; when the picture
// it makes differs from the one made without, rows came from the filler, and the file is cut off.
QImage readWhole(QIODevice& source, const std::function<void(QImageReader&)>& prepare = {});

}  // namespace kb::PictureFiles
