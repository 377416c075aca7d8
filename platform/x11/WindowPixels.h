#pragma once
// Pixels sent straight to an X window, past Qt's paint pass: a widget whose motion changes a few
// rows many times a second sends just those rows, with no repaint of the backing store, no clearing
// of it and no wait for the server to finish reading shared memory.
#include <QImage>
#include <QRect>
#include <QRegion>
#include <cstddef>
#include <cstdint>

namespace kb::x11 {

class WindowPixels {
public:
    // Whether `window` (an X window id of Qt's connection) shows premultiplied ARGB32 pixels as they
    // lie in memory here: 32 bits deep, a TrueColor visual with 8-bit channels, the server's byte
    // order ours. Asks the server (two round trips); false without X.
    static bool takesArgb32(std::uint32_t window);

    // Queues `source` of `image` (Format_ARGB32_Premultiplied) for `drawable` (a window, or a pixmap
    // of such a window) at `target`, in requests of at most a few hundred kilobytes. They leave
    // before the event loop waits, with whatever else was put meanwhile (the widgets a tick moves
    // go together). Main thread.
    static void put(std::uint32_t drawable, const QImage& image, const QRect& source, QPoint target);
    // How many put requests went to the server so far (tests count them).
    static std::uint64_t putCount();
    // Writes out what was put now instead of when the event loop next waits (a caller timing a
    // whole frame).
    static void flush();

    // Whether small puts now go through memory shared with the server (their pixels cost a copy,
    // not a trip through the connection). Taken up once the puts of two seconds reach 2 MB.
    static bool putsShareMemory();
    // Replaces those 2 MB (tests take it up at once with 0).
    static void setSharedMemoryThreshold(size_t bytes);

    // Whether `address` lies in memory this process shares with another (the shared memory a
    // backing store hands the X server), not in its own heap.
    static bool inSharedMemory(const void* address);

    // Makes `image` (Format_ARGB32_Premultiplied) the background of `window`, from its top-left
    // corner: the server keeps the pixels and shows them on every expose by itself, so the window
    // needs no picture or backing store of ours. False, with nothing changed, when the window does
    // not take such pixels or the server cannot hold them.
    static bool setBackground(std::uint32_t window, const QImage& image);

    // Without a compositing manager a translucent window shows black wherever it is clear, so such
    // a window is shaped to what it draws: the pixels of `picture` at least `alphaThreshold` opaque
    // (a quarter by default), in logical coordinates of the picture; empty when there are none.
    static constexpr int shapeAlphaThreshold = 64;
    static QRegion opaqueArea(const QImage& picture, int alphaThreshold = shapeAlphaThreshold);
};

}  // namespace kb::x11
