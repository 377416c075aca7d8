/*
 * Hands the view hosts' direct window puts on to WindowPixels, unchanged and without state of its
 * own.
 */
#include "platform/x11/X11WindowPuts.h"

#include "platform/x11/WindowPixels.h"

namespace kb::x11 {

bool X11WindowPuts::takesArgb32(std::uint32_t window) { return WindowPixels::takesArgb32(window); }

void X11WindowPuts::put(std::uint32_t window, const QImage& image, const QRect& source, QPoint target) {
    WindowPixels::put(window, image, source, target);
}

bool X11WindowPuts::putsShareMemory() { return WindowPixels::putsShareMemory(); }

bool X11WindowPuts::inSharedMemory(const void* address) { return WindowPixels::inSharedMemory(address); }

void X11WindowPuts::install() {
    // Static, so that the pointer given to setShared stays valid after install returns; calling
    // again passes the same instance.
    static X11WindowPuts puts;
    view::WindowPuts::setShared(&puts);
}

}  // namespace kb::x11
