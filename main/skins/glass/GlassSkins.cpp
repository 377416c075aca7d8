/*
 * Binds the glass skin to the program by filling one SkinDefinition with its callbacks and
 * constants. A widget's face is picked by kind through the shared dispatch, dressed with white as
 * its default foreground, and given a pane as background by the chrome callback. The callbacks
 * capture nothing, so what they need comes through their arguments or the skin's own constants and
 * functions.
 */
#include "main/skins/glass/GlassSkins.h"

#include "main/skins/FamilyFaces.h"
#include "main/skins/glass/GlassChrome.h"
#include "main/skins/glass/GlassFaces.h"
#include "main/skins/glass/GlassPalette.h"

namespace kb::GlassSkin {

namespace {

// The skin's face types, for the shared dispatch of own kinds.
struct Faces {
    using Clock = GlassSkin::Clock;
    using CalendarView = GlassSkin::CalendarView;
    using CPU = GlassSkin::CPU;
    using Memory = GlassSkin::Memory;
    using Disk = GlassSkin::Disk;
    using Battery = GlassSkin::Battery;
    using Network = GlassSkin::Network;
    using Downloads = GlassSkin::Downloads;
    using Processes = GlassSkin::Processes;
    using Weather = GlassSkin::Weather;
    using Events = GlassSkin::Events;
    using Player = GlassSkin::Player;
};

}  // namespace

view::View face(WidgetKind kind, const FaceEnvironment& env) { return skinFace<Faces>(kind, env); }

// The white goes on a wrapping stack, outside the face, so that it serves as a default for what
// the face leaves uncoloured.
view::View dress(const view::View& face) { return view::zstack({face}).foreground(ink); }

SkinDefinition definition() {
    return {
        .skin = Skin::glass,
        .face = [](Skin, WidgetKind kind, const FaceEnvironment& env) { return face(kind, env); },
        .dress = [](Skin, WidgetKind, const view::View& v) { return dress(v); },
        .photoInset = [](Skin) { return photoInset; },
        .style = [](Skin) -> SkinStyle {
            // Built anew on each call, so the accent follows the user's override at that moment.
            // Title and number are set one point larger than asked, and the corner comes to 22 − 3
            // = 19.
            return {
                .title = [](double s) { return sf(s + 1, FontWeight::semibold); },
                .body = [](double s) { return sf(s, FontWeight::regular); },
                .number = [](double s) { return sf(s + 1, FontWeight::semibold); },
                .ink = ink, .soft = soft, .faint = faint,
                .accent = blue(), .up = green, .down = red,
                .uppercase = false, .inset = inset, .corner = corner - 3,
            };
        },
        .originalAccent = [](Skin) { return QColor(blueDefault); },
        .swatches = SwatchSet::dark,
        .dial = DialFlavor::ring,
        .chrome = [](const view::View& face, Skin, std::optional<WidgetKind>, bool isPicture,
                     const std::optional<DesktopBackdrop>& backdrop) { return face.background(Pane{isPicture, backdrop}.body()); },
        .frostsDesktop = true,
        .wordmark = wordmark,
    };
}

}  // namespace kb::GlassSkin
