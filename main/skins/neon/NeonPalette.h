#pragma once
// The neon skin: synthwave signs and chrome numerals.
// Palette, measures (points) and font makers; colours are sRGB. The family's faces extend this
// namespace.
#include "main/core/base/Color.h"
#include "main/core/WidgetKinds.h"
#include <optional>
#include "main/core/ThemeAccent.h"
#include "main/skins/SkinFont.h"
#include "platform/view/Paint.h"

namespace kb::NeonSkin {

inline const QColor pinkDefault = srgb(1.0, 0.2, 0.8);
// The accent in force: the user's override for neon, else pinkDefault; read afresh every time.
inline QColor pink() { return ThemeAccent::color(Skin::neon).value_or(pinkDefault); }
inline const QColor cyan = srgb(0.2, 0.9, 1.0);
inline const QColor yellow = srgb(1.0, 0.9, 0.4);
inline const QColor orange = srgb(1.0, 0.56, 0.25);
inline const QColor night = srgb(0.08, 0.03, 0.16);  // the tile background
inline const QColor ink = grey(1);
inline const QColor soft = grey(1, 0.78);
inline const QColor faint = grey(1, 0.16);
inline constexpr double inset = 20;
inline constexpr double insetV = 16;
inline Font script(double size) { return fixedFont("SignPainter-HouseScriptSemibold", size); }
inline Font chrome(double size) { return fixedFont("Avenir-HeavyOblique", size); }
inline Font caps(double size) { return fixedFont("Futura-Medium", size); }

// The tube colour of a tile: cyan for a kind at an odd position of the kinds, else the accent
// (also without a kind).
inline QColor tube(std::optional<WidgetKind> kind) { return kind && static_cast<int>(*kind) % 2 == 1 ? cyan : pink(); }

// The chrome numbers' fill, top to bottom: ice blue, cyan, a dark violet horizon line, the accent,
// yellow. Built at every read, so the warm half follows an accent change like the rest of the skin.
inline const QColor ice = srgb(0.85, 0.97, 1.0);
inline const QColor horizon = srgb(0.25, 0.08, 0.4);
inline view::LinearGradient chromeFill() {
    return {.stops = {{0.0, ice}, {0.46, cyan}, {0.5, horizon}, {0.56, pink()}, {1.0, yellow}}};
}

}  // namespace kb::NeonSkin
