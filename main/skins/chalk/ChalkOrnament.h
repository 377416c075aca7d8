#pragma once
// The chalk skin's desktop ornament: hand-drawn arrows from widget to widget in reading order, a
// chalk heading with today's date over the group and three doodles around the lead widget. Drawn
// under the inverse clip of the widget frames, so the arrows show only in the gaps between them.
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentGeometry.h"
#include "main/faces/kit/OrnamentSprites.h"

#include <QDate>
#include <QMarginsF>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cstdint>
#include <vector>

namespace kb::ChalkSkin {

// The decoration's clip: every widget frame inset by 4 points, corners of 14.
inline constexpr ornament::Clip ornamentClip{4, 14};

// One arrow between neighbouring widgets: a quadratic curve bowed to one side by 0.18 of its
// chord, and two wobbly barbs 11 points long at its end.
struct Arrow {
    QPointF start, control, end;
    int index;  // along the serpentine path: picks the colour and the barbs' seeds

    static constexpr double barbLength = 11;
    static constexpr double barbSpread = 0.5;  // radians either side of the reversed direction
    QPainterPath body() const;
    // The barbs, with seeds 2 × index and 2 × index + 2.
    std::array<QPainterPath, 2> barbs() const;
    // Ink, the accent, pink and blue in turn, at opacity 0.8.
    QColor color() const;
};

// The arrows for a group of widgets, in serpentine order; a pair whose facing edges come within 24
// points of each other (gaps of 8 and 10 included) gets none.
std::vector<Arrow> arrows(const std::vector<ornament::Item>& items);

// "Today: " and the wide weekday, month and day in the locale.
ornament::Text heading(const QDate& today);
// Where the heading's bottom-leading corner goes: 4 right of the group and 6 above it.
QPointF headingCorner(const std::vector<ornament::Item>& items);

// The doodles around the lead widget: a yellow star off its top-left corner, a pink smiling face
// off its right edge and a pink star at its bottom-right corner; each centred on its point.
ornament::Text doodle(int index);
std::array<QPointF, 3> doodleCentres(const QRectF& hero);

// How far the ornament reaches beyond one widget: the doodles, should that widget lead. The arrows
// run between widgets and the heading stands over the whole group.
QMarginsF reach(Skin skin);

void draw(QPainter& p, const std::vector<ornament::Item>& items, const QDate& today);
// The definition's ornament routine.
void drawOrnament(QPainter& p, Skin skin, const std::vector<ornament::Item>& items);
// The heading and the three doodles one by one (the site export's sprites), as of the shared
// clock's today.
std::vector<ornament::Sprite> sprites(Skin skin);

}  // namespace kb::ChalkSkin
