#pragma once
// The grove skin's desktop ornament: a sage vine wound through the widgets in reading order, a
// leaf every 26 points along it, alternating sides, and a five-petalled flower between every
// second pair of widgets. Drawn under the inverse clip of the widgets, so nothing reaches under
// them; one widget alone gets nothing.
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentGeometry.h"

#include <QPainter>
#include <vector>

namespace kb::GroveSkin {

inline constexpr ornament::Clip ornamentClip{4, 14};

// What the vine carries for a group of widgets, in canvas points.
struct Vine {
    std::vector<QPointF> path;  // the frame centres the smooth stem runs through
    struct VineLeaf {
        QPointF base;
        double angle;   // radians: the stem's direction ± 0.9
        double size;    // 20 for every third leaf, else 15
        bool sage;      // every fourth leaf; the others leaf green
        bool operator==(const VineLeaf&) const = default;
    };
    std::vector<VineLeaf> leaves;
    std::vector<QPointF> flowers;  // midway between snake points 0 and 1, 2 and 3, …
};
Vine vine(const std::vector<ornament::Item>& items);

void draw(QPainter& p, const Vine& vine);

// The definition's ornament routine.
void drawOrnament(QPainter& p, Skin skin, const std::vector<ornament::Item>& items);

}  // namespace kb::GroveSkin
