// Writing whole or not at all: on a full disk (a file-size limit, and a real full tmpfs where this
// process may mount one) the earlier file stays byte for byte, the caller hears why, and no
// temporary file is left behind. Copies kept aside never replace anything. The program's own files
// are replaced by name: no link is followed, and another user's file only where that takes it
// from nobody.
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <functional>
#include <optional>
#include <cstring>
#include <sys/mount.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kb;

namespace {
const QByteArray kEarlier = "{\"widgets.v2\":\"[...]\",\"savedThemes.v1\":\"[...200 desktops...]\"}";
}

TEST(AtomicFile, FullDiskKeepsTheEarlierFileWhole) {
    // 100 bytes stay in Qt's write buffer and fail only at the flush; 1 MB fails at the write.
    for (const qsizetype size : {qsizetype(100), qsizetype(1 << 20)}) {
        QTemporaryDir dir;
        const QString path = dir.path() + "/defaults.json";
        test::writeBytes(path, kEarlier);
        QString error;
        bool written = true;
        {
            test::FileSizeLimit full(16);
            written = writeFileAtomically(path, QByteArray(size, 'x'), &error);
        }
        EXPECT_FALSE(written) << size;
        EXPECT_FALSE(error.isEmpty()) << size;
        EXPECT_EQ(test::fileBytes(path), kEarlier) << size;
        EXPECT_EQ(test::entries(dir.path()), QStringList{"defaults.json"}) << size;  // no temporary left

        // The class shows the same at commit, and a later write with room succeeds.
        {
            test::FileSizeLimit full(16);
            AtomicFile file(path);
            ASSERT_TRUE(file.open());
            file.write(QByteArray(size, 'y'));
            EXPECT_FALSE(file.commit());
            EXPECT_FALSE(file.errorString().isEmpty());
        }
        EXPECT_EQ(test::fileBytes(path), kEarlier) << size;
        EXPECT_TRUE(writeFileAtomically(path, "new"));
        EXPECT_EQ(test::fileBytes(path), QByteArray("new"));
    }
}

TEST(AtomicFile, FullTmpfsKeepsTheEarlierFileWhole) {
    QTemporaryDir dir;
    if (::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << "); the file-size limit covers it";
    const QString path = dir.path() + "/defaults.json";
    test::writeBytes(path, kEarlier);
    test::writeBytes(dir.path() + "/filler", QByteArray(64 * 1024, 'f'));  // as much as fits
    WriteError error;
    EXPECT_FALSE(writeFileAtomically(path, QByteArray(200, 'x'), error));
    EXPECT_EQ(error.text, "No space left on device");
    EXPECT_TRUE(failsEveryWrite(error.code));
    EXPECT_EQ(test::fileBytes(path), kEarlier);
    EXPECT_EQ(test::entries(dir.path()), (QStringList{"defaults.json", "filler"}));
    ::umount(QFile::encodeName(dir.path()).constData());
}

TEST(AtomicFile, CopiesAsideGetNewNamesAndNeverReplaceAFile) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/defaults.json";
    FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    Clock::setShared(&clock);
    test::writeBytes(path, "first damage");
    const auto first = keepCopyAside(path, "unreadable");
    QFile::remove(path);  // replaced, as every writer here does it, in the same second
    test::writeBytes(path, "second damage");
    const auto second = keepCopyAside(path, "unreadable");
    clock.advance(1);
    const auto third = keepCopyAside(path, "unreadable");
    Clock::setShared(nullptr);
    EXPECT_EQ(first, path + ".unreadable-20260304-050607");
    EXPECT_EQ(second, path + ".unreadable-20260304-050607-2");
    EXPECT_EQ(third, path + ".unreadable-20260304-050608");
    EXPECT_EQ(test::fileBytes(*first), QByteArray("first damage"));
    EXPECT_EQ(test::fileBytes(*second), QByteArray("second damage"));
    EXPECT_EQ(test::fileBytes(path), QByteArray("second damage"));

    QString error;
    EXPECT_FALSE(keepCopyAside(dir.path() + "/missing", "unreadable", &error));
    EXPECT_FALSE(error.isEmpty());
}

// Following links (a path the user named), a FIFO or a folder at the target stays what it is:
// writing there would put a plain file in its place. A link to a regular file, a regular file and
// a new name are written.
TEST(AtomicFile, OnlyARegularFileOrANewNameIsReplaced) {
    QTemporaryDir dir;
    const QByteArray d = QFile::encodeName(dir.path());
    ASSERT_EQ(::mkfifo(d + "/fifo", 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    test::writeBytes(dir.path() + "/plain", "old");
    ASSERT_EQ(::symlink(d + "/plain", d + "/link"), 0);
    ASSERT_EQ(::symlink(d + "/fifo", d + "/link-to-fifo"), 0);
    struct Case {
        QString path;
        bool written;
    } cases[] = {
        {dir.path() + "/fifo", false},  {dir.path() + "/folder", false},
        {dir.path() + "/link-to-fifo", false}, {dir.path() + "/plain", true}, {dir.path() + "/link", true},
        {dir.path() + "/new", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString error;
        EXPECT_EQ(writeFileAtomically(c.path, "theme", &error, std::nullopt, Links::follow), c.written);
        if (!c.written) {
            EXPECT_TRUE(error.contains("not a regular file")) << error.toStdString();
        }
    }
    struct stat st {};
    ASSERT_EQ(::lstat(d + "/fifo", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Only this file's own temporaries go: six letters or digits after its name, regular files.
TEST(AtomicFile, LeftoverTemporariesOfOneFileAreRemoved) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/defaults.json";
    test::writeBytes(path, kEarlier);
    const QStringList leftovers = {"defaults.json.Ab3xY9", "defaults.json.000000", "defaults.json.zzzzzz"};
    const QStringList kept = {"defaults.json", "defaults.json.unreadable-20260304-050607", "defaults.json.abc",
                              "defaults.json.Ab3xY9x", "defaults.json.Ab-xY9", "other.json.Ab3xY9", "xdefaults.json.Ab3xY9"};
    for (const QString& name : leftovers + kept)
        if (name != "defaults.json") test::writeBytes(dir.path() + '/' + name, "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir("defaults.json.Folder"));
    const QByteArray d = QFile::encodeName(dir.path());
    ASSERT_EQ(::symlink(d + "/defaults.json", d + "/defaults.json.LinkAA"), 0);

    EXPECT_EQ(removeLeftoverTemporaries(path), 3);
    QStringList expected = kept + QStringList{"defaults.json.Folder", "defaults.json.LinkAA"};
    expected.sort();
    EXPECT_EQ(test::entries(dir.path()), expected);
    EXPECT_EQ(test::fileBytes(path), kEarlier);
    EXPECT_EQ(removeLeftoverTemporaries(dir.path() + "/missing/defaults.json"), 0);
}

// Folders made inside a folder others may write into: the root as the user named it (a link
// included), but no link already inside it is followed, and a file in a folder's place is named.
TEST(AtomicFile, FoldersWithinARootFollowNoLinkInsideIt) {
    QTemporaryDir dir, elsewhere;
    const QString base = QDir::cleanPath(QFileInfo(dir.path()).absoluteFilePath());
    ASSERT_TRUE(QFile::link(elsewhere.path(), base + "/root-link"));
    QString why;
    EXPECT_TRUE(makeFoldersWithin(base + "/root-link/new/deeper", "a/b", &why)) << why.toStdString();
    EXPECT_TRUE(QFileInfo(elsewhere.path() + "/new/deeper/a/b").isDir());

    QDir().mkpath(base + "/site/themes");
    ASSERT_TRUE(QFile::link(elsewhere.path(), base + "/site/themes/paper"));
    test::writeBytes(base + "/site/file", "x");
    const std::pair<const char*, QString> refused[] = {
        {"themes/paper/widgets", base + "/site/themes/paper is a symbolic link"},
        {"file/widgets", base + "/site/file is not a folder"},
    };
    for (const auto& [relative, reason] : refused) {
        EXPECT_FALSE(makeFoldersWithin(base + "/site", relative, &why)) << relative;
        EXPECT_EQ(why, reason);
    }
    EXPECT_FALSE(QFileInfo::exists(elsewhere.path() + "/widgets"));

    // A link in a file's place: refused by default, written through where the user named the path.
    const QString target = elsewhere.path() + "/target.txt";
    test::writeBytes(target, "before");
    ASSERT_TRUE(QFile::link(target, base + "/link.json"));
    EXPECT_FALSE(writeFileAtomically(base + "/link.json", "planted", &why));
    EXPECT_EQ(why, "link.json is a symbolic link");
    EXPECT_EQ(test::fileBytes(target), QByteArray("before"));
    EXPECT_TRUE(QFileInfo(base + "/link.json").isSymLink());
    EXPECT_TRUE(writeFileAtomically(base + "/link.json", "mine", &why, std::nullopt, Links::follow));
    EXPECT_EQ(test::fileBytes(target), QByteArray("mine"));
}

namespace {
constexpr uid_t kNobody = 65534, kSomeoneElse = 65533;

struct Owner {
    uid_t uid;
    mode_t mode;
    bool operator==(const Owner&) const = default;
};
void PrintTo(const Owner& o, std::ostream* os) { *os << "uid " << o.uid << ", mode " << std::oct << o.mode << std::dec; }
std::optional<Owner> ownerOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return Owner{st.st_uid, mode_t(st.st_mode & 07777)};
}

// `write`'s answer in a child process that has become the user `uid` (its group, no others);
// nullopt when the child could not become that user or reach `folder`. The child ends with _exit:
// nothing of this process's (its temporary folders above all) is torn down twice.
std::optional<bool> asUser(uid_t uid, const QString& folder, const std::function<bool()>& write) {
    const QByteArray reach = QFile::encodeName(folder);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0 || ::access(reach.constData(), X_OK) != 0)
            ::_exit(2);
        ::_exit(write() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 2) return std::nullopt;
    return WEXITSTATUS(status) == 0;
}
}  // namespace

// Refusing links, a link in the file's place is never followed, whoever runs. Another user's file
// is replaced only where that takes it from nobody: never by root (a program run as root with that
// user's home), never in a folder that is not ours; but in a folder of our own, root's record left
// there by an earlier run as root is replaced, or the user's choices would stop there for good.
// Each refusal is logged once, however often the file is written. The ordinary user's cases run in
// a child that becomes uid 65534 (the tests run as root in CI).
TEST(AtomicFile, RefusingLinksReplacesAnotherUsersFileOnlyWhereThatTakesItFromNobody) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give files to other users and become one";
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);  // the child may enter
    const QString theirs = dir.filePath("theirs.json");
    enum Place { newName, fileOf, linkToTheirs };
    struct Case {
        const char* what;
        std::optional<uid_t> runsAs;  // none: this process, root
        uid_t folderOwner;
        mode_t folderMode;
        Place place;
        uid_t fileOwner;
        QString refusal;  // empty: written
    } cases[] = {
        {"root, a new name", {}, 0, 0755, newName, 0, {}},
        {"root, its own file", {}, 0, 0755, fileOf, 0, {}},
        {"root, another user's file in root's folder", {}, 0, 0755, fileOf, kNobody, "record.json belongs to another user"},
        {"root, the user's file in the user's folder", {}, kNobody, 0755, fileOf, kNobody, "record.json belongs to another user"},
        {"root, a link to another user's file", {}, 0, 0755, linkToTheirs, 0, "record.json is a symbolic link"},
        {"the user, root's record in the user's own folder", kNobody, kNobody, 0700, fileOf, 0, {}},
        {"the user, another user's file in the user's own folder", kNobody, kNobody, 0700, fileOf, kSomeoneElse, {}},
        {"the user, root's file in a folder others own", kNobody, kSomeoneElse, 0777, fileOf, 0, "record.json belongs to another user"},
        {"the user, a link in the user's own folder", kNobody, kNobody, 0700, linkToTheirs, 0, "record.json is a symbolic link"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dir.filePath(QString::number(++n));
        const QString path = folder + "/record.json";
        const QByteArray f = QFile::encodeName(folder), p = QFile::encodeName(path);
        ASSERT_EQ(::mkdir(f.constData(), c.folderMode), 0);
        ASSERT_EQ(::chmod(f.constData(), c.folderMode), 0);
        ASSERT_EQ(::chown(f.constData(), c.folderOwner, c.folderOwner), 0);
        test::writeBytes(theirs, "theirs");
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), kNobody, kNobody), 0);
        if (c.place == fileOf) {
            test::writeBytes(path, "earlier");
            ASSERT_EQ(::chmod(p.constData(), 0600), 0);
            ASSERT_EQ(::chown(p.constData(), c.fileOwner, c.fileOwner), 0);
        } else if (c.place == linkToTheirs) {
            ASSERT_TRUE(QFile::link(theirs, path));
        }
        const std::optional<Owner> before = ownerOf(path);
        const std::optional<QByteArray> bytesBefore = test::fileBytes(path);

        test::CollectedWarnings warnings("kb.platform.files");
        QString why;
        const auto write = [&] {
            return writeFileAtomically(path, "mine", &why, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        };
        std::optional<bool> written;
        if (c.runsAs) {
            written = asUser(*c.runsAs, folder, write);
            if (!written) GTEST_SKIP() << "the temporary folder cannot be reached as uid " << *c.runsAs;
        } else {
            written = write();
            EXPECT_EQ(why, c.refusal);
            EXPECT_EQ(write(), c.refusal.isEmpty()) << "again";
        }
        EXPECT_EQ(*written, c.refusal.isEmpty());
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(test::fileBytes(path), QByteArray("mine"));
            EXPECT_EQ(ownerOf(path), (Owner{c.runsAs.value_or(0), 0600}));
        } else {
            EXPECT_EQ(test::fileBytes(path), bytesBefore);
            EXPECT_EQ(ownerOf(path), before);
            // The reason once, with the file's path, however often it was refused (the child's
            // lines go to its own output).
            if (!c.runsAs) {
                EXPECT_EQ(warnings.lines(), QStringList{path + ' ' + c.refusal.mid(QStringLiteral("record.json ").size()) +
                                                        ", so it is not written"});
            }
        }
        EXPECT_EQ(test::fileBytes(theirs), QByteArray("theirs"));
        EXPECT_EQ(ownerOf(theirs)->uid, kNobody);
        EXPECT_EQ(test::entries(folder), QStringList{"record.json"}) << "no temporary left";
    }
}

// A folder opened within a root keeps taking the files written through it after someone has
// renamed it and put a link in its place: they land in the folder as made, never at the link's
// other side. A link or a folder in a file's place is refused by name.
TEST(AtomicFile, FilesGoThroughTheOpenFolderWhateverNowStandsAtItsPath) {
    QTemporaryDir dir, elsewhere;
    const QString root = dir.path() + "/site";
    WriteError error;
    const std::shared_ptr<const OpenFolder> paper = openFoldersWithin(root, "themes/paper", error);
    ASSERT_TRUE(paper) << error.text.toStdString();
    EXPECT_EQ(paper->filePath("preset.png"), QDir::cleanPath(root) + "/themes/paper/preset.png");
    ASSERT_TRUE(QDir().rename(root + "/themes/paper", root + "/themes/moved"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), root + "/themes/paper"));

    EXPECT_TRUE(writeFileAtomically(*paper, "preset.png", "picture", error)) << error.text.toStdString();
    EXPECT_EQ(test::fileBytes(root + "/themes/moved/preset.png"), QByteArray("picture"));
    EXPECT_EQ(test::entries(elsewhere.path()), QStringList());
    EXPECT_EQ(test::entries(root + "/themes/moved"), QStringList{"preset.png"});  // no temporary left

    test::writeBytes(elsewhere.path() + "/victim.txt", "theirs");
    ASSERT_TRUE(QFile::link(elsewhere.path() + "/victim.txt", root + "/themes/moved/link.png"));
    ASSERT_TRUE(QDir().mkdir(root + "/themes/moved/folder.png"));
    for (const char* name : {"link.png", "folder.png"}) {
        EXPECT_FALSE(writeFileAtomically(*paper, name, "planted", error)) << name;
        EXPECT_TRUE(error.text.startsWith(QString(name) + " is ")) << error.text.toStdString();
    }
    EXPECT_EQ(test::fileBytes(elsewhere.path() + "/victim.txt"), QByteArray("theirs"));
    // And a folder opened anew does not follow the link.
    EXPECT_FALSE(openFoldersWithin(root, "themes/paper/widgets", error));
    EXPECT_EQ(error.text, QDir::cleanPath(root) + "/themes/paper is a symbolic link");
}
