#pragma once
// The classic skin: one-bit windows. Its accent never follows an override.
// Palette, measures (points), font makers and the mark; colours are sRGB. The family's faces
// extend this namespace.
#include "main/core/base/Color.h"
#include "main/skins/SkinFont.h"

namespace kb::ClassicSkin {

inline const QColor ink = grey(0);
inline const QColor soft = grey(0, 0.62);
inline const QColor faint = grey(0, 0.18);
inline const QColor paper = grey(1);
inline constexpr double titleBar = 22;
inline constexpr double inset = 14;
inline Font geneva(double size) { return fixedFont("Geneva", size); }
inline Font monaco(double size) { return fixedFont("Monaco", size); }
inline Font system(double size) { return fixedFont("Silom", size); }  // the same font as QuestSkin::pixel
// The symbol at the head of the menu bar and in the wordmark: Kestrelboard's own mark, the grid
// its tray icon and its window's sidebar show.
inline QString mark() { return QStringLiteral("square.grid.2x2.fill"); }

}  // namespace kb::ClassicSkin
