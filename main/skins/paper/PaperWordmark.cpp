// The paper wordmark: the name in black serif with a red full stop, as a masthead would set it.
#include "main/faces/kit/WordmarkKit.h"
#include "main/skins/paper/PaperPalette.h"
#include "main/skins/paper/PaperSkins.h"

namespace kb::PaperSkin {

using namespace view;

View wordmark(double s) {
    const Font font = Wordmark::system(0.95 * s, FontWeight::black, FontDesign::serif);
    return hstack(VAlign::firstTextBaseline, 0,
                  {Wordmark::word(QStringLiteral("Paper"), font, QColor(Qt::white)).id(QStringLiteral("paper.wordmark.name")),
                   Wordmark::word(QStringLiteral("."), font, red()).id(QStringLiteral("paper.wordmark.stop"))});
}

}  // namespace kb::PaperSkin
