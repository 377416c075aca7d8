#pragma once
// The thin file layer under the /proc and /sys readers. Every reader takes a root directory ("/" on
// a real system, a fixture tree in tests) and reads small pseudo-files whole through these helpers.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <string_view>

namespace kb::sysroot {

// `root` joined with an absolute path such as "/proc/stat"; "/" leaves the path as it is.
QString path(const QString& root, const QString& absolute);

// The whole file, at most `maxBytes`; nullopt when it cannot be opened or read. Pseudo-files report
// size 0, so this reads until end of file rather than trusting the size.
std::optional<QByteArray> readFile(const QString& path, qsizetype maxBytes = 1 << 20);

// A one-line pseudo-file (such as /proc/[pid]/stat) read from the start of its open descriptor
// into `buffer` (at most its size) with one read and no allocation: for the many files a tick
// reads, one per process, which stay open from tick to tick (a pseudo-file shows what is current
// at each read). A read that returns a whole line is taken as the end, so files of several lines
// must go through readFile. The view points into `buffer`; nullopt when the file cannot be read,
// as when its process has ended.
std::optional<std::string_view> readFromStart(int fd, std::span<char> buffer);

// The first line of a small attribute file (a sysfs value), without the line feed; nullopt when
// missing or unreadable.
std::optional<QByteArray> readLine(const QString& path);

// The names in a directory, sorted by code point, without "." and ".."; empty when unreadable.
QStringList entries(const QString& dir);

}  // namespace kb::sysroot
