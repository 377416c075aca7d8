/*
 * Builds the groove tile from three layers: the brown card, a canvas of quarter bands in its
 * top-right corner and the border over both. The bands are centred on the corner itself and
 * clipped to its rounding.
 */
#include "main/skins/groove/GrooveChrome.h"

#include "main/faces/kit/Arcs.h"
#include "main/skins/groove/GroovePalette.h"
#include "platform/view/Squircle.h"

#include <QPainter>

namespace kb::GrooveSkin {

using namespace view;

QPainterPath Tile::stripesClip() {
    return squirclePath(QRectF(0, 0, stripesSide, stripesSide), CornerRadii{.topTrailing = corner});
}

View Tile::body() const {
    const Shape card = Shape::roundedRect(corner, true);
    const std::array<QColor, 3> colours = stripes();
    const View bands = canvas([colours](QPainter& p, QSizeF) {
                           p.save();
                           p.setRenderHint(QPainter::Antialiasing);
                           // The innermost band starts 27 points from the corner, within the
                           // 30-point rounding, so its ends would stick out of the card without
                           // the clip.
                           p.setClipPath(stripesClip());
                           // From here `corner` is a point in the canvas and hides the radius of
                           // the same name.
                           const QPointF corner(stripesSide, 0);
                           for (int i = 0; i < 3; ++i) {
                               const double r = stripeRadius(i);
                               // Bands 6 wide at radii 30, 37 and 44 leave gaps of 1, and the
                               // outermost reaches 47 of the 60 points.
                               p.strokePath(ArcShape{90, 90}.path(QRectF(corner.x() - r, corner.y() - r, 2 * r, 2 * r)),
                                            QPen(colours[size_t(i)], stripeWidth, Qt::SolidLine, Qt::FlatCap));
                           }
                           p.restore();
                       })
                           .frame(stripesSide, stripesSide)
                           .id(QStringLiteral("groove.tile.stripes"));
    return zstack(Alignment::topTrailing, {
               shape(card).fill(withOpacity(brown, 0.9)).id(QStringLiteral("groove.tile")),
               bands,
               shape(card).strokeBorder(withOpacity(cream, 0.16), 1.5).id(QStringLiteral("groove.tile.border")),
           })
        .padding(margin);
}

}  // namespace kb::GrooveSkin
