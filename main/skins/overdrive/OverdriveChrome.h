#pragma once
// The overdrive skin's tile: a chamfered panel 4 points inside the tile, its top-left and
// bottom-right corners cut at 45 degrees. Hot kinds (clock, battery) sit on a solid accent body
// with a black tab; the others on near-black glass with a thin accent border and an accent tab.
// Sizes in points.
#include "platform/view/View.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

namespace kb::OverdriveSkin {

// The outline of a rectangle inset by `inset` with its top-left and bottom-right corners cut off
// by `cut` points; the other two corners square. Nothing is clamped: a rectangle narrower or
// lower than twice the cut gives a self-crossing outline.
struct Chamfer {
    double cut = 16;
    double inset = 0;

    // The six corners in drawing order, from the end of the top-left cut along the top edge.
    QPolygonF vertices(const QRectF& rect) const;
    QPainterPath path(const QRectF& rect) const;
    view::Shape shape() const;
};

// Layout ids: "overdrive.panel" (the whole), "overdrive.panel.body", "overdrive.panel.tab".
struct Panel {
    bool hot = false;

    static constexpr double margin = 4;   // from the tile to the body
    static constexpr double border = 1.5;  // the cold border's width
    static constexpr QSizeF tab{34, 4};
    static constexpr double tabFromRight = 14;
    view::View body() const;
    operator view::View() const { return body(); }
};

}  // namespace kb::OverdriveSkin
