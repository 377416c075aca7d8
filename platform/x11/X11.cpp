/*
 * Asks and tells the X server about windows, mostly over the connection Qt already holds. Helpers
 * that take no connection fetch it through connection() and answer with an empty, false or none
 * value when there is none; those that take one also work on a connection from connectOwn. Frame
 * sizes come in steps: requestFrameExtents asks the window manager, frameExtentsChanged spots the
 * resulting property event, and frameExtents then reads the value. Queries block for the server's
 * reply, while messages and resizes are only flushed out.
 */
#include "platform/x11/X11.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xinput.h>

namespace kb::x11 {

xcb_connection_t* connection() {
    // Asked for with every pixel put of an animation: the lookup is made once per application.
    static const QGuiApplication* askedOf = nullptr;
    static xcb_connection_t* found = nullptr;
    if (!qGuiApp) return nullptr;
    // The result is kept even when it is null, so on a platform other than X11 the native
    // interface is looked up only once per application object.
    if (askedOf != qGuiApp) {
        auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        found = native ? native->connection() : nullptr;
        askedOf = qGuiApp;
    }
    return found;
}

// Takes the first screen of the setup data, which xcb already holds locally, so this costs no
// round trip.
xcb_window_t rootWindow() {
    xcb_connection_t* c = connection();
    if (!c) return XCB_NONE;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : XCB_NONE;
}

// The returned reference points at static storage that is refilled when the connection changes, so
// a caller keeping atoms across such a change must copy them.
const Atoms& atoms() {
    static xcb_connection_t* internedFor = nullptr;
    static Atoms result;
    xcb_connection_t* c = connection();
    if (!c) {
        static const Atoms none;
        return none;
    }
    if (internedFor == c) return result;
    struct Entry {
        const char* name;
        // A pointer to member lets one loop fill the whole struct; a new atom needs a field in
        // Atoms and a row here.
        xcb_atom_t Atoms::*field;
    };
    static const Entry entries[] = {
        {"_NET_WM_STATE", &Atoms::netWmState},
        {"_NET_WM_STATE_ABOVE", &Atoms::netWmStateAbove},
        {"_NET_WM_STATE_BELOW", &Atoms::netWmStateBelow},
        {"_NET_WM_STATE_STICKY", &Atoms::netWmStateSticky},
        {"_NET_WM_STATE_SKIP_TASKBAR", &Atoms::netWmStateSkipTaskbar},
        {"_NET_WM_STATE_SKIP_PAGER", &Atoms::netWmStateSkipPager},
        {"_NET_WM_DESKTOP", &Atoms::netWmDesktop},
        {"_NET_RESTACK_WINDOW", &Atoms::netRestackWindow},
        {"_NET_CLIENT_LIST_STACKING", &Atoms::netClientListStacking},
        {"_NET_FRAME_EXTENTS", &Atoms::netFrameExtents},
        {"_NET_REQUEST_FRAME_EXTENTS", &Atoms::netRequestFrameExtents},
        {"_NET_ACTIVE_WINDOW", &Atoms::netActiveWindow},
        {"_NET_WM_WINDOW_TYPE", &Atoms::netWmWindowType},
        {"_NET_WM_PID", &Atoms::netWmPid},
        {"EDID", &Atoms::edid},
    };
    // Send every request first, then read the replies: one round trip instead of fifteen.
    xcb_intern_atom_cookie_t cookies[std::size(entries)];
    for (std::size_t i = 0; i < std::size(entries); ++i)
        cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(entries[i].name)), entries[i].name);
    Atoms fresh;
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
        // A failed reply leaves XCB_NONE, which sendRootMessage, property32 and
        // frameExtentsChanged each turn away.
        fresh.*(entries[i].field) = reply ? reply->atom : XCB_NONE;
    }
    result = fresh;
    internedFor = c;
    return result;
}

void sendRootMessage(xcb_window_t window, xcb_atom_t type, std::uint32_t d0, std::uint32_t d1, std::uint32_t d2,
                     std::uint32_t d3, std::uint32_t d4) {
    xcb_connection_t* c = connection();
    if (!c || window == XCB_NONE || type == XCB_NONE) return;
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = type;
    ev.data.data32[0] = d0;
    ev.data.data32[1] = d1;
    ev.data.data32[2] = d2;
    ev.data.data32[3] = d3;
    ev.data.data32[4] = d4;
    // The message names the window it concerns but is delivered to the root, where these two masks
    // bring it to the window manager.
    xcb_send_event(c, 0, rootWindow(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    // No reply is awaited that would push the request out, so without this it could sit in xcb's
    // buffer.
    xcb_flush(c);
}

// On success the caller owns the connection and has to disconnect it; each failure path closes it
// here and returns an empty result.
OwnConnection connectOwn(const char* display) {
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(display, &screenNumber);
    if (!c || xcb_connection_has_error(c)) {
        // xcb hands back a connection object even when connecting failed, and that object still
        // has to be released.
        if (c) xcb_disconnect(c);
        return {};
    }
    auto it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Steps to the screen the display name chose: for ":0.1" screenNumber is 1, so one step
    // reaches the second screen. A number past the end leaves rem at 0.
    for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(c);
        return {};
    }
    return {c, it.data->root};
}

bool pointerButtonDown() {
    xcb_connection_t* c = connection();
    if (!c) return false;
    Reply<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(c, xcb_query_pointer(c, rootWindow()), nullptr));
    constexpr std::uint16_t buttons = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 | XCB_KEY_BUT_MASK_BUTTON_3 |
                                      XCB_KEY_BUT_MASK_BUTTON_4 | XCB_KEY_BUT_MASK_BUTTON_5;
    // The reply's mask also carries modifier keys: Shift with button 1 gives 0x101, of which only
    // 0x100 survives the test.
    return reply && (reply->mask & buttons);
}

bool selectRawEvents(xcb_connection_t* c, xcb_window_t root, std::uint32_t mask) {
    if (!c || root == XCB_NONE) return false;
    // The mask word must directly follow the head, because the request reads mask_len 4-byte words
    // from there.
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } m{};
    m.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    m.head.mask_len = 1;
    m.mask = mask;
    // Checked, so a server without XInput 2 answers here rather than as an error event on the
    // connection (Qt's would log it).
    Reply<xcb_generic_error_t> error(xcb_request_check(c, xcb_input_xi_select_events_checked(c, root, 1, &m.head)));
    return !error;
}

// Climbs one parent per round trip until the parent is the root. For a client inside a window
// manager's frame, the first step moves to the frame and the second returns it. A failed query
// returns the window reached so far.
xcb_window_t topLevelOn(xcb_connection_t* c, xcb_window_t window) {
    if (!c) return window;
    for (;;) {
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        if (!tree || tree->parent == XCB_NONE || tree->parent == tree->root) return window;
        window = tree->parent;
    }
}

xcb_window_t topLevelUnderPointer() {
    xcb_connection_t* c = connection();
    if (!c) return XCB_NONE;
    Reply<xcb_query_pointer_reply_t> at(xcb_query_pointer_reply(c, xcb_query_pointer(c, rootWindow()), nullptr));
    // The child is the root's direct child under the pointer, the same level topLevelOn climbs to,
    // or XCB_NONE over the bare root.
    return at ? at->child : XCB_NONE;
}

std::optional<QPoint> pointerOnRoot() {
    xcb_connection_t* c = connection();
    if (!c) return std::nullopt;
    Reply<xcb_query_pointer_reply_t> at(xcb_query_pointer_reply(c, xcb_query_pointer(c, rootWindow()), nullptr));
    if (!at) return std::nullopt;
    return QPoint(at->root_x, at->root_y);
}

QVector<std::uint32_t> property32(xcb_window_t window, xcb_atom_t property) {
    QVector<std::uint32_t> values;
    xcb_connection_t* c = connection();
    if (!c || window == XCB_NONE || property == XCB_NONE) return values;
    // The length counts 4-byte units, so at most 4096 values are read and a longer list is cut
    // there.
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr));
    // A property that does not exist comes back with format 0 and ends here too.
    if (!reply || reply->format != 32) return values;
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    values.reserve(count);
    for (int i = 0; i < count; ++i) values.append(data[i]);
    return values;
}

QRect windowRect(xcb_window_t window) {
    xcb_connection_t* c = connection();
    if (!c || window == XCB_NONE) return {};
    const auto geometryCookie = xcb_get_geometry(c, window);
    // Geometry gives a position relative to the parent, which may be a frame, so the origin is
    // translated to the root separately. Both requests go out before either reply is read, for one
    // round trip.
    const auto originCookie = xcb_translate_coordinates(c, window, rootWindow(), 0, 0);
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, geometryCookie, nullptr));
    Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(c, originCookie, nullptr));
    if (!geometry || !origin) return {};
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

void resizeWindow(xcb_window_t window, QSize pixels) {
    xcb_connection_t* c = connection();
    // X refuses a zero size, and a negative one would turn huge in the unsigned cast below.
    if (!c || window == XCB_NONE || pixels.width() < 1 || pixels.height() < 1) return;
    const std::uint32_t size[] = {std::uint32_t(pixels.width()), std::uint32_t(pixels.height())};
    xcb_configure_window(c, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_flush(c);
}

std::optional<QMargins> frameExtents(xcb_window_t window) {
    const QVector<std::uint32_t> v = property32(window, atoms().netFrameExtents);  // left, right, top, bottom
    if (v.size() < 4) return std::nullopt;
    // A frame wider than any screen is damage, not a frame.
    const auto side = [](std::uint32_t n) { return int(std::min<std::uint32_t>(n, 4096)); };
    // The property's order differs from QMargins' left, top, right, bottom: values 1, 2, 30, 4
    // become margins 1, 30, 2, 4.
    return QMargins(side(v[0]), side(v[2]), side(v[1]), side(v[3]));
}

void requestFrameExtents(xcb_window_t window) { sendRootMessage(window, atoms().netRequestFrameExtents, 0); }

bool frameExtentsChanged(const QByteArray& eventType, const void* event) {
    if (eventType != "xcb_generic_event_t" || !event || atoms().netFrameExtents == XCB_NONE) return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(event);
    // The top bit marks events sent by another client, so it is masked off: 156 and 28 both count
    // as a property change.
    if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    return static_cast<const xcb_property_notify_event_t*>(event)->atom == atoms().netFrameExtents;
}

bool windowConfigured(const QByteArray& eventType, const void* event) {
    if (eventType != "xcb_generic_event_t" || !event) return false;
    return (static_cast<const xcb_generic_event_t*>(event)->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY;
}

// Nothing is cached, so the answer follows a compositor that starts or stops later.
bool compositorRunning() {
    xcb_connection_t* c = connection();
    if (!c) return false;
    static const char name[] = "_NET_WM_CM_S0";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    if (!atom) return false;
    const xcb_atom_t selection = atom->atom;
    free(atom);
    if (selection == XCB_NONE) return false;  // never interned: nobody has ever owned it
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    free(owner);
    return owned;
}

}  // namespace kb::x11
