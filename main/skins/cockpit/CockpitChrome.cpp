/*
 * Builds the plate behind the cockpit faces by stacking a graded fill, a rim and corner screws,
 * then adding shadow and margin.
 */
#include "main/skins/cockpit/CockpitChrome.h"

#include "main/faces/kit/Screws.h"
#include "main/skins/cockpit/CockpitPalette.h"

namespace kb::CockpitSkin {

using namespace view;

View Bezel::body() const {
    // Fill and rim share this one shape, so their edges coincide at the rounded corners.
    const Shape plate = Shape::roundedRect(corner, true);
    return zstack({
               shape(plate).fill(LinearGradient{.stops = evenStops({grey(0.16), panel, grey(0.07)})}).id(QStringLiteral("cockpit.bezel")),
               shape(plate).strokeBorder(LinearGradient{.stops = evenStops({grey(0.38), grey(0.06)})}, 1.5),
               CornerScrews{.inset = screwInset, .size = screwSize}.view().id(QStringLiteral("cockpit.bezel.screws")),
           })
        .shadow(grey(0, 0.5), 8, 0, 4)
        .padding(margin);
}

}  // namespace kb::CockpitSkin
