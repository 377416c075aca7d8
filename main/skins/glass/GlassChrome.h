#pragma once
// The glass skin's frame: the frosted pane behind every face. Sizes in points.
#include "main/faces/DesktopBackdrop.h"
#include "main/skins/glass/GlassPalette.h"
#include "platform/view/View.h"

#include <QColor>
#include <optional>

namespace kb::GlassSkin {


// The panel behind every glass face: a body, a gloss, a shade and a rim on one rounded rectangle
// (radius `corner`, continuous), with a drop shadow, 3 points inside the tile. Pictures (previews,
// renders) and live panes without a backdrop fill the body with a flat tint; a live pane over a
// known backdrop shows that picture blurred under a lighter tint (the frosted look X11 cannot
// give behind a window). Layout identifier: "glass.pane".
struct Pane {
    bool isPicture = false;
    std::optional<DesktopBackdrop> backdrop = std::nullopt;

    static QColor pictureFill();        // sRGB 0.16, 0.16, 0.22 at 0.62
    static QColor frostTint();          // the tint over a blurred backdrop
    static constexpr double frostBlur = 24;   // Gaussian sigma of the backdrop blur, points
    static constexpr double margin = 3;

    view::View body() const;
};

}  // namespace kb::GlassSkin
