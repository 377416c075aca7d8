/*
 * Assembles the table of callbacks and settings through which a night skin is drawn. The face,
 * dress, style, chrome and palette callbacks fetch the look again on every call, so they follow an
 * accent override, while the dial flavour and the wordmark are settled when the definition is
 * built. A face is made by the shared template from the family's own view types, then dressed with
 * margins, shifts and the default ink.
 */
#include "main/skins/night/NightSkins.h"

#include "main/skins/FamilyFaces.h"
#include "main/skins/night/NightChrome.h"
#include "main/skins/night/NightFaces.h"
#include "main/skins/night/NightOrnaments.h"

namespace kb::NightSkin {

// The set is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::set<WidgetKind>& circular() {
    static const std::set<WidgetKind> kinds{WidgetKind::cpu, WidgetKind::memory, WidgetKind::disk,
                                            WidgetKind::battery, WidgetKind::downloads};
    return kinds;
}

view::View dress(WidgetKind kind, const NightLook& look, const view::View& face) {
    using view::Edge;
    // The kinds fall into three groups: round gauges get the shift alone, the photo the margins
    // alone, and the others both. The paddings nest and so add up: a vertical margin of 4 and a
    // top shift of 2 leave 6 points above the face.
    const bool margined = !circular().contains(kind);
    const bool shifted = kind != WidgetKind::photo;
    return view::zstack({face})
        .padding(Edge::horizontal, margined ? look.faceMarginX : 0)
        .padding(Edge::vertical, margined ? look.faceMarginY : 0)
        .padding(Edge::top, shifted ? look.faceTop : 0)
        .padding(Edge::bottom, shifted ? look.faceBottom : 0)
        .foreground(look.ink);
}

namespace {

// The family's face types, for the shared table of own kinds.
struct Faces {
    using Clock = NightSkin::Clock;
    using CalendarView = NightSkin::CalendarView;
    using Stat = NightSkin::Stat;
    using Network = NightSkin::Network;
    using Processes = NightSkin::Processes;
    using Weather = NightSkin::Weather;
    using Events = NightSkin::Events;
    using Player = NightSkin::Player;
};

}  // namespace

view::View face(WidgetKind kind, const NightLook& look, const FaceEnvironment& env) {
    return familyFace<Faces>(kind, look, env);
}

// The designated initialisers must keep the order in which the fields are declared. The lambdas
// capture nothing and work from the skin passed to them, not from this parameter.
SkinDefinition definition(Skin skin) {
    return {
        .skin = skin,
        .face = [](Skin s, WidgetKind kind, const FaceEnvironment& env) { return face(kind, NightLook::of(s), env); },
        .dress = [](Skin s, WidgetKind kind, const view::View& v) { return dress(kind, NightLook::of(s), v); },
        .photoInset = [](Skin) { return photoInset; },
        .style = [](Skin s) { return NightLook::of(s).style(); },
        .originalAccent = [](Skin s) { return NightLook::original(s).accent; },
        .swatches = SwatchSet::dark,
        .dial = NightLook::original(skin).chevrons ? DialFlavor::segments : DialFlavor::ring,
        .chrome = [](const view::View& face, Skin s, std::optional<WidgetKind> kind, bool isPicture, const std::optional<DesktopBackdrop>&) {
            // The panel goes behind the finished face, so it takes the size of the face with its
            // paddings. The backdrop argument is unnamed because this family does not use it.
            return face.background(Panel{NightLook::of(s), kind, isPicture}.body());
        },
        // No clip from the dispatch: midnight's grid runs under the widgets; the routine clips a
        // copy for the rest itself.
        .ornament = drawOrnament,
        .ornamentReach = reach,
        .ornamentReachOf = reachOf,
        .reachHolder = OrnamentReach::Holder::lead,
        .wordmark = wordmark(skin),
        .sitePalette = [](Skin s) -> ornament::Palette {
            const NightLook look = NightLook::of(s);  // once: its accent is the override of this moment
            return {{{"accent", look.accent}, {"accent2", look.accent2}, {"accent3", look.accent3}}, look.gradient()};
        },
    };
}

}  // namespace kb::NightSkin
