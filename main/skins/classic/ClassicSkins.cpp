/*
 * Wires the classic skin into the shared machinery through one definition that holds its callbacks
 * and constants. The face callback builds one of the skin's own types by kind, the dress callback
 * adds top padding and the ink foreground, and the chrome callback puts a titled window behind a
 * face.
 */
#include "main/skins/classic/ClassicSkins.h"

#include "main/faces/SharedWidgets.h"
#include "main/skins/FamilyFaces.h"
#include "main/skins/classic/ClassicChrome.h"
#include "main/skins/classic/ClassicFaces.h"
#include "main/skins/classic/ClassicOrnament.h"
#include "main/skins/classic/ClassicPalette.h"

namespace kb::ClassicSkin {

namespace {

// The skin's face types, for the shared dispatch of own kinds.
struct Faces {
    using Clock = ClassicSkin::Clock;
    using CalendarView = ClassicSkin::CalendarView;
    using CPU = ClassicSkin::CPU;
    using Memory = ClassicSkin::Memory;
    using Disk = ClassicSkin::Disk;
    using Battery = ClassicSkin::Battery;
    using Network = ClassicSkin::Network;
    using Downloads = ClassicSkin::Downloads;
    using Processes = ClassicSkin::Processes;
    using Weather = ClassicSkin::Weather;
    using Events = ClassicSkin::Events;
    using Player = ClassicSkin::Player;
};

// A maker that calls `maker` with the requested size.
FontMaker maker(Font (*f)(double)) {
    // Captures the function pointer by value, so the maker stays usable after this call returns.
    return [f](double size) { return f(size); };
}

}  // namespace

view::View face(WidgetKind kind, const FaceEnvironment& env) { return skinFace<Faces>(kind, env); }

view::View dress(WidgetKind kind, const view::View& face) {
    view::View v = face;
    // Photo is tested first, so it gets 22 − 4 = 18 even if it also counts as shared. Other shared
    // kinds get 22 − 6 = 16, and the remaining kinds get no padding here.
    if (kind == WidgetKind::photo) v = v.padding(view::Edge::top, titleBar - 4);
    else if (SharedWidgets::isShared(kind)) v = v.padding(view::Edge::top, titleBar - 6);
    return view::zstack({v}).foreground(ink);
}

SkinDefinition definition() {
    return {
        .skin = Skin::classic,
        .face = [](Skin, WidgetKind kind, const FaceEnvironment& env) { return face(kind, env); },
        .dress = [](Skin, WidgetKind kind, const view::View& v) { return dress(kind, v); },
        .photoInset = [](Skin) { return photoInset; },
        .style = [](Skin) -> SkinStyle {
            // Accent and `up` are both plain ink; `down` is grey 0.45, and that difference alone
            // sets the two directions apart.
            return {
                .title = maker(system), .body = maker(geneva), .number = maker(system),
                .ink = ink, .soft = soft, .faint = faint,
                .accent = ink, .up = ink, .down = grey(0.45),
                .uppercase = false, .inset = inset, .corner = 0,
            };
        },
        .acceptsAccent = false,
        .originalAccent = [](Skin) { return QColor(ink); },
        .swatches = SwatchSet::light,
        .dial = DialFlavor::segments,
        .chrome = [](const view::View& face, Skin, std::optional<WidgetKind> kind, bool, const std::optional<DesktopBackdrop>&) {
            // The kind may be absent, so title() has to accept an empty optional.
            return face.background(Window{title(kind)}.body());
        },
        .ornament = desktop,
        .ornamentClip = ornamentClip,
        .wordmark = wordmark,
        .sprites = sprites,
    };
}

}  // namespace kb::ClassicSkin
