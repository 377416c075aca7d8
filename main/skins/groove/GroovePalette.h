#pragma once
// The groove skin: seventies stripes.
// Palette, measures (points) and font makers; colours are sRGB. The family's faces extend this
// namespace.
#include "main/core/base/Color.h"
#include "main/core/ThemeAccent.h"
#include "main/skins/SkinFont.h"

#include <array>

namespace kb::GrooveSkin {

inline const QColor brown = srgb(0.17, 0.10, 0.06);
inline const QColor cream = srgb(0.97, 0.90, 0.76);
inline const QColor ink = cream;
inline const QColor soft = withOpacity(cream, 0.72);
inline const QColor faint = withOpacity(cream, 0.14);
inline const QColor orange = srgb(0.93, 0.48, 0.17);
inline const QColor mustardDefault = srgb(0.92, 0.72, 0.24);
// The accent in force: the user's override for groove, else mustardDefault; read afresh every time.
inline QColor mustard() { return ThemeAccent::color(Skin::groove).value_or(mustardDefault); }
inline const QColor rust = srgb(0.74, 0.27, 0.15);
// The three stripe colours, built on every call so the middle one follows the accent.
inline std::array<QColor, 3> stripes() { return {orange, mustard(), rust}; }
// The record's vinyl.
inline const QColor vinyl = srgb(0.08, 0.05, 0.03);
inline constexpr double inset = 18;
inline constexpr double insetV = 16;
inline Font slab(double size) { return fixedFont("Superclarendon-Black", size); }
inline Font slabBold(double size) { return fixedFont("Superclarendon-Bold", size); }
inline Font sans(double size) { return fixedFont("AvenirNext-DemiBold", size); }

}  // namespace kb::GrooveSkin
