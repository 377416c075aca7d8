#include "platform/UserDefaults.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <future>
#include <malloc.h>
#include <memory>
#include <sys/stat.h>

using kb::UserDefaults;
namespace test = kb::test;

TEST(UserDefaults, TypedReadsRejectOtherTypes) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/d.json";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"b":true,"n":2.5,"s":"text","ns":"3","bn":1,"nan":null})");
    f.close();
    UserDefaults d(path);
    EXPECT_EQ(d.boolValue("b"), true);
    EXPECT_EQ(d.doubleValue("n"), 2.5);
    EXPECT_EQ(d.stringValue("s"), QString("text"));
    EXPECT_FALSE(d.doubleValue("ns"));  // a text is not a number
    EXPECT_FALSE(d.boolValue("bn"));    // a number is not a boolean
    EXPECT_FALSE(d.stringValue("n"));
    EXPECT_FALSE(d.doubleValue("nan"));
    EXPECT_FALSE(d.boolValue("missing"));
    EXPECT_TRUE(d.contains("nan"));
}

TEST(UserDefaults, WritesAtomicallyWithOwnerOnlyMode) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/sub/d.json";
    {
        UserDefaults d(path);
        EXPECT_TRUE(d.set("x", 1.0));
        EXPECT_TRUE(d.set("list", QJsonArray{1, 2}));
    }
    struct stat st {};
    ASSERT_EQ(stat(path.toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    UserDefaults again(path);
    EXPECT_EQ(again.doubleValue("x"), 1.0);
    EXPECT_EQ(again.value("list").toArray().size(), 2);
    EXPECT_TRUE(again.remove("x"));
    EXPECT_FALSE(UserDefaults(path).contains("x"));
}

TEST(UserDefaults, UnreadableFileIsKeptAsideNotLost) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/d.json";
    // Every damaged file is kept under its own name, however many launches meet one.
    const QList<QByteArray> damaged = {"{not json", "", "[\"an array\"]"};
    QStringList copies;
    for (const QByteArray& bytes : damaged) {
        test::writeBytes(path, bytes);
        UserDefaults d(path);
        QStringList told;
        QObject::connect(&d, &UserDefaults::unreadableKeptAside, [&](const QString& copy) { told << copy; });
        EXPECT_TRUE(d.fileUnreadable());
        EXPECT_FALSE(d.contains("anything"));
        EXPECT_EQ(test::fileBytes(path), bytes);  // reading never rewrites
        EXPECT_TRUE(d.set("k", "v"));
        EXPECT_TRUE(d.set("k2", "v2"));
        ASSERT_EQ(told.size(), 1);  // once, at the first change
        EXPECT_EQ(test::fileBytes(told.front()), bytes);
        EXPECT_TRUE(QFileInfo(told.front()).fileName().startsWith("d.json.unreadable-"));
        EXPECT_EQ(UserDefaults(path).stringValue("k2"), QString("v2"));
        copies << told.front();
    }
    EXPECT_EQ(QSet<QString>(copies.begin(), copies.end()).size(), damaged.size());
    for (int i = 0; i < damaged.size(); ++i) EXPECT_EQ(test::fileBytes(copies[i]), damaged[i]);
}

TEST(UserDefaults, FullDiskKeepsTheFileAndSaysWhy) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/d.json";
    const QByteArray before = R"({"hasLaunchedBefore":true,"widgets.v2":"[{\"kind\":\"clock\"}]"})";
    test::writeBytes(path, before);
    UserDefaults d(path);
    QStringList reasons;
    QObject::connect(&d, &UserDefaults::writeFailed, [&](const QString& why) { reasons << why; });
    {
        test::FileSizeLimit full(16);
        EXPECT_FALSE(d.set("widgets.v2", "[]"));
        EXPECT_FALSE(d.remove("hasLaunchedBefore"));
    }
    EXPECT_EQ(reasons.size(), 2);
    EXPECT_FALSE(reasons.value(0).isEmpty());
    EXPECT_EQ(test::fileBytes(path), before);
    EXPECT_EQ(test::entries(dir.path()), QStringList{"d.json"});
    EXPECT_EQ(d.stringValue("widgets.v2"), QString("[]"));  // the change holds for this run
    // With room again, the same value set again is written: nothing is left unsaved.
    EXPECT_TRUE(d.set("widgets.v2", "[]"));
    UserDefaults again(path);
    EXPECT_EQ(again.stringValue("widgets.v2"), QString("[]"));
    EXPECT_FALSE(again.contains("hasLaunchedBefore"));
}

TEST(UserDefaults, DamagedFileThatCannotBeCopiedIsNeverReplaced) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/d.json";
    // On a nearly full disk: the copy is a link that needs no room, and the file too big to write
    // again stays where it is as well. A directory in the file's place can be neither linked nor read.
    const QByteArray damaged = "[" + QByteArray(200 * 1024, 'x');  // 200 saved desktops, cut off
    test::writeBytes(path, damaged);
    {
        UserDefaults d(path);
        test::FileSizeLimit full(1024);
        d.set("k", QString(4096, 'v'));
    }
    QStringList all = test::entries(dir.path());
    ASSERT_EQ(all.size(), 2) << all.join(' ').toStdString();
    EXPECT_EQ(test::fileBytes(path), damaged);
    EXPECT_EQ(test::fileBytes(dir.path() + '/' + all.last()), damaged);

    const QString folderPath = dir.path() + "/f.json";
    QDir(dir.path()).mkdir("f.json");
    QDir(folderPath).mkdir("inside");
    UserDefaults d(folderPath);
    QStringList reasons;
    QObject::connect(&d, &UserDefaults::writeFailed, [&](const QString& why) { reasons << why; });
    EXPECT_TRUE(d.fileUnreadable());
    EXPECT_FALSE(d.set("k", "v"));
    ASSERT_EQ(reasons.size(), 1);
    EXPECT_TRUE(reasons.front().contains("not a regular file")) << reasons.front().toStdString();
    EXPECT_TRUE(QFileInfo(folderPath + "/inside").isDir());
}

// What is not a regular file is never read: a FIFO would hold the start in open() for good, a link
// to /dev/zero would fill the memory. It stays where it is, untouched by changes, and the store
// starts empty; a file over the size limit is not read either.
TEST(UserDefaults, OddFilesAreNotReadAndStayWhereTheyAre) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
        const char* reason;
        bool regular;
    };
    const Case cases[] = {
        {"fifo", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
         "not a regular file", false},
        {"zero", [](const QString& p) { ASSERT_TRUE(QFile::link("/dev/zero", p)); }, "not a regular file", false},
        {"folder", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }, "not a regular file", false},
        {"large",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(f.resize(UserDefaults::maxFileBytes + 1));  // sparse
         },
         "larger than 32 MB", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.path() + '/' + c.name + ".json";
        c.make(path);
        // On a thread: a read that blocks fails the case instead of holding the whole test.
        auto reading = std::async(std::launch::async, [&] { return std::make_unique<UserDefaults>(path); });
        if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Only the FIFO, the first case, can get here: a writer lets the open() return. (Were a
            // read of /dev/zero to begin, nothing would end it.)
            QFile writer(path);
            (void)writer.open(QIODevice::WriteOnly);
            FAIL() << "reading the settings file blocked";
        }
        std::unique_ptr<UserDefaults> d = reading.get();
        EXPECT_TRUE(d->fileUnreadable());
        EXPECT_EQ(d->unreadableReason(), c.reason);
        EXPECT_FALSE(d->contains("anything"));
        if (c.regular) continue;  // kept aside at the first change, as a damaged file is
        QStringList reasons;
        QObject::connect(d.get(), &UserDefaults::writeFailed, [&](const QString& why) { reasons << why; });
        EXPECT_FALSE(d->set("k", "v"));
        ASSERT_EQ(reasons.size(), 1);
        EXPECT_EQ(reasons.front(), path + " is not a regular file");
        EXPECT_EQ(d->stringValue("k"), QString("v"));  // in effect for this run
    }
    // Nothing was copied aside or written beside the odd files, and each is still what it was.
    EXPECT_EQ(test::entries(dir.path()), (QStringList{"fifo.json", "folder.json", "large.json", "zero.json"}));
    EXPECT_EQ(QFileInfo(dir.path() + "/zero.json").symLinkTarget(), "/dev/zero");
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(dir.path() + "/fifo.json").constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(UserDefaults, HoldsOnlyCurrentValues) {
    // A widget drag rewrites the whole widget list; an import rewrites the saved-desktop list.
    QTemporaryDir dir;
    UserDefaults d(dir.path() + "/d.json");
    auto heldBytes = [] {
        const struct mallinfo2 m = mallinfo2();
        return static_cast<long long>(m.uordblks + m.hblkhd);
    };
    QString text(100 * 1024, QChar(0x6771));
    d.set("widgets.v2", text);
    const long long start = heldBytes();
    for (int i = 0; i < 200; ++i) {
        text[0] = QChar(0x4e00 + i);
        d.set("widgets.v2", text);
    }
    // 200 values of 200 KB each would be 40 MB; only the last one (and one encoding) may stay.
    EXPECT_LT(heldBytes() - start, 4 * 1024 * 1024);
    EXPECT_EQ(UserDefaults(dir.path() + "/d.json").stringValue("widgets.v2"), text);
}
