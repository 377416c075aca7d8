#pragma once
// The tile chrome: the one place where the panel behind a widget face is chosen. It puts the
// skin's panel behind the face (offered exactly the face's size), turns cork tiles by their tilt
// and draws the chalk frame over the chalk tiles of boxed kinds. It adds no padding, frame or
// clipping to the face itself: callers frame the face to its tile first, so the panel fills the tile.
#include "main/core/Skin.h"
#include "main/skins/glass/GlassBackdrop.h"
#include "platform/view/View.h"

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
    std::optional<int> chalkSeed;        // chalk: the frame's seed, when a frame is drawn
    bool operator==(const Choice&) const = default;
};
Choice choose(Skin skin, std::optional<WidgetKind> kind);

// The panel alone (what goes behind the face). `isPicture` is the host's showsSampleContent:
// panels that blur what lies behind them draw a form suited to still pictures instead.
// `backdrop` is what lies under a live window (the desktop picture of its screen), for the panels
// that frost it; pictures pass none.
view::View chrome(Skin skin, std::optional<WidgetKind> kind, bool isPicture = false,
                  const std::optional<GlassSkin::Backdrop>& backdrop = std::nullopt);
// The face dressed in its skin's chrome.
view::View skinTile(const view::View& face, Skin skin, std::optional<WidgetKind> kind = std::nullopt,
                    bool isPicture = false, const std::optional<GlassSkin::Backdrop>& backdrop = std::nullopt);

// The two panels drawn here.
view::View bauhausCard(std::optional<WidgetKind> kind);
view::View neonCard(std::optional<WidgetKind> kind);
// The four sides of the chalk frame (each running `overshoot` past the corners) in `rect`.
QPainterPath chalkBox(const QRectF& rect, int seed, double overshoot);

}  // namespace kb::TileChrome
