#pragma once
// What every skin's wordmark (its name drawn as a small logotype, main/window/SkinWordmark.h) is
// made with. A wordmark is a view of one size s: every length in it is a factor of s, except the
// few fixed lengths written in points. Fonts come in two kinds:
//   - clamped: the system font (Fonts::sf) and every skin font maker, never below
//     Fonts::minimumSize (10.5 pt), so a small chip keeps its labels readable;
//   - exact: a font named by PostScript name, or the plain system font, at exactly factor × s.
// A glow is a shadow with no offset; tracking adds space between characters, not after the last.
// Skin folders write their arms in <Name>Wordmark(s).cpp and set them in their definitions.
#include "main/core/base/Fonts.h"
#include "platform/view/View.h"

#include <QColor>
#include <QString>
#include <algorithm>
#include <vector>

namespace kb::Wordmark {

// Clamped fonts: the size used is max(size, 10.5 points).
inline Font system(double size, FontWeight weight = FontWeight::regular, FontDesign design = FontDesign::standard) {
    return Fonts::sf(size, weight, design);
}
inline Font clamped(const char* postscriptName, double size) {
    return Fonts::named(QString::fromLatin1(postscriptName), std::max(size, Fonts::minimumSize));
}

// Exact fonts: exactly `size`, however small.
inline Font exact(const char* postscriptName, double size) {
    return Fonts::named(QString::fromLatin1(postscriptName), size);
}
inline Font exactSystem(double size, FontWeight weight = FontWeight::regular, FontDesign design = FontDesign::standard) {
    return Fonts::system(size, weight, design);
}

inline Font italic(Font f) {
    f.italic = true;
    return f;
}
// Condensed width (the system font switches to its condensed companion).
inline Font condensed(Font f) {
    f.stretch = QFont::Condensed;
    return f;
}

// A literal in a font and fill (colour or gradient laid over the text's own box), with tracking.
inline view::View word(const QString& literal, const Font& font, const view::Paint& fill, double tracking = 0) {
    view::View t = view::text(literal).font(font).foreground(fill);
    return tracking != 0 ? t.tracking(tracking) : t;
}

// A glow of colour `c` and radius `radius`: a blurred copy of the view with no offset.
inline view::View glow(const view::View& v, const QColor& c, double radius) { return v.shadow(c, radius, 0, 0); }

// The whole view coloured with `fill` laid over its bounds (a gradient over a row of texts, or over
// a system symbol, which otherwise takes one colour).
inline view::View filled(const view::View& v, const view::Paint& fill) {
    return v.overlay(view::color(fill)).mask(v);
}

// A horizontal gradient from leading to trailing, and a diagonal one from top leading to bottom
// trailing, with evenly spread stops.
inline view::Paint across(const std::vector<QColor>& colors) {
    return view::LinearGradient{view::evenStops(colors), view::UnitPoint::leading, view::UnitPoint::trailing};
}
inline view::Paint diagonal(const std::vector<QColor>& colors) {
    return view::LinearGradient{view::evenStops(colors), view::UnitPoint::topLeading, view::UnitPoint::bottomTrailing};
}
inline view::Paint downward(const std::vector<QColor>& colors) {
    return view::LinearGradient{view::evenStops(colors), view::UnitPoint::top, view::UnitPoint::bottom};
}

inline QColor rgb(double r, double g, double b, double a = 1) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }

}  // namespace kb::Wordmark
