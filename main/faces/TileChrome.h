#pragma once
// The tile chrome's skin-neutral parts: which panel a tile gets, the stand-in panel, the chalk
// frame's sides. Each skin's definition chooses its chrome (main/skins/SkinChrome.h puts it
// behind a face).
#include "main/core/SkinStyle.h"
#include "main/core/WidgetKinds.h"
#include "platform/view/View.h"

#include <QPainterPath>

#include <optional>

namespace kb::TileChrome {

// Which panel a tile gets.
enum class Panel {
    clear, neonCard, bauhausCard, grovePane, aeroGlass, classicWindow, overdrivePanel, hifiFaceplate,
    grooveTile, questDialog, glassPane, cockpitBezel, apolloPanel, abyssHull, atlasLegend, kyotoScroll,
    corkPaper, minimalPanel, nightPanel,
};

// What the chrome of a tile is, decided from the skin and the optional kind.
struct Choice {
    Panel panel = Panel::clear;
    bool hot = false;                    // overdrive: a plain filled panel
    bool bauhausCircle = false;          // bauhaus: the quarter disc in the top trailing corner
    double rotation = 0;                 // degrees, clockwise on screen (cork)
    std::optional<int> chalkSeed = std::nullopt;  // chalk: the frame's seed, when a frame is drawn
    bool operator==(const Choice&) const = default;
};
// A stand-in for a skin's own panel until that skin is built: a plain card in the skin's light or
// dark tone with a hairline in its faint colour.
view::View pendingPanel(const SkinStyle& style, bool light);
// The four sides of the chalk frame (each running `overshoot` past the corners) in `rect`.
QPainterPath chalkBox(const QRectF& rect, int seed, double overshoot);

}  // namespace kb::TileChrome
