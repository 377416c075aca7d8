#pragma once
// The chalk skin: hand-drawn lessons on a chalkboard.
// Palette, measures (points) and font makers; colours are sRGB. The family's faces extend this
// namespace.
#include "main/core/base/Color.h"
#include "main/core/WidgetKinds.h"
#include <optional>
#include "main/core/ThemeAccent.h"
#include "main/skins/SkinFont.h"

namespace kb::ChalkSkin {

inline const QColor ink = srgb(0.96, 0.96, 0.93, 0.94);
inline const QColor soft = srgb(0.96, 0.96, 0.93, 0.66);
inline const QColor faint = grey(1, 0.22);
inline const QColor yellowDefault = srgb(0.98, 0.91, 0.56);
// The accent in force: the user's override for chalk, else yellowDefault; read afresh every time.
inline QColor yellow() { return ThemeAccent::color(Skin::chalk).value_or(yellowDefault); }
inline const QColor pink = srgb(0.97, 0.66, 0.73);
inline const QColor blue = srgb(0.62, 0.83, 0.95);
inline constexpr double inset = 18;
inline constexpr double insetV = 14;
inline Font hand(double size) { return fixedFont("Chalkduster", size); }

// The kinds whose tiles get a hand-drawn chalk frame.
inline bool boxed(WidgetKind kind) {
    switch (kind) {
    case WidgetKind::calendar: case WidgetKind::cpu: case WidgetKind::memory: case WidgetKind::disk:
    case WidgetKind::battery: case WidgetKind::weather: case WidgetKind::photo: case WidgetKind::downloads:
        return true;
    default:
        return false;
    }
}

}  // namespace kb::ChalkSkin
