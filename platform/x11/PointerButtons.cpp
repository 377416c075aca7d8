/*
 * Keeps a bit mask of the buttons held and signals when it leaves zero or returns to it. The
 * constructor selects the raw events and, only if that works, installs the object as a native
 * event filter; `nativeEventFilter` then picks the raw button events out of Qt's event stream and
 * lets the others go on to Qt.
 */
#include "platform/x11/PointerButtons.h"

#include "platform/PlatformLog.h"
#include "platform/x11/X11.h"

#include <QCoreApplication>
#include <xcb/xinput.h>

namespace kb::x11 {

PointerButtons& PointerButtons::shared() {
    static auto* watch = new PointerButtons;
    return *watch;
}

PointerButtons::PointerButtons() {
    xcb_connection_t* c = connection();
    if (!c) return;
    // Qt has said its XInput version on this connection already; saying another would be refused.
    const auto* xi = xcb_get_extension_data(c, &xcb_input_id);
    if (!xi || !xi->present ||
        !selectRawEvents(c, rootWindow(), XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE)) {
        qCWarning(lcX11, "Pointer buttons unseen: the X server has no XInput 2");
        return;
    }
    opcode_ = xi->major_opcode;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool PointerButtons::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !message) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC) return false;
    const auto* ge = static_cast<const xcb_ge_generic_event_t*>(message);
    if (ge->extension != opcode_ ||
        (ge->event_type != XCB_INPUT_RAW_BUTTON_PRESS && ge->event_type != XCB_INPUT_RAW_BUTTON_RELEASE))
        return false;
    // Press and release share one layout.
    const std::uint32_t button = static_cast<const xcb_input_raw_button_press_event_t*>(message)->detail;
    // Swallowed without a trace in `held_`: the wheel's clicks, and numbers outside the mask's 32
    // bits, for which the shift would be undefined.
    if (button < 1 || button > 32 || (button >= 4 && button <= 7)) return true;
    const std::uint32_t bit = 1u << (button - 1);
    // Example: button 1 down, 3 down, 1 up, 3 up takes `held_` through 1, 5, 4, 0; `pressed` goes
    // out at the first step and `released` at the last.
    const bool before = held();
    if (ge->event_type == XCB_INPUT_RAW_BUTTON_PRESS)
        held_ |= bit;
    else
        held_ &= ~bit;
    if (!before && held()) emit pressed();
    if (before && !held()) emit released();
    // Qt selected none of these: they are ours alone.
    return true;
}

}  // namespace kb::x11
