#pragma once
// What lies under a live glass pane, apart from the rest of the glass skin so that the tile
// chrome and the widget hosts can carry it.
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace kb::GlassSkin {

// What lies under a live pane: the desktop picture the application set for the screen, and where
// the top-left corner of the surface being painted sits on that picture, in points. The picture's
// device pixel ratio maps its pixels to points.
struct Backdrop {
    QImage picture;
    QPointF origin;

    // The backdrop of a window whose top-left corner lies at `windowOrigin` (points, from the
    // screen's top-left) on a screen of `screenSize` points and `pixelRatio` device pixels per
    // point, whose desktop picture is the file at `path`, drawn to cover the screen as desktops
    // show pictures. Absent when the file cannot be read. The screen-sized picture is kept for
    // the last few files, so moving a widget does not read the file again. Main thread only.
    static std::optional<Backdrop> desktop(const QString& path, QSizeF screenSize, double pixelRatio,
                                           QPointF windowOrigin);
};

}  // namespace kb::GlassSkin
