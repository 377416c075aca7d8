#pragma once
// What the site export says of each skin's decoration besides its ornament picture: the named
// colours of its palette (as four sRGB numbers each) and its sprites, the decoration's pieces drawn
// one by one as small transparent pictures, each with the box and anchor point a page places it by.
#include "main/core/Skin.h"

#include <QColor>
#include <QJsonObject>
#include <QPainter>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <array>
#include <functional>
#include <ostream>
#include <vector>

namespace kb::SiteOrnament {

// One named colour of a skin's palette; the accent entries follow the user's override.
struct Swatch {
    QString key;
    QColor color;
};
struct Palette {
    std::vector<Swatch> swatches;
    std::vector<QColor> gradient;  // the night skins' gradient stops, in order; empty for the others
};
Palette palette(Skin skin);

// Red, green, blue and opacity in sRGB, each rounded to three decimals (halves away from zero);
// opaque white for a colour that cannot be converted.
std::array<double, 4> components(const QColor& color);
// The palette as the themes document holds it: key → [r, g, b, a], and "gradient" → [[r, g, b, a] …].
QJsonObject colors(Skin skin);

// Where a page anchors a sprite: a unit point of the box inside a margin of `pad` points, or a
// point in points from the sprite's top-left corner.
struct Anchor {
    enum class Kind { unit, point };
    Kind kind = Kind::point;
    QPointF at;
    double pad = 0;
    static Anchor unit(QPointF fraction, double pad) { return {Kind::unit, fraction, pad}; }
    static Anchor point(QPointF at) { return {Kind::point, at, 0}; }
};

// A sprite's box in points: the picture's size and the anchor within it.
struct Box {
    double w = 0, h = 0, x = 0, y = 0;
    bool operator==(const Box&) const = default;
};
// The box of a picture of `pixels` rendered at `scale` pixels per point.
Box box(QSize pixels, const Anchor& anchor, double scale);

struct Sprite {
    QString name;  // file name without ".png", and the key of its box
    QSizeF size;   // points
    std::function<void(QPainter&)> draw;
    Anchor anchor;
};
// The skin's sprites in list order; none for a skin whose decoration has no loose pieces (or whose
// decoration is not built yet). Texts of the date or time show the shared clock's moment.
std::vector<Sprite> sprites(Skin skin);

// Renders the skin's sprites at `scale` into `folder` (made with its parents when there are any),
// "<name>.png" each, and returns their boxes (name → {h, w, x, y}). Prints nothing on `out`; a
// sprite that could not be written gets a line on `err`, has no box and clears `ok`.
QJsonObject exportSprites(Skin skin, const QString& folder, double scale, std::ostream& err, bool* ok);

}  // namespace kb::SiteOrnament
