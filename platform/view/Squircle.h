#pragma once
// The "continuous" rounded-corner shape: each corner eases from the straight edge into a circular
// arc with curvature rising smoothly, instead of the circle-meets-line kink of a plain rounded
// rectangle. Built with the corner-smoothing construction (smoothing 0.6: the corner takes
// (1 + 0.6) × radius along each edge); on rectangles too small for that, smoothing drops first and
// then the radius, so the shape degrades to a capsule-like outline without overlaps.
#include <QPainterPath>
#include <QRectF>

namespace kb::view {

inline constexpr double squircleSmoothing = 0.6;

// A closed path of `rect` with continuous corners of `radius` points.
QPainterPath squirclePath(const QRectF& rect, double radius, double smoothing = squircleSmoothing);

// Radii per corner, in points; a corner of 0 is square.
struct CornerRadii {
    double topLeading = 0, topTrailing = 0, bottomTrailing = 0, bottomLeading = 0;
};
// The same with a radius of its own at each corner, each within half the shorter side.
QPainterPath squirclePath(const QRectF& rect, const CornerRadii& radii, double smoothing = squircleSmoothing);

}  // namespace kb::view
