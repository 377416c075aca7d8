#include "platform/proc/SysRoot.h"

#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kb::sysroot {

QString path(const QString& root, const QString& absolute) {
    if (root.isEmpty() || root == QLatin1String("/")) return absolute;
    QString r = root;
    while (r.endsWith(QLatin1Char('/'))) r.chop(1);
    return r + absolute;
}

std::optional<QByteArray> readFile(const QString& path, qsizetype maxBytes) {
    // Plain POSIX calls: this runs on every tick, and QFile's buffering costs more than the read.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    QByteArray out;
    qsizetype chunk = 8192;
    for (;;) {
        if (out.size() >= maxBytes) break;
        const qsizetype want = std::min(chunk, maxBytes - out.size());
        const qsizetype at = out.size();
        out.resize(at + want);
        const ssize_t n = ::read(fd, out.data() + at, static_cast<size_t>(want));
        if (n < 0) {
            if (errno == EINTR) {
                out.resize(at);
                continue;
            }
            ::close(fd);
            return std::nullopt;
        }
        out.resize(at + n);
        if (n == 0) break;
        chunk = std::min<qsizetype>(chunk * 2, 1 << 18);
    }
    ::close(fd);
    return out;
}

std::optional<std::string_view> readFromStart(int fd, std::span<char> buffer) {
    size_t used = 0;
    while (used < buffer.size()) {
        const size_t want = buffer.size() - used;
        const ssize_t n = ::pread(fd, buffer.data() + used, want, off_t(used));
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        used += size_t(n);
        // The kernel hands over a one-line file whole: a short read that ends the line is the end,
        // which saves asking again only to be told so.
        if (n == 0 || (size_t(n) < want && buffer[used - 1] == '\n')) break;
    }
    return std::string_view(buffer.data(), used);
}

std::optional<QByteArray> readLine(const QString& path) {
    auto data = readFile(path, 4096);
    if (!data) return std::nullopt;
    const qsizetype nl = data->indexOf('\n');
    if (nl >= 0) data->truncate(nl);
    return data;
}

QStringList entries(const QString& dir) {
    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                                            QDir::Unsorted);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kb::sysroot
