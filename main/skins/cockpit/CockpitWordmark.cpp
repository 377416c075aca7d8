// The cockpit wordmark: an amber airplane beside the name in stencilled capitals.
#include "main/faces/kit/WordmarkKit.h"
#include "main/skins/cockpit/CockpitPalette.h"
#include "main/skins/cockpit/CockpitSkins.h"

namespace kb::CockpitSkin {

using namespace view;

View wordmark(double s) {
    // Only the airplane follows the accent.
    return hstack(VAlign::center, 0.25 * s, {
        symbol(QStringLiteral("airplane")).font(Wordmark::exactSystem(0.7 * s, FontWeight::bold)).foreground(amber())
            .id(QStringLiteral("cockpit.wordmark.airplane")),
        Wordmark::word(QStringLiteral("COCKPIT"), placard(1.05 * s), QColor(Qt::white), 0.08 * s).id(QStringLiteral("cockpit.wordmark.name")),
    });
}

}  // namespace kb::CockpitSkin
