// Motion of a widget window sent straight to the X server: the window and Qt's backing store hold
// what a full drawing makes, and Qt paints nothing; a changed reading goes the same way, and so
// does a change too large for one write of the connection. A desktop widget's window has no store
// at all: its view's picture goes to the server, on every change and every expose, and a motion
// it composes goes in a few puts a frame. Small puts may go through memory shared with the server,
// and none is overwritten before the server read it.
#include "main/widgets/WidgetPanel.h"
#include "platform/Clock.h"
#include "platform/x11/WindowPixels.h"
#include "platform/view/ComposedMotion.h"
#include "platform/view/Ticker.h"
#include "platform/view/ViewHost.h"
#include "tests/support/TestSupport.h"
#include "tests/x11/X11TestSupport.h"

#include <QBackingStore>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <sys/mman.h>
#include <xcb/xcb.h>

using namespace kb::view;

namespace {
using kb::test::serverPixels;
using kb::test::settle;
// What a full drawing of the host's layout makes.
QImage fullDrawing(const ViewHost& host) {
    QImage out(host.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    host.lastLayout().paint(p);
    return out;
}

// Shows a widget's window as the application does: painting on screen, with no store of Qt's;
// false, and left hidden, where it cannot (no 32-bit window).
bool showDirectly(kb::WidgetPanel& panel) {
    panel.winId();
    panel.watchWindow();
    if (!panel.hostingView()->shownDirectly()) return false;
    panel.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
    settle();
    return true;
}

// The window, the backing store Qt would show it from again, and a grab all hold what a full
// drawing of the host's layout makes.
void expectShowsAFullDrawing(ViewHost& host) {
    const QImage full = fullDrawing(host);
    EXPECT_EQ(serverPixels(xcb_window_t(host.winId()), host.size()), full);
    auto* store = static_cast<QImage*>(host.backingStore()->paintDevice());
    EXPECT_EQ(store->copy(host.rect()), full);
    EXPECT_EQ(host.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), full);
}

// A translucent host on a fixed clock.
class ViewHostWindow : public ::testing::Test {
protected:
    ViewHostWindow() {
        kb::Clock::setShared(&clock);
        host.setAttribute(Qt::WA_TranslucentBackground);
    }
    ~ViewHostWindow() override { kb::Clock::setShared(nullptr); }
    // Shows the host at `size` and waits for it to settle; false when it was never exposed.
    bool show(QSize size) {
        host.resize(size);
        host.show();
        if (!QTest::qWaitForWindowExposed(&host)) return false;
        settle();
        return true;
    }
    // Whether the window takes the picture's pixels as they are (else nothing goes straight to it).
    bool takesPixels() {
        return host.devicePixelRatioF() == 1 && kb::x11::WindowPixels::takesArgb32(uint32_t(host.winId()));
    }
    kb::FixedClock clock{QDateTime::fromString("2026-12-11T21:30:40.250Z", Qt::ISODateWithMs)};
    ViewHost host;
};
}  // namespace

TEST_F(ViewHostWindow, MotionAndDataChangesOfATranslucentWindowGoStraightToTheWindowAndMatchAFullDrawing) {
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
    ASSERT_TRUE(show(QSize(120, 80)));
    if (!takesPixels()) GTEST_SKIP() << "the display offers no 32-bit window";
    const int builds = host.buildCount(), paints = host.paintCount();
    for (int frame = 0; frame < 4; ++frame) {
        clock.advance(0.125);
        Ticker::shared().fire();
        settle();
    }
    // Stepped without a rebuild and without a paint pass of Qt's.
    EXPECT_EQ(host.buildCount(), builds);
    EXPECT_EQ(host.paintCount(), paints);
    expectShowsAFullDrawing(host);
    // A changed reading: built again, drawn where it changed, sent the same way.
    const int grabbed = host.paintCount();  // the grab paints
    reading = "43";
    host.redraw();
    settle();
    EXPECT_EQ(host.buildCount(), builds + 1);
    EXPECT_EQ(host.paintCount(), grabbed);
    expectShowsAFullDrawing(host);
}

TEST_F(ViewHostWindow, AChangeLargerThanAWriteOfTheConnectionIsShownFromTheStoresSharedMemory) {
    // Each step repaints a panel of 400 x 300 pixels in a new colour: far more than the connection
    // carries in one write, so the store presents it; still no paint pass of Qt's.
    host.setContent([] {
        return zstack({
            roundedRectangle(12).fill(QColor(20, 40, 60, 200)),
            timeline(Schedule::periodic(0.125).ambient(), [](const QDateTime& d) {
                const int step = int(std::llround(Schedule::secondsSinceReference(d) * 8) % 16);
                return rectangle().fill(QColor(40 + step * 10, 90, 200 - step * 8, 120 + step * 8)).frame(400, 300);
            }),
        });
    });
    ASSERT_TRUE(show(QSize(440, 340)));
    if (!takesPixels()) GTEST_SKIP() << "the display offers no 32-bit window";
    const int builds = host.buildCount();
    for (int frame = 0; frame < 3; ++frame) {
        const int paints = host.paintCount();
        clock.advance(0.125);
        Ticker::shared().fire();
        settle();
        EXPECT_EQ(host.buildCount(), builds);
        EXPECT_EQ(host.paintCount(), paints);
        expectShowsAFullDrawing(host);  // its grab paints
    }
}

TEST_F(ViewHostWindow, AWidgetWindowKeepsOnlyItsViewsPictureAndShowsItAgainOnAnExpose) {
    // The widget's window paints on screen: Qt's store holds nothing, and what the server lost
    // comes back from the view's picture.
    kb::WidgetPanel panel(QRectF(300, 300, 160, 100));
    ViewHost& view = *panel.hostingView();
    view.setContent([] {
        return zstack({
            roundedRectangle(12).fill(QColor(20, 40, 60, 200)),
            text("42"),
            timeline(Schedule::periodic(0.125).ambient(), [](const QDateTime& d) {
                const double a = Schedule::secondsSinceReference(d);
                return roundedRectangle(12).strokeBorder(QColor(255, 255, 255, int(100 + 100 * std::sin(a))), 1);
            }),
        });
    });
    if (!showDirectly(panel)) GTEST_SKIP() << "the display offers no 32-bit window";
    const auto window = xcb_window_t(panel.winId());
    const auto full = [&] { return fullDrawing(view); };
    const int builds = view.buildCount();
    for (int frame = 0; frame < 3; ++frame) {
        clock.advance(0.125);
        Ticker::shared().fire();
        settle();
        EXPECT_EQ(serverPixels(window, view.size()), full());
    }
    EXPECT_EQ(view.buildCount(), builds);
    // Nothing was ever drawn into Qt's store.
    if (auto* store = static_cast<QImage*>(panel.backingStore()->paintDevice()); store && !store->isNull()) {
        for (int y = 0; y < store->height(); ++y)
            for (int x = 0; x < store->width(); ++x) ASSERT_EQ(store->pixel(x, y), 0u) << x << "," << y;
    }
    // The server forgets the pixels (a cleared window); its expose brings them back.
    QImage blank(view.size(), QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    kb::x11::WindowPixels::put(uint32_t(window), blank, blank.rect(), QPoint());
    auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_clear_area(native->connection(), 1, window, 0, 0, 0, 0);
    xcb_flush(native->connection());
    settle();
    EXPECT_EQ(serverPixels(window, view.size()), full());
}

namespace {
// A turning ring round a rounded box, composed by the window: a stroke's coverage (hundreds of
// rectangles of a region, a row or two each round the corners) times a colour that runs round with t.
class RoundRingPlate final : public MotionPlate {
public:
    explicit RoundRingPlate(QSize size) : size_(size) {
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(), size).adjusted(0.75, 0.75, -0.75, -0.75), 26, 26);
        QPainterPathStroker stroker;
        stroker.setWidth(1.5);
        mask_ = Compose::coverage(stroker.createStroke(path), size);
        area_ = Compose::coveredArea(mask_, size);
    }
    const QRegion& area() const override { return area_; }
    void compose(QImage& image, QPoint origin, double t, const QRegion* clip) const override {
        const QRegion where = (clip ? area_.translated(origin) & *clip : area_.translated(origin)) & image.rect();
        for (const QRect& r : where)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const int bx = x - origin.x(), by = y - origin.y();
                    const double a = std::atan2(by - size_.height() / 2.0, bx - size_.width() / 2.0) - t;
                    const int k = int(std::lround(127 + 120 * std::cos(a)));
                    const quint32 cover = mask_[size_t(by) * size_t(size_.width()) + size_t(bx)];
                    auto* px = reinterpret_cast<quint32*>(image.scanLine(y)) + x;
                    *px = Compose::over(Compose::scaled(qPremultiply(qRgba(k, 255 - k, 200, 220)), cover), *px);
                }
    }

private:
    QSize size_;
    std::vector<uchar> mask_;
    QRegion area_;
};
class RoundRingArt final : public ValuedArt<RoundRingArt> {
public:
    std::shared_ptr<const MotionPlate> plate(QSize size, double) const override { return std::make_shared<RoundRingPlate>(size); }
    std::tuple<> value() const { return {}; }
    std::vector<QRectF> holes(QSizeF size, double) const override { return {QRectF(27, 27, size.width() - 54, size.height() - 54)}; }
};
}  // namespace

TEST(WidgetWindow, AComposedRingGoesToTheServerInAFewPutsAFrameAndShowsAFullDrawing) {
    // A widget window's ring, composed 8 times a second: its frames go out as a few rectangles
    // (the ring's area is hundreds), each cut to what changed, and the server shows what a full
    // drawing shows at every frame.
    kb::FixedClock clock(QDateTime::fromString("2026-12-11T21:30:40.000Z", Qt::ISODateWithMs));
    kb::Clock::setShared(&clock);
    kb::WidgetPanel panel(QRectF(300, 300, 260, 150));
    ViewHost& view = *panel.hostingView();
    auto art = std::make_shared<const RoundRingArt>();
    view.setContent([art] {
        return zstack({
            roundedRectangle(26).fill(QColor(20, 40, 60, 200)),
            timeline(Schedule::frames(8).ambient(), [art](const QDateTime& d) { return composedMotion(art, d); }),
            text("42"),
        });
    });
    if (!showDirectly(panel)) GTEST_SKIP() << "the display offers no 32-bit window";
    ASSERT_EQ(view.composedCount(), 1);
    ASSERT_GT(RoundRingPlate(view.size()).area().rectCount(), 200);
    const auto window = xcb_window_t(panel.winId());
    const int builds = view.buildCount();
    QImage before = serverPixels(window, view.size());
    for (int frame = 1; frame <= 8; ++frame) {
        SCOPED_TRACE(frame);
        const std::uint64_t puts = kb::x11::WindowPixels::putCount();
        clock.advance(0.125);
        Ticker::shared().fire();
        settle();
        EXPECT_LE(kb::x11::WindowPixels::putCount() - puts, 16u);
        const QImage shown = serverPixels(window, view.size());
        EXPECT_NE(shown, before);
        EXPECT_EQ(shown, fullDrawing(view));
        before = shown;
    }
    EXPECT_EQ(view.buildCount(), builds);
    panel.hide();
    kb::Clock::setShared(nullptr);
}

TEST(WindowPixels, SharedMemoryIsToldFromTheProcesssOwn) {
    // What a backing store hands the X server is a shared mapping; the heap and private mappings are not.
    void* shared = mmap(nullptr, 1 << 16, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    void* own = mmap(nullptr, 1 << 16, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    ASSERT_NE(own, MAP_FAILED);
    const auto heap = std::make_unique<char[]>(64);
    EXPECT_TRUE(kb::x11::WindowPixels::inSharedMemory(shared));
    EXPECT_TRUE(kb::x11::WindowPixels::inSharedMemory(static_cast<char*>(shared) + (1 << 16) - 1));
    EXPECT_FALSE(kb::x11::WindowPixels::inSharedMemory(own));
    EXPECT_FALSE(kb::x11::WindowPixels::inSharedMemory(heap.get()));
    EXPECT_FALSE(kb::x11::WindowPixels::inSharedMemory(nullptr));
    munmap(shared, 1 << 16);
    munmap(own, 1 << 16);
}

TEST(WindowPixels, SmallPutsGoThroughMemorySharedWithTheServerAndNoneIsOverwrittenBeforeItIsRead) {
    // Three rounds of 1024 squares put in one go: four times what the shared ring holds, so the
    // later ones go through the connection while the server has read none of the first. Every
    // square must arrive with its own colour, every round (the ring used again after each).
    auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = native ? native->connection() : nullptr;
    if (!c) GTEST_SKIP() << "not on X";
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, 32, pixmap, screen->root, 1024, 1024);
    kb::x11::WindowPixels::setSharedMemoryThreshold(0);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        QImage expected(1024, 1024, QImage::Format_ARGB32_Premultiplied);
        QImage square(32, 32, QImage::Format_ARGB32_Premultiplied);
        for (int i = 0; i < 1024; ++i) {
            square.fill(QColor::fromHsv((i * 7 + round * 120) % 360, 100 + i % 2 * 100, 80 + i % 160, 255 - i % 3 * 60));
            const QPoint at(i % 32 * 32, i / 32 * 32);
            kb::x11::WindowPixels::put(pixmap, square, square.rect(), at);
            QPainter p(&expected);
            p.setCompositionMode(QPainter::CompositionMode_Source);  // a put replaces what was there
            p.drawImage(at, square);
        }
        // A pass of the event loop that may wait, as the application's: the puts and a fence leave.
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_EQ(serverPixels(pixmap, expected.size()), expected);
    }
    EXPECT_TRUE(kb::x11::WindowPixels::putsShareMemory()) << "the server offers no MIT-SHM 1.2";
    kb::x11::WindowPixels::setSharedMemoryThreshold(2 * 1024 * 1024);
    xcb_free_pixmap(c, pixmap);
}
