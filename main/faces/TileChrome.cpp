#include "main/faces/TileChrome.h"

#include "main/skins/SkinRegistry.h"
#include "main/skins/minimal/MinimalLook.h"
#include "main/skins/minimal/MinimalChrome.h"

#include "main/core/Color.h"
#include "main/core/SkinStyle.h"
#include "main/skins/bauhaus/BauhausPalette.h"
#include "main/skins/chalk/ChalkPalette.h"
#include "main/skins/cork/CorkPalette.h"
#include "main/skins/glass/GlassChrome.h"
#include "main/skins/neon/NeonPalette.h"
#include "main/skins/night/NightLook.h"
#include "main/skins/night/NightChrome.h"
#include "main/skins/overdrive/OverdrivePalette.h"

#include <QPainterPath>

namespace kb::TileChrome {

using namespace view;

Choice choose(Skin skin, std::optional<WidgetKind> kind) {
    Choice c;
    switch (skin) {
    case Skin::paper: c.panel = Panel::clear; break;
    case Skin::neon: c.panel = kind == WidgetKind::clock ? Panel::clear : Panel::neonCard; break;
    case Skin::bauhaus:
        c.panel = Panel::bauhausCard;
        c.bauhausCircle = kind != WidgetKind::clock;
        break;
    case Skin::grove: c.panel = Panel::grovePane; break;
    case Skin::aero: c.panel = Panel::aeroGlass; break;
    case Skin::classic: c.panel = Panel::classicWindow; break;
    case Skin::overdrive:
        c.panel = Panel::overdrivePanel;
        c.hot = kind && OverdriveSkin::hot(*kind);
        break;
    case Skin::hifi: c.panel = Panel::hifiFaceplate; break;
    case Skin::groove: c.panel = Panel::grooveTile; break;
    case Skin::chalk:
        c.panel = Panel::clear;
        if (kind && ChalkSkin::boxed(*kind)) c.chalkSeed = int(rawValue(*kind).size());
        break;
    case Skin::quest: c.panel = Panel::questDialog; break;
    case Skin::glass: c.panel = Panel::glassPane; break;
    case Skin::cockpit: c.panel = Panel::cockpitBezel; break;
    case Skin::apollo: c.panel = Panel::apolloPanel; break;
    case Skin::abyss: c.panel = Panel::abyssHull; break;
    case Skin::atlas: c.panel = Panel::atlasLegend; break;
    case Skin::kyoto: c.panel = Panel::kyotoScroll; break;
    case Skin::cork:
        c.panel = Panel::corkPaper;
        c.rotation = CorkSkin::tilt(kind);
        break;
    case Skin::polar: case Skin::mono: case Skin::slate: case Skin::lumen: case Skin::field: case Skin::fieldDark:
        c.panel = Panel::minimalPanel;
        break;
    case Skin::obsidian: case Skin::midnight: case Skin::pulse: case Skin::prism: case Skin::carbon: case Skin::velvet:
        c.panel = Panel::nightPanel;
        break;
    }
    return c;
}

View bauhausCard(std::optional<WidgetKind> kind) {
    Views layers{rectangle().fill(BauhausSkin::cream)};
    if (kind != WidgetKind::clock)
        layers.push_back(circle().fill(BauhausSkin::primary(kind)).frame(52, 52).offset(26, -26).id("bauhausCircle"));
    layers.push_back(rectangle().strokeBorder(BauhausSkin::ink, 2));
    return zstack(Alignment::topTrailing, std::move(layers)).clip().padding(4);
}

View neonCard(std::optional<WidgetKind> kind) {
    const QColor tube = NeonSkin::tube(kind);
    const Shape card = Shape::roundedRect(18);
    return shape(card).fill(kb::withOpacity(NeonSkin::night, 0.62))
        .overlay(shape(card).strokeBorder(tube, 1.8))
        .shadow(tube, 3)
        .shadow(kb::withOpacity(tube, 0.6), 10)
        .padding(5);
}

QPainterPath chalkBox(const QRectF& r, int seed, double o) {
    // The chalk skin's hand-drawn sides stray by a seeded amount; until that generator lands with
    // the skin, the sides are drawn straight along the same lines (the seed is kept for it).
    (void)seed;
    const double x0 = r.left(), x1 = r.right(), y0 = r.top(), y1 = r.bottom();
    QPainterPath p;
    auto side = [&p](QPointF a, QPointF b) { p.moveTo(a); p.lineTo(b); };
    side({x0 - o, y0 + 1}, {x1 + o, y0 - 1});
    side({x1 - 1, y0 - o}, {x1 + 1, y1 + o});
    side({x1 + o, y1}, {x0 - o, y1 + 1});
    side({x0 + 1, y1 + o}, {x0, y0 - o});
    return p;
}

namespace {

// A stand-in for a family's own panel until that family is built: a plain card in the skin's
// light or dark tone with a hairline in its faint colour.
View pendingPanel(Skin skin) {
    const SkinStyle s = style(skin);
    const double corner = std::clamp(s.corner, 0.0, 24.0);
    const QColor fill = isLight(skin) ? srgb(0.98, 0.97, 0.95, 0.9) : srgb(0.07, 0.08, 0.1, 0.72);
    const Shape card = Shape::roundedRect(corner);
    return shape(card).fill(fill).overlay(shape(card).strokeBorder(s.faint, 1)).padding(4).id("pendingPanel");
}

}  // namespace

View chrome(Skin skin, std::optional<WidgetKind> kind, bool isPicture, const std::optional<GlassSkin::Backdrop>& backdrop) {
    const Choice c = choose(skin, kind);
    switch (c.panel) {
    case Panel::clear: return color(Qt::transparent);
    case Panel::neonCard: return neonCard(kind);
    case Panel::bauhausCard: return bauhausCard(kind);
    case Panel::minimalPanel: return MinimalSkin::Panel{MinimalLook::of(skin), isPicture}.body();
    case Panel::nightPanel: return NightSkin::Panel{NightLook::of(skin), kind, isPicture}.body();
    case Panel::glassPane: return GlassSkin::Pane{isPicture, backdrop}.body();
    default: return pendingPanel(skin);
    }
}

View skinTile(const View& face, Skin skin, std::optional<WidgetKind> kind, bool isPicture,
              const std::optional<GlassSkin::Backdrop>& backdrop) {
    const Choice c = choose(skin, kind);
    View tile = face.background(chrome(skin, kind, isPicture, backdrop));
    if (c.rotation != 0) tile = tile.rotation(c.rotation);
    if (c.chalkSeed) {
        const int seed = *c.chalkSeed;
        StrokeStyle stroke;  // butt caps, mitre joins, limit 10
        stroke.lineWidth = 1.6;
        tile = tile.overlay(path([seed](const QRectF& r) { return chalkBox(r, seed, 4); })
                                .stroke(kb::withOpacity(ChalkSkin::ink, 0.5), stroke)
                                .id("chalkFrame")
                                .padding(9));
    }
    return tile;
}

}  // namespace kb::TileChrome
