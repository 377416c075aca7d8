// The neon skin's wordmark: the name as a flickering sign with the tagline tucked up under it.
#include "main/faces/kit/WordmarkKit.h"
#include "main/skins/neon/NeonPalette.h"
#include "main/skins/neon/NeonPieces.h"
#include "main/skins/neon/NeonSkins.h"
#include "platform/view/TextService.h"

#include <algorithm>

namespace kb::NeonSkin {

using namespace view;
using namespace Wordmark;

const QString tagline = QStringLiteral("N I G H T   D R I V E");

view::View wordmark(double s) {
    // The shipped script face's line box is deep; in the wordmark the sign takes only the height
    // from its capitals to its baseline ("Neon" has no descender), so name and tagline keep to the
    // 34-point row of a theme card.
    const Sign sign{QStringLiteral("Neon"), 1.5 * s};
    const double size = script(sign.size).size;
    const TextService::Metrics m = TextService::shared().metrics(script(sign.size));
    const double above = std::max(0.0, m.ascent - m.capHeight - Sign::lineTrimTop * size);
    const double below = std::max(0.0, m.lineHeight - m.ascent - Sign::lineTrimBottom * size);
    return vstack(HAlign::leading, -0.2 * s, {
        sign.body().padding(Edge::top, -above).padding(Edge::bottom, -below),
        glow(word(tagline, caps(0.3 * s), cyan), cyan, 0.125 * s).padding(Edge::leading, 0.2 * s),
    });
}

}  // namespace kb::NeonSkin
