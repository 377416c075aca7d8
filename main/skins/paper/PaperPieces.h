#pragma once
// The paper skin's newspaper marks: the red capital kicker over a story, the one-point ink rule,
// and the standard story of the system faces (kicker, big figure, rule, caption, optional trend).
// Sizes in points.
#include "main/skins/paper/PaperPalette.h"
#include "platform/view/View.h"

#include <QString>
#include <optional>
#include <vector>

namespace kb::PaperSkin {

// The default (sans-serif) design of the system font: the kicker, the calendar's weekday heads and
// the symbols.
inline Font sans(double size, FontWeight weight = FontWeight::regular) {
    return Fonts::sf(size, weight, FontDesign::standard);
}

// `text` in capitals, 10.5-point semibold sans with 1.6 points of tracking, in the accent.
struct Kicker {
    QString text;
    view::View body() const;
};

// A bar of ink exactly one point tall, as wide as offered.
struct Rule {
    view::View body() const;
};

// What a story says: the faces compute it from their readings, the Figure prints it.
struct Story {
    QString kicker;
    QString figure;
    QString caption;
    std::optional<std::vector<double>> trend = std::nullopt;
    bool operator==(const Story&) const = default;
};

// A story at the top of the tile: kicker, the figure in 42-point bold serif (shrinking to 70 %
// before it is cut), a rule, the italic caption (two lines at most) and, with a trend, a 16-point
// line of its last 24 values from 0. Layout ids "paper.figure.*".
struct Figure {
    Story story;
    static constexpr size_t trendLength = 24;
    view::View body() const;
};

}  // namespace kb::PaperSkin
