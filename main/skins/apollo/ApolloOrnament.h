#pragma once
// The apollo skin's desktop ornament: a black console name plate above every widget, lettered
// with a mission-control position (FLIGHT, CAPCOM, …) in reading order, top to bottom then left
// to right. The plates stand above the widgets' frames, so no clip is needed.
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentGeometry.h"
#include "main/faces/kit/OrnamentSprites.h"

#include <QMarginsF>
#include <QPainter>
#include <QStringList>
#include <vector>

namespace kb::ApolloSkin {

// The fourteen console positions, handed out in turn (the fifteenth widget is FLIGHT again).
const QStringList& positions();

// The plate naming `name` centred on `x`, its bottom edge 3 points above `top`: the lettering's
// box grown by 8 points each side and 2 above and below.
QRectF plateRect(const QString& name, double x, double top);
void drawPlate(QPainter& p, const QString& name, double x, double top);

// The items in plate order: by frame top, equal tops left to right (the sort is stable).
std::vector<ornament::Item> plateOrder(const std::vector<ornament::Item>& items);

// How far the plates stand beyond their widget: above it by the tallest plate, outline included,
// and beside it where the widest plate outgrows the narrowest widget.
QMarginsF reach(Skin skin);

// The definition's ornament routine.
void drawOrnament(QPainter& p, Skin skin, const std::vector<ornament::Item>& items);
// A plate per console position, in order, "plate0" to "plate13" (the site export's sprites).
std::vector<ornament::Sprite> sprites(Skin skin);

}  // namespace kb::ApolloSkin
