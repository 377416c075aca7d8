#pragma once
// The small pieces every night face is built from, each drawn from the skin's look: a caption
// (`Label`), a number with its unit (`Figure`), a round gauge (`Ring`), a horizontal gauge (`Bar`)
// and carbon's segmented gauge (`Chevrons`), plus the two cut-corner outlines of the panels.
// Fractions are bounded where they are drawn; none of these parts animates.
//
// Layout identifiers (for tests): "night.label.tick", "night.label.text", "night.figure.value",
// "night.figure.unit", "night.ring", "night.ring.arc", "night.bar", "night.bar.fill",
// "night.bar.knob", "night.chevrons".
#include "main/skins/night/NightLook.h"
#include "platform/view/View.h"

#include <QColor>
#include <QPainterPath>
#include <QString>
#include <optional>
#include <vector>

namespace kb::NightSkin {

// The gradient's colours followed by its first one again, so a ring closes without a seam.
view::Stops closedStops(std::vector<QColor> colors);

struct Label {
    NightLook look;
    QString text;
    std::optional<QColor> color = {};  // none: the look's soft colour

    view::View body() const;
};

struct Figure {
    NightLook look;
    QString value;
    QString unit;
    double size = 40;  // the number's size before the fonts' floor

    view::View body() const;
};

struct Ring {
    NightLook look;
    double value = 0;                  // fraction; 1 = full
    std::optional<QColor> color = {};  // none: the look's accent

    double lineWidth() const;
    // The drawn share: at least 0.002 (an empty gauge shows a dot), at most 1; NaN rests at the dot.
    static double shown(double value);
    view::View body() const;
};

struct Bar {
    NightLook look;
    double value = 0;

    // The bar's own height: 12 for carbon's chevrons, 6 for the others.
    double height() const;
    // The fill width in an offered width: the bounded share, at least 4 points.
    static double fillWidth(double width, double value);
    view::View body() const;
};

struct Chevrons {
    NightLook look;
    double value = 0;

    // How many of the ten segments are lit (value × 10, halves away from zero, 0 … 10).
    static int lit(double value);
    // Segment i's outline in a canvas of `size`.
    static QPainterPath segment(int i, QSizeF size);
    view::View body() const;
};

// A rectangle with its top-right and bottom-left corners cut at 45 degrees (`topRight` and
// `bottomLeft` points along each side), inset by `inset` on every side.
QPainterPath cutCorners(const QRectF& rect, double topRight, double bottomLeft, double inset = 0);

// The carbon panel's outline (both cuts 16) and the obsidian one (28 top right, 26 bottom left).
struct Chamfer {
    double cut = 16;
    double insetAmount = 0;
    Chamfer inset(double amount) const { return {cut, insetAmount + amount}; }
    view::Shape shape() const;
};
struct Shard {
    double big = 28;
    double small = 26;
    double insetAmount = 0;
    Shard inset(double amount) const { return {big, small, insetAmount + amount}; }
    view::Shape shape() const;
};

}  // namespace kb::NightSkin
