#pragma once
// The chalk skin's strokes and marks. Every line the skin draws is a straight segment turned
// hand-drawn by `wobble`: a polyline whose inner points stray sideways by a seeded amount, so a
// stroke looks the same on every redraw, in every render and on every machine, and two seeds look
// different. The frame, the underline, the hatching, the tally and the heading are built on it;
// the hand-drawn ring is the kit's WobblyCircle.
//
// Coordinates in points, y down. Shapes are stroked (never filled) by their users in their own
// colour and width, with butt caps and mitred joins unless said otherwise.
#include "main/skins/chalk/ChalkPalette.h"
#include "platform/view/View.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <cstdint>
#include <vector>

namespace kb::ChalkSkin {

// The segments a stroke of `length` points is split into: one every 14 points, at least two.
int wobbleSegments(double length);

// An open path from `from` to `to`: the ends exactly on the segment and every inner point moved
// across it by an offset drawn from [−amount, amount]. The generator starts at |seed| + 1, so a
// seed and its negation draw the same stroke. `amount` is zero or more.
QPainterPath wobble(QPointF from, QPointF to, std::int64_t seed, double amount);

// Four chalk strokes around a rectangle, each running `overshoot` past both corners and leaning a
// point or two off the true edge, so the sides cross at the corners.
struct WobblyBox {
    std::int64_t seed = 3;  // the top side's; right, bottom and left take seed + 1, + 2, + 3
    double overshoot = 4;

    static constexpr double amount = 1.4;
    QPainterPath path(const QRectF& rect) const;
    view::Shape shape() const;
    view::View view() const { return view::shape(shape()); }
    operator view::View() const { return view(); }
};

// A chalk line across the middle of its rectangle, rising two points from left to right.
struct Underline {
    std::int64_t seed = 9;

    static constexpr double amount = 1.0;
    QPainterPath path(const QRectF& rect) const;
    view::Shape shape() const;
    view::View view() const { return view::shape(shape()); }
    operator view::View() const { return view(); }
};

// Diagonal chalk hatching over the whole frame, rising to the right at 45 degrees, clipped to it.
struct Hatch {
    QColor color = ink;
    double spacing = 5;  // between neighbouring lines

    static constexpr double lineWidth = 1.3;
    static constexpr double amount = 0.6;
    // Where the lines start along the bottom edge of a w × h frame: −h, −h + spacing, … below w.
    // None for a spacing that is not a positive number, or a frame that is not finite.
    static std::vector<double> positions(double width, double height, double spacing);
    // The seed of the line starting at x: x truncated toward zero, plus 40.
    static std::int64_t seed(double x);
    static void draw(QPainter& p, QSizeF size, const QColor& color, double spacing);
    view::View body() const;
    operator view::View() const { return body(); }
};

// A count in tally marks: groups of four upright strokes crossed by a slash in the accent, one
// group to a 30-point cell, rows wrapping at the frame's width and growing downward unclipped.
struct Tally {
    int count = 0;

    static constexpr double cell = 30;
    struct Group {
        QPointF origin;  // top left of the first stroke
        int marks;       // 1 … 5; five are four strokes and the slash
        bool operator==(const Group&) const = default;
    };
    // The groups of `count` marks in a frame `width` wide; none for zero or fewer.
    static std::vector<Group> groups(int count, double width);
    static void draw(QPainter& p, double width, int count);
    view::View body() const;
    operator view::View() const { return body(); }
};

// A title in hand 14 with a chalk underline of its own colour through the 3-point band beneath it.
struct Heading {
    QString text;
    QColor color = yellow();  // the accent at the moment the heading is made

    view::View body() const;
    operator view::View() const { return body(); }
};

}  // namespace kb::ChalkSkin
