#pragma once
// What lies under a live widget window: the desktop picture the application set for its screen, for
// the chrome that frosts it (a window cannot blur what lies behind it on X11). The widget hosts
// carry it to the skin's chrome; pictures (previews, renders) have none.
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace kb {

// The desktop picture, and where the top-left corner of the surface being painted sits on it, in
// points. The picture's device pixel ratio maps its pixels to points.
struct DesktopBackdrop {
    QImage picture;
    QPointF origin;

    // The backdrop of a window whose top-left corner lies at `windowOrigin` (points, from the
    // screen's top-left) on a screen of `screenSize` points and `pixelRatio` device pixels per
    // point, whose desktop picture is the file at `path`, drawn to cover the screen as desktops
    // show pictures. Absent when the file cannot be read. The screen-sized picture is kept for
    // the last few files, so moving a widget does not read the file again. Main thread only.
    static std::optional<DesktopBackdrop> desktop(const QString& path, QSizeF screenSize, double pixelRatio,
                                                  QPointF windowOrigin);
};

}  // namespace kb
