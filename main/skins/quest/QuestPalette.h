#pragma once
// The quest skin: a 16-bit adventure.
// Palette, measures (points), the font maker and the sprite tables; colours are sRGB. The family's
// faces extend this namespace.
#include "main/core/base/Color.h"
#include "main/core/ThemeAccent.h"
#include "main/skins/SkinFont.h"

#include <QStringList>

namespace kb::QuestSkin {

inline const QColor ink = grey(1);
inline const QColor soft = srgb(0.78, 0.82, 0.95);
inline const QColor faint = grey(1, 0.18);
inline const QColor goldDefault = srgb(1.0, 0.85, 0.3);
// The accent in force: the user's override for quest, else goldDefault; read afresh every time.
inline QColor gold() { return ThemeAccent::color(Skin::quest).value_or(goldDefault); }
inline const QColor hp = srgb(0.38, 0.86, 0.32);
inline const QColor mp = srgb(0.4, 0.72, 1.0);
inline const QColor red = srgb(0.94, 0.28, 0.24);
inline const QColor top = srgb(0.17, 0.24, 0.66);
inline const QColor bottom = srgb(0.05, 0.08, 0.33);
inline const QColor moonlight = srgb(0.9, 0.92, 1.0);
// The hard shadow under everything a face draws: no blur, down and to the right.
inline const QColor shadow = grey(0, 0.8);
inline constexpr double shadowOffset = 1.5;
inline constexpr double inset = 18;
inline constexpr double insetV = 16;
inline Font pixel(double size) { return fixedFont("Silom", size); }

// Pixel art, one row of cells per string: '#' the sprite's colour, 'o' its outline, '+' its
// highlight, anything else clear.
inline const QStringList heart{".oo.oo.", "o+#o##o", "o#####o", ".o###o.", "..o#o..", "...o..."};
inline const QStringList halfHeart{".oo.oo.", "o+#o..o", "o##...o", ".o#..o.", "..o.o..", "...o..."};
inline const QStringList emptyHeart{".oo.oo.", "o..o..o", "o.....o", ".o...o.", "..o.o..", "...o..."};
inline const QStringList sun{"...#...", ".#.#.#.", "..###..", "###+###", "..###..", ".#.#.#.", "...#..."};
inline const QStringList moon{"..###..", ".####..", "###....", "###....", "###....", ".####..", "..###.."};
inline const QStringList potion{"..oo..", "..##..", ".o##o.", "o#+##o", "o####o", ".oooo."};

}  // namespace kb::QuestSkin
