#pragma once
// A hand-drawn ring: an ellipse stroked in one go that runs a full turn and 30 degrees more, so
// its ends overlap just right of twelve o'clock, its radius jittering by up to 6 % from point to
// point. The jitter comes from a seeded generator: the same seed draws the same ring on every
// redraw, in every render and on every machine. Skins stroke it (never fill it) in their own
// colour and width.
//
// Coordinates in points, y down; angles in degrees clockwise on screen from three o'clock.
#include "platform/view/View.h"

#include <QPainterPath>
#include <QRectF>
#include <array>
#include <cstdint>

namespace kb {

struct WobblyCircle {
    std::int64_t seed = 0;  // not negative

    static constexpr int pointCount = 29;
    static constexpr double firstAngle = -100;  // just left of twelve o'clock
    static constexpr double sweep = 390;
    static constexpr double jitter = 0.06;      // of each half-axis, either way

    // The ring's points in `rect`, from the first to the last.
    std::array<QPointF, pointCount> points(const QRectF& rect) const;
    // Straight lines through the points, open.
    QPainterPath path(const QRectF& rect) const;
    view::Shape shape() const;
    view::View view() const { return view::shape(shape()); }
    operator view::View() const { return view(); }
};

}  // namespace kb
