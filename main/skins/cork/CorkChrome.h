#pragma once
// The corkboard skin's tiles: every face on its kind's scrap of paper (a sticky note, an index
// card, a notepad page, a polaroid, a till receipt, a ticket, graph paper or a newspaper
// clipping), held by a push pin or two strips of tape, the whole casting a shadow on the cork and
// turned by the kind's tilt. Sizes in points.
#include "main/core/WidgetKinds.h"
#include "main/skins/cork/CorkPalette.h"
#include "platform/view/View.h"

#include <optional>

namespace kb::CorkSkin {

// The scrap behind a face, inset from the tile's edges so that the cork shows round it. Layout
// ids: "cork.scrap" (the paper), "cork.pin", "cork.tape".
struct Paper {
    std::optional<WidgetKind> kind = std::nullopt;

    // How far the paper stands in from the tile's edges.
    static view::EdgeInsets padding(Scrap::Kind scrap);
    // The pin: its colour and how far it is moved from the middle of the tile's top edge; none
    // on a notepad page or a polaroid.
    struct PinPlace {
        QColor color;
        double dx, dy;
        bool operator==(const PinPlace&) const = default;
    };
    static std::optional<PinPlace> pin(Scrap::Kind scrap);

    view::View body() const;
    operator view::View() const { return body(); }
};

// `tile` (the face on its paper) turned by the kind's tilt.
view::View turned(const view::View& tile, std::optional<WidgetKind> kind);

}  // namespace kb::CorkSkin
