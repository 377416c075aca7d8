/*
 * Passes the size to the wordmark in the skin's definition.
 */
#include "main/window/SkinWordmark.h"

#include "main/skins/SkinRegistry.h"

namespace kb {

view::View skinWordmark(Skin skin, double size) { return definition(skin).wordmark(size); }

}  // namespace kb
