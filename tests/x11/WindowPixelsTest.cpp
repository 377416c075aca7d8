// Motion of a widget window sent straight to the X server: the window and Qt's backing store hold
// what a full drawing makes, and Qt paints nothing; a changed reading goes the same way.
#include "platform/Clock.h"
#include "platform/x11/WindowPixels.h"
#include "platform/view/Ticker.h"
#include "platform/view/ViewHost.h"
#include "tests/support/TestSupport.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

using namespace kb::view;

namespace {
using kb::test::settle;
// What the X server holds for `window` (premultiplied ARGB32, as it lies in memory here).
QImage serverPixels(xcb_window_t window, QSize size) {
    auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = native ? native->connection() : nullptr;
    if (!c) return {};
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, uint16_t(size.width()), uint16_t(size.height()), ~0u), nullptr);
    if (!reply) return {};
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    const uint8_t* data = xcb_get_image_data(reply);
    if (xcb_get_image_data_length(reply) >= size.width() * size.height() * 4)
        for (int y = 0; y < size.height(); ++y) std::memcpy(out.scanLine(y), data + size_t(y) * size.width() * 4, size_t(size.width()) * 4);
    std::free(reply);
    return out;
}
}  // namespace

TEST(ViewHost, MotionAndDataChangesOfATranslucentWindowGoStraightToTheWindowAndMatchAFullDrawing) {
    kb::FixedClock clock(QDateTime::fromString("2026-12-11T21:30:40.250Z", Qt::ISODateWithMs));
    kb::Clock::setShared(&clock);
    ViewHost host;
    host.setAttribute(Qt::WA_TranslucentBackground);
    host.resize(120, 80);
    QString reading = "42";
    host.setContent([&] {
        return zstack({
            roundedRectangle(12).fill(QColor(20, 40, 60, 200)),
            text(reading),
            timeline(Schedule::periodic(0.125).ambient(), [](const QDateTime& d) {
                const double a = Schedule::secondsSinceReference(d);
                return roundedRectangle(12).strokeBorder(LinearGradient{.stops = {{0, QColor(255, 255, 255, 140)}, {1, QColor(Qt::transparent)}},
                                                                        .start = UnitPoint{0.5 + 0.5 * std::cos(a), 0.5 + 0.5 * std::sin(a)},
                                                                        .end = UnitPoint{0.5 - 0.5 * std::cos(a), 0.5 - 0.5 * std::sin(a)}},
                                                         1);
            }),
        });
    });
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    settle();
    if (host.devicePixelRatioF() != 1 || !kb::x11::WindowPixels::takesArgb32(uint32_t(host.winId())))
        GTEST_SKIP() << "the display offers no 32-bit window";
    const int builds = host.buildCount(), paints = host.paintCount();
    for (int frame = 0; frame < 4; ++frame) {
        clock.advance(0.125);
        Ticker::shared().fire();
        settle();
    }
    // Stepped without a rebuild and without a paint pass of Qt's.
    EXPECT_EQ(host.buildCount(), builds);
    EXPECT_EQ(host.paintCount(), paints);
    auto check = [&] {
        QImage full(host.size(), QImage::Format_ARGB32_Premultiplied);
        full.fill(Qt::transparent);
        {
            QPainter p(&full);
            host.lastLayout().paint(p);
        }
        // The window, and the backing store Qt would show it from again, hold the full drawing.
        EXPECT_EQ(serverPixels(xcb_window_t(host.winId()), host.size()), full);
        auto* store = static_cast<QImage*>(host.backingStore()->paintDevice());
        EXPECT_EQ(store->copy(host.rect()), full);
        EXPECT_EQ(host.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), full);
    };
    check();
    // A changed reading: built again, drawn where it changed, sent the same way.
    const int grabbed = host.paintCount();  // the grab paints
    reading = "43";
    host.redraw();
    settle();
    EXPECT_EQ(host.buildCount(), builds + 1);
    EXPECT_EQ(host.paintCount(), grabbed);
    check();
    kb::Clock::setShared(nullptr);
}
