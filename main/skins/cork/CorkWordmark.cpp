// The cork wordmark: "Corkboard" in felt pen on a yellow sticky note held by a pin, the whole
// turned 3° back.
#include "main/faces/kit/WordmarkKit.h"
#include "main/skins/cork/CorkPalette.h"
#include "main/skins/cork/CorkPieces.h"
#include "main/skins/cork/CorkSkins.h"

namespace kb::CorkSkin {

using namespace view;

View wordmark(double s) {
    return Wordmark::word(QStringLiteral("Corkboard"), Wordmark::exact("MarkerFelt-Wide", 0.8 * s), ink)
        .id(QStringLiteral("cork.wordmark.name"))
        .padding(Edge::horizontal, 0.3 * s)
        .padding(Edge::vertical, 0.12 * s)
        .background(rectangle().fill(srgb(1.0, 0.92, 0.45)))
        .id(QStringLiteral("cork.wordmark.note"))
        // Natural size at 30: two thirds of it on a theme card.
        .overlay(Pin{}.body().scaleEffect(s / 30).offset(0, -0.15 * s), Alignment::top)
        .rotation(-3);
}

}  // namespace kb::CorkSkin
