#include "main/skins/SkinChrome.h"

#include "main/faces/TileChrome.h"
#include "main/skins/SkinRegistry.h"

namespace kb::TileChrome {

using namespace view;

View skinTile(const View& face, Skin skin, std::optional<WidgetKind> kind, bool isPicture,
              const std::optional<DesktopBackdrop>& backdrop) {
    const SkinDefinition& d = definition(skin);
    return d.chrome ? d.chrome(face, skin, kind, isPicture, backdrop) : standIn(face, d.style(skin), isLight(skin));
}

bool frostsDesktop(Skin skin) { return definition(skin).frostsDesktop; }

}  // namespace kb::TileChrome
