#pragma once
// A named font at a fixed size, never smaller than the application's minimum: the rule every
// skin's own font makers follow.
#include "main/core/base/Fonts.h"

#include <algorithm>

namespace kb {

inline Font fixedFont(const char* postscriptName, double size) {
    return Fonts::named(QString::fromLatin1(postscriptName), std::max(size, Fonts::minimumSize));
}

// A maker of that named font at the size it is asked for.
inline FontMaker namedFont(const char* postscriptName) {
    return [postscriptName](double size) { return fixedFont(postscriptName, size); };
}
// A maker of the system font in one weight and design.
inline FontMaker systemFont(FontWeight weight, FontDesign design = FontDesign::standard) {
    return [weight, design](double size) { return Fonts::sf(size, weight, design); };
}

}  // namespace kb
