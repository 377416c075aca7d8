#pragma once
// The hi-fi skin: a receiver with nixie tubes and VU needles.
// Palette, measures (points) and font makers; colours are sRGB. The family's faces extend this
// namespace.
#include "main/core/base/Color.h"
#include "main/core/ThemeAccent.h"
#include "main/skins/SkinFont.h"
#include "platform/view/Paint.h"

namespace kb::HiFiSkin {

inline const QColor ink = srgb(0.88, 0.88, 0.86);
inline const QColor soft = withOpacity(ink, 0.62);
inline const QColor faint = grey(1, 0.12);
inline const QColor nixieDefault = srgb(1.0, 0.5, 0.14);
// The accent in force: the user's override for hifi, else nixieDefault; read afresh every time.
inline QColor nixie() { return ThemeAccent::color(Skin::hifi).value_or(nixieDefault); }
// The cream of the meter's dial and the tuner's print.
inline const QColor meterFace = srgb(0.97, 0.88, 0.62);
inline const QColor vfd = srgb(0.38, 0.97, 0.84);
inline const QColor needle = srgb(0.12, 0.08, 0.06);
inline const QColor red = srgb(0.86, 0.18, 0.12);
// The hot orange-white core of a lit nixie digit: it keeps its colour under any accent.
inline const QColor core = srgb(1.0, 0.78, 0.5);
// Magnetic tape, on the reels and along the tape path.
inline const QColor tape = srgb(0.42, 0.27, 0.15);
inline constexpr double inset = 18;
inline constexpr double insetV = 16;
inline Font engraved(double size) { return fixedFont("Futura-Medium", size); }
inline Font figure(double size) { return fixedFont("DINAlternate-Bold", size); }
inline Font display(double size) { return fixedFont("Menlo-Bold", size); }
inline Font tube(double size) { return fixedFont("HelveticaNeue-Thin", size); }

}  // namespace kb::HiFiSkin
