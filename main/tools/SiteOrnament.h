#pragma once
// What the site export says of each skin's decoration besides its ornament picture: the named
// colours of its palette (as four sRGB numbers each) and its sprites, the decoration's pieces drawn
// one by one as small transparent pictures, each with the box and anchor point a page places it by.
// Both come from the skin's definition (`sitePalette`, `sprites`).
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentSprites.h"

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QSize>
#include <QString>
#include <array>
#include <functional>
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

// Writes one sprite's picture under its file name ("<name>.png"); true when it was written. What
// went wrong is the writer's to tell.
using SpriteWriter = std::function<bool(const QString& fileName, const QImage& picture)>;
// Renders the skin's sprites at `scale`, hands each to `write`, and returns the boxes of those
// written (name → {h, w, x, y}); a sprite that was not has no box and clears `ok`. A skin without
// sprites writes nothing.
QJsonObject exportSprites(Skin skin, double scale, const SpriteWriter& write, bool* ok);

}  // namespace kb::SiteOrnament
