// The atlas wordmark: a north arrow in the route colour before the name in condensed capitals.
#include "main/faces/kit/WordmarkKit.h"
#include "main/skins/atlas/AtlasPalette.h"
#include "main/skins/atlas/AtlasSkins.h"

namespace kb::AtlasSkin {

using namespace view;

View wordmark(double s) {
    return hstack(VAlign::center, 0.2 * s, {
        symbol(QStringLiteral("location.north.fill")).font(Wordmark::exactSystem(0.6 * s)).foreground(route())
            .id(QStringLiteral("atlas.wordmark.arrow")),
        Wordmark::word(QStringLiteral("ATLAS"), Wordmark::exact("AvenirNextCondensed-Bold", s), QColor(Qt::white), 0.2 * s)
            .id(QStringLiteral("atlas.wordmark.name")),
    });
}

}  // namespace kb::AtlasSkin
