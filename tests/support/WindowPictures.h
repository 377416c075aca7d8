#pragma once
// What a widget window shows, as a grab of it takes it, and what a window made at this moment
// shows first: a live frame of a window that moves on its own is checked against the second.
#include "platform/view/ViewHost.h"
#include "tests/support/TestSupport.h"

#include <QImage>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace kb::test {

inline QImage shownBy(view::ViewHost& host) {
    return host.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A window of `size` showing `content`, once it has settled.
inline QImage firstDrawing(QSize size, const std::function<view::View()>& content) {
    view::ViewHost fresh;
    fresh.resize(size);
    fresh.setContent(content);
    fresh.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    settle();
    return shownBy(fresh);
}

}  // namespace kb::test
