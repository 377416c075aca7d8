#pragma once
// Whether a picture file holds its whole picture. Qt's decoders draw what a cut-off JPEG or BMP
// holds and fill the rest with grey or nothing, and say no more than a warning; a cut-off PNG or a
// file that is no picture at all already fails to decode. So a JPEG must run from its start marker
// through every segment and scan to its end marker (what follows that marker, such as a motion
// photo's video, does not count), and an uncompressed BMP must hold every row its header declares.
// Other formats are left to their decoders.
#include <QByteArray>

class QIODevice;

namespace kb::PictureFiles {

// Reads `device` from where it stands (a few bytes at a time, never the whole file at once) and
// says whether the picture of `format` ("jpeg", "bmp" …, as QImageReader names formats) is whole.
// True for formats it does not check.
bool whole(QIODevice& device, const QByteArray& format);

}  // namespace kb::PictureFiles
