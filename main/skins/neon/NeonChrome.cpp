/*
 * Draws the panel with one colour, chosen by the kind, for both edge and glow.
 */
#include "main/skins/neon/NeonChrome.h"

#include "main/core/base/Color.h"
#include "main/skins/neon/NeonPalette.h"

namespace kb::NeonSkin {

using namespace view;

View card(std::optional<WidgetKind> kind) {
    const QColor tube = NeonSkin::tube(kind);
    const Shape outline = Shape::roundedRect(18);
    // Padding comes last, so the card sits 5 points inside its bounds, leaving the glow some room.
    return shape(outline).fill(kb::withOpacity(night, 0.62))
        .id(QStringLiteral("neon.card"))
        .overlay(shape(outline).strokeBorder(tube, 1.8))
        .shadow(tube, 3)
        .shadow(kb::withOpacity(tube, 0.6), 10)
        .padding(5);
}

}  // namespace kb::NeonSkin
