#pragma once
// The abyss skin: brass submarine instruments.
// Palette, measures (points) and font makers; colours are sRGB. The family's faces extend this
// namespace.
#include "main/core/base/Color.h"
#include "main/core/ThemeAccent.h"
#include "main/skins/SkinFont.h"

namespace kb::AbyssSkin {

inline const QColor ink = srgb(0.92, 0.95, 0.93);
inline const QColor soft = withOpacity(ink, 0.62);
inline const QColor faint = grey(1, 0.14);
inline const QColor brass = srgb(0.8, 0.62, 0.32);
inline const QColor brassDark = srgb(0.4, 0.27, 0.1);
inline const QColor sonarDefault = srgb(0.3, 1.0, 0.72);
// The accent in force: the user's override for abyss, else sonarDefault; read afresh every time.
inline QColor sonar() { return ThemeAccent::color(Skin::abyss).value_or(sonarDefault); }
inline const QColor cream = srgb(0.95, 0.91, 0.8);
inline const QColor glass = srgb(0.02, 0.1, 0.13);
inline const QColor red = srgb(0.85, 0.2, 0.15);
inline constexpr double inset = 18;
inline Font engraved(double size) { return fixedFont("Copperplate-Bold", size); }
inline Font serif(double size) { return fixedFont("Baskerville-Bold", size); }
inline Font mono(double size) { return fixedFont("Menlo-Bold", size); }

}  // namespace kb::AbyssSkin
