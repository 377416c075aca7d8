#include "tests/x11/FakeTrays.h"

#include <QDBusMessage>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace kb::test {

bool FakeTrayWatcher::publish(QDBusConnection bus) {
    return bus.registerObject("/StatusNotifierWatcher", this,
                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                  QDBusConnection::ExportAllProperties) &&
           bus.registerService("org.kde.StatusNotifierWatcher");
}

void FakeTrayWatcher::registerHost() {
    host_ = true;
    emit StatusNotifierHostRegistered();
}

void FakeTrayWatcher::RegisterStatusNotifierItem(const QString& service) {
    registered << message().service() + ' ' + service;
    emit StatusNotifierItemRegistered(service);
}

namespace {
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_NONE;
    std::free(r);
    return a;
}
}  // namespace

FakeXEmbedTray::FakeXEmbedTray() : c_(xcb_connect(nullptr, nullptr)) {}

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
    xcb_send_event(c_, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&ev));
    xcb_flush(c_);
    return true;
}

std::vector<std::uint32_t> FakeXEmbedTray::dockedPids() {
    while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) {
        if ((ev->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* msg = reinterpret_cast<const xcb_client_message_event_t*>(ev);
            // SYSTEM_TRAY_REQUEST_DOCK is opcode 0; the third field is the window to dock.
            if (msg->type == opcode_ && msg->data.data32[1] == 0) {
                xcb_get_property_reply_t* p = xcb_get_property_reply(
                    c_, xcb_get_property(c_, 0, msg->data.data32[2], pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
                if (p && xcb_get_property_value_length(p) == 4)
                    pids_.push_back(*static_cast<const std::uint32_t*>(xcb_get_property_value(p)));
                std::free(p);
            }
        }
        std::free(ev);
    }
    return pids_;
}

}  // namespace kb::test
