#pragma once
// The apollo skin: a mission-control console.
// Palette, measures (points) and font makers; colours are sRGB. The family's faces extend this
// namespace.
#include "main/core/base/Color.h"
#include "main/core/ThemeAccent.h"
#include "main/skins/SkinFont.h"

namespace kb::ApolloSkin {

inline const QColor ink = grey(0.95);
inline const QColor soft = withOpacity(ink, 0.6);
inline const QColor faint = grey(1, 0.14);
inline const QColor enamel = srgb(0.47, 0.48, 0.46);
inline const QColor elDefault = srgb(0.42, 1.0, 0.48);
// The accent in force: the user's override for apollo, else elDefault; read afresh every time.
inline QColor el() { return ThemeAccent::color(Skin::apollo).value_or(elDefault); }
inline const QColor amber = srgb(1.0, 0.76, 0.22);
inline const QColor caution = srgb(0.98, 0.95, 0.82);
inline const QColor red = srgb(0.92, 0.24, 0.18);
inline const QColor phosphor = srgb(0.55, 1.0, 0.75);
inline const QColor display = srgb(0.03, 0.05, 0.04);
inline const QColor paper = srgb(0.95, 0.93, 0.85);
inline constexpr double inset = 14;
inline Font crt(double size) { return fixedFont("Menlo-Regular", size); }
inline Font plate(double size) { return fixedFont("Futura-Bold", size); }
inline Font teletype(double size) { return fixedFont("Courier-Bold", size); }

}  // namespace kb::ApolloSkin
