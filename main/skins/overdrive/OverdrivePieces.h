#pragma once
// The heads-up pieces the overdrive faces are made of: the glitching label, the title line with
// its square marker and index, the row of slanted level segments, the seeded bar code, the whole
// one-number readout and the clock's blinking square. Sizes in points.
#include "main/skins/overdrive/OverdrivePalette.h"
#include "platform/view/View.h"

#include <QColor>
#include <QPolygonF>
#include <QString>
#include <cstdint>
#include <vector>

namespace kb::OverdriveSkin {

// A label on one line with a red copy behind it to the left and a cyan copy to the right, `split`
// points apart. Once every `period` seconds, for 0.35 s, the copies jump three times as far apart
// and 1.5 points below and above it, and the label moves a point right. The bursts of a text open
// 1.37 s earlier per character, so labels of different lengths glitch apart. The window composes
// the two poses itself, and wakes only as a burst opens and closes; with motion off the label
// shows t = 0. Sizes to its text; its copies draw beyond it. Layout id "overdrive.glitch".
struct Glitch {
    QString text;
    Font font;
    double split = 1.5;
    QColor color = ink;  // the label's own colour (the face's foreground)

    static constexpr double period = 6;
    // The bursts' seed: the number of characters.
    static double seed(const QString& text);
    // Whether the label of `text` glitches at t seconds since the reference date.
    static bool glitching(const QString& text, double t);
    struct Pose {
        QPointF red, cyan, label;  // offsets, x right and y down
    };
    static Pose pose(double split, bool glitching);
    // The three copies in one pose, as the window's frames draw them.
    view::View drawn(bool glitching) const;
    view::View body() const;
    operator view::View() const { return body(); }
};

// A 6 × 6 square, the text in capitals tracked 1.4 and, at the trailing end, the index as two
// digits at 0.7 opacity, all in `color`. Layout ids "overdrive.header", "overdrive.header.title",
// "overdrive.header.index".
struct Header {
    QString text;
    int index = 0;
    QColor color = yellow();  // taken when the header is made

    static QString indexText(int index);  // "%02d"
    view::View body() const;
    operator view::View() const { return body(); }
};

// `count` segments 12 high, 3 apart, filling the width offered, leaning forward (the top edge 3
// points right of the segment's frame, the bottom edge 1.2 left). The first `lit` are lit, the
// last three of the row red, the rest accent; unlit ones faint. Layout id "overdrive.segments".
struct Segments {
    double value = 0;  // a fraction; clamped to 0 … 1
    int count = 14;

    static constexpr double height = 12, gap = 3, lean = 0.35, shift = 3;
    // The nearest whole number to clamp(value) × count, halves away from zero; a value that is not
    // a number lights none.
    static int lit(double value, int count);
    static QColor colour(int index, int lit, int count);
    // Segment `index`'s outline in a row `width` wide.
    static QPolygonF outline(int index, int count, double width);
    view::View body() const;
    operator view::View() const { return body(); }
};

// Black bars and gaps each 1, 2 or 3 points wide, drawn from the seed: the same seed always gives
// the same bars. Fills the frame it is given; the last bar may run past its right edge and is
// clipped. Layout id "overdrive.barcode".
struct Barcode {
    int seed = 0;

    struct Bar {
        double x, width;
        bool operator==(const Bar&) const = default;
    };
    // The bars of a code `width` wide, left to right.
    static std::vector<Bar> bars(int seed, double width);
    view::View body() const;
    operator view::View() const { return body(); }
};

// The whole content of a one-number face with its padding: the header at the top; at the bottom
// the glitching figure with its unit, the segments and the code line. Layout ids
// "overdrive.readout.figure", "overdrive.readout.unit", "overdrive.readout.code".
struct Readout {
    QString title;
    int index = 0;
    QString figure;
    QString unit;
    double value = 0;
    QString code;
    QColor foreground = ink;

    view::View body() const;
    operator view::View() const { return body(); }
};

// The clock's 7 × 7 red square, opaque while the whole part of 1.5 t is even and at 0.25 opacity
// while it is odd: it blinks every two thirds of a second. The window composes it on a grid of 4
// frames a second, waking only when it changes; with motion off it is opaque. Layout id
// "overdrive.live".
struct LiveSquare {
    static constexpr double side = 7, fps = 4;
    static double opacity(double t);
    view::View body() const;
    operator view::View() const { return body(); }
};

}  // namespace kb::OverdriveSkin
