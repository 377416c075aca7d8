#pragma once
// The geometry of the miniature desktop that theme cards and desktop previews show: a 1440 × 900
// point canvas with a 25-point menu bar at the top and a dock band at the bottom, leaving the visible
// area (0, 25, 1440, 799) in which widgets are placed, top-left origin, y down. Drawing it (wallpaper,
// scene decoration, faces) belongs to the canvas view; this is only where things go.
#include "main/themes/Composition.h"
#include "main/themes/SavedTheme.h"

#include <QRectF>
#include <QSizeF>
#include <vector>

namespace kb {

struct DesktopCanvasLayout {
    static constexpr double width = 1440;
    static constexpr double height = 900;
    static constexpr double menuBarHeight = 25;
    static constexpr double visibleHeight = 799;
    static QSizeF size() { return {width, height}; }
    static QRectF visible() { return {0, menuBarHeight, width, visibleHeight}; }

    Skin wallpaperSkin;  // whose wallpaper fills the canvas
    Skin sceneSkin;      // whose scene decoration is drawn
    // Each widget's record and its frame in the visible area (y down from the visible area's top).
    std::vector<PlacedWidget> widgets;

    // A widget frame moved into canvas coordinates.
    static QRectF onCanvas(const QRectF& frame) { return frame.translated(visible().topLeft()); }

    // The skin's preset placed in the visible area.
    static DesktopCanvasLayout preset(Skin skin);
    // A saved desktop: each widget at (fx × max(0, W − w), fy × max(0, H − h)) with the fractions
    // clamped to 0…1 as applying them would; wallpaper from the desktop's wallpaper skin, else its
    // dominant skin; decoration of the dominant skin.
    static DesktopCanvasLayout saved(const SavedTheme& theme);
};

}  // namespace kb
