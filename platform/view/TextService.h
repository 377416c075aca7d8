#pragma once
// The one place that measures and draws text, so that what is measured is exactly what is drawn.
//
// Sizes are logical pixels with fractions kept: Qt rounds every font to whole pixels, so a font is
// made at `fontResolution` times its size and drawn through a painter scaled by the inverse; the
// glyphs are then rasterised at the true device size whatever the paint device's DPI or pixel
// ratio. Measurements use the same scaled font, so they do not depend on the device either.
//
// Layout rules (the kit's own choices where a face leaves them open):
// - the ideal size is the text unwrapped (explicit line breaks kept); a finite width wraps at line
//   break opportunities, breaking inside a word only when the word alone is too wide;
// - the line height is the font's ascent + descent + leading; the width hugs the widest line;
// - a finite height allows floor(height / line height) lines, at least one;
// - when the text does not fit (too many lines, or a line too wide), the font first shrinks, down
//   to the minimum scale factor, to the largest size (in steps of 1/8 pixel) that fits; only then
//   is the last allowed line cut at the tail with "…";
// - tracking is added between characters, not after the last one;
// - monospaced digits are the font's own tabular figures (a shipped variant file) where it has
//   them; a font without them lays its digits out in equal cells, each digit's drawing centred
//   (a cell is the widest digit drawing plus the zero's spacing, at most the widest digit);
// - an empty text is 0 × 0;
// - no frame is larger than `largestTextFrame` either way: lines below it are never laid out, and
//   a line wider (an unwrapped one) is cut at the tail. The cost of a layout is bounded by what its
//   frame can show, however long the text.
// Thread-safe: layouts are cached in one bounded cache shared by all threads; Qt font objects are
// kept per thread.
#include "platform/view/Environment.h"

#include <QPainter>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace kb::view {

inline constexpr double fontResolution = 8;  // font sizes are kept to 1/8 pixel
inline constexpr auto truncationMark = u"\u2026";
inline constexpr double largestTextFrame = 8192;  // points, each way

struct TextStyle {
    Font font;
    double tracking = 0;
    bool monospacedDigit = false;
    TextCase textCase = TextCase::none;
    std::optional<int> lineLimit;
    double minimumScaleFactor = 1;

    static TextStyle from(const Environment& e);
    bool operator==(const TextStyle&) const = default;
};

struct TextLayout {
    struct Line {
        QString text;
        double width = 0;
    };
    std::vector<Line> lines;
    int scaledPixelSize = 0;   // font pixel size × fontResolution
    double scale = 1;          // chosen size ÷ requested size
    double ascent = 0, lineHeight = 0;
    QSizeF size;               // unrounded
    bool truncated = false;
    double pointSize() const { return scaledPixelSize / fontResolution; }
};

struct TextDrawOptions {
    Paint paint = QColor(Qt::black);
    HAlign alignment = HAlign::leading;       // of lines inside the box
    std::optional<QColor> strikethrough;
};

class TextService {
public:
    static TextService& shared();

    // Lays `text` out for a proposal (nullopt: unspecified).
    std::shared_ptr<const TextLayout> layout(const QString& text, const TextStyle& style,
                                             std::optional<double> width, std::optional<double> height);
    // Draws a layout with its top-left at `box.topLeft()`; lines aligned within box.width().
    void draw(QPainter& p, const TextLayout& layout, const TextStyle& style, const QRectF& box,
              const TextDrawOptions& options);
    // The rows a drawn layout covers (points below its top; a strikethrough included): top and
    // bottom, equal when it draws nothing.
    std::pair<double, double> inkRows(const TextLayout& layout, const TextStyle& style, bool strikethrough);

    // One line, no wrapping: its advance, and drawing it at a baseline origin (for canvases).
    double advance(const QString& text, const Font& font, double tracking = 0, bool monospacedDigit = false);
    void drawLine(QPainter& p, const QString& text, const Font& font, QPointF baselineOrigin, const Paint& paint,
                  double tracking = 0, bool monospacedDigit = false);
    // Ascent, descent and line height of a font (points).
    struct Metrics { double ascent, descent, lineHeight, capHeight, xHeight; };
    Metrics metrics(const Font& font);

    // `measured`: characters measured or shaped since the last clear(), the work a layout costs.
    struct Stats { long long hits = 0, misses = 0; size_t entries = 0; long long measured = 0; };
    Stats stats() const;
    void clear();

    static constexpr size_t capacity = 4096;  // cached layouts

private:
    TextService() = default;
    struct Impl;
    Impl& impl() const;
};

}  // namespace kb::view
