#pragma once
// The abyss skin's recurring pieces: the engraved brass name plate most faces open with, the
// brass-rimmed gauge of the pressure faces and the chronometer, and the two motions a widget
// window composes itself (platform/view/ComposedMotion.h): the sonar's beam and the ballast's
// bubbles. Sizes in points; times in seconds since 2001-01-01 00:00:00 UTC.
#include "main/faces/kit/NeedleGauge.h"
#include "platform/view/View.h"

#include <QColor>
#include <QDateTime>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <optional>

namespace kb::AbyssSkin {

// A brass capsule 17 points high, 8 points of brass either side of the text, which is shown in
// capitals. Layout id "abyss.plate" (the text "abyss.plate.text").
struct Nameplate {
    QString text;

    static constexpr double height = 17;
    // What the plate shows.
    QString shown() const { return text.toUpper(); }
    view::View body() const;
};

// A cream dial in a 5-point brass rim under a glass highlight; takes the square it is offered.
// Layout id "abyss.gauge".
struct BrassGauge {
    double value = 0;
    QString title;
    std::optional<QString> unit = std::nullopt;
    QStringList labels = {QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("40"), QStringLiteral("60"),
                          QStringLiteral("80"), QStringLiteral("100")};
    double start = 135;
    double sweep = 270;

    static constexpr double rim = 5;
    // The dial inside the rim: a partial scale gets the red band from 0.82 and five major ticks, a
    // full circle twelve and no band; four minor intervals per major one either way.
    NeedleGauge dial() const;
    view::View body() const;
};

// The sonar screen's beam: a 40-degree wedge of the screen filled from clear at its trailing edge
// to `accent` at opacity 0.45 at its leading one, turning once every 4 seconds at 10 frames a
// second, so in 9-degree steps, 40 frames a turn, each drawn once for a screen size and kept.
// Fills the screen's box.
struct SonarBeam {
    QColor accent;

    static constexpr double period = 4;  // seconds a turn
    static constexpr int fps = 10;       // on the process's frame grid, so one wake-up serves every window
    static constexpr int frames = int(period) * fps;
    static constexpr double stepDegrees = 360.0 / frames;
    // The leading edge in degrees clockwise from 3 o'clock at t (the sign of t kept).
    static double angle(double t);
    // The frame of the turn t shows, 0 … frames − 1: the leading edge at stepDegrees a frame.
    static int frame(double t);
    // The beam of the frame that `date` falls in.
    view::View at(const QDateTime& date) const;
};

// The ballast's six bubbles, rising through the tank fifteen times a second (still at t = 0 where
// motion is off): rings of 3, 5 and 7 points, white at opacity 0.5, their 1-point line inside
// their edge. Fills the tank's box.
struct BallastBubbles {
    double rise = 12;  // how far a bubble climbs before it wraps

    static constexpr double fps = 15;
    struct Bubble {
        double diameter = 0;
        QPointF offset;  // from the bottom centre of the tank, y up negative
    };
    // Bubble i (0 to 5) at time t for a climb of `rise` points.
    static Bubble bubble(int i, double t, double rise);
    view::View body() const;
};

}  // namespace kb::AbyssSkin
