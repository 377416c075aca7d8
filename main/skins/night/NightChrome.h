#pragma once
// The tile background of the six night skins, one recipe per look's panel (layers bottom up):
//   midnight  a deep-blue card (corner 10) with an accent header band 26 high, a hairline rim and
//             two glowing ports on the side edges 13 below the top; a blue shadow; inset 6;
//   pulse     a black disc for the round kinds (`circular()`), else a black card of corner 28;
//             inset 4;
//   prism     a tinted card of the look's corner with a rim in the prism gradient; inset 4;
//   carbon    the weave in a chamfer of 16, a sheen, a rim, an accent strip on the leading edge
//             (22 clear of each end); inset 4;
//   velvet    a plum rectangle in a gold frame and inner rule with four gold studs; inset 5;
//   obsidian  a dark shard (cuts 28 and 26) with a sheen and a four-colour rim; inset 4.
// The panel fills the space it is offered. Layout identifiers: "night.panel", "night.panel.port",
// "night.panel.band", "night.panel.strip", "night.panel.stud".
#include "main/core/WidgetKinds.h"
#include "main/skins/night/NightLook.h"
#include "platform/view/View.h"

#include <QPainter>
#include <optional>

namespace kb::NightSkin {

// The carbon-fibre texture: 6-point cells on a near-black ground.
view::View carbonWeave();
void drawCarbonWeave(QPainter& p, QSizeF size);

struct Panel {
    NightLook look;
    std::optional<WidgetKind> kind = {};
    bool isPicture = false;  // previews and renders: prism draws a flat tint instead of the live blur

    // The look's recipe, inset by the look's panel inset.
    view::View body() const;
};

}  // namespace kb::NightSkin
