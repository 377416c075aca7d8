/*
 * Puts a face on a transparent background and strokes a wobbly frame over it if its kind is a
 * boxed one.
 */
#include "main/skins/chalk/ChalkChrome.h"

#include "main/skins/chalk/ChalkPalette.h"
#include "main/skins/chalk/ChalkPieces.h"

namespace kb::ChalkSkin {

using namespace view;

View tile(const View& face, std::optional<WidgetKind> kind) {
    View tile = face.background(color(Qt::transparent));
    // Without a kind there is no name to seed the frame.
    if (!kind || !boxed(*kind)) return tile;
    const WobblyBox box{std::int64_t(rawValue(*kind).size()), 4};
    StrokeStyle stroke;  // butt caps, mitre joins, limit 10
    stroke.lineWidth = 1.6;
    return tile.overlay(box.view().stroke(kb::withOpacity(ink, 0.5), stroke).id(QStringLiteral("chalkFrame")).padding(9));
}

}  // namespace kb::ChalkSkin
