#pragma once
// What the window tests read of the X server and do to it: a window's id, its EWMH states, shapes
// and place in the stacking order, the wait for the screen to catch up, the real pointer driven by
// xdotool, the program under test.
#include "platform/x11/X11.h"

#include <xcb/shape.h>

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegion>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace kb::test {

// An X server of a test's own (Xvfb, no window manager, no compositor), on a free display.
class PrivateXServer {
public:
    explicit PrivateXServer(const QString& size = QStringLiteral("1920x1080")) {
        // The server takes the first free display itself and says which, once it listens there: two
        // servers started at once never pick the same one, nor a client the other's.
        // -noreset: monitors set with xrandr stay when the client that set them leaves.
        xvfb_.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", size + "x24", "-nolisten", "tcp", "-noreset"});
        if (!xvfb_.waitForStarted()) return;
        (void)QTest::qWaitFor([&] { return xvfb_.canReadLine() || xvfb_.state() == QProcess::NotRunning; }, 20000);
        if (const QByteArray number = xvfb_.readLine().trimmed(); !number.isEmpty())
            display_ = QStringLiteral(":") + QString::fromLatin1(number);
    }
    ~PrivateXServer() {
        xvfb_.terminate();
        xvfb_.waitForFinished(3000);
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    const QString& display() const { return display_; }
    // Runs `program` against this server, waiting for it to end.
    void run(const QString& program, const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(program, args);
        ASSERT_TRUE(p.waitForFinished(20000));
        ASSERT_EQ(p.exitCode(), 0) << args.join(' ').toStdString();
    }
    void xdotool(const QStringList& args) { run(QStringLiteral("xdotool"), args); }
    // What `program` prints on this server (empty when it fails).
    QString output(const QString& program, const QStringList& args) const {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(program, args);
        if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }
    QProcessEnvironment environment() const {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        return env;
    }

private:
    QString display_;
    QProcess xvfb_;
};

// Waits until the window manager just started on `display` frames the windows mapped there: it
// announces itself before it takes new windows in, and a window mapped in that moment is never
// shown. Each look maps a probe of its own; all go when the connection closes. False after 10 s.
inline bool windowManagerTakesWindows(const QString& display) {
    const x11::OwnConnection own = x11::connectOwn(display.toLocal8Bit().constData());
    if (!own.connection) return false;
    xcb_connection_t* c = own.connection;
    std::vector<xcb_window_t> probes;
    const bool framed = QTest::qWaitFor([&] {
        for (xcb_window_t probe : probes) {
            x11::Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, probe), nullptr));
            if (tree && tree->parent != own.root) return true;
        }
        const xcb_window_t probe = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, own.root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(c, probe);
        xcb_flush(c);
        probes.push_back(probe);
        return false;
    }, 10000);
    xcb_disconnect(c);
    return framed;
}

// Another program's root picture as root setters leave it on `display` (empty: $DISPLAY): a
// pixmap of one colour, made on a connection of its own whose resources outlive it, named by
// _XROOTPMAP_ID and, for a setter of the same convention (xsetroot, hsetroot, feh), by
// ESETROOT_PMAP_ID too. The pixmap, or XCB_NONE when no X server answers.
inline xcb_pixmap_t othersRootPicture(uint32_t colour, bool esetroot, const QString& display = {}) {
    int number = 0;
    xcb_connection_t* c = xcb_connect(display.isEmpty() ? nullptr : display.toLocal8Bit().constData(), &number);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return XCB_NONE;
    }
    const auto intern = [c](const char* name) {
        x11::Reply<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
        return r ? r->atom : XCB_NONE;
    };
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, screen->root_depth, pixmap, screen->root, screen->width_in_pixels, screen->height_in_pixels);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, XCB_GC_FOREGROUND, &colour);
    const xcb_rectangle_t all{0, 0, screen->width_in_pixels, screen->height_in_pixels};
    xcb_poly_fill_rectangle(c, pixmap, gc, 1, &all);
    xcb_free_gc(c, gc);
    xcb_change_window_attributes(c, screen->root, XCB_CW_BACK_PIXMAP, &pixmap);
    xcb_clear_area(c, 0, screen->root, 0, 0, 0, 0);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, screen->root, intern("_XROOTPMAP_ID"), XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    if (esetroot)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, screen->root, intern("ESETROOT_PMAP_ID"), XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    else
        xcb_delete_property(c, screen->root, intern("ESETROOT_PMAP_ID"));
    xcb_set_close_down_mode(c, XCB_CLOSE_DOWN_RETAIN_PERMANENT);
    x11::Reply<xcb_get_input_focus_reply_t> sync(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    return pixmap;
}

// The atom of `name` on Qt's connection (XCB_NONE without one).
inline xcb_atom_t atom(const char* name) {
    xcb_connection_t* c = x11::connection();
    if (!c) return XCB_NONE;
    x11::Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : XCB_NONE;
}

inline xcb_window_t idOf(QWidget* w) { return static_cast<xcb_window_t>(w->windowHandle()->winId()); }
inline xcb_window_t idOf(QWidget& w) { return idOf(&w); }

// Where `local` (a point of `w`) lies on the screen, in Qt's global coordinates, as the X server
// has `w`'s window now: Qt learns of a move of its own window only once it has handled the report,
// and a point aimed by Qt's idea of the window can miss it.
inline QPoint onServer(QWidget* w, QPointF local) {
    const QPointF origin = QPointF(x11::windowRect(idOf(w)).topLeft()) / w->devicePixelRatioF();
    return (origin + local).toPoint();
}

inline bool hasState(QWidget* w, xcb_atom_t state) { return x11::property32(idOf(w), x11::atoms().netWmState).contains(state); }
inline bool hasState(QWidget& w, xcb_atom_t state) { return hasState(&w, state); }

// Position of a window in the manager's bottom-to-top stacking list (-1 when absent).
inline int stackIndex(QWidget* w) {
    return x11::property32(x11::rootWindow(), x11::atoms().netClientListStacking).indexOf(idOf(w));
}
inline int stackIndex(QWidget& w) { return stackIndex(&w); }

// What the X server holds for `window` (premultiplied ARGB32, as it lies in memory here): the
// window's own pixels, not the composited screen. Null when it cannot be read.
inline QImage serverPixels(xcb_window_t window, QSize size) {
    xcb_connection_t* c = x11::connection();
    if (!c) return {};
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, uint16_t(size.width()), uint16_t(size.height()), ~0u),
        nullptr);
    if (!reply) return {};
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    const uint8_t* data = xcb_get_image_data(reply);
    if (xcb_get_image_data_length(reply) >= size.width() * size.height() * 4)
        for (int y = 0; y < size.height(); ++y)
            std::memcpy(out.scanLine(y), data + size_t(y) * size.width() * 4, size_t(size.width()) * 4);
    else
        out = QImage();
    std::free(reply);
    return out;
}

// The window manager's frame around a window, or the window itself (on Qt's connection, or another).
using x11::topLevelOf;
using x11::topLevelOn;

// A window's shape of `kind` as the server behind `c` holds it (its whole rectangle when
// unshaped), moved by `offset`.
inline QRegion shapeOn(xcb_connection_t* c, xcb_window_t window, xcb_shape_sk_t kind = XCB_SHAPE_SK_BOUNDING,
                       QPoint offset = {}) {
    QRegion region;
    x11::Reply<xcb_shape_get_rectangles_reply_t> r(
        xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, window, kind), nullptr));
    if (!r) return region;
    const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(r.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(r.get()); ++i)
        region += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height).translated(offset);
    return region;
}

// The same on Qt's connection.
inline QRegion shapeOf(xcb_window_t window, xcb_shape_sk_t kind = XCB_SHAPE_SK_BOUNDING, QPoint offset = {}) {
    return shapeOn(x11::connection(), window, kind, offset);
}

// Whether the window manager's frame around `window` has the window's shape of `kind` (a shape
// set on the window reaches the frame later); true for a window without a frame.
inline bool frameShapedAsWindow(xcb_window_t window, xcb_shape_sk_t kind) {
    const xcb_window_t frame = topLevelOf(window);
    if (frame == window) return true;
    const QPoint offset = x11::windowRect(window).topLeft() - x11::windowRect(frame).topLeft();
    return shapeOf(frame, kind) == shapeOf(window, kind, offset);
}
// Whether the frame takes the pointer where the window does (an input shape set after mapping).
inline bool frameTakesInputAsWindow(xcb_window_t window) { return frameShapedAsWindow(window, XCB_SHAPE_SK_INPUT); }

// Waits until `w` stands at `place` (Qt coordinates) as the X server has it, and its frame takes
// the pointer where it does: the window manager may first put a new window elsewhere, and a
// window's input shape reaches the frame after it. False after 5 s.
inline bool standsAt(QWidget* w, const QRect& place) {
    return QTest::qWaitFor([&] { return x11::windowRect(idOf(w)) == place && frameTakesInputAsWindow(idOf(w)); }, 5000);
}

// Waits until the screen shows what the X server holds now: the window manager has framed each
// of `shown` as it stands (the frame's outline is the window's) and let go of each of `hidden`
// and of those of `shown` that are hidden, and then the compositor has painted a mark put up and
// taken down after that. False after 10 s.
inline bool screenCaughtUp(const QList<QWidget*>& shown, const QList<QWidget*>& hidden = {}) {
    xcb_connection_t* c = x11::connection();
    const xcb_window_t root = x11::rootWindow();
    const auto letGo = [&](QWidget* w) { return !w->windowHandle() || topLevelOf(idOf(w)) == idOf(w); };
    const auto framedAsItIs = [&](QWidget* w) {
        return w->isVisible() ? frameShapedAsWindow(idOf(w), XCB_SHAPE_SK_BOUNDING) : letGo(w);
    };
    if (!QTest::qWaitFor([&] {
            return std::all_of(shown.begin(), shown.end(), framedAsItIs) && std::all_of(hidden.begin(), hidden.end(), letGo);
        }, 10000))
        return false;
    // The compositor answers events in their order and paints once it has answered those waiting:
    // a mark that shows was painted with everything before it.
    const xcb_window_t mark = xcb_generate_id(c);
    const std::uint32_t values[] = {0xff00ffu, 1};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, mark, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(c, mark);
    xcb_flush(c);
    const auto markShows = [] {
        return (QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 1, 1).toImage().pixel(0, 0) & 0xffffffu) == 0xff00ffu;
    };
    const bool painted = QTest::qWaitFor(markShows, 10000);
    xcb_destroy_window(c, mark);
    xcb_flush(c);
    return QTest::qWaitFor([&] { return !markShows(); }, 10000) && painted;
}

// Waits until the window manager has handled what the X server sent it so far: a click, a raise
// requested by another client. It answers a frame-extents request for a window of ours in the
// order of its events. False after 10 s.
inline bool windowManagerCaughtUp() {
    xcb_connection_t* c = x11::connection();
    if (!c) return false;
    const xcb_atom_t request = atom("_NET_REQUEST_FRAME_EXTENTS");
    if (request == XCB_NONE) return false;
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, x11::rootWindow(), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    x11::sendRootMessage(probe, request, 0);
    const bool answered =
        QTest::qWaitFor([&] { return !x11::property32(probe, x11::atoms().netFrameExtents).isEmpty(); }, 10000);
    xcb_destroy_window(c, probe);
    xcb_flush(c);
    return answered;
}

// Whether `w`'s window holds the X server's keyboard focus.
inline bool holdsInputFocus(QWidget* w) {
    xcb_connection_t* c = x11::connection();
    if (!c || !w->windowHandle()) return false;
    x11::Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return focus && focus->focus == idOf(w);
}

// Runs xdotool (pointer moves and clicks through the X server, as a user's).
inline void xdotool(const QStringList& args) { QProcess::execute(QStringLiteral("xdotool"), args); }
// Moves the real pointer to `global` (Qt coordinates) and clicks the left button there.
inline void clickAt(QPoint global) {
    xdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"});
}

// Waits until the X server has the pointer at `p` (global Qt coordinates): a move that another
// client asked for is done. False after 5 s.
inline bool pointerAt(QPoint p) { return QTest::qWaitFor([&] { return QCursor::pos() == p; }, 5000); }

using x11::topLevelUnderPointer;

// Waits until the pointer lies over `w`'s window and nothing of anyone's covers it there: a press
// now reaches it. False after 5 s.
inline bool pointerOver(QWidget* w) {
    return QTest::qWaitFor([&] { return topLevelUnderPointer() == topLevelOf(idOf(w)); }, 5000);
}

// Counts the mouse buttons let go in the program's windows (in `window`'s alone when given) as Qt
// hands them over: a click or a drag of the real pointer has come to its end there, and what its
// press and moves did has been done. A drag's own release comes back once the drop is done.
class ReleaseCount : public QObject {
public:
    explicit ReleaseCount(QWidget* window = nullptr) : window_(window), anyWindow_(window == nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    int count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A release reaches the window first, then the widget in it: one count a release.
        if (event->type() == QEvent::MouseButtonRelease && watched->isWindowType() &&
            (anyWindow_ || (window_ && watched == window_->windowHandle())))
            ++count_;
        return false;
    }

private:
    QPointer<QWidget> window_;
    bool anyWindow_;
    int count_ = 0;
};

// A window that counts the presses it receives.
class ClickCounter : public QWidget {
public:
    int clicks = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

// Runs the cases `filter` names in a process of this test program's own, with `settings` added to
// this one's environment (a screen's scale is Qt's for the whole process), whatever shard this one
// is: a success when it ends well having passed a case and skipped none; what it printed otherwise.
inline ::testing::AssertionResult passesInOwnProcess(const QString& filter,
                                                     const QList<std::pair<QString, QString>>& settings) {
    QProcess inner;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : settings) env.insert(name, value);
    env.remove("GTEST_TOTAL_SHARDS");
    env.remove("GTEST_SHARD_INDEX");
    inner.setProcessEnvironment(env);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    inner.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + filter});
    if (!inner.waitForFinished(180000)) return ::testing::AssertionFailure() << "still running after 3 minutes";
    const QByteArray output = inner.readAll();
    if (inner.exitCode() == 0 && output.contains("[       OK ]") && !output.contains("[  SKIPPED ]"))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << output.toStdString();
}

// The program itself, beside the test programs' folder.
inline QString appBinary() {
    return QDir(QCoreApplication::applicationDirPath() + "/..").absoluteFilePath(QStringLiteral("kestrelboard"));
}

}  // namespace kb::test
