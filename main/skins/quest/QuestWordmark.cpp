// The quest wordmark: a pixel heart beside the name in gold with a hard shadow, which keeps its
// two points at every scale.
#include "main/faces/kit/WordmarkKit.h"
#include "main/skins/quest/QuestPalette.h"
#include "main/skins/quest/QuestPieces.h"
#include "main/skins/quest/QuestSkins.h"

namespace kb::QuestSkin {

using namespace view;

View wordmark(double s) {
    return hstack(VAlign::center, 0.2 * s, {
               Sprite{heart, red}.body().frame(0.7 * s, 0.6 * s).id(QStringLiteral("quest.wordmark.heart")),
               Wordmark::word(QStringLiteral("QUEST"), Wordmark::clamped("Silom", 0.9 * s), gold())
                   .shadow(QColor(Qt::black), 0, 2, 2)
                   .id(QStringLiteral("quest.wordmark.name")),
           })
        .id(QStringLiteral("quest.wordmark"));
}

}  // namespace kb::QuestSkin
