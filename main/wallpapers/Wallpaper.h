#pragma once
// The wallpaper of every skin: a shipped photo where one exists, else the skin's painter seeded
// from its raw value, so that a skin at a size always gives the same picture. Offered as a drawing
// into any painter (previews) and as PNG data of an exact pixel size (desktop pictures, renders).
#include "main/core/Skin.h"
#include "main/wallpapers/Canvas.h"
#include "main/core/base/SeededRandom.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>

namespace kb::Wallpaper {

// djb2 over the UTF-8 raw value (h = h * 33 + byte from 5381, wrapping).
uint64_t seed(Skin skin);

// The photo shipped for the skin ("Wallpapers/<raw value>.jpg" in the resources), if any.
std::optional<QImage> photo(Skin skin);
// Draws the image scaled to cover the canvas, centred, cropped equally on both sides.
void drawFilling(Canvas& canvas, const QImage& image, QSizeF size);

// Paints the whole wallpaper of the skin onto the canvas (photo, else painter).
void paint(Canvas& canvas, Skin skin);
// Paints the wallpaper afresh into `target` of any painter, at the target's size in units.
void draw(QPainter& painter, Skin skin, const QRectF& target);

// The painted bitmap of the integer part of `pixels`, the painters receiving the exact size.
// Null when the size is not finite, below one pixel, or larger than 32768 on a side or 2^28
// pixels in all; `error` then says why.
QImage render(Skin skin, QSizeF pixels, QString* error = nullptr);
// PNG data of render(); empty on failure with `error` set.
QByteArray png(Skin skin, QSizeF pixels, QString* error = nullptr);

// What draws a skin's wallpaper where no photo ships for it.
using Painter = void (*)(Skin skin, Canvas& canvas, QSizeF size, SeededRandom& rng);
// The skin's painter, from one table with a row per skin; null only for a value outside the enum.
Painter painterFor(Skin skin);

}  // namespace kb::Wallpaper
