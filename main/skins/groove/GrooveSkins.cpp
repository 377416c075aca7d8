/*
 * Ties the groove skin's own faces, colours and card to the shared skin machinery. `definition`
 * returns one table of callbacks, and a caller draws a widget by asking it for the face, then the
 * dressing, then the chrome behind it. The kind is matched to a face type through the `Faces` list
 * below. The callbacks ignore their `Skin` argument, since the table serves a single skin.
 */
#include "main/skins/groove/GrooveSkins.h"

#include "main/skins/FamilyFaces.h"
#include "main/skins/groove/GrooveChrome.h"
#include "main/skins/groove/GrooveFaces.h"
#include "main/skins/groove/GrooveOrnament.h"
#include "main/skins/groove/GroovePalette.h"

namespace kb::GrooveSkin {

namespace {

// The skin's face types, for the shared dispatch of own kinds.
struct Faces {
    using Clock = GrooveSkin::Clock;
    using CalendarView = GrooveSkin::CalendarView;
    using CPU = GrooveSkin::CPU;
    using Memory = GrooveSkin::Memory;
    using Disk = GrooveSkin::Disk;
    using Battery = GrooveSkin::Battery;
    using Network = GrooveSkin::Network;
    using Downloads = GrooveSkin::Downloads;
    using Processes = GrooveSkin::Processes;
    using Weather = GrooveSkin::Weather;
    using Events = GrooveSkin::Events;
    using Player = GrooveSkin::Player;
};

}  // namespace

view::View face(WidgetKind kind, const FaceEnvironment& env) { return skinFace<Faces>(kind, env); }

view::View dress(const view::View& face) { return view::zstack({face}).foreground(ink); }

// The callbacks capture nothing, so the returned table can be copied and kept freely.
SkinDefinition definition() {
    return {
        .skin = Skin::groove,
        .face = [](Skin, WidgetKind kind, const FaceEnvironment& env) { return face(kind, env); },
        .dress = [](Skin, WidgetKind, const view::View& v) { return dress(v); },
        .photoInset = [](Skin) { return photoInset; },
        .style = [](Skin) -> SkinStyle {
            // The accent comes from `mustard()` at each request, whereas `originalAccent` returns
            // the fixed `mustardDefault`.
            return {
                .title = [](double s) { return slabBold(s); },
                .body = [](double s) { return sans(s); },
                .number = [](double s) { return slabBold(s); },
                .ink = ink, .soft = soft, .faint = faint,
                .accent = mustard(), .up = mustard(), .down = orange,
                .uppercase = false, .inset = inset + 2, .corner = 22,
            };
        },
        .originalAccent = [](Skin) { return QColor(mustardDefault); },
        .swatches = SwatchSet::dark,
        .dial = DialFlavor::ring,
        .chrome = [](const view::View& face, Skin, std::optional<WidgetKind>, bool, const std::optional<DesktopBackdrop>&) {
            // The same card goes behind every kind, with or without a desktop backdrop.
            return face.background(Tile{}.body());
        },
        .ornament = drawOrnament,
        .ornamentClip = ornamentClip,
        .wordmark = wordmark,
        .sitePalette = [](Skin) -> ornament::Palette {
            // Built afresh at each call, so its mustard is the one current then.
            return {{{"rust", rust}, {"orange", orange}, {"mustard", mustard()}, {"cream", cream}}, {}};
        },
    };
}

}  // namespace kb::GrooveSkin
