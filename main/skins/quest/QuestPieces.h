#pragma once
// The quest skin's drawing pieces: pixel-art sprites, the status bar of hit and magic points, a
// gold label beside its value, and the gauge the single-reading faces share. Sizes in points,
// y downwards.
#include "platform/view/View.h"

#include <QColor>
#include <QRectF>
#include <QStringList>
#include <functional>
#include <vector>

namespace kb::QuestSkin {

// Pixel art from rows of characters (the tables of QuestPalette.h), as large as its frame allows:
// square cells of pitch min(width / columns, height / rows) from the top-left corner; what is left
// over stays empty at the right or the bottom.
struct Sprite {
    QStringList rows;
    QColor color;
    QColor outline = Qt::black;
    QColor highlight = Qt::white;

    // A cell's square, 0.3 wider and taller than the pitch so neighbours overlap without seams.
    struct Cell {
        QRectF rect;
        QChar mark;  // '#', 'o' or '+'
        bool operator==(const Cell&) const = default;
    };
    static constexpr double overlap = 0.3;
    // The pitch in a frame of `size`; 0 without rows or for a size that is not a positive number.
    static double pitch(const QStringList& rows, QSizeF size);
    // The filled cells in a frame of `size`, row by row.
    static std::vector<Cell> cells(const QStringList& rows, QSizeF size);
    view::View body() const;
};

// 12 high, as wide as offered: a dark track, the fill in three bands of `color` 2 inside it, and
// a white frame. Layout id "quest.bar.fill".
struct StatusBar {
    double value = 0;
    QColor color;
    static constexpr double height = 12;
    // The fill's width in a bar `width` wide: (width − 4) × value clamped to 0…1, never negative.
    static double fillWidth(double width, double value);
    view::View body() const;
};

// One line: the label in gold at the leading edge, the value at the trailing edge.
struct Stat {
    QString label;
    QString value;
    view::View body() const;
};

// The single-reading faces: the title in gold at the top, then at the bottom the reading large,
// a status bar and a detail line.
struct Gauge {
    QString title;
    QString reading;
    QString detail;
    double value = 0;
    QColor color;
    view::View body() const;
};

// Everything `v` draws over its hard shadow: black at 0.8, no blur, 1.5 right and down.
view::View hardShadow(const view::View& v);

// A face with a moving hand is laid out twice in one place: the still layer, over its hard shadow,
// with an empty place where the hand goes, and over it the hand's layer, where everything else
// takes its room without drawing. A hop then draws the hand again alone, never the shadow of the
// whole face.
enum class Layer { still, hand };
// `v` where it belongs to `layer` (`hand`: only the hand shows), else its room alone.
view::View only(const view::View& v, Layer shownIn, Layer layer);
// The two layers of a face made by `build`, the still one over its shadow.
view::View handLayers(const std::function<view::View(Layer)>& build);

// The pointing hand of the menus, hopping 2 points right every other third of a second at 12
// frames a second while motion runs; at rest with motion off. It carries its own hard shadow.
struct Cursor {
    static constexpr double fps = 12;
    static constexpr double size = 10;
    // Its offset at the animation time t: 2 × (⌊3t⌋ mod 2).
    static double hop(double t);
    // The hand moving in the hand layer; its empty room in the still one.
    static view::View in(Layer layer);
    view::View body() const;
};

}  // namespace kb::QuestSkin
