// The bauhaus wordmark: a red circle, a blue square and a yellow triangle before the name in bold
// geometric lower case.
#include "main/faces/kit/WordmarkKit.h"
#include "main/skins/bauhaus/BauhausPalette.h"
#include "main/skins/bauhaus/BauhausPieces.h"
#include "main/skins/bauhaus/BauhausSkins.h"

namespace kb::BauhausSkin {

using namespace view;

View wordmark(double s) {
    return hstack(VAlign::center, 0.12 * s, {
        circle().fill(red()).frame(0.62 * s, 0.62 * s).id(QStringLiteral("bauhaus.wordmark.circle")),
        rectangle().fill(blue).frame(0.56 * s, 0.56 * s).id(QStringLiteral("bauhaus.wordmark.square")),
        Triangle{}.view().fill(yellow).frame(0.62 * s, 0.56 * s).id(QStringLiteral("bauhaus.wordmark.triangle")),
        Wordmark::word(QStringLiteral("bauhaus"), Wordmark::clamped("Futura-Bold", 0.9 * s), QColor(Qt::white))
            .padding(Edge::leading, 0.08 * s)
            .id(QStringLiteral("bauhaus.wordmark.name")),
    });
}

}  // namespace kb::BauhausSkin
