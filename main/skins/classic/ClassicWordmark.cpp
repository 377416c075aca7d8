// The classic wordmark: our mark and the name in a small white window with a hard shadow. Its
// border and shadow keep their point sizes at every scale.
#include "main/faces/kit/WordmarkKit.h"
#include "main/skins/classic/ClassicPalette.h"
#include "main/skins/classic/ClassicSkins.h"

namespace kb::ClassicSkin {

using namespace view;

View wordmark(double s) {
    const QColor black(Qt::black), white(Qt::white);
    return hstack(VAlign::center, 0.25 * s, {
               symbol(mark()).font(Wordmark::exactSystem(0.6 * s)).foreground(black)
                   .id(QStringLiteral("classic.wordmark.mark")),
               Wordmark::word(QStringLiteral("Classic"), Wordmark::clamped("Silom", 0.8 * s), black)
                   .id(QStringLiteral("classic.wordmark.name")),
           })
        .padding(Edge::horizontal, 0.3 * s)
        .padding(Edge::vertical, 0.1 * s)
        .background(white)
        .overlay(rectangle().strokeBorder(black, 1.5))
        .background(rectangle().fill(black).offset(3, 3))
        .id(QStringLiteral("classic.wordmark"));
}

}  // namespace kb::ClassicSkin
