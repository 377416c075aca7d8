#pragma once
// The aero skin's desktop ornament: a soft trail of light through the widgets and three soap
// bubbles beside each. Drawn under the inverse clip of the widgets' frames (inset 4, corners 14).
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentGeometry.h"

#include <QMarginsF>
#include <QPainter>
#include <vector>

namespace kb::AeroSkin {

inline constexpr ornament::Clip ornamentClip{4, 14};

struct Bubble {
    QPointF centre;
    double radius = 0;
    bool operator==(const Bubble&) const = default;
};
// Three bubbles a frame, in item order, from one generator seeded 42: a radius of 5 … 16, a side
// (left when bit 17 of a draw is clear), 4 … 26 points out from that edge, at a height within the
// frame. The same frames in the same order always give the same bubbles.
inline constexpr double bubbleRadiusMin = 5, bubbleRadiusMax = 16;
inline constexpr double bubbleOffsetMin = 4, bubbleOffsetMax = 26;
std::vector<Bubble> bubbles(const std::vector<ornament::Item>& items);

void drawBubble(QPainter& p, const Bubble& b);

// How far the bubbles can stand beyond their widget: the largest, furthest out, with its 1-point
// outline. The trail runs between widgets.
QMarginsF reach(Skin skin);

// The definition's ornament routine.
void drawOrnament(QPainter& p, Skin skin, const std::vector<ornament::Item>& items);

}  // namespace kb::AeroSkin
