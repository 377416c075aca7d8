#pragma once
// The glass skin: system-style widgets on frosted glass.
// Palette, measures (points) and font makers; colours are sRGB. The family's faces extend this
// namespace.
#include "main/core/base/Color.h"
#include "main/core/ThemeAccent.h"
#include "main/skins/SkinFont.h"

namespace kb::GlassSkin {

inline const QColor ink = grey(1);
inline const QColor soft = grey(1, 0.62);
inline const QColor faint = grey(1, 0.16);
inline const QColor red = srgb(1.0, 0.27, 0.23);
inline const QColor orange = srgb(1.0, 0.62, 0.04);
inline const QColor yellow = srgb(1.0, 0.84, 0.04);
inline const QColor green = srgb(0.19, 0.82, 0.35);
inline const QColor blueDefault = srgb(0.04, 0.52, 1.0);
inline const QColor purple = srgb(0.75, 0.35, 0.95);
inline const QColor pink = srgb(1.0, 0.22, 0.37);
// The accent in force: the user's override for glass, else blueDefault; read afresh every time.
inline QColor blue() { return ThemeAccent::color(Skin::glass).value_or(blueDefault); }
inline constexpr double corner = 22;
inline constexpr double inset = 16;
inline Font sf(double size, FontWeight weight = FontWeight::regular) { return Fonts::sf(size, weight); }
inline Font rounded(double size, FontWeight weight = FontWeight::semibold) {
    return Fonts::sf(size, weight, FontDesign::rounded);
}

}  // namespace kb::GlassSkin
