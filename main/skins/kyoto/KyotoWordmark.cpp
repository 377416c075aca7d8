// The kyoto wordmark: 京都 in heavy mincho beside a small red seal bearing the name.
#include "main/faces/kit/WordmarkKit.h"
#include "main/skins/kyoto/KyotoPalette.h"
#include "main/skins/kyoto/KyotoSkins.h"

namespace kb::KyotoSkin {

using namespace view;

View wordmark(double s) {
    return hstack(VAlign::center, 0.25 * s, {
        Wordmark::word(QStringLiteral("京都"), Wordmark::exact("HiraMinProN-W6", 0.95 * s), QColor(Qt::white))
            .id(QStringLiteral("kyoto.wordmark.name")),
        Wordmark::word(QStringLiteral("Kyoto"), Wordmark::exact("HiraMinProN-W3", 0.5 * s), washi)
            .id(QStringLiteral("kyoto.wordmark.seal.text"))
            .padding(Edge::horizontal, 0.15 * s)
            .padding(Edge::vertical, 0.06 * s)
            // The corner stays 2 points at every size.
            .background(roundedRectangle(2).fill(vermilion()))
            .id(QStringLiteral("kyoto.wordmark.seal")),
    });
}

}  // namespace kb::KyotoSkin
