/*
 * Opens a throwaway connection to the display and returns the reason as text if that fails.
 */
#include "platform/x11/DisplayCheck.h"

#include <QByteArray>
#include <xcb/xcb.h>

namespace kb::x11 {

std::optional<std::string> displayUnavailable() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb")) return std::nullopt;
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) return std::string("DISPLAY is not set");
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    // xcb_connect hands back an object even on failure, so the error check decides, and the object
    // still has to be freed.
    const bool failed = !c || xcb_connection_has_error(c);
    if (c) xcb_disconnect(c);
    if (failed) return "cannot open the X display \"" + display.toStdString() + '"';
    return std::nullopt;
}

}  // namespace kb::x11
