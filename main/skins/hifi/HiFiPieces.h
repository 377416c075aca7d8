#pragma once
// The receiver parts every hi-fi face is made of: the engraved caption, the smoked display window,
// the glowing display line, the nixie tube, the VU meter (its needle swaying a little on its own,
// composed by the widget window itself: platform/view/ComposedMotion.h) and the meter block the
// processor and memory faces are. Sizes in points; angles in degrees from the positive x axis
// towards positive y (clockwise on screen); times in seconds since 2001-01-01 00:00:00 UTC.
#include "main/skins/hifi/HiFiPalette.h"
#include "platform/view/View.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>

namespace kb::HiFiSkin {

// A caption engraved in the faceplate: capitals in the engraved font at 10.5 points, tracked by
// 2 points, in soft. Layout id "hifi.engraving".
struct Engraving {
    QString text;
    QString shown() const { return text.toUpper(); }
    view::View body() const;
    operator view::View() const { return body(); }
};

// A smoked-glass window: `tint` behind, the content centred over the whole window (neither
// padded nor clipped), a sheen over the top half and a dark rim, all one rounded rectangle of
// radius 4. Layout id "hifi.window".
struct Window {
    QColor tint = Qt::black;
    view::View content{};
    view::View body() const;
    operator view::View() const { return body(); }
};

// One line of vacuum-fluorescent text: capitals in the display font (never below 10.5 points),
// glowing in their own colour, cut with an ellipsis where it does not fit.
struct VFD {
    QString text;
    double size = 12;
    QColor color = vfd;
    QString shown() const { return text.toUpper(); }
    view::View body() const;
    operator view::View() const { return body(); }
};

// A nixie tube 54 × 90 showing `digit` in its hot core colour over a faint unlit 8, both glows
// and the 8 in the accent. Layout ids "hifi.nixie", "hifi.nixie.digit".
struct Nixie {
    QString digit;
    static constexpr QSizeF size{54, 90};
    view::View body() const;
    operator view::View() const { return body(); }
};

// A moving-needle VU meter on a cream dial filling what it is offered. The needle shows
// value + 0.035 × wobble(1.6 t, 1.9 × the label's length), fifteen frames a second, and the
// frame of t = 0 where motion is off. Layout ids "hifi.vu" (the dial), "hifi.vu.needle".
struct VUMeter {
    double value = 0;
    QString label;

    static constexpr double fps = 15;
    static constexpr double sway = 0.035;
    // Where a scale position points: −136° + 92° × x.
    static double angle(double x);
    // The needle's angle for a reading: a(min(v, 1.02)) above 0, else a(0); a reading that is not
    // a number rests.
    static double needleAngle(double reading);
    // The reading the needle shows at t.
    static double reading(double value, const QString& label, double t);
    // Whether the needle of a reading moves at all: one that the sway never lifts off the rest
    // or off the stop past the end of the scale stands still, and nothing redraws it.
    static bool sways(double value);

    // The pivot below the bottom edge at (w / 2, 1.35 h), R = 1.1 h, the scale at 0.86 R.
    struct Geometry {
        QPointF pivot;
        double R = 0;
        double scale = 0;
        QPointF at(double degrees, double radius) const;
    };
    static Geometry geometry(QSizeF size);
    // The needle's tip in a dial of `size` for a reading.
    static QPointF tip(QSizeF size, double reading);

    // Everything but the needle and the pivot cover, which never move.
    static view::View dial(const QString& label);
    // The needle alone, composed by the window.
    static view::View swayingNeedle(double value, const QString& label);
    view::View body() const;
    operator view::View() const { return body(); }
};

// A VU meter 84 points high over the engraved title and the glowing reading, inset for a small
// tile. Layout ids "hifi.meter.title", "hifi.meter.reading".
struct Meter {
    QString title;
    QString label;
    double value = 0;
    QString reading;
    view::View body() const;
    operator view::View() const { return body(); }
};

}  // namespace kb::HiFiSkin
