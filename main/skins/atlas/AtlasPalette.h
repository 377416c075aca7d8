#pragma once
// The atlas skin: a topographic map.
// Palette, measures (points) and font makers; colours are sRGB. The family's faces extend this
// namespace.
#include "main/core/base/Color.h"
#include "main/core/ThemeAccent.h"
#include "main/skins/SkinFont.h"

namespace kb::AtlasSkin {

inline const QColor ink = srgb(0.16, 0.14, 0.11);
inline const QColor soft = withOpacity(ink, 0.62);
inline const QColor faint = withOpacity(ink, 0.16);
inline const QColor paper = srgb(0.975, 0.965, 0.93);
inline const QColor contour = srgb(0.62, 0.40, 0.22);
inline const QColor water = srgb(0.22, 0.48, 0.72);
inline const QColor routeDefault = srgb(0.82, 0.20, 0.14);
// The accent in force: the user's override for atlas, else routeDefault; read afresh every time.
inline QColor route() { return ThemeAccent::color(Skin::atlas).value_or(routeDefault); }
inline const QColor forest = srgb(0.36, 0.56, 0.32);
inline constexpr double inset = 16;
inline Font caps(double size) { return fixedFont("AvenirNextCondensed-DemiBold", size); }
inline Font figure(double size) { return fixedFont("AvenirNextCondensed-Bold", size); }
inline Font note(double size) { return fixedFont("AvenirNextCondensed-Medium", size); }

}  // namespace kb::AtlasSkin
