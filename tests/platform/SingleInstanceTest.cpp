#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>
#include <gtest/gtest.h>

TEST(SingleInstance, MessageFormat) {
    EXPECT_EQ(kb::SingleInstance::decode(kb::SingleInstance::encode({"/a b/x.kestrelboard"})), QStringList{"/a b/x.kestrelboard"});
    EXPECT_EQ(kb::SingleInstance::decode(kb::SingleInstance::encode({})), QStringList{});
    EXPECT_FALSE(kb::SingleInstance::decode("{\"open\":[\"relative/path\"]}"));
    EXPECT_FALSE(kb::SingleInstance::decode("{\"open\":[1]}"));
    EXPECT_FALSE(kb::SingleInstance::decode("garbage"));
}

namespace {
void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{}");
}
}  // namespace

TEST(SingleInstance, AcceptsOnlyExistingRegularThemeFiles) {
    QTemporaryDir dir;
    const QString d = dir.path();
    touch(d + "/a.kestrelboard");
    touch(d + "/B.KESTRELBOARD");
    touch(d + "/notes.txt");
    QDir(d).mkdir("folder.kestrelboard");
    QFile::link(d + "/a.kestrelboard", d + "/link.kestrelboard");
    const QStringList sent = {d + "/a.kestrelboard",      d + "/missing.kestrelboard", d + "/notes.txt",
                              d + "/folder.kestrelboard", "a.kestrelboard",            d + "/B.KESTRELBOARD",
                              d + "/link.kestrelboard",   "/dev/null"};
    EXPECT_EQ(kb::SingleInstance::acceptedFiles(sent),
              (QStringList{d + "/a.kestrelboard", d + "/B.KESTRELBOARD", d + "/link.kestrelboard"}));
}

TEST(SingleInstance, SecondLaunchHandsItsFilesToTheFirst) {
    QTemporaryDir dir;
    const QString one = dir.path() + "/one.kestrelboard", two = dir.path() + "/two.kestrelboard";
    touch(one);
    touch(two);
    const QString name = QStringLiteral("kb-test-%1.socket").arg(QCoreApplication::applicationPid());
    kb::SingleInstance first(name);
    ASSERT_TRUE(first.listen());
    QStringList opened;
    int reopened = 0;
    QObject::connect(&first, &kb::SingleInstance::filesOpened, [&](const QStringList& f) { opened = f; });
    QObject::connect(&first, &kb::SingleInstance::reopened, [&] { ++reopened; });

    // The second launch blocks while it waits for the answer, so it runs on another thread.
    auto launch = [&](QStringList files) {
        return QtConcurrent::run([name, files] { return kb::SingleInstance(name).handOff(files); });
    };
    auto withFiles = launch({one, dir.path() + "/missing.kestrelboard", two});
    EXPECT_TRUE(QTest::qWaitFor([&] { return withFiles.isFinished(); }, 5000));
    EXPECT_TRUE(withFiles.result());
    EXPECT_EQ(opened, (QStringList{one, two}));

    // A message whose paths are all refused opens nothing and is no request to show the window.
    opened.clear();
    auto refused = launch({"/etc/passwd", dir.path() + "/missing.kestrelboard"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return refused.isFinished(); }, 5000));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(reopened, 0);
    auto plain = launch({});
    EXPECT_TRUE(QTest::qWaitFor([&] { return plain.isFinished(); }, 5000));
    EXPECT_TRUE(plain.result());
    EXPECT_EQ(reopened, 1);

    // Only one instance listens; a stale socket file is taken over.
    kb::SingleInstance second(name);
    EXPECT_FALSE(second.listen());
}

TEST(SingleInstance, NoRunningInstanceMeansNoHandOff) {
    kb::SingleInstance lone(QStringLiteral("kb-none-%1.socket").arg(QCoreApplication::applicationPid()));
    EXPECT_FALSE(lone.handOff({}, 300));
}
