#pragma once
// The kyoto skin's desktop ornament: right of the widgets, a column of four glyphs reading "today's
// desk" from the top, and a seal stamp whose bottom edge stands 4 points above the widgets' bottom
// edge. Drawn without a clip. The seal and the column are also drawn as loose pictures.
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentGeometry.h"
#include "main/faces/kit/OrnamentSprites.h"

#include <QPainter>
#include <QString>
#include <array>
#include <vector>

namespace kb::KyotoSkin {

// The glyph on the seal: 机, heavy mincho at 24 points in washi.
ornament::Text sealGlyph();
// The column's four glyphs, top to bottom: 今 日 の 机, heavy mincho at 20 points in ink.
std::array<ornament::Text, 4> columnGlyphs();
inline constexpr double columnPitch = 26;  // between the centres of neighbouring glyphs

// Where the ornament goes for a group of widgets (at least one item), in canvas points.
struct Desk {
    QRectF seal;            // 40 × 40
    double columnX;         // the column's centre line
    double columnTop;       // the centre of its first glyph
};
Desk desk(const std::vector<ornament::Item>& items);

// The seal filling `r`: a rounded square in the accent (radius 4), the glyph at its centre.
void seal(QPainter& p, const QRectF& r);
// The column centred on `x`, its first glyph centred at `top`.
void column(QPainter& p, double x, double top);

void drawOrnament(QPainter& p, Skin skin, const std::vector<ornament::Item>& items);
// The seal and the column one by one (the site export's sprites).
std::vector<ornament::Sprite> sprites(Skin skin);

}  // namespace kb::KyotoSkin
