#pragma once
// Reads a file that someone else chose (a theme file opened with the application, picked in a file
// dialog) without trusting it: only a regular file is read (links are followed, but a link to a
// device, a FIFO or a directory is refused), it is opened without blocking so a FIFO never stalls
// the caller, and nothing beyond `maxBytes` is read, even when the file grows while it is read.
#include <QByteArray>
#include <QString>

namespace kb {

enum class BoundedReadError { none, cannotOpen, notRegularFile, tooLarge, readFailed };

struct BoundedRead {
    QByteArray data;  // empty unless error is none
    BoundedReadError error = BoundedReadError::none;
    int systemError = 0;  // errno of a failed open or read
    bool ok() const { return error == BoundedReadError::none; }
};

BoundedRead readRegularFile(const QString& path, qint64 maxBytes);
// The same for a path given by its bytes, which need not be UTF-8.
BoundedRead readRegularFile(const QByteArray& nativePath, qint64 maxBytes);

// Why a read failed, as a message shows it: the system's words, "not a regular file" or "larger
// than N MB" (`maxBytes` as given to the read). Empty for a read that succeeded.
QString boundedReadFailure(const BoundedRead& read, qint64 maxBytes);

}  // namespace kb
