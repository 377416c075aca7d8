#include "main/skins/kyoto/KyotoChrome.h"

#include "main/core/base/Color.h"
#include "main/skins/kyoto/KyotoPalette.h"

namespace kb::KyotoSkin {

using namespace view;

View Scroll::body() const {
    const View rod = capsule()
                         .fill(LinearGradient{evenStops({srgb(0.42, 0.25, 0.14), srgb(0.22, 0.12, 0.06)})})
                         .frame(std::nullopt, rodHeight)
                         .id(QStringLiteral("kyoto.rod"));
    // The sheen fades to clear and the shade rises from clear: each half keeps its own hue, as a
    // blend through premultiplied colour would.
    const LinearGradient sheen{{{0, white(0.25)}, {0.5, white(0)}, {0.5, kb::withOpacity(ink, 0)}, {1, kb::withOpacity(ink, 0.04)}}};
    return zstack({
               rectangle().fill(indigo).id(QStringLiteral("kyoto.mounting")),
               rectangle().strokeBorder(kb::withOpacity(gold, 0.6), 1).padding(3),
               rectangle().fill(washi).id(QStringLiteral("kyoto.sheet")).padding(border),
               rectangle().fill(sheen).padding(border),
               vstack(HAlign::center, 0, {rod, spacer(), rod}).id(QStringLiteral("kyoto.scroll")).padding(Edge::horizontal, -overhang),
           })
        .shadow(black(0.28), 5, 1, 3)
        .padding(Edge::horizontal, sideMargin)
        .padding(Edge::vertical, endMargin);
}

}  // namespace kb::KyotoSkin
