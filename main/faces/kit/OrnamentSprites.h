#pragma once
// What a skin's decoration shows a web page besides its picture: its named colours, and its loose
// pieces (sprites), each drawn alone on a small transparent canvas with the point a page places it
// by. Skins build them from the labels and routines their desktop ornaments draw with, so a sprite
// looks as the piece does on the desktop; the site export renders them (main/tools/SiteOrnament.h).
//
// Sizes and points are in points, origin top-left, y downwards.
#include "main/faces/kit/OrnamentGeometry.h"

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace kb::ornament {

// One named colour of a decoration; an accent entry follows the user's override of the moment.
struct Swatch {
    QString key;
    QColor color;
};
struct Palette {
    std::vector<Swatch> swatches;
    std::vector<QColor> gradient;  // the stops of the decoration's gradient, in order; often none
};

// Where a page anchors a sprite: a unit point of the box inside a margin of `pad` points (x and y
// fractions from the left and the top), or a point in points from the sprite's top-left corner.
struct SpriteAnchor {
    enum class Kind { unit, point };
    Kind kind = Kind::point;
    QPointF at;
    double pad = 0;
    static SpriteAnchor unit(QPointF fraction, double pad) { return {Kind::unit, fraction, pad}; }
    static SpriteAnchor point(QPointF at) { return {Kind::point, at, 0}; }
};

// The unit points sprites are anchored by.
namespace unit {
inline constexpr QPointF top{0.5, 0}, topLeading{0, 0}, topTrailing{1, 0}, trailing{1, 0.5}, centre{0.5, 0.5},
    bottom{0.5, 1}, bottomLeading{0, 1};
}

struct Sprite {
    QString name;  // a page's name for it, and its file name without the extension
    QSizeF size;
    std::function<void(QPainter&)> draw;  // onto a clear canvas of `size`
    SpriteAnchor anchor;
};

// A piece of natural size `natural`, drawn by `draw` with its top-left corner at (pad, pad) on a
// canvas `pad` larger on every side, anchored at the unit point `fraction` inside that margin.
Sprite paddedSprite(const QString& name, QSizeF natural, QPointF fraction, double pad,
                    std::function<void(QPainter&, QPointF topLeft)> draw);

// A glow under a label: a halo of `color` of that shadow radius, no offset.
struct Glow {
    QColor color;
    double radius;
};
// One of the decoration's labels at its natural size, padded by `pad`, with a glow when given.
Sprite labelSprite(const QString& name, const Text& text, QPointF fraction, double pad = 4,
                   std::optional<Glow> glow = std::nullopt);

// A piece drawn by one of the decoration's routines on a canvas of a fixed size, anchored at
// `origin`.
Sprite canvasSprite(const QString& name, QSizeF size, QPointF origin, std::function<void(QPainter&)> draw);

}  // namespace kb::ornament
