#include "main/scene/SceneOrnament.h"

#include "main/skins/SkinRegistry.h"

namespace kb::SceneOrnament {

bool drawsAnything(Skin skin, const std::vector<Item>& items) {
    return definition(skin).ornament != nullptr && !ornament::finiteItems(items).empty();
}

void draw(QPainter& p, Skin skin, const std::vector<Item>& items) { paintOrnament(p, skin, items); }

view::View view(Skin skin, std::vector<Item> items) {
    return view::canvas([skin, items = std::move(items)](QPainter& p, QSizeF) { draw(p, skin, items); });
}

}  // namespace kb::SceneOrnament
