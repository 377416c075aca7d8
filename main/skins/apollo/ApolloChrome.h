#pragma once
// The apollo skin's tile: an enamelled grey instrument panel with a dark edge, a thin engraved
// line 4 points inside it and a screw in each corner, casting a shadow, 3 points inside the tile.
// The same for every kind. Sizes in points.
#include "platform/view/View.h"

#include <QColor>
#include <vector>

namespace kb::ApolloSkin {

// Layout ids: "apollo.panel" (the panel with its shadow), "apollo.panel.enamel", "apollo.panel.line".
struct Panel {
    static constexpr double margin = 3;       // from the tile to the panel
    static constexpr double corner = 6;
    static constexpr double lineInset = 4;    // the engraved line
    static constexpr double screwInset = 9;   // screw centres from the two nearest edges
    static constexpr double screwSize = 6;

    static std::vector<QColor> enamelStops();  // top, middle, bottom
    view::View body() const;
    operator view::View() const { return body(); }
};

}  // namespace kb::ApolloSkin
