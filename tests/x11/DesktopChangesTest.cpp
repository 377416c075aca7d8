// The X server's reports of what can hide the widgets: window changes and the screen saver.
#include "platform/x11/DesktopChanges.h"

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
