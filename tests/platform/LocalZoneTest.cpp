// The local zone is taken once and afresh when the zone file or TZ changes. POSIX zone names
// (a name and an offset) keep the test free of the machine's zone database.
#include "platform/LocalZone.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kb {
namespace {

int localOffsetHours() { return QDateTime::fromSecsSinceEpoch(0).toLocalTime().offsetFromUtc() / 3600; }

TEST(LocalZoneTest, FollowsTheZoneFileAndTheUsersTz) {
    const QByteArray savedTz = qgetenv("TZ");
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("zoneinfo")));
    const QString link = dir.filePath(QStringLiteral("localtime"));
    auto pointAt = [&](const QString& zone) {
        QFile::remove(link);
        const QString target = dir.filePath(QStringLiteral("zoneinfo/") + zone);
        QFile(target).open(QIODevice::WriteOnly);
        ASSERT_TRUE(QFile::link(target, link));
    };

    qunsetenv("TZ");
    pointAt(QStringLiteral("XST-3"));
    LocalZone::setZoneFile(link);
    LocalZone::refresh();
    LocalZone::refresh();  // the first call takes the zone whatever happened before
    // Re-pointing the file is seen on the next look; nothing changed, nothing is taken.
    pointAt(QStringLiteral("YST+5"));
    EXPECT_TRUE(LocalZone::refresh());
    EXPECT_EQ(qgetenv("TZ"), "YST+5");
    EXPECT_EQ(localOffsetHours(), -5);
    EXPECT_FALSE(LocalZone::refresh());
    pointAt(QStringLiteral("XST-3"));
    EXPECT_TRUE(LocalZone::refresh());
    EXPECT_EQ(localOffsetHours(), 3);

    // A TZ of the user's own wins over the file until it is cleared again.
    qputenv("TZ", "ZST-1");
    EXPECT_TRUE(LocalZone::refresh());
    EXPECT_EQ(localOffsetHours(), 1);
    pointAt(QStringLiteral("YST+5"));
    EXPECT_FALSE(LocalZone::refresh());
    EXPECT_EQ(qgetenv("TZ"), "ZST-1");
    qunsetenv("TZ");
    EXPECT_TRUE(LocalZone::refresh());
    EXPECT_EQ(localOffsetHours(), -5);

    LocalZone::setZoneFile(QString());
    if (hadTz) qputenv("TZ", savedTz);
    else qunsetenv("TZ");
    LocalZone::refresh();
}

}  // namespace
}  // namespace kb
