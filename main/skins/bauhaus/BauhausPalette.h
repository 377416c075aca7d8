#pragma once
// The bauhaus skin: primary colours and geometry on cream.
// Palette, measures (points) and font makers; colours are sRGB. The family's faces extend this
// namespace.
#include "main/core/base/Color.h"
#include "main/core/WidgetKinds.h"
#include <optional>
#include "main/core/ThemeAccent.h"
#include "main/skins/SkinFont.h"

namespace kb::BauhausSkin {

inline const QColor cream = srgb(0.955, 0.93, 0.87);
inline const QColor ink = srgb(0.09, 0.09, 0.09);
inline const QColor soft = withOpacity(ink, 0.62);
inline const QColor faint = grey(0, 0.14);
inline const QColor redDefault = srgb(0.88, 0.22, 0.16);
// The accent in force: the user's override for bauhaus, else redDefault; read afresh every time.
inline QColor red() { return ThemeAccent::color(Skin::bauhaus).value_or(redDefault); }
inline const QColor yellow = srgb(0.96, 0.73, 0.13);
inline const QColor blue = srgb(0.11, 0.3, 0.62);
inline constexpr double inset = 16;
inline constexpr double insetV = 14;
inline Font display(double size) { return fixedFont("Futura-CondensedExtraBold", size); }
inline Font heavy(double size) { return fixedFont("Futura-Bold", size); }
inline Font medium(double size) { return fixedFont("Futura-Medium", size); }

// The primary of a tile by the kind's position modulo 3: red, blue, yellow; red without a kind.
inline QColor primary(std::optional<WidgetKind> kind) {
    if (!kind) return red();
    switch (static_cast<int>(*kind) % 3) {
    case 1: return blue;
    case 2: return yellow;
    default: return red();
    }
}

}  // namespace kb::BauhausSkin
