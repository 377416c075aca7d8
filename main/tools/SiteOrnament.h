#pragma once
// What the site export says of each skin's decoration besides its ornament picture: the named
// colours of its palette (as four sRGB numbers each) and its sprites, the decoration's pieces drawn
// one by one as small transparent pictures, each with the box and anchor point a page places it by.
// Both come from the skin's definition (`sitePalette`, `sprites`).
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentSprites.h"

#include <QColor>
#include <QJsonObject>
#include <QSize>
#include <QString>
#include <array>
#include <ostream>
#include <vector>

namespace kb::SiteOrnament {

// The skin's named colours; empty for a skin without a palette.
ornament::Palette palette(Skin skin);

// Red, green, blue and opacity in sRGB, each rounded to three decimals (halves away from zero);
// opaque white for a colour that cannot be converted.
std::array<double, 4> components(const QColor& color);
// The palette as the themes document holds it: key → [r, g, b, a], and "gradient" → [[r, g, b, a] …].
QJsonObject colors(Skin skin);

// A sprite's box in points: the picture's size and the anchor within it.
struct Box {
    double w = 0, h = 0, x = 0, y = 0;
    bool operator==(const Box&) const = default;
};
// The box of a picture of `pixels` rendered at `scale` pixels per point.
Box box(QSize pixels, const ornament::SpriteAnchor& anchor, double scale);

// The skin's sprites in list order; none for a skin whose decoration has no loose pieces. Texts of
// the date or time show the shared clock's moment.
std::vector<ornament::Sprite> sprites(Skin skin);

// Renders the skin's sprites at `scale` into `folder` (made with its parents when there are any),
// "<name>.png" each, and returns their boxes (name → {h, w, x, y}). Prints nothing on `out`; a
// sprite that could not be written gets a line on `err`, has no box and clears `ok`.
QJsonObject exportSprites(Skin skin, const QString& folder, double scale, std::ostream& err, bool* ok);

}  // namespace kb::SiteOrnament
