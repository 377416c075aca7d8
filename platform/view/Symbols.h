#pragma once
// The application's own symbol images: one SVG per name in the resource folder "symbols"
// (resources/symbols/<name>.svg), drawn in black on a 24 × 24 grid and tinted when drawn. The
// names are those faces and menus ask for ("cloud.sun.fill", "play.fill", "battery.75percent" …);
// resources/symbols/INDEX.txt lists every shipped name.
//
// Sizes are in logical pixels (= points). A symbol at point size s occupies an s × s box
// (`boxPerPoint`); the drawing fills about 20/24 of that box, which sits a little above the
// system font's cap height, as symbol images beside text do.
//
// Weight: outlines are strokes, and heavier font weights draw them thicker (`strokeScale`);
// filled areas keep their shape.
//
// Thread safety: every function may be called from any thread. Parsed pictures are cached per
// name and weight behind one lock, and drawing from one cached picture is serialised by it.
#include "main/core/base/Fonts.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

namespace kb::Symbols {

// The side of a symbol's box per point of font size.
inline constexpr double boxPerPoint = 1.0;

// Whether a symbol of this name ships.
bool exists(const QString& name);

// Draws the symbol into `box`: aspect ratio kept, centred, every drawn pixel in `tint` (its
// alpha included). An unknown name draws nothing.
void draw(QPainter& p, const QString& name, const QRectF& box, const QColor& tint,
          kb::FontWeight weight = kb::FontWeight::regular);

// The size a symbol takes beside text of `pointSize` points (the weight does not change it); an
// empty size for an unknown name or a size that is not positive.
QSizeF naturalSize(const QString& name, double pointSize, kb::FontWeight weight = kb::FontWeight::regular);

// Every shipped name, sorted.
QStringList allNames();

// How much thicker than at regular weight the outlines are drawn (1 at regular).
double strokeScale(kb::FontWeight weight);

}  // namespace kb::Symbols
