#include "main/scene/SceneOrnament.h"

#include "main/skins/SkinRegistry.h"

namespace kb::SceneOrnament {

bool drawsAnything(Skin skin, const std::vector<Item>& items) {
    return definition(skin).ornament != nullptr && !ornament::finiteItems(items).empty();
}

void draw(QPainter& p, Skin skin, const std::vector<Item>& items) {
    const std::vector<Item> usable = ornament::finiteItems(items);
    if (usable.empty()) return;
    const SkinDefinition& def = definition(skin);
    if (!def.ornament) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (def.ornamentClip) ornament::clipOutside(p, usable, def.ornamentClip->inset, def.ornamentClip->corner);
    def.ornament(p, skin, usable);
    p.restore();
}

view::View view(Skin skin, std::vector<Item> items) {
    return view::canvas([skin, items = std::move(items)](QPainter& p, QSizeF) { draw(p, skin, items); });
}

}  // namespace kb::SceneOrnament
