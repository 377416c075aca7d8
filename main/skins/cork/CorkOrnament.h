#pragma once
// The cork skin's desktop ornament: red string looping from widget to widget in reading order,
// tied 10 points below the middle of each widget's top edge and sagging 24 points below the
// lower of its two ends, with a soft shadow on the board. Drawn without a clip, over the edges of
// the widgets' scraps as string on a pinboard is.
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentGeometry.h"

#include <QPainter>
#include <QPainterPath>
#include <vector>

namespace kb::CorkSkin {

// One length of string between two neighbouring widgets: a quadratic curve.
struct String {
    QPointF start, control, end;
    bool operator==(const String&) const = default;
    QPainterPath path() const;
};

inline constexpr double stringDrop = 10;  // below the top edge, where the string is tied
inline constexpr double stringSag = 24;   // of the curve's control point below the lower end
inline constexpr double stringWidth = 1.6;

// The strings for a group of widgets, in serpentine order; none for fewer than two.
std::vector<String> strings(const std::vector<ornament::Item>& items);

void drawOrnament(QPainter& p, Skin skin, const std::vector<ornament::Item>& items);

}  // namespace kb::CorkSkin
