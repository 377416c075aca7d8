#pragma once
// Pixels sent straight to an X window, past Qt's paint pass: a widget whose motion changes a few
// rows many times a second sends just those rows, with no repaint of the backing store, no clearing
// of it and no wait for the server to finish reading shared memory.
#include <QImage>
#include <QRect>
#include <cstdint>

namespace kb::x11 {

class WindowPixels {
public:
    // Whether `window` (an X window id of Qt's connection) shows premultiplied ARGB32 pixels as they
    // lie in memory here: 32 bits deep, a TrueColor visual with 8-bit channels, the server's byte
    // order ours. Asks the server (two round trips); false without X.
    static bool takesArgb32(std::uint32_t window);

    // Queues `source` of `image` (Format_ARGB32_Premultiplied) for `window` at `target`, in as many
    // requests as the server's size limit needs. They leave once the current event is handled, with
    // whatever else was put meanwhile (the widgets a tick moves go together).
    static void put(std::uint32_t window, const QImage& image, const QRect& source, QPoint target);
};

}  // namespace kb::x11
