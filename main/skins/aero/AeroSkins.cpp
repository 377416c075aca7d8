/*
 * Gathers the aero skin into one SkinDefinition of functions, colours and measures. The lambdas in
 * definition() ignore the skin they are handed, since the table serves aero alone. A face is
 * picked by face() through the shared dispatch, and dress() gives a face its ink and shadow;
 * liftsItself() settles whether that shadow goes under the whole of it.
 */
#include "main/skins/aero/AeroSkins.h"

#include "main/skins/FamilyFaces.h"
#include "main/skins/aero/AeroChrome.h"
#include "main/skins/aero/AeroFaces.h"
#include "main/skins/aero/AeroOrnament.h"
#include "main/skins/aero/AeroPalette.h"

namespace kb::AeroSkin {

namespace {

// The skin's face types, for the shared dispatch of own kinds.
struct Faces {
    using Clock = AeroSkin::Clock;
    using CalendarView = AeroSkin::CalendarView;
    using CPU = AeroSkin::CPU;
    using Memory = AeroSkin::Memory;
    using Disk = AeroSkin::Disk;
    using Battery = AeroSkin::Battery;
    using Network = AeroSkin::Network;
    using Downloads = AeroSkin::Downloads;
    using Processes = AeroSkin::Processes;
    using Weather = AeroSkin::Weather;
    using Events = AeroSkin::Events;
    using Player = AeroSkin::Player;
};

}  // namespace

view::View face(WidgetKind kind, const FaceEnvironment& env) { return skinFace<Faces>(kind, env); }

// dress() adds no shadow for a kind listed here, so its face must lift its own parts. A face that
// does so but is missing from the list would have its shadow laid twice.
bool liftsItself(WidgetKind kind) {
    switch (kind) {
    case WidgetKind::clock:
    case WidgetKind::network:
    case WidgetKind::downloads:
    case WidgetKind::cpu:
    case WidgetKind::memory:
    case WidgetKind::disk:
    case WidgetKind::battery:
    case WidgetKind::processes:
    case WidgetKind::nowPlaying: return true;
    default: return false;
    }
}

view::View dress(WidgetKind kind, const view::View& face) {
    const view::View v = view::zstack({face}).foreground(ink);
    return liftsItself(kind) ? v : lift(v);
}

SkinDefinition definition() {
    return {
        .skin = Skin::aero,
        .face = [](Skin, WidgetKind kind, const FaceEnvironment& env) { return face(kind, env); },
        .dress = [](Skin, WidgetKind kind, const view::View& v) { return dress(kind, v); },
        .photoInset = [](Skin) { return photoInset; },
        .style = [](Skin) -> SkinStyle {
            // The inset comes to 20, two points more than the 18 the skin's own meter pads by at
            // the sides.
            return {
                .title = [](double s) { return lucida(s, true); },
                .body = [](double s) { return lucida(s, false); },
                .number = [](double s) { return number(s); },
                .ink = ink, .soft = soft, .faint = faint,
                .accent = grey(1), .up = grass, .down = sun,
                .uppercase = false, .inset = inset + 2, .corner = 16,
            };
        },
        .acceptsAccent = false,
        .originalAccent = [](Skin) { return grey(1); },
        .swatches = SwatchSet::dark,
        .dial = DialFlavor::ring,
        .chrome = [](const view::View& face, Skin, std::optional<WidgetKind>, bool, const std::optional<DesktopBackdrop>&) {
            // Kind and backdrop go unused, so every tile gets the same glass behind its face.
            return face.background(Glass{}.body());
        },
        .ornament = drawOrnament,
        .ornamentClip = ornamentClip,
        .ornamentReach = reach,
        .wordmark = wordmark,
    };
}

}  // namespace kb::AeroSkin
