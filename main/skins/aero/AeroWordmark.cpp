// The aero wordmark: the name in heavy italic filled from white to aqua, a soap-bubble ring past
// its end.
#include "main/faces/kit/WordmarkKit.h"
#include "main/skins/aero/AeroPalette.h"
#include "main/skins/aero/AeroSkins.h"

namespace kb::AeroSkin {

using namespace view;
using namespace Wordmark;

View wordmark(double s) {
    // Fixed colours only: the skin takes no accent.
    return word(QStringLiteral("aero"), exact("AvenirNext-HeavyItalic", 1.1 * s), downward({QColor(Qt::white), rgb(0.6, 0.88, 1.0), aqua}))
        .shadow(withOpacity(deep, 0.6), s / 10, 0, s / 20)
        .id(QStringLiteral("aero.wordmark.name"))
        .overlay(circle().strokeBorder(grey(1, 0.8), 1.5).frame(0.4 * s, 0.4 * s).offset(0.35 * s, -0.1 * s)
                     .id(QStringLiteral("aero.wordmark.bubble")),
                 Alignment::topTrailing);
}

}  // namespace kb::AeroSkin
