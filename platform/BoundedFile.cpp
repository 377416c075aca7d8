/*
 * Loads a whole file into memory through one descriptor. Type and size are asked of the opened
 * file, not of its path, so a path that is swapped meanwhile cannot change what was checked. The
 * reported size only picks the first buffer; the bytes actually read decide whether the limit is
 * passed.
 */
#include "platform/BoundedFile.h"

#include "platform/SystemError.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kb {

namespace {
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};
}  // namespace

BoundedRead readRegularFile(const QString& path, qint64 maxBytes) { return readRegularFile(QFile::encodeName(path), maxBytes); }

BoundedRead readRegularFile(const QByteArray& native, qint64 maxBytes) {
    // A zero byte would end the path early in open() and name another file.
    if (native.isEmpty() || native.contains('\0') || maxBytes < 0) return {{}, BoundedReadError::cannotOpen, ENOENT};
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    Fd file{::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) return {{}, BoundedReadError::cannotOpen, errno};
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return {{}, BoundedReadError::readFailed, errno};
    if (!S_ISREG(st.st_mode)) return {{}, BoundedReadError::notRegularFile};
    if (st.st_size > maxBytes) return {{}, BoundedReadError::tooLarge};

    QByteArray data;
    data.resize(static_cast<qsizetype>(st.st_size) + 1);  // one spare byte shows growth
    qsizetype filled = 0;
    for (;;) {
        if (filled == data.size()) {
            if (filled > maxBytes) return {{}, BoundedReadError::tooLarge};
            // The new size always exceeds what is filled, since a read of zero bytes would pass
            // for the end of the file. With maxBytes 10 and a reported size of 3, a growing file
            // gets 4, 9, then 11 bytes; filling the eleventh proves it too large.
            data.resize(std::min<qsizetype>(data.size() * 2 + 1, static_cast<qsizetype>(maxBytes) + 1));
        }
        const ssize_t n = ::read(file.fd, data.data() + filled, static_cast<size_t>(data.size() - filled));
        if (n < 0) {
            if (errno == EINTR) continue;
            return {{}, BoundedReadError::readFailed, errno};
        }
        if (n == 0) break;
        filled += n;
    }
    if (filled > maxBytes) return {{}, BoundedReadError::tooLarge};
    data.resize(filled);
    return {data, BoundedReadError::none, 0};
}

QString boundedReadFailure(const BoundedRead& read, qint64 maxBytes) {
    switch (read.error) {
    case BoundedReadError::none: break;
    case BoundedReadError::cannotOpen:
    case BoundedReadError::readFailed: return systemError(read.systemError);
    case BoundedReadError::notRegularFile: return QStringLiteral("not a regular file");
    // Whole megabytes, rounded down: 1.5 MB shows as 1.
    case BoundedReadError::tooLarge: return QStringLiteral("larger than %1 MB").arg(maxBytes / (1024 * 1024));
    }
    return {};
}

}  // namespace kb
