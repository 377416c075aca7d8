#include "main/skins/NightSkinDispatch.h"

namespace kb::NightSkin {

const std::set<WidgetKind>& circular() {
    static const std::set<WidgetKind> kinds{WidgetKind::cpu, WidgetKind::memory, WidgetKind::disk,
                                            WidgetKind::battery, WidgetKind::downloads};
    return kinds;
}

bool serves(WidgetKind) { return false; }

view::View dress(WidgetKind kind, const NightLook& look, const view::View& face) {
    using view::Edge;
    const bool pulse = look.skin == Skin::pulse && !circular().contains(kind);
    const bool midnight = look.skin == Skin::midnight && kind != WidgetKind::photo;
    return view::zstack({face})
        .padding(Edge::horizontal, pulse ? 6 : 0)
        .padding(Edge::vertical, pulse ? 4 : 0)
        .padding(Edge::top, midnight ? -4 : 0)
        .padding(Edge::bottom, midnight ? 6 : 0)
        .foreground(look.ink);
}

view::View view(WidgetKind kind, const NightLook& look, const FaceEnvironment&) {
    view::View face;  // the night faces arrive with their own issue
    if (face.isEmpty()) return face;
    return dress(kind, look, face);
}

}  // namespace kb::NightSkin
