/*
 * Draws the metal plate behind a hi-fi tile: a shaded rounded rectangle, its rim, and four screw
 * heads on top. Faceplate::body learns the size through a geometryReader, asks screws() for the
 * centres in that size, and sets one Screw at each. The margin is added outside all of these
 * layers, so screw positions are counted from the plate's edge, not the tile's.
 */
#include "main/skins/hifi/HiFiChrome.h"

#include "main/core/base/Color.h"

namespace kb::HiFiSkin {

using namespace view;

View Screw::body() const {
    return zstack({
               circle().fill(LinearGradient{.stops = {{0, grey(0.8)}, {1, grey(0.35)}},
                                            .start = UnitPoint::topLeading,
                                            .end = UnitPoint::bottomTrailing}),
               rectangle().fill(grey(0.15)).frame(5, 1).rotation(slotTurn),
           })
        .frame(size, size)
        .id(QStringLiteral("hifi.screw"));
}

std::array<QPointF, 4> Faceplate::screws(const QRectF& plate) {
    const double l = plate.left() + screwInset, r = plate.right() - screwInset;
    const double t = plate.top() + screwInset, b = plate.bottom() - screwInset;
    return {QPointF(l, t), QPointF(r, t), QPointF(l, b), QPointF(r, b)};
}

View Faceplate::body() const {
    const Shape plate = Shape::roundedRect(corner, true);
    const View screwLayer = geometryReader([](QSizeF size) {
        Views heads;
        // Centres become top left offsets by taking off half a head, 3 points. On a plate 100 by
        // 80 the last centre is (90, 70), so its head is shifted by (87, 67).
        for (const QPointF& c : screws(QRectF(QPointF(0, 0), size)))
            heads.push_back(Screw{}.body().offset(c.x() - Screw::size / 2, c.y() - Screw::size / 2));
        return zstack(Alignment::topLeading, std::move(heads)).frame(size.width(), size.height(), Alignment::topLeading);
    });
    // The plate is opaque and under everything: its shadow is the faceplate's, and a plain
    // shape's shadow is found in the cache rather than blurred again.
    return zstack({
               shape(plate).fill(LinearGradient{.stops = {{0, grey(0.2)}, {1, grey(0.11)}}})
                   .shadow(grey(0, 0.55), 8, 0, 5)
                   .id(QStringLiteral("hifi.faceplate")),
               shape(plate).strokeBorder(LinearGradient{.stops = evenStops({grey(0.72), grey(0.3), grey(0.08)})}, 2)
                   .id(QStringLiteral("hifi.faceplate.rim")),
               screwLayer,
           })
        .padding(margin);
}

}  // namespace kb::HiFiSkin
