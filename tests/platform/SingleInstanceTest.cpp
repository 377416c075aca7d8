#include "platform/SingleInstance.h"

#include <QFutureWatcher>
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

TEST(SingleInstance, SecondLaunchHandsItsFilesToTheFirst) {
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
    auto withFiles = launch({"/tmp/one.kestrelboard", "/tmp/two.kestrelboard"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return withFiles.isFinished(); }, 5000));
    EXPECT_TRUE(withFiles.result());
    EXPECT_EQ(opened, (QStringList{"/tmp/one.kestrelboard", "/tmp/two.kestrelboard"}));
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
