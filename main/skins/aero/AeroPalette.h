#pragma once
// The aero skin: glossy glass, gel bars and bubbles. Its accent never follows an override.
// Palette, measures (points) and font makers; colours are sRGB. The family's faces extend this
// namespace.
#include "main/core/base/Color.h"
#include "main/skins/SkinFont.h"

namespace kb::AeroSkin {

inline const QColor ink = grey(1);
inline const QColor soft = grey(1, 0.85);
inline const QColor faint = grey(1, 0.28);
inline const QColor aqua = srgb(0.16, 0.66, 0.98);
inline const QColor deep = srgb(0.04, 0.27, 0.62);
inline const QColor grass = srgb(0.42, 0.82, 0.24);
inline const QColor sun = srgb(1.0, 0.66, 0.16);
inline constexpr double inset = 18;
inline constexpr double insetV = 16;
inline Font lucida(double size, bool bold = false) {
    return fixedFont(bold ? "LucidaGrande-Bold" : "LucidaGrande", size);
}
inline Font number(double size) { return fixedFont("AvenirNext-Bold", size); }

}  // namespace kb::AeroSkin
