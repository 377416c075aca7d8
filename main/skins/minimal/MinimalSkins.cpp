/*
 * Bundles the family's faces, panel and per-skin extras into the one record through which a skin
 * is used. The lambdas receive the skin on each call and fetch its look anew, while the plain
 * fields are settled once, when the record is built.
 */
#include "main/skins/minimal/MinimalSkins.h"

#include "main/skins/FamilyFaces.h"
#include "main/skins/minimal/MinimalChrome.h"
#include "main/skins/minimal/MinimalFaces.h"
#include "main/skins/minimal/MinimalOrnaments.h"

namespace kb::MinimalSkin {

double photoInset(const MinimalLook& look) { return look.panel == MinimalLook::Panel::none ? 12 : 0; }

namespace {

// The family's face types, for the shared table of own kinds.
struct Faces {
    using Clock = MinimalSkin::Clock;
    using CalendarView = MinimalSkin::CalendarView;
    using Stat = MinimalSkin::Stat;
    using Network = MinimalSkin::Network;
    using Processes = MinimalSkin::Processes;
    using Weather = MinimalSkin::Weather;
    using Events = MinimalSkin::Events;
    using Player = MinimalSkin::Player;
};

}  // namespace

// `familyFace` is a template over `Faces`, which lets the shared table build this family's types
// without naming them.
view::View face(WidgetKind kind, const MinimalLook& look, const FaceEnvironment& env) {
    return familyFace<Faces>(kind, look, env);
}

view::View dress(const MinimalLook& look, const view::View& face) { return view::zstack({face}).foreground(look.ink); }

// The lambdas capture nothing, so the record holds no look that could go stale. Polar, slate and
// lumen fall through to the ring dial, and only mono supplies sprites.
SkinDefinition definition(Skin skin) {
    return {
        .skin = skin,
        .face = [](Skin s, WidgetKind kind, const FaceEnvironment& env) { return face(kind, MinimalLook::of(s), env); },
        .dress = [](Skin s, WidgetKind, const view::View& v) { return dress(MinimalLook::of(s), v); },
        .photoInset = [](Skin s) { return photoInset(MinimalLook::of(s)); },
        .style = [](Skin s) { return MinimalLook::of(s).style(); },
        .originalAccent = [](Skin s) { return MinimalLook::original(s).accent; },
        .swatches = isLight(skin) ? SwatchSet::light : SwatchSet::dark,
        .dial = skin == Skin::field || skin == Skin::fieldDark ? DialFlavor::segments
                : skin == Skin::mono                           ? DialFlavor::ticks
                                                               : DialFlavor::ring,
        .chrome = [](const view::View& face, Skin s, std::optional<WidgetKind>, bool isPicture, const std::optional<DesktopBackdrop>&) {
            // The panel depends only on the skin and on whether the face is a picture, so it is
            // the same for every kind.
            return face.background(Panel{MinimalLook::of(s), isPicture}.body());
        },
        // Polar clips for itself (a tighter corner than the family's panels); the others draw
        // across the widgets' edges on purpose.
        .ornament = ornamentOf(skin),
        .ornamentReach = reach,
        .wordmark = wordmark(skin),
        .sprites = skin == Skin::mono ? monoSprites : nullptr,
    };
}

}  // namespace kb::MinimalSkin
