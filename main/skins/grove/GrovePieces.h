#pragma once
// The grove skin's botanical marks: the lens-shaped leaf, a sprig of alternating leaves on a curved
// stem, the specimen card most system faces are (a named reading over a small drawing and a note),
// and the six-petalled bloom of the player. Sizes in points; angles in degrees, clockwise on screen.
#include "main/skins/grove/GrovePalette.h"
#include "platform/view/View.h"

#include <QPainterPath>
#include <QString>
#include <vector>

namespace kb::GroveSkin {

// A pointed lens along the rectangle's horizontal midline, tip to tip across its full width; its
// widest point lies a tenth of the height inside the top and bottom edges.
struct Leaf {
    static QPainterPath path(const QRectF& r);
    static view::Shape shape();
    view::View view() const { return view::shape(shape()); }
    operator view::View() const { return view(); }
};

// A stem curving from the left (0.6 of the height down) to the right (0.45 down) with `leaves`
// leaves between its ends, alternately pointing up-right and down-right. None or fewer: the stem
// alone. Fills its frame.
struct Sprig {
    int leaves = 5;
    QColor color = sage;

    static constexpr double stemWidth = 1.2;
    static constexpr double upTurn = -50;    // even leaves
    static constexpr double downTurn = 40;   // odd leaves
    struct LeafPlace {
        QPointF anchor;  // the leaf's base on the stem
        double angle;    // its turn about the anchor
        bool operator==(const LeafPlace&) const = default;
    };
    // Where each leaf sits in a frame of `size`: t = (i + 1) / (leaves + 1) along the stem.
    static std::vector<LeafPlace> places(int leaves, QSizeF size);
    static QPainterPath stem(QSizeF size);
    // The leaf outline about its anchor before turning: L = 0.42 × height long, 0.36 L wide.
    static QRectF leafRect(QSizeF size);
    // The stem's stroke and the leaves as one area to fill (non-zero winding).
    static QPainterPath outline(int leaves, QSizeF size);
    static void draw(QPainter& p, QSizeF size, int leaves, const QColor& color);

    view::View body() const;
    operator view::View() const { return body(); }
};

// A named reading: the name in the accent, the figure in large Didot with its unit, the accessory
// drawing below and the note in small capitals. Layout ids "grove.specimen.*".
struct Specimen {
    // How far the figure shrinks before it is cut: half, so that thousands of gigabytes keep every
    // digit beside their unit on a small card.
    static constexpr double minimumScale = 0.5;

    QString name;
    QString figure;
    QString unit = QStringLiteral("%");
    QString note;
    view::View accessory{};

    view::View body() const;
    operator view::View() const { return body(); }
};

// A flower 96 points across: two faint rings, six terracotta petals radiating from the middle and
// a golden heart, the whole turned by `angle`.
struct Bloom {
    double angle = 0;

    static constexpr double size = 96;
    // Petal i's turn about the centre: i × 60.
    static double petalTurn(int i) { return 60.0 * i; }
    view::View body() const;
    operator view::View() const { return body(); }
};

}  // namespace kb::GroveSkin
