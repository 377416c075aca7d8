#include "platform/UserDefaults.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using kb::UserDefaults;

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
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{not json");
    f.close();
    UserDefaults d(path);
    EXPECT_FALSE(d.contains("anything"));
    QFile same(path);
    ASSERT_TRUE(same.open(QIODevice::ReadOnly));
    EXPECT_EQ(same.readAll(), QByteArray("{not json"));  // reading never rewrites
    same.close();
    EXPECT_TRUE(d.set("k", "v"));
    QFile aside(path + ".unreadable");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("{not json"));
}
