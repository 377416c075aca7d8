#pragma once
// The cockpit skin: aircraft instruments.
// Palette, measures (points) and font makers; colours are sRGB. The skin's chrome, pieces and
// faces extend this namespace.
#include "main/core/base/Color.h"
#include "main/core/ThemeAccent.h"
#include "main/faces/kit/NeedleGauge.h"
#include "main/skins/SkinFont.h"

#include <vector>

namespace kb::CockpitSkin {

inline const QColor ink = grey(0.94);
inline const QColor soft = withOpacity(ink, 0.6);
inline const QColor faint = grey(1, 0.14);
inline const QColor panel = srgb(0.1, 0.105, 0.115);
inline const QColor amberDefault = srgb(1.0, 0.7, 0.1);
// The accent in force: the user's override for cockpit, else amberDefault; read afresh every time.
inline QColor amber() { return ThemeAccent::color(Skin::cockpit).value_or(amberDefault); }
inline const QColor green = srgb(0.25, 0.85, 0.35);
inline const QColor red = srgb(0.95, 0.22, 0.18);
inline const QColor cyan = srgb(0.35, 0.85, 1.0);
inline const QColor magenta = srgb(0.95, 0.35, 0.95);
inline const QColor screen = srgb(0.02, 0.03, 0.04);
inline constexpr double inset = 16;

// The dials' coloured arcs, green to 0.6 of the scale, amber to 0.85, red to the end; built afresh,
// so the middle band follows the accent.
inline std::vector<NeedleGauge::Band> arcs() { return {{0, 0.6, green}, {0.6, 0.85, amber()}, {0.85, 1.0, red}}; }

inline Font placard(double size) { return fixedFont("DINCondensed-Bold", size); }
inline Font figure(double size) { return fixedFont("DINAlternate-Bold", size); }
inline Font fms(double size) { return fixedFont("Menlo-Bold", size); }

}  // namespace kb::CockpitSkin
