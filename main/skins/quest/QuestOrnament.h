#pragma once
// The quest skin's desktop ornament: a trail of pixel breadcrumbs along the path through the
// widgets, a chapter banner above them and a white pointing hand left of the main widget. Drawn
// under the decoration's inverse clip.
#include "main/core/Skin.h"
#include "main/core/base/Color.h"
#include "main/faces/kit/OrnamentGeometry.h"
#include "main/faces/kit/OrnamentSprites.h"

#include <QDateTime>
#include <QMarginsF>
#include <QPainter>
#include <vector>

namespace kb::QuestSkin {

inline const QColor crumbCream = srgb(1.0, 0.93, 0.75);
inline constexpr double crumbSpacing = 15;
inline constexpr double crumbSide = 6;
inline constexpr double crumbRim = 1.5;  // of the dark square around each crumb
inline constexpr double handSize = 26;
inline constexpr double handGap = 16;    // between the hand's tip and the main widget

// "— CHAPTER 64: TUESDAY —" for the day of `now` in the computer's zone.
QString chapter(const QDateTime& now, const QLocale& locale = QLocale());
// The chapter banner of `now`: its text in gold over a black copy 2 points right and down, the
// gold copy's top-left corner at `at`. `bannerSize` is the gold copy's natural size.
QSizeF bannerSize(const QDateTime& now);
void banner(QPainter& p, const QDateTime& now, QPointF at);
// The white pointing hand, its top-left corner at `at`; `handBox` is its natural size.
QSizeF handBox();
void hand(QPainter& p, QPointF at);
// The crumbs' squares (without their rims) for a group of widgets; none for fewer than two.
std::vector<QRectF> crumbs(const std::vector<ornament::Item>& items);

// How far the ornament reaches beyond one widget: the hand, should that widget be the main one.
// The crumbs run between widgets and the banner stands over the whole group.
QMarginsF reach(Skin skin);

// The ornament for `items` as of `now`.
void drawOrnament(QPainter& p, const std::vector<ornament::Item>& items, const QDateTime& now);
// The definition's ornament routine: as of the shared clock's moment.
void desktop(QPainter& p, Skin skin, const std::vector<ornament::Item>& items);
// The banner and the hand one by one (the site export's sprites), as of the shared clock's today.
std::vector<ornament::Sprite> sprites(Skin skin);

inline constexpr ornament::Clip ornamentClip{4, 14};

}  // namespace kb::QuestSkin
