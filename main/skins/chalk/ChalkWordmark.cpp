// The chalk wordmark: the name chalked in white, underlined by hand in the accent.
#include "main/faces/kit/WordmarkKit.h"
#include "main/skins/chalk/ChalkPalette.h"
#include "main/skins/chalk/ChalkPieces.h"
#include "main/skins/chalk/ChalkSkins.h"

#include <algorithm>

namespace kb::ChalkSkin {

using namespace view;

View wordmark(double s) {
    return Wordmark::word(QStringLiteral("Chalk"), hand(0.95 * s), ink)
        .id(QStringLiteral("chalk.wordmark.name"))
        .padding(Edge::bottom, 0.1 * s)
        // The line keeps its 4-point band at every size; only its width follows s, down to 1.5.
        .overlay(Underline{}.view().stroke(yellow(), underlineWidth(s)).frame(std::nullopt, 4)
                     .id(QStringLiteral("chalk.wordmark.line")),
                 Alignment::bottom);
}

double underlineWidth(double s) { return std::max(0.0625 * s, 1.5); }

}  // namespace kb::ChalkSkin
