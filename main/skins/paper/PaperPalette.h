#pragma once
// The paper skin: an editorial front page.
// Palette, measures (points) and font makers; colours are sRGB. The family's faces extend this
// namespace.
#include "main/core/base/Color.h"
#include "main/core/ThemeAccent.h"
#include "main/skins/SkinFont.h"

namespace kb::PaperSkin {

inline const QColor ink = srgb(0.1, 0.09, 0.08);
inline const QColor soft = withOpacity(ink, 0.62);
inline const QColor faint = grey(0, 0.16);
inline const QColor redDefault = srgb(0.78, 0.17, 0.12);
// The accent in force: the user's override for paper, else redDefault; read afresh every time.
inline QColor red() { return ThemeAccent::color(Skin::paper).value_or(redDefault); }
inline constexpr double inset = 16;
inline constexpr double insetV = 14;
// The serif design of the system font: every figure and caption of the paper faces.
inline Font serif(double size, FontWeight weight = FontWeight::regular) {
    return Fonts::sf(size, weight, FontDesign::serif);
}
inline Font serifItalic(double size) {
    Font f = Fonts::sf(size, FontWeight::regular, FontDesign::serif);
    f.italic = true;
    return f;
}

}  // namespace kb::PaperSkin
