/*
 * Hands both questions to the skin's definition with the arguments unchanged, so a new skin needs
 * no code here, only its definition.
 */
#include "main/skins/SkinChrome.h"

#include "main/skins/SkinRegistry.h"

namespace kb::TileChrome {

using namespace view;

View skinTile(const View& face, Skin skin, std::optional<WidgetKind> kind, bool isPicture,
              const std::optional<DesktopBackdrop>& backdrop) {
    return definition(skin).chrome(face, skin, kind, isPicture, backdrop);
}

bool frostsDesktop(Skin skin) { return definition(skin).frostsDesktop; }

}  // namespace kb::TileChrome
