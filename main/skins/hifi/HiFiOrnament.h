#pragma once
// The hi-fi skin's desktop ornament: patch cables hanging between neighbouring widgets in reading
// order (red, black, yellow, grey, then red again) and the receiver's model plate under them all.
// Drawn under the inverse clip of the widgets, so the cables' ends disappear behind them; one
// widget alone gets the plate and no cable.
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentGeometry.h"
#include "main/faces/kit/OrnamentSprites.h"

#include <QColor>
#include <QPainter>
#include <QString>
#include <vector>

namespace kb::HiFiSkin {

inline constexpr ornament::Clip ornamentClip{4, 14};

// One cable: a curve from jack to jack sagging below both.
struct Cable {
    QPointF from, to;              // the jacks, 12 points above the widgets' bottom edges
    QPointF control1, control2;    // below the jacks by the sag
    QColor color;
};
// The cables between consecutive widgets of the serpentine order (none for fewer than two). A jack
// sits 30 % of its widget's width off centre toward the other widget; the sag is 0.12 × the jacks'
// distance + 34.
std::vector<Cable> cables(const std::vector<ornament::Item>& items);
// "KESTRELBOARD   ·   MODEL KB-1100   ·   STEREO RECEIVER"
QString plateText();
// The plate as the ornament draws it: engraved 11, tracked 3, in plate grey.
ornament::Text plateLabel();
// Where the plate's top centre goes: 14 points under the widgets' bounds, centred on them.
QPointF plateAnchor(const std::vector<ornament::Item>& items);

// The definition's ornament routine.
void drawOrnament(QPainter& p, Skin skin, const std::vector<ornament::Item>& items);
// The plate alone (the site export's sprite).
std::vector<ornament::Sprite> sprites(Skin skin);

}  // namespace kb::HiFiSkin
