/*
 * Draws the apollo tile by stacking enamel, dark edge, engraved line and corner screws from back
 * to front, then adding the shadow and last the margin.
 */
#include "main/skins/apollo/ApolloChrome.h"

#include "main/core/base/Color.h"
#include "main/faces/kit/Screws.h"
#include "main/skins/apollo/ApolloPalette.h"

namespace kb::ApolloSkin {

using namespace view;

std::vector<QColor> Panel::enamelStops() { return {srgb(0.55, 0.56, 0.53), enamel, srgb(0.38, 0.39, 0.37)}; }

View Panel::body() const {
    // Enamel and dark edge share this outline, so a change of corner moves both; the engraved line
    // has a smaller radius of its own.
    const Shape outline = Shape::roundedRect(corner, true);
    return zstack({
               shape(outline).fill(LinearGradient{evenStops(enamelStops()), UnitPoint::top, UnitPoint::bottom})
                   .id(QStringLiteral("apollo.panel.enamel")),
               shape(outline).strokeBorder(grey(0, 0.55), 2),
               shape(Shape::roundedRect(3, true)).strokeBorder(grey(1, 0.18), 1).id(QStringLiteral("apollo.panel.line"))
                   .padding(lineInset),
               CornerScrews{.inset = screwInset, .size = screwSize, .metal = {grey(0.85), grey(0.45)}}.view(),
           })
        .shadow(grey(0, 0.5), 8, 0, 4)
        .id(QStringLiteral("apollo.panel"))
        .padding(margin);
}

}  // namespace kb::ApolloSkin
