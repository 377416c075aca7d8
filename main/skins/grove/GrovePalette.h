#pragma once
// The grove skin: a botanical print on forest green.
// Palette, measures (points) and font makers; colours are sRGB. The family's faces extend this
// namespace.
#include "main/core/base/Color.h"
#include "main/core/ThemeAccent.h"
#include "main/skins/SkinFont.h"

namespace kb::GroveSkin {

inline const QColor forest = srgb(0.06, 0.15, 0.11);
inline const QColor ink = srgb(0.95, 0.91, 0.82);
inline const QColor soft = withOpacity(ink, 0.7);
inline const QColor faint = withOpacity(ink, 0.16);
inline const QColor sage = srgb(0.64, 0.76, 0.6);
inline const QColor terracotta = srgb(0.89, 0.5, 0.33);
inline const QColor goldDefault = srgb(0.87, 0.73, 0.4);
// The darker leaves of the desktop vine.
inline const QColor leafGreen = srgb(0.36, 0.55, 0.4);
// The accent in force: the user's override for grove, else goldDefault; read afresh every time.
inline QColor gold() { return ThemeAccent::color(Skin::grove).value_or(goldDefault); }
inline constexpr double inset = 20;
inline constexpr double insetV = 16;
inline Font didot(double size, bool bold = false) { return fixedFont(bold ? "Didot-Bold" : "Didot", size); }
inline Font hoefler(double size) { return fixedFont("HoeflerText-Italic", size); }
inline Font smallCaps(double size) { return fixedFont("AvenirNext-DemiBold", size); }

}  // namespace kb::GroveSkin
