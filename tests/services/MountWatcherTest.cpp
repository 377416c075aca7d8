// The mount-table watcher reports a real mount and unmount (needs the right to mount; skipped
// without it).
#include "platform/proc/MountWatcher.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kb;

TEST(MountWatcher, ReportsMountAndUnmount) {
    QTemporaryDir dir;
    MountWatcher watcher;
    QSignalSpy spy(&watcher, &MountWatcher::changed);
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 0);  // nothing changed yet
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "kbtest", dir.path()}) != 0)
        GTEST_SKIP() << "no permission to mount";
    const bool sawMount = QTest::qWaitFor([&] { return spy.count() >= 1; }, 5000);
    const int afterMount = spy.count();
    QProcess::execute("umount", {dir.path()});
    EXPECT_TRUE(sawMount);
    EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() > afterMount; }, 5000));
}
