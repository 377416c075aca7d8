/*
 * Gathers the grove skin's faces, colours, fonts and ornaments into one SkinDefinition, a table of
 * callbacks through which the rest of the program draws in this skin. A request for a face goes
 * through face() to the shared skinFace template, which picks a type from Faces; dress() and the
 * chrome callback wrap views handed to them. The callbacks keep no state, and those written here
 * ignore their Skin argument, since the table describes a single skin.
 */
#include "main/skins/grove/GroveSkins.h"

#include "main/skins/FamilyFaces.h"
#include "main/skins/grove/GroveChrome.h"
#include "main/skins/grove/GroveFaces.h"
#include "main/skins/grove/GroveOrnament.h"
#include "main/skins/grove/GrovePalette.h"

namespace kb::GroveSkin {

namespace {

// The skin's face types, for the shared dispatch of own kinds.
struct Faces {
    using Clock = GroveSkin::Clock;
    using CalendarView = GroveSkin::CalendarView;
    using CPU = GroveSkin::CPU;
    using Memory = GroveSkin::Memory;
    using Disk = GroveSkin::Disk;
    using Battery = GroveSkin::Battery;
    using Network = GroveSkin::Network;
    using Downloads = GroveSkin::Downloads;
    using Processes = GroveSkin::Processes;
    using Weather = GroveSkin::Weather;
    using Events = GroveSkin::Events;
    using Player = GroveSkin::Player;
};

}  // namespace

view::View face(WidgetKind kind, const FaceEnvironment& env) { return skinFace<Faces>(kind, env); }

view::View dress(const view::View& face) { return view::zstack({face}).foreground(ink); }

SkinDefinition definition() {
    return {
        .skin = Skin::grove,
        .face = [](Skin, WidgetKind kind, const FaceEnvironment& env) { return face(kind, env); },
        .dress = [](Skin, WidgetKind, const view::View& v) { return dress(v); },
        .photoInset = [](Skin) { return photoInset; },
        .style = [](Skin) -> SkinStyle {
            // Built anew on each call, so gold() is read at that moment, whereas originalAccent
            // below hands out the fixed goldDefault. Sizes are shifted for some fonts: a 12 point
            // title is asked of hoefler at 14, while body text keeps its size.
            return {
                .title = [](double s) { return hoefler(s + 2); },
                .body = [](double s) { return smallCaps(s); },
                .number = [](double s) { return didot(s + 2, false); },
                .ink = ink, .soft = soft, .faint = faint,
                .accent = gold(), .up = sage, .down = terracotta,
                .uppercase = false, .inset = inset + 4, .corner = 6,
            };
        },
        .originalAccent = [](Skin) { return QColor(goldDefault); },
        .swatches = SwatchSet::dark,
        .dial = DialFlavor::ring,
        .chrome = [](const view::View& face, Skin, std::optional<WidgetKind>, bool, const std::optional<DesktopBackdrop>&) {
            return face.background(Pane{}.body());
        },
        .ornament = drawOrnament,
        .ornamentClip = ornamentClip,
        .wordmark = wordmark,
        .sitePalette = [](Skin) -> ornament::Palette { return {{{"sage", sage}, {"terracotta", terracotta}, {"gold", gold()}}, {}}; },
    };
}

}  // namespace kb::GroveSkin
