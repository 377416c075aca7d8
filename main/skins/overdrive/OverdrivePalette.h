#pragma once
// The overdrive skin: a hazard-yellow heads-up display.
// Palette, measures (points) and font makers; colours are sRGB. The family's faces extend this
// namespace.
#include "main/core/base/Color.h"
#include "main/core/WidgetKinds.h"
#include <optional>
#include "main/core/ThemeAccent.h"
#include "main/skins/SkinFont.h"

namespace kb::OverdriveSkin {

inline const QColor yellowDefault = srgb(0.99, 0.92, 0.05);
// The accent in force: the user's override for overdrive, else yellowDefault; read afresh every time.
inline QColor yellow() { return ThemeAccent::color(Skin::overdrive).value_or(yellowDefault); }
inline const QColor black = srgb(0.035, 0.035, 0.045);
inline const QColor red = srgb(1.0, 0.24, 0.27);
inline const QColor cyan = srgb(0.0, 0.93, 1.0);
inline const QColor ink = grey(1);
inline const QColor soft = grey(1, 0.62);
inline const QColor faint = grey(1, 0.14);
inline constexpr double inset = 18;
inline constexpr double insetV = 16;
inline constexpr double cut = 16;
inline Font display(double size) { return fixedFont("HelveticaNeue-CondensedBlack", size); }
inline Font label(double size) { return fixedFont("AvenirNextCondensed-Bold", size); }
inline Font data(double size) { return fixedFont("DINAlternate-Bold", size); }
inline Font code(double size) { return fixedFont("Menlo-Bold", size); }

// The kinds drawn on a hot (plain filled) panel.
inline bool hot(WidgetKind kind) { return kind == WidgetKind::clock || kind == WidgetKind::battery; }

}  // namespace kb::OverdriveSkin
