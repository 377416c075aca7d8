#pragma once
// Pixels a view host puts straight into its top-level window, past Qt's paint pass (a motion that
// changes a few rows many times a second sends just those rows). The view kit knows no window
// system: the X11 backend implements this (platform/x11/X11WindowPuts.h) and the program's entry
// installs it; until then hosts put nothing directly and repaint through Qt. Main thread.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>

namespace kb::view {

class WindowPuts {
public:
    virtual ~WindowPuts() = default;
    // Whether `window` (a native window id) shows premultiplied ARGB32 pixels as they lie in memory
    // here; a host asks once per window.
    virtual bool takesArgb32(std::uint32_t window) = 0;
    // Queues `source` of `image` (Format_ARGB32_Premultiplied) for `window` at `target`.
    virtual void put(std::uint32_t window, const QImage& image, const QRect& source, QPoint target) = 0;
    // Whether small puts now go through memory shared with the window system (their pixels cost a
    // copy, not a trip through the connection).
    virtual bool putsShareMemory() = 0;
    // Whether `address` lies in memory this process shares with the window system (a backing
    // store's pixels, presented without a put).
    virtual bool inSharedMemory(const void* address) = 0;

    // The puts the hosts use; a do-nothing one (no window takes pixels directly) until one is set.
    static WindowPuts& shared();
    // Installs `puts` (kept by the caller for the process's life); nullptr puts the do-nothing one back.
    static void setShared(WindowPuts* puts);
};

}  // namespace kb::view
