#pragma once
// The kyoto skin: ink, paper and hanging scrolls.
// Palette, measures (points) and font makers; colours are sRGB. The family's faces extend this
// namespace.
#include "main/core/base/Color.h"
#include "main/core/ThemeAccent.h"
#include "main/skins/SkinFont.h"

namespace kb::KyotoSkin {

inline const QColor ink = srgb(0.11, 0.1, 0.1);
inline const QColor soft = withOpacity(ink, 0.6);
inline const QColor faint = withOpacity(ink, 0.14);
inline const QColor washi = srgb(0.96, 0.94, 0.88);
inline const QColor vermilionDefault = srgb(0.82, 0.22, 0.14);
// The accent in force: the user's override for kyoto, else vermilionDefault; read afresh every time.
inline QColor vermilion() { return ThemeAccent::color(Skin::kyoto).value_or(vermilionDefault); }
inline const QColor indigo = srgb(0.14, 0.21, 0.38);
inline const QColor gold = srgb(0.75, 0.6, 0.3);
inline constexpr double inset = 16;
inline Font mincho(double size, bool heavy = false) {
    return fixedFont(heavy ? "HiraMinProN-W6" : "HiraMinProN-W3", size);
}
inline Font gothic(double size) { return fixedFont("HiraginoSans-W6", size); }

}  // namespace kb::KyotoSkin
