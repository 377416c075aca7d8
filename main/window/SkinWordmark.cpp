#include "main/window/SkinWordmark.h"

#include "main/faces/kit/WordmarkKit.h"
#include "main/skins/SkinRegistry.h"

namespace kb {

view::View skinWordmark(Skin skin, double size) {
    if (const auto make = definition(skin).wordmark) return make(size);
    return Wordmark::word(title(skin), Wordmark::system(0.9 * size, FontWeight::semibold), QColor(Qt::white));
}

bool hasOwnWordmark(Skin skin) { return definition(skin).wordmark != nullptr; }

}  // namespace kb
