#pragma once
// The atlas skin's recurring marks: the numbered figure caption over every face and the compass
// rose of the clock. Sizes in points; compass angles in degrees clockwise from north.
#include "main/skins/atlas/AtlasPalette.h"
#include "platform/view/View.h"

#include <QLineF>
#include <QPolygonF>
#include <QString>
#include <array>

namespace kb::AtlasSkin {

// "FIG. 7", a 10 × 1 ink rule and the title in capitals, 11-point caps with 1.2 points of tracking
// on one line; the figure number in the route colour. Layout ids "atlas.heading.*".
struct Heading {
    qint64 number = 0;
    QString title;

    static QString figure(qint64 number);  // "FIG. 7"
    view::View body() const;
    operator view::View() const { return body(); }
};

// A compass rose sized by the shorter side of its frame and centred in it: a ring, 36 ticks (the
// cardinal ones longer), four cardinal arrows with their letters (north in the route colour) and
// a water-blue needle over an ink hub.
struct CompassRose {
    double heading = 0;

    // Everything the rose draws in a frame of `size`, in the frame's coordinates.
    struct Geometry {
        QPointF centre;
        double radius = 0;             // min(w, h) / 2
        QRectF ring;                   // the circle of radius − 6
        std::array<QLineF, 36> ticks;  // tick i at i × 10°, from inside out to the ring
        std::array<QPolygonF, 4> arrows;   // N, E, S, W: centre, 0.22 r at θ − 0.18 rad, 0.62 r at θ
        std::array<QPointF, 4> letters;    // the letters' centres, 0.78 r out
    };
    static Geometry geometry(QSizeF size);
    // The point `distance` from the centre at `degrees` clockwise from straight up.
    static QPointF at(QPointF centre, double distance, double degrees);
    // The needle's tip: half the radius out at `heading`.
    static QPointF needleTip(QSizeF size, double heading);

    // The ring, ticks, arrows and letters: what stays while the needle turns.
    static view::View card();
    // The needle and hub alone, on a frame as large as the rose.
    static view::View needle(double heading);
    // The needle of the clock: a step of 6° at each whole second of the wall clock, north at the
    // minute (the second of the minute is the same in every zone), composed by the widget window
    // over the card. Its layout id is the needle's.
    static view::View turningNeedle();
    // The step shown at t (seconds since the reference date, a whole minute): the second of the
    // minute, 0 … 59.
    static int step(double t);
    static double stepHeading(int step) { return step * 6.0; }
    view::View body() const;
    operator view::View() const { return body(); }
};

}  // namespace kb::AtlasSkin
