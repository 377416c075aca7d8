#pragma once
// The on-screen window list of the X server, as the overlap watcher needs it: for every managed
// client window (EWMH _NET_CLIENT_LIST_STACKING, bottom to top) its layer, owner process, opacity
// and frame. Only geometry and these properties are read, never titles or contents.
#include <QRectF>
#include <QVector>
#include <cstdint>
#include <optional>

namespace kb {

struct WindowInfo {
    static constexpr int dockLayer = 20;
    // 0 for ordinary application windows (normal or dialog type, not kept above or below others);
    // -1 for kept-below and desktop windows, 3 for kept-above, `dockLayer` for docks and panels;
    // absent when the window is not shown (minimised, on another workspace).
    std::optional<int> layer;
    std::optional<std::int64_t> pid;  // _NET_WM_PID
    std::optional<double> alpha;      // _NET_WM_WINDOW_OPACITY as 0…1
    std::optional<QRectF> bounds;     // outer frame, global X coordinates (origin top-left, y down), logical pixels
};

namespace WindowList {

// The current list; empty without an X server or a window manager that keeps the EWMH list.
QVector<WindowInfo> onScreen();

}  // namespace WindowList
}  // namespace kb
