/*
 * Plays the desktop's side of the system tray for tests, once over D-Bus and once over plain xcb.
 * On the bus, incoming calls land in slots that record the caller and emit the matching signal. On
 * X, dock requests wait in the connection's queue until dockedPids() or icons() drains it through
 * handleEvents(), so the tray's state moves on only when a test asks. The panel has to exist by
 * then: a request handled without one leaves at most a process id and is not docked later.
 */
#include "tests/x11/FakeTrays.h"

#include <QDBusMessage>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace kb::test {

bool FakeTrayWatcher::publish(QDBusConnection bus) {
    // The object goes up before the name is taken, so a client that sees the name appear finds the
    // object already answering. If the export fails, the name is not requested.
    return bus.registerObject("/StatusNotifierWatcher", this,
                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                  QDBusConnection::ExportAllProperties) &&
           bus.registerService("org.kde.StatusNotifierWatcher");
}

void FakeTrayWatcher::registerHost() {
    // Set before the signal, so a client that reads the property in response to it gets true.
    host_ = true;
    emit StatusNotifierHostRegistered();
}

void FakeTrayWatcher::RegisterStatusNotifierItem(const QString& service) {
    // message() is valid only while a call from the bus is being handled, so this slot is not for
    // direct calls. The sender's bus name goes in front because an item may register with nothing
    // but an object path. Repeated registrations are all kept.
    registered << message().service() + ' ' + service;
    emit StatusNotifierItemRegistered(service);
}

namespace {
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    // The 0 has the server create the atom if it is new. Each call waits for a round trip, and a
    // failed one gives XCB_NONE.
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_NONE;
    std::free(r);
    return a;
}
}  // namespace

FakeXEmbedTray::FakeXEmbedTray(const QString& display)
    : c_(xcb_connect(display.isEmpty() ? nullptr : display.toLocal8Bit().constData(), nullptr)) {}

// Closing the connection has the server destroy the windows made on it, which gives up the
// selection as well.
FakeXEmbedTray::~FakeXEmbedTray() { xcb_disconnect(c_); }

bool FakeXEmbedTray::start() {
    if (xcb_connection_has_error(c_)) return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    const xcb_atom_t selection = atom(c_, "_NET_SYSTEM_TRAY_S0");
    opcode_ = atom(c_, "_NET_SYSTEM_TRAY_OPCODE");
    pidAtom_ = atom(c_, "_NET_WM_PID");
    window_ = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    // This request has no reply, so the owner is read back: unless it is our window, start() fails
    // before announcing anything.
    xcb_set_selection_owner(c_, window_, selection, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, selection), nullptr);
    const bool ours = owner && owner->owner == window_;
    std::free(owner);
    if (!ours) return false;
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = screen->root;
    ev.type = atom(c_, "MANAGER");
    ev.data.data32[0] = XCB_CURRENT_TIME;
    ev.data.data32[1] = selection;
    ev.data.data32[2] = window_;
    // Reaches the clients that watch the root's structure, so applications already running learn
    // of the tray. By now the selection is ours, and they find its owner when they look.
    xcb_send_event(c_, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&ev));
    xcb_flush(c_);
    return true;
}

bool FakeXEmbedTray::showPanel(int height, bool reserve) {
    if (xcb_connection_has_error(c_) || height < 1) return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    const int width = screen->width_in_pixels;
    panel_ = xcb_generate_id(c_);
    const std::uint32_t grey = 0x404040;
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, panel_, screen->root, 0, 0, std::uint16_t(width), std::uint16_t(height),
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, &grey);
    // Type, hints and struts are all set before the map, since a window manager reads them when it
    // takes the window on.
    const xcb_atom_t dock = atom(c_, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, panel_, atom(c_, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
    // Where it asks to be (USPosition | PPosition), not where the window manager would place it.
    std::uint32_t hints[18] = {1 | 4, 0, 0, std::uint32_t(width), std::uint32_t(height)};
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, panel_, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    if (reserve) {
        // left, right, top, bottom, then each side's extent along its edge.
        const std::uint32_t strut[12] = {0, 0, std::uint32_t(height), 0, 0, 0, 0, 0, 0, std::uint32_t(width - 1), 0, 0};
        // For a panel 1920 wide and 28 high: top is 28, and its extent runs from 0 to 1919, both
        // ends included.
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, panel_, atom(c_, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32,
                            12, strut);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, panel_, atom(c_, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4, strut);
    }
    xcb_map_window(c_, panel_);
    xcb_flush(c_);
    panelSize_ = QSize(width, height);
    return true;
}

// Meant to be polled: a call that finds the wrong size asks for the right one and still returns
// false; a later call sees the result.
bool FakeXEmbedTray::panelShown() {
    if (!panel_) return false;
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, panel_), nullptr);
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, panel_), nullptr);
    const bool mapped = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    const bool sized = g && g->width == panelSize_.width() && g->height == panelSize_.height();
    std::free(a);
    std::free(g);
    // A window manager that has just started can frame a dock at a size of its own: ask again.
    if (mapped && !sized) {
        const std::uint32_t size[] = {std::uint32_t(panelSize_.width()), std::uint32_t(panelSize_.height())};
        xcb_configure_window(c_, panel_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        xcb_flush(c_);
    }
    return mapped && sized;
}

void FakeXEmbedTray::remapPanel() {
    if (!panel_) return;
    // Mapping a window that is already mapped does nothing, so it is unmapped first.
    xcb_unmap_window(c_, panel_);
    xcb_map_window(c_, panel_);
    xcb_flush(c_);
}

void FakeXEmbedTray::handleEvents() {
    while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) {
        // The mask drops the bit that marks events sent by another client, as dock requests are:
        // 161 becomes 33, a client message.
        if ((ev->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* msg = reinterpret_cast<const xcb_client_message_event_t*>(ev);
            // SYSTEM_TRAY_REQUEST_DOCK is opcode 0; the third field is the window to dock.
            if (msg->type == opcode_ && msg->data.data32[1] == 0) {
                const xcb_window_t icon = msg->data.data32[2];
                xcb_get_property_reply_t* p =
                    xcb_get_property_reply(c_, xcb_get_property(c_, 0, icon, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
                // A window without a process id is docked all the same, so pids_ can be shorter
                // than icons_.
                if (p && xcb_get_property_value_length(p) == 4)
                    pids_.push_back(*static_cast<const std::uint32_t*>(xcb_get_property_value(p)));
                std::free(p);
                if (panel_) {
                    // Into the panel, sized to it, as a panel's tray does.
                    const int side = panelSize_.height();
                    // Counts the icons already taken: in a panel of 1920 x 28 the first lands at
                    // 1892, the second at 1864. Entries are not removed, so an icon that has gone
                    // keeps its place.
                    const int x = panelSize_.width() - side * int(icons_.size() + 1);
                    xcb_reparent_window(c_, icon, panel_, std::int16_t(x), 0);
                    const std::uint32_t size[] = {std::uint32_t(side), std::uint32_t(side)};
                    xcb_configure_window(c_, icon, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
                    xcb_map_window(c_, icon);
                    xcb_flush(c_);
                    icons_.push_back(icon);
                }
            }
        }
        std::free(ev);
    }
}

std::vector<std::uint32_t> FakeXEmbedTray::dockedPids() {
    handleEvents();
    return pids_;
}

std::vector<QRect> FakeXEmbedTray::icons() {
    handleEvents();
    std::vector<QRect> out;
    for (const xcb_window_t icon : icons_) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, icon), nullptr);
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, icon), nullptr);
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, icon), nullptr);
        // Turns the icon's own corner into root coordinates. For a window already destroyed the
        // replies are null, and it is left out of the result.
        xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
            c_, xcb_translate_coordinates(c_, icon, tree ? tree->root : XCB_NONE, 0, 0), nullptr);
        if (tree && tree->parent == panel_ && a && a->map_state == XCB_MAP_STATE_VIEWABLE && g && at)
            out.emplace_back(at->dst_x, at->dst_y, g->width, g->height);
        std::free(tree);
        std::free(a);
        std::free(g);
        std::free(at);
    }
    return out;
}

}  // namespace kb::test
