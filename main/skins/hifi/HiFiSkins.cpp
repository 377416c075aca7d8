/*
 * Gathers the hi-fi skin into one SkinDefinition, a table of values and small functions. A caller
 * holding the definition asks it for a face, its dressing, its text style and its chrome
 * separately. Most of the lambdas drop the Skin argument, because this table serves a single skin.
 */
#include "main/skins/hifi/HiFiSkins.h"

#include "main/skins/FamilyFaces.h"
#include "main/skins/hifi/HiFiChrome.h"
#include "main/skins/hifi/HiFiFaces.h"
#include "main/skins/hifi/HiFiOrnament.h"
#include "main/skins/hifi/HiFiPalette.h"

namespace kb::HiFiSkin {

namespace {

// The skin's face types, for the shared dispatch of own kinds.
struct Faces {
    using Clock = HiFiSkin::Clock;
    using CalendarView = HiFiSkin::CalendarView;
    using CPU = HiFiSkin::CPU;
    using Memory = HiFiSkin::Memory;
    using Disk = HiFiSkin::Disk;
    using Battery = HiFiSkin::Battery;
    using Network = HiFiSkin::Network;
    using Downloads = HiFiSkin::Downloads;
    using Processes = HiFiSkin::Processes;
    using Weather = HiFiSkin::Weather;
    using Events = HiFiSkin::Events;
    using Player = HiFiSkin::Player;
};

}  // namespace

// The alias struct lets the shared template name this skin's types without knowing its namespace.
view::View face(WidgetKind kind, const FaceEnvironment& env) { return skinFace<Faces>(kind, env); }

// The one-child stack carries ink as an inherited default, so a part of the face that sets its own
// foreground keeps it.
view::View dress(const view::View& face) { return view::zstack({face}).foreground(ink); }

SkinDefinition definition() {
    return {
        .skin = Skin::hifi,
        .face = [](Skin, WidgetKind kind, const FaceEnvironment& env) { return face(kind, env); },
        .dress = [](Skin, WidgetKind, const view::View& v) { return dress(v); },
        .photoInset = [](Skin) { return photoInset; },
        .style = [](Skin) -> SkinStyle {
            // Built anew on each call, so nixie() is read at that moment and not once when the
            // definition is made. Numbers are set one point larger than asked: a request for 20
            // gives figure(21).
            return {
                .title = [](double s) { return engraved(s); },
                .body = [](double s) { return engraved(s); },
                .number = [](double s) { return figure(s + 1); },
                .ink = ink, .soft = soft, .faint = faint,
                .accent = nixie(), .up = vfd, .down = nixie(),
                .uppercase = true, .inset = inset, .corner = 4,
            };
        },
        .originalAccent = [](Skin) { return QColor(nixieDefault); },
        .swatches = SwatchSet::hifi,
        .dial = DialFlavor::ticks,
        .chrome = [](const view::View& face, Skin, std::optional<WidgetKind>, bool, const std::optional<DesktopBackdrop>&) {
            // Kind and backdrop are ignored, so every tile gets the same faceplate.
            return face.background(Faceplate{}.body());
        },
        .ornament = drawOrnament,
        .ornamentClip = ornamentClip,
        .wordmark = wordmark,
        .sprites = sprites,
    };
}

}  // namespace kb::HiFiSkin
