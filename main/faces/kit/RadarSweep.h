#pragma once
// A radar sweep: a line from the centre turning clockwise, one turn per `period` seconds, with a
// 45-degree wedge fading out behind it. Drawn by `Motion` at 15 frames per second; the still
// frame points the line at 3 o'clock.
#include "platform/view/View.h"

#include <QColor>

namespace kb {

struct RadarSweep {
    QColor color{};
    double period = 4;

    static constexpr double fps = 15;
    static constexpr double wedgeDegrees = 45;
    // The leading angle at time t: degrees clockwise from 3 o'clock in [0, 360); 0 for a period
    // or time that is not usable.
    static double angle(double t, double period);
    // Draws the frame for `angle` into a canvas of `size`.
    static void draw(QPainter& p, QSizeF size, const QColor& color, double angle);

    // The frames of one turn at the frame rate (period × fps, rounded; 1 to 3600), and the one
    // showing at t: the leading line steps a frame's share of the turn at a time.
    static int frames(double period);
    static int frame(double t, double period);

    view::View view() const;
    operator view::View() const { return view(); }
    // The same sweep composed by the widget window itself (platform/view/ComposedMotion.h): each
    // frame of a turn drawn once for the box and kept as its colour's coverage (in a square box a
    // quarter of the turn, the rest turned from it); fills what it is offered.
    view::View composed() const;
};

}  // namespace kb
