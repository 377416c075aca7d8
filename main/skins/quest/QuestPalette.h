#pragma once
// The quest skin: a 16-bit adventure.
// Palette, measures (points) and font makers; colours are sRGB. The family's faces extend this
// namespace.
#include "main/core/base/Color.h"
#include "main/core/ThemeAccent.h"
#include "main/skins/SkinFont.h"

namespace kb::QuestSkin {

inline const QColor ink = grey(1);
inline const QColor soft = srgb(0.78, 0.82, 0.95);
inline const QColor faint = grey(1, 0.18);
inline const QColor goldDefault = srgb(1.0, 0.85, 0.3);
// The accent in force: the user's override for quest, else goldDefault; read afresh every time.
inline QColor gold() { return ThemeAccent::color(Skin::quest).value_or(goldDefault); }
inline const QColor hp = srgb(0.38, 0.86, 0.32);
inline const QColor mp = srgb(0.4, 0.72, 1.0);
inline const QColor red = srgb(0.94, 0.28, 0.24);
inline const QColor top = srgb(0.17, 0.24, 0.66);
inline const QColor bottom = srgb(0.05, 0.08, 0.33);
inline constexpr double inset = 18;
inline constexpr double insetV = 16;
inline Font pixel(double size) { return fixedFont("Silom", size); }

}  // namespace kb::QuestSkin
