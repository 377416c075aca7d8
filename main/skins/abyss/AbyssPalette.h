#pragma once
// The abyss skin: brass submarine instruments.
// Palette, measures (points) and font makers; colours are sRGB. The skin's chrome, pieces and
// faces extend this namespace.
#include "main/core/base/Color.h"
#include "main/core/ThemeAccent.h"
#include "main/skins/SkinFont.h"
#include "platform/view/Paint.h"

namespace kb::AbyssSkin {

inline const QColor ink = srgb(0.92, 0.95, 0.93);
inline const QColor soft = withOpacity(ink, 0.62);
inline const QColor faint = grey(1, 0.14);
inline const QColor brass = srgb(0.8, 0.62, 0.32);
inline const QColor brassDark = srgb(0.4, 0.27, 0.1);
inline const QColor sonarDefault = srgb(0.3, 1.0, 0.72);
// The accent in force: the user's override for abyss, else sonarDefault; read afresh every time.
inline QColor sonar() { return ThemeAccent::color(Skin::abyss).value_or(sonarDefault); }
inline const QColor cream = srgb(0.95, 0.91, 0.8);
inline const QColor glass = srgb(0.02, 0.1, 0.13);
inline const QColor red = srgb(0.85, 0.2, 0.15);
// The dark brown of engraved letters and of the transport symbols on brass.
inline const QColor engraving = srgb(0.2, 0.12, 0.04);
// The dial's figures and needles.
inline const QColor dialInk = srgb(0.12, 0.1, 0.08);
// The dark sea behind the sonar screen and the hydrophone's wave.
inline const QColor deep = srgb(0.0, 0.08, 0.06);
inline constexpr double inset = 18;

// Polished brass, top-leading to bottom-trailing over whatever it fills.
inline const view::LinearGradient brassFill{
    .stops = view::evenStops({srgb(0.95, 0.8, 0.48), brass, brassDark, srgb(0.72, 0.54, 0.26)}),
    .start = view::UnitPoint::topLeading,
    .end = view::UnitPoint::bottomTrailing,
};

inline Font engraved(double size) { return fixedFont("Copperplate-Bold", size); }
inline Font serif(double size) { return fixedFont("Baskerville-Bold", size); }
inline Font mono(double size) { return fixedFont("Menlo-Bold", size); }

}  // namespace kb::AbyssSkin
