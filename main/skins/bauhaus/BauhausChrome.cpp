/*
 * Builds the panel as layers from back to front, so the border is drawn over the disc, and then
 * clips the whole stack.
 */
#include "main/skins/bauhaus/BauhausChrome.h"

#include "main/skins/bauhaus/BauhausPalette.h"

namespace kb::BauhausSkin {

using namespace view;

View card(std::optional<WidgetKind> kind) {
    Views layers{rectangle().fill(cream)};
    // An empty kind also differs from the clock, so it gets the circle too.
    if (kind != WidgetKind::clock)
        layers.push_back(circle().fill(primary(kind)).frame(52, 52).offset(26, -26).id("bauhausCircle"));
    layers.push_back(rectangle().strokeBorder(ink, 2));
    return zstack(Alignment::topTrailing, std::move(layers)).clip().id(QStringLiteral("bauhaus.card")).padding(4);
}

}  // namespace kb::BauhausSkin
