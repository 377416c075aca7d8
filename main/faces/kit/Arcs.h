#pragma once
// Arcs and rules: a circular arc in degrees, a pie slice from twelve o'clock, a triangle, a gauge
// of a track arc with a value arc over it, a horizontal line through the middle of its frame and a
// dotted rule built on it.
//
// Angles are degrees from 3 o'clock, growing clockwise on screen (y down): 90 is 6 o'clock, 270
// is 12 o'clock. All views take the size they are offered; the caller sets the frame.
#include "platform/view/View.h"

#include <QColor>
#include <QPainterPath>
#include <vector>

namespace kb {

struct ArcShape {
    double start = 0;
    double sweep = 0;

    // An open arc about the rectangle's centre, radius half the smaller side, from `start` to
    // `start` + `sweep` in the direction of increasing angle. A sweep beyond a full turn draws a
    // full circle; a negative one goes the other way round to the same end angle; angles that are
    // not numbers give an empty path.
    QPainterPath path(const QRectF& rect) const;
    view::Shape shape() const;
    view::View view() const { return view::shape(shape()); }
    operator view::View() const { return view(); }
};

// A pie slice of the disc inscribed in the rectangle (centred, radius half the smaller side): from
// the centre up to twelve o'clock, clockwise round `fraction` of the turn and back to the centre.
// An empty share still shows a sliver (0.001 of the turn, also for NaN); 1 and above is the
// whole disc.
struct Sector {
    double fraction = 0;

    // The slice's angle in degrees: 0.36 … 360.
    static double sweep(double fraction);
    QPainterPath path(const QRectF& rect) const;
    view::Shape shape() const;
    view::View view() const { return view::shape(shape()); }
    operator view::View() const { return view(); }
};

struct ArcGauge {
    double value = 0;
    double start = 135;
    double sweep = 270;
    double lineWidth = 8;
    QColor track{};
    view::Paint fill{};
    Qt::PenCapStyle cap = Qt::RoundCap;

    // The fraction of the sweep the value arc covers: 0.001 at or below 0.001 (a trace is always
    // drawn, also for NaN), 1 above 1.
    static double fraction(double value);

    view::View view() const;
    operator view::View() const { return view(); }
};

// An isosceles triangle filling its frame: pointing up, from the middle of the top edge to the
// bottom-right and bottom-left corners; pointing down, from the top-left and top-right corners to
// the middle of the bottom edge.
struct Triangle {
    bool pointingUp = true;

    static QPainterPath path(const QRectF& rect, bool pointingUp);
    view::Shape shape() const;
    view::View view() const { return view::shape(shape()); }
    operator view::View() const { return view(); }
};

struct HLine {
    static QPainterPath path(const QRectF& rect);  // (minX, midY) to (maxX, midY)
    static view::Shape shape();
    view::View view() const { return view::shape(shape()); }
    operator view::View() const { return view(); }
};

struct DottedLine {
    QColor color{};
    std::vector<double> dash = {1, 3};
    double lineWidth = 1;

    // The pattern actually used: `dash` when its lengths are finite, not negative and add up to at
    // least half a point; otherwise a solid line (a pattern of zeros would never advance).
    std::vector<double> usableDash() const;

    view::View view() const;  // lineWidth high, as wide as offered
    operator view::View() const { return view(); }
};

}  // namespace kb
