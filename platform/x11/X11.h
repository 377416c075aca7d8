#pragma once
// Thin access to the X server behind Qt's xcb platform: the connection, the root window and the
// EWMH atoms, interned once per process with all requests sent before any reply is read.
// Everything here answers "unavailable" (nullptr / XCB_NONE) on other platforms, so callers need
// not check the platform themselves.
#include <xcb/xcb.h>

#include <QByteArray>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QVector>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

namespace kb::x11 {

// A reply or other block xcb allocates for the caller, freed when it goes.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_connection_t* connection();  // nullptr unless Qt runs on xcb
xcb_window_t rootWindow();

// A connection of our own to `display` (nullptr: $DISPLAY), for events Qt's connection does not
// hand out, with the root window of its default screen. The caller disconnects it. A null
// connection when no X server answers.
struct OwnConnection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_NONE;
};
OwnConnection connectOwn(const char* display);

struct Atoms {
    xcb_atom_t netWmState = XCB_NONE;
    xcb_atom_t netWmStateAbove = XCB_NONE;
    xcb_atom_t netWmStateBelow = XCB_NONE;
    xcb_atom_t netWmStateSticky = XCB_NONE;
    xcb_atom_t netWmStateSkipTaskbar = XCB_NONE;
    xcb_atom_t netWmStateSkipPager = XCB_NONE;
    xcb_atom_t netWmDesktop = XCB_NONE;
    xcb_atom_t netRestackWindow = XCB_NONE;
    xcb_atom_t netClientListStacking = XCB_NONE;
    xcb_atom_t netFrameExtents = XCB_NONE;
    xcb_atom_t netRequestFrameExtents = XCB_NONE;
    xcb_atom_t netActiveWindow = XCB_NONE;
    xcb_atom_t netWmWindowType = XCB_NONE;
    xcb_atom_t netWmPid = XCB_NONE;
    xcb_atom_t edid = XCB_NONE;
};
// The atoms of the current connection (all XCB_NONE without one).
const Atoms& atoms();

// Sends an EWMH client message about `window` to the root window and flushes.
void sendRootMessage(xcb_window_t window, xcb_atom_t type, std::uint32_t d0, std::uint32_t d1 = 0,
                     std::uint32_t d2 = 0, std::uint32_t d3 = 0, std::uint32_t d4 = 0);

// Whether a pointer button is held down right now, wherever the pointer is (false without X).
bool pointerButtonDown();

// Selects XInput 2 raw events (XCB_INPUT_XI_EVENT_MASK_RAW_*) of the master devices on `root` for
// the client behind `c`, which has said its XInput version; 0 ends them. Whether the server took it.
bool selectRawEvents(xcb_connection_t* c, xcb_window_t root, std::uint32_t mask);

// The window right under the root that holds `window` on the server behind `c`: the window
// manager's frame around it, or the window itself.
xcb_window_t topLevelOn(xcb_connection_t* c, xcb_window_t window);
inline xcb_window_t topLevelOf(xcb_window_t window) { return topLevelOn(connection(), window); }
// The window right under the root that the X server finds under the pointer (a frame of the window
// manager, or a window without one), or XCB_NONE over the bare root or without X.
xcb_window_t topLevelUnderPointer();
// Where the pointer is, in root pixels (nullopt without X).
std::optional<QPoint> pointerOnRoot();

// Whether a compositing manager runs: someone owns the _NET_WM_CM_S0 selection (the screen whose
// root rootWindow() gives). Without one, a translucent window's clear pixels show black.
bool compositorRunning();

// Where the server has `window`, in root pixels, as of this request (a round trip); empty when
// it cannot say.
QRect windowRect(xcb_window_t window);

// Asks for `window`'s size in pixels (through the window manager, which may refuse it); nothing
// without X.
void resizeWindow(xcb_window_t window, QSize pixels);

// The window manager's frame around `window` (EWMH _NET_FRAME_EXTENTS), in root pixels; nullopt
// until the window manager has set it.
std::optional<QMargins> frameExtents(xcb_window_t window);
// Asks the window manager to set _NET_FRAME_EXTENTS on `window` before it maps it (EWMH
// _NET_REQUEST_FRAME_EXTENTS); it may answer after the window shows, or never.
void requestFrameExtents(xcb_window_t window);
// Whether `event`, what Qt's xcb platform hands a window's nativeEvent (`eventType`
// "xcb_generic_event_t"), says that the window's _NET_FRAME_EXTENTS changed.
bool frameExtentsChanged(const QByteArray& eventType, const void* event);

// Whether `event`, what Qt's xcb platform hands a window's nativeEvent, reports where the window
// now is or how large (a ConfigureNotify, the server's own or one the window manager sent).
bool windowConfigured(const QByteArray& eventType, const void* event);

// A 32-bit-format property of a window (ATOM, CARDINAL or WINDOW lists); empty when absent.
QVector<std::uint32_t> property32(xcb_window_t window, xcb_atom_t property);

}  // namespace kb::x11
