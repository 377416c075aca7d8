/*
 * Plugs the atlas skin into the shared skin machinery as one SkinDefinition value. Faces are
 * chosen by widget kind through skinFace and the type list in Faces, dress() gives them their
 * default ink, and the chrome routine lays the legend card behind. The lambdas ignore the Skin
 * they are passed, since they serve this one skin.
 */
#include "main/skins/atlas/AtlasSkins.h"

#include "main/skins/FamilyFaces.h"
#include "main/skins/atlas/AtlasChrome.h"
#include "main/skins/atlas/AtlasFaces.h"
#include "main/skins/atlas/AtlasOrnament.h"
#include "main/skins/atlas/AtlasPalette.h"

namespace kb::AtlasSkin {

namespace {

// The skin's face types, for the shared dispatch of own kinds.
struct Faces {
    using Clock = AtlasSkin::Clock;
    using CalendarView = AtlasSkin::CalendarView;
    using CPU = AtlasSkin::CPU;
    using Memory = AtlasSkin::Memory;
    using Disk = AtlasSkin::ScaleBar;
    using Battery = AtlasSkin::Battery;
    using Network = AtlasSkin::Network;
    using Downloads = AtlasSkin::Distance;
    using Processes = AtlasSkin::Waypoints;
    using Weather = AtlasSkin::Weather;
    using Events = AtlasSkin::Itinerary;
    using Player = AtlasSkin::Recording;
};

}  // namespace

view::View face(WidgetKind kind, const FaceEnvironment& env) { return skinFace<Faces>(kind, env); }

// The wrapping stack sets only the default, so colours a face gives its own parts still hold.
view::View dress(const view::View& face) { return view::zstack({face}).foreground(ink); }

SkinDefinition definition() {
    return {
        .skin = Skin::atlas,
        .face = [](Skin, WidgetKind kind, const FaceEnvironment& env) { return face(kind, env); },
        .dress = [](Skin, WidgetKind, const view::View& v) { return dress(v); },
        .photoInset = [](Skin) { return photoInset; },
        .style = [](Skin) -> SkinStyle {
            // Title and number fonts are one point larger than the size asked for: 12 gives 13,
            // while body text stays at 12. route() is called inside the routine, so each call
            // picks up the accent then in force, whereas originalAccent answers routeDefault
            // whatever the override.
            return {
                .title = [](double s) { return caps(s + 1); },
                .body = [](double s) { return note(s); },
                .number = [](double s) { return figure(s + 1); },
                .ink = ink, .soft = soft, .faint = faint,
                .accent = route(), .up = forest, .down = route(),
                .uppercase = true, .inset = inset + 2, .corner = 0,
            };
        },
        .originalAccent = [](Skin) { return QColor(routeDefault); },
        .swatches = SwatchSet::light,
        .dial = DialFlavor::ticks,
        .chrome = [](const view::View& face, Skin, std::optional<WidgetKind>, bool, const std::optional<DesktopBackdrop>&) {
            return face.background(Legend{}.body());
        },
        .ornament = drawOrnament,
        .ornamentClip = ornamentClip,
        .wordmark = wordmark,
        .sitePalette = [](Skin) -> ornament::Palette { return {{{"route", route()}, {"ink", ink}}, {}}; },
    };
}

}  // namespace kb::AtlasSkin
