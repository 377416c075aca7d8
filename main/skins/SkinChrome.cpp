#include "main/skins/SkinChrome.h"

#include "main/core/base/Color.h"
#include "main/skins/SkinRegistry.h"
#include "main/skins/chalk/ChalkPalette.h"

namespace kb::TileChrome {

using namespace view;

Choice choose(Skin skin, std::optional<WidgetKind> kind) { return definition(skin).tile(kind); }

View chrome(Skin skin, std::optional<WidgetKind> kind, bool isPicture, const std::optional<GlassSkin::Backdrop>& backdrop) {
    const SkinDefinition& d = definition(skin);
    if (d.tile(kind).panel == Panel::clear) return color(Qt::transparent);
    if (d.chrome) return d.chrome(skin, kind, isPicture, backdrop);
    return pendingPanel(d.style(skin), isLight(skin));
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
