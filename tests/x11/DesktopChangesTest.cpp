// The X server's reports of what can hide the widgets (window changes and the screen saver) and of
// the compositing manager.
#include "platform/x11/DesktopChanges.h"
#include "tests/x11/X11TestSupport.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
bool xset(const QStringList& args) { return QProcess::execute(QStringLiteral("xset"), args) == 0; }
}  // namespace

TEST(DesktopChanges, ReportsWindowChangesAndTheBlankScreen) {
    auto changes = kb::DesktopChanges::connect();
    ASSERT_TRUE(changes);
    QSignalSpy windows(changes.get(), &kb::DesktopChanges::windowsChanged);
    QSignalSpy blank(changes.get(), &kb::DesktopChanges::screenBlankChanged);

    // Mapping and moving a window are reported.
    QWidget w;
    w.setGeometry(200, 150, 320, 240);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !windows.isEmpty(); }));
    windows.clear();
    w.move(260, 180);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !windows.isEmpty(); }));

    // The screen saver blanks and unblanks the screen.
    EXPECT_FALSE(changes->screenBlank());
    ASSERT_TRUE(xset({"s", "activate"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes->screenBlank(); }));
    ASSERT_TRUE(xset({"s", "reset"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !changes->screenBlank(); }));
    ASSERT_GE(blank.size(), 2);
    EXPECT_TRUE(blank.first().at(0).toBool());
    EXPECT_FALSE(blank.last().at(0).toBool());
}

// A compositing manager starting and ending, on a bare server of the test's own.
TEST(DesktopChanges, ReportsTheCompositorComingAndGoing) {
    kb::test::PrivateXServer server;
    std::unique_ptr<kb::DesktopChanges> changes;
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(changes = kb::DesktopChanges::connect(server.display().toLocal8Bit().constData())); }, 5000));
    EXPECT_FALSE(changes->compositor());
    QSignalSpy compositor(changes.get(), &kb::DesktopChanges::compositorChanged);

    QProcess xcompmgr;
    xcompmgr.setProcessEnvironment(server.environment());
    xcompmgr.start(QStringLiteral("xcompmgr"), {});
    ASSERT_TRUE(xcompmgr.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes->compositor(); }, 5000));
    xcompmgr.terminate();
    xcompmgr.waitForFinished(3000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !changes->compositor(); }, 5000));
    ASSERT_EQ(compositor.size(), 2);
    EXPECT_TRUE(compositor.first().at(0).toBool());
    EXPECT_FALSE(compositor.last().at(0).toBool());
}
