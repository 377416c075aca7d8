#pragma once
// The cork skin: notes, polaroids and red string on a corkboard.
// Palette, measures (points) and font makers; colours are sRGB. The family's faces extend this
// namespace.
#include "main/core/base/Color.h"
#include "main/core/WidgetKinds.h"
#include <optional>
#include "main/core/ThemeAccent.h"
#include "main/skins/SkinFont.h"

namespace kb::CorkSkin {

inline const QColor ink = srgb(0.13, 0.13, 0.17);
inline const QColor soft = withOpacity(ink, 0.62);
inline const QColor faint = withOpacity(ink, 0.15);
inline const QColor pen = srgb(0.13, 0.25, 0.6);
inline const QColor redDefault = srgb(0.8, 0.14, 0.14);
// The accent in force: the user's override for cork, else redDefault; read afresh every time.
inline QColor red() { return ThemeAccent::color(Skin::cork).value_or(redDefault); }
inline const QColor card = srgb(0.99, 0.98, 0.95);
inline const QColor green = srgb(0.15, 0.5, 0.25);  // a rubber stamp's green
inline Font hand(double size) { return fixedFont("Noteworthy-Bold", size); }
inline Font marker(double size) { return fixedFont("MarkerFelt-Wide", size); }
inline Font typed(double size) { return fixedFont("AmericanTypewriter", size); }
inline Font typedBold(double size) { return fixedFont("AmericanTypewriter-Bold", size); }
inline Font till(double size) { return fixedFont("Courier-Bold", size); }

// The tilt of a tile in degrees (clockwise on screen), by the kind's position; 0 without a kind.
inline double tilt(std::optional<WidgetKind> kind) {
    static constexpr double table[14] = {-1.5, 2, -2.5, 1.5, -1, 2.5, -2, 1, 3, -1.8, 1.2, -0.8, 1.6, -2.2};
    return kind ? table[static_cast<int>(*kind) % 14] : 0.0;
}

}  // namespace kb::CorkSkin
