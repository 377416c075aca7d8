#pragma once
// The bauhaus skin's desktop ornament: a poster of flat primaries around the widgets. A yellow sun
// behind the lead widget, an ink bar through every row of two or more widgets, an ink spine down
// through the lead widget, a red disc on the group's bottom-right corner, a blue square over its
// top-left corner and an ink triangle off its top-right corner. Drawn without a clip: the widgets
// cover whatever falls under them.
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentGeometry.h"

#include <QMarginsF>
#include <QPainter>
#include <QPolygonF>
#include <vector>

namespace kb::BauhausSkin {

// The sun's radius to the lead widget's height.
inline constexpr double sunRatio = 0.72;

// Where the shapes go for a group of widgets (at least one item), in canvas points.
struct Poster {
    QPointF sun;               // the sun's centre
    double sunRadius;          // 0.72 × the lead widget's height
    std::vector<QRectF> bars;  // 8 points high, 24 beyond the row at either end
    QRectF spine;              // 8 wide, 20 beyond the group above and below
    QRectF redDisc;            // the square the disc fills: radius 80 about the bottom-right corner
    QRectF square;             // 90 × 90, 26 outside the top-left corner
    QPolygonF triangle;        // its right angle 20 outside the top-right corner
};
Poster poster(const std::vector<ornament::Item>& items);

// The shapes in order, each over the ones before: sun, bars, spine, red disc, square, triangle.
void draw(QPainter& p, const Poster& poster);

// The definition's ornament routine.
void drawOrnament(QPainter& p, Skin skin, const std::vector<ornament::Item>& items);
// How far the poster reaches beyond one widget: the sun, should that widget lead, for the frame
// it overhangs most. The bars, the spine and the corner shapes stand around the whole group.
QMarginsF reach(Skin skin);
// The same for a widget of `frame`.
QMarginsF reachOf(Skin skin, QSizeF frame);

}  // namespace kb::BauhausSkin
