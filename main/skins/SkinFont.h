#pragma once
// A named font at a fixed size, never smaller than the application's minimum: the rule every
// skin's own font makers follow.
#include "main/core/base/Fonts.h"

#include <algorithm>

namespace kb {

inline Font fixedFont(const char* postscriptName, double size) {
    return Fonts::named(QString::fromLatin1(postscriptName), std::max(size, Fonts::minimumSize));
}

}  // namespace kb
