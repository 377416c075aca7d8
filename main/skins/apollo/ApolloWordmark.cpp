// The apollo wordmark: the name in white geometric capitals beside a seven-segment "11".
#include "main/faces/kit/SevenSegment.h"
#include "main/faces/kit/WordmarkKit.h"
#include "main/skins/apollo/ApolloPalette.h"
#include "main/skins/apollo/ApolloSkins.h"

namespace kb::ApolloSkin {

using namespace view;

View wordmark(double s) {
    // Only the readout follows the accent.
    return hstack(VAlign::center, 0.3 * s, {
        Wordmark::word(QStringLiteral("APOLLO"), Wordmark::exact("Futura-Bold", 0.85 * s), QColor(Qt::white), 0.1 * s)
            .id(QStringLiteral("apollo.wordmark.name")),
        SevenSegment{.text = QStringLiteral("11"), .height = 0.8 * s, .color = el()}.view().id(QStringLiteral("apollo.wordmark.readout")),
    });
}

}  // namespace kb::ApolloSkin
