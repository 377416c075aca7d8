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
// Layers: a symbol may also carry its parts as layers (the weather symbols do), in a group
// `<g id="layers" display="none">` after its one-colour picture: one `<g class="primary">`,
// `"secondary"` or `"tertiary"` per layer, back to front, each in the colours its parts have in
// their own right. The rendering modes other than monochrome draw those layers; a part hidden
// behind another is drawn whole there, where the one-colour picture cuts a gap around the part in
// front (scripts/make-symbols.py writes both).
//
// Thread safety: every function may be called from any thread. Parsed pictures are cached per
// name and weight behind one lock, and drawing from one cached picture is serialised by it.
#include "main/core/base/Fonts.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QPainter;

namespace kb::Symbols {

// The side of a symbol's box per point of font size.
inline constexpr double boxPerPoint = 1.0;

// How a symbol's layers take their colours.
enum class RenderingMode : unsigned char {
    monochrome,    // the one-colour picture in the primary colour
    hierarchical,  // the layers in the primary colour, the lower ones at lower opacity
    palette,       // each layer in the colour given for its level
    multicolor,    // the layers in their own colours
};

// A layer's level.
enum class Layer : unsigned char { primary, secondary, tertiary };

// The opacities of the lower levels in hierarchical mode, times the primary colour's own.
inline constexpr double secondaryOpacity = 0.5;
inline constexpr double tertiaryOpacity = 0.25;

struct Style {
    RenderingMode mode = RenderingMode::monochrome;
    QColor primary = Qt::black;
    // Palette mode only: a missing colour is the one of the level above it.
    std::optional<QColor> secondary;
    std::optional<QColor> tertiary;
};

// The colour a layer of `level` is drawn in under `style`; none in multicolour, where the layers
// keep their own colours.
std::optional<QColor> layerColour(const Style& style, Layer level);

// Whether a symbol of this name ships.
bool exists(const QString& name);

// The symbol's layers, back to front; empty for a symbol drawn in one piece and for an unknown
// name. A symbol without layers draws its one-colour picture in every mode, in the primary colour.
std::vector<Layer> layers(const QString& name);

// Draws the symbol into `box`: aspect ratio kept, centred, every drawn pixel in `tint` (its
// alpha included). An unknown name draws nothing.
void draw(QPainter& p, const QString& name, const QRectF& box, const QColor& tint,
          kb::FontWeight weight = kb::FontWeight::regular);
// The same in a rendering mode: each layer in its colour, back to front, a layer in front covering
// what it hides.
void draw(QPainter& p, const QString& name, const QRectF& box, const Style& style,
          kb::FontWeight weight = kb::FontWeight::regular);

// The size a symbol takes beside text of `pointSize` points (the weight does not change it); an
// empty size for an unknown name or a size that is not positive.
QSizeF naturalSize(const QString& name, double pointSize, kb::FontWeight weight = kb::FontWeight::regular);

// Every shipped name, sorted.
QStringList allNames();

// How much thicker than at regular weight the outlines are drawn (1 at regular).
double strokeScale(kb::FontWeight weight);

}  // namespace kb::Symbols
