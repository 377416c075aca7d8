// The groove wordmark: "groove" in the skin's three-layer display lettering.
#include "main/skins/groove/GroovePieces.h"
#include "main/skins/groove/GrooveSkins.h"

namespace kb::GrooveSkin {

view::View wordmark(double s) {
    return Groovy{QStringLiteral("groove"), 1.05 * s}.body().fixedSize().id(QStringLiteral("groove.wordmark"));
}

}  // namespace kb::GrooveSkin
