#pragma once
// The abyss skin's desktop ornament: brass pipes with flanges running from widget to widget.
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentGeometry.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <array>
#include <vector>

namespace kb::AbyssSkin {

// One pipe between consecutive widgets of the serpentine order: from centre to centre,
// horizontal, vertical, horizontal, with a flange at each elbow.
struct Pipe {
    std::vector<QPointF> points;    // the four corners of the run
    std::array<QPointF, 2> flanges;  // the elbows, first the one level with the earlier widget
};

// The pipes for the widgets (none for fewer than two).
std::vector<Pipe> pipes(const std::vector<ornament::Item>& items);
// Draws the pipes; the decoration keeps them off the widgets with the inverse clip below.
void pipesOrnament(QPainter& p, Skin skin, const std::vector<ornament::Item>& items);

inline constexpr ornament::Clip ornamentClip{4, 12};

}  // namespace kb::AbyssSkin
