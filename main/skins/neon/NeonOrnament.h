#pragma once
// The neon skin's desktop ornament: a cyan tube snaking through the widgets and, hanging under the
// first clock, a pink "night drive" sign.
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentGeometry.h"
#include "main/faces/kit/OrnamentSprites.h"

#include <QMarginsF>
#include <QPainter>
#include <optional>
#include <vector>

namespace kb::NeonSkin {

// The sign under the clock: its text, font and colour (the accent of the moment).
ornament::Text nightDriveSign();
inline constexpr double signGlow = 10;  // the radius of its pink halo
// Where the sign's top centre hangs: 2 points under the first clock; none without a clock.
std::optional<QPointF> signAnchor(const std::vector<ornament::Item>& items);

void drawOrnament(QPainter& p, Skin skin, const std::vector<ornament::Item>& items);
// How far the ornament reaches beyond one widget: the sign under a clock, glow and all, and beside
// it where the sign outgrows the narrowest clock. The tube runs between widgets.
QMarginsF reach(Skin skin);
// The sign alone, glowing as it hangs under the clock (the site export's sprite).
std::vector<ornament::Sprite> sprites(Skin skin);

// The decoration keeps the tube 4 points inside every widget edge, behind rounded corners of 14.
inline constexpr ornament::Clip ornamentClip{4, 14};

}  // namespace kb::NeonSkin
