#pragma once
// The atlas skin's desktop ornament: a dashed route in the accent wound through the widgets in
// reading order, with a pennant on a pole every 280 points along it (the first 140 points in).
// Drawn under the inverse clip of the widgets; one widget alone gets nothing.
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentGeometry.h"

#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <vector>

namespace kb::AtlasSkin {

inline constexpr ornament::Clip ornamentClip{4, 12};

// What the route carries for a group of widgets, in canvas points.
struct Route {
    std::vector<QPointF> path;     // the frame centres the smooth route runs through
    std::vector<QPointF> pennants;  // the poles' feet: 140, 420, 700 … points along it
};
Route routeThrough(const std::vector<ornament::Item>& items);

// A pennant's pole (foot to top) and its flag, for a foot at `foot`.
QLineF pole(QPointF foot);
QPolygonF pennant(QPointF foot);

void draw(QPainter& p, const Route& route);

// The definition's ornament routine.
void drawOrnament(QPainter& p, Skin skin, const std::vector<ornament::Item>& items);

}  // namespace kb::AtlasSkin
