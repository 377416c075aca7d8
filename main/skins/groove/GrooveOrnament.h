#pragma once
// The groove skin's desktop ornament: a broad seventies ribbon through the widgets in serpentine
// order, four concentric bands (rust, orange, the accent, a cream centre line). Drawn under the
// inverse clip of the widgets, so it shows only in the gaps between them; one widget alone gets
// none.
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentGeometry.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <vector>

namespace kb::GrooveSkin {

// The decoration's clip: every widget frame inset by 4 points, corners of 14.
inline constexpr ornament::Clip ornamentClip{4, 14};

// The ribbon's strokes, widest first.
struct Band {
    QColor color;
    double width = 0;
};
std::vector<Band> ribbonBands();
// The smoothed path through the widgets' centres in serpentine order; empty under two widgets.
QPainterPath ribbon(const std::vector<ornament::Item>& items);

// The definition's ornament routine.
void drawOrnament(QPainter& p, Skin skin, const std::vector<ornament::Item>& items);

}  // namespace kb::GrooveSkin
