/*
 * Draws the sheet behind the grove faces as a translucent fill and two thin borders, with every
 * outline made by one squircle builder.
 */
#include "main/skins/grove/GroveChrome.h"

#include "main/skins/grove/GrovePalette.h"

namespace kb::GroveSkin {

using namespace view;

Shape Pane::shape(const CornerRadii& radii) {
    return Shape::custom([radii](const QRectF& r) { return squirclePath(r, radii); });
}

View Pane::body() const {
    // The inner border is padded twice, 4 + 4 points, so it stands 8 points inside the tile.
    const Shape outline = shape(sheet);
    return zstack({
               view::shape(outline).fill(withOpacity(forest, 0.66)).id(QStringLiteral("grove.pane")),
               view::shape(outline).strokeBorder(withOpacity(ink, 0.3), 1),
               view::shape(shape(inner)).strokeBorder(withOpacity(ink, 0.1), 1).id(QStringLiteral("grove.pane.inner"))
                   .padding(margin),
           })
        .padding(margin);
}

}  // namespace kb::GroveSkin
