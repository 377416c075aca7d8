#pragma once
// The corkboard's recurring pieces: the push pin, the outlines of the till receipt (a torn zigzag
// bottom edge) and of the ticket (a notch in each side), the ruling of an index card, the grid of
// graph paper and a strip of tape. Sizes in points, y down; the outlines are pure functions of
// the rectangle they are given.
#include "main/skins/cork/CorkPalette.h"
#include "platform/view/View.h"

#include <QPainterPath>
#include <QRectF>
#include <vector>

namespace kb::CorkSkin {

// A push pin, 14 × 14: a soft shadow down and right, the glossy head and a glint.
struct Pin {
    QColor color = red();  // the accent at the time the pin is made

    static constexpr double size = 14;
    view::View body() const;
    operator view::View() const { return body(); }
};

// A till receipt torn off along its bottom edge: straight top and sides, the bottom a zigzag of
// teeth 10 points wide and 5 deep, from the right edge leftwards.
struct ReceiptShape {
    static constexpr double step = 5;  // between the zigzag's points, and the depth of a tooth
    // The zigzag's points from right to left: the first on the bottom edge, then alternately 5
    // points above it; the last pulled in to the left edge. None for a rectangle with no width.
    static std::vector<QPointF> zigzag(const QRectF& rect);
    static QPainterPath path(const QRectF& rect);
    static view::Shape shape() { return view::Shape::custom(path); }
};

// An admission ticket: a rectangle with continuous corners of 6 points and a semicircular notch
// 9 points deep at the middle of either side.
struct TicketShape {
    static constexpr double corner = 6;
    static constexpr double notch = 9;  // the notches' radius
    static QPainterPath path(const QRectF& rect);
    static view::Shape shape() { return view::Shape::custom(path); }
};

// An index card's lines in a card of `size`: the red header rule 30 points down, then blue lines
// every 16 points from 48 while they stay more than 4 points above the bottom.
struct IndexRuling {
    static QRectF header(QSizeF size);
    static std::vector<QRectF> lines(QSizeF size);
    static inline const QColor blue = srgb(0.4, 0.6, 0.85, 0.45);
    view::View body() const;
};

// Graph paper's grid: hairlines every 10 points both ways from the top-left corner.
struct GraphGrid {
    static std::vector<QRectF> vertical(QSizeF size);
    static std::vector<QRectF> horizontal(QSizeF size);
    static inline const QColor color = srgb(0.3, 0.6, 0.75, 0.3);
    // The grid of a sheet of `size` drawn at three pixels a point, kept for the sizes asked last:
    // dozens of hairlines turned with the tile cost the rasteriser far more than one picture does.
    static QImage picture(QSizeF size);
    view::View body() const;
};

// A strip of pale tape, 42 × 14.
struct Tape {
    view::View body() const;
};

}  // namespace kb::CorkSkin
