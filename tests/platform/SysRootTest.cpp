// Reading one-line pseudo-files into a caller's buffer: whole when it fits, cut at the buffer
// when not, nothing for a missing file; the same bytes as the general reader on the real /proc.
#include "platform/proc/SysRoot.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace kb;

namespace {
// The file `name` in the open directory `dirFd`, read as the process reader reads it.
std::optional<std::string> readNamed(int dirFd, const char* name, std::span<char> buffer) {
    const int fd = ::openat(dirFd, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const auto text = sysroot::readFromStart(fd, buffer);
    ::close(fd);
    return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
}
}  // namespace

TEST(SysRoot, ReadFromStartGivesTheFileUpToTheBuffer) {
    QTemporaryDir dir;
    test::writeBytes(dir.path() + "/line", "12 (name) S 1 2 3\n");
    test::writeBytes(dir.path() + "/unended", "no line feed");
    test::writeBytes(dir.path() + "/long", QByteArray(100, 'x') + "\n");
    const int fd = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct Case {
        const char* name;
        std::size_t buffer;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"line", 64, "12 (name) S 1 2 3\n"},
        {"unended", 64, "no line feed"},
        {"long", 40, std::string(40, 'x')},
        {"long", 101, std::string(100, 'x') + "\n"},
        {"missing", 64, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> buffer(c.buffer);
        EXPECT_EQ(readNamed(fd, c.name, buffer), c.expected);
    }
    ::close(fd);
}

TEST(SysRoot, ReadFromStartMatchesTheGeneralReaderOnProc) {
    const int fd = ::open("/proc/self", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    char buffer[4096];
    const auto got = readNamed(fd, "stat", buffer);
    const auto whole = sysroot::readFile(QStringLiteral("/proc/self/stat"), 4096);
    ::close(fd);
    ASSERT_TRUE(got && whole);
    // The two reads are moments apart: the line's opening fields (pid, name, state) agree, and
    // each is one whole line.
    EXPECT_EQ(got->substr(0, got->find(')')), std::string_view(whole->constData(), whole->size()).substr(0, whole->indexOf(')')));
    EXPECT_TRUE(got->ends_with('\n'));
    EXPECT_EQ(got->find('\n'), got->size() - 1);
}
