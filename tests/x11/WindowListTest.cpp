#include "platform/x11/WindowList.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(WindowList, ReportsAnOrdinaryWindowWithItsOwnerAndFrame) {
    QWidget w;
    w.setGeometry(200, 150, 320, 240);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    std::optional<kb::WindowInfo> mine;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (const auto& info : kb::WindowList::onScreen())
            if (info.pid == getpid()) mine = info;
        return mine.has_value();
    }));
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->layer, 0);
    ASSERT_TRUE(mine->bounds);
    // The frame includes the window manager's decoration around the client area.
    EXPECT_TRUE(mine->bounds->contains(QRectF(w.geometry())));
    EXPECT_LT(mine->bounds->width(), 320 + 40);
}
