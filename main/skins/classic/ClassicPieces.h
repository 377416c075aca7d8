#pragma once
// The classic skin's drawing pieces: the one-point checkerboard that stands in for grey, the level
// bar, the content pane below the title bar and the framed history plot on a dotted grid. Sizes in
// points, y downwards.
#include "platform/view/View.h"

#include <QImage>
#include <optional>
#include <vector>

namespace kb::ClassicSkin {

// Half of the points black, alternating by row: (0, 0), (2, 0) … on even rows, (1, y), (3, y) …
// on odd rows, counted from the frame's top-left corner.
struct Dither {
    // One 2 × 2-point repeat of the pattern; the fill repeats it across the frame in one operation.
    static const QImage& tile();
    view::View body() const;
};

// 12 high, as wide as offered: white, filled from the leading edge by the clamped value (solid
// black, or the checkerboard when dithered), framed in black. Layout id "classic.bar.fill".
struct Bar {
    double value = 0;
    bool dithered = false;
    static constexpr double height = 12;
    // The fill's width in a bar `width` wide: value clamped to 0…1 (not a number: 0).
    static double fillWidth(double width, double value);
    view::View body() const;
};

// The face's content top-leading in the box below the title bar: 14 in from the sides and the
// bottom, titleBar + 12 from the top.
view::View pane(const view::View& content);

// A history on a dotted grid in a black frame: the last 32 values from 0 up to `maxValue` (the
// largest value shown when absent), a straight 1.5-point line.
struct Plot {
    std::vector<double> values;
    std::optional<double> maxValue = std::nullopt;
    static constexpr size_t length = 32;
    // The grid's dots in `size`: every 8 across and 4 down, both edges included.
    static std::vector<QPointF> grid(QSizeF size);
    view::View body() const;
};

}  // namespace kb::ClassicSkin
