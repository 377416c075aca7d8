// The abyss skin's wordmark: the name in brass serif beside a glowing sonar dot.
#include "main/faces/kit/WordmarkKit.h"
#include "main/skins/abyss/AbyssPalette.h"
#include "main/skins/abyss/AbyssSkins.h"

namespace kb::AbyssSkin {

using namespace view;

View wordmark(double s) {
    // Only the dot follows the accent; the brass word never changes colour.
    const QColor dot = sonar();
    return hstack(VAlign::center, 0.2 * s, {
        Wordmark::word(QStringLiteral("Abyss"), Wordmark::exact("Baskerville-Bold", 1.05 * s), brassFill),
        Wordmark::glow(circle().fill(dot).frame(0.22 * s, 0.22 * s), dot, s / 6).id(QStringLiteral("abyss.wordmark.dot")),
    });
}

}  // namespace kb::AbyssSkin
