// The overdrive wordmark: the name glitching in condensed black capitals over a red underline.
#include "main/faces/kit/WordmarkKit.h"
#include "main/skins/overdrive/OverdrivePalette.h"
#include "main/skins/overdrive/OverdrivePieces.h"
#include "main/skins/overdrive/OverdriveSkins.h"

namespace kb::OverdriveSkin {

using namespace view;

View wordmark(double s) {
    // Only the word follows the accent; the bar stays red.
    return Glitch{QStringLiteral("OVERDRIVE"), display(s), s / 14, yellow()}
        .body()
        .id(QStringLiteral("overdrive.wordmark.name"))
        .overlay(rectangle().fill(red).frame(1.4 * s, 0.08 * s).offset(0, 0.12 * s).id(QStringLiteral("overdrive.wordmark.bar")),
                 Alignment::bottomLeading);
}

}  // namespace kb::OverdriveSkin
