#include "main/skins/cork/CorkChrome.h"

#include "main/skins/cork/CorkPalette.h"

namespace kb::CorkSkin {

view::View turned(const view::View& tile, std::optional<WidgetKind> kind) {
    return tilt(kind) != 0 ? tile.rotation(tilt(kind)) : tile;
}

}  // namespace kb::CorkSkin
