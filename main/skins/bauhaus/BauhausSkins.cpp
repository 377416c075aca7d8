/*
 * Gathers the skin into one definition of values and callbacks. Faces are made through the shared
 * skinFace dispatch, which takes the types from the local Faces struct; dress then sets their
 * default colour and chrome puts the card behind them. The lambdas that are handed a Skin ignore
 * it, since the definition serves one skin.
 */
#include "main/skins/bauhaus/BauhausSkins.h"

#include "main/skins/FamilyFaces.h"
#include "main/skins/bauhaus/BauhausChrome.h"
#include "main/skins/bauhaus/BauhausFaces.h"
#include "main/skins/bauhaus/BauhausOrnament.h"
#include "main/skins/bauhaus/BauhausPalette.h"

namespace kb::BauhausSkin {

namespace {

// The skin's face types, for the shared dispatch of own kinds.
struct Faces {
    using Clock = BauhausSkin::Clock;
    using CalendarView = BauhausSkin::CalendarView;
    using CPU = BauhausSkin::CPU;
    using Memory = BauhausSkin::Memory;
    using Disk = BauhausSkin::Disk;
    using Battery = BauhausSkin::Battery;
    using Network = BauhausSkin::Network;
    using Downloads = BauhausSkin::Downloads;
    using Processes = BauhausSkin::Processes;
    using Weather = BauhausSkin::Weather;
    using Events = BauhausSkin::Events;
    using Player = BauhausSkin::Player;
};

}  // namespace

view::View face(WidgetKind kind, const FaceEnvironment& env) { return skinFace<Faces>(kind, env); }

// The ink is set on a stack around the face, as a default to inherit: parts with a foreground of
// their own, such as the red number of a Label, keep it.
view::View dress(const view::View& face) { return view::zstack({face}).foreground(ink); }

SkinDefinition definition() {
    // originalAccent gives the constant redDefault and not red(), which would return the user's
    // override.
    return {
        .skin = Skin::bauhaus,
        .face = [](Skin, WidgetKind kind, const FaceEnvironment& env) { return face(kind, env); },
        .dress = [](Skin, WidgetKind, const view::View& v) { return dress(v); },
        .photoInset = [](Skin) { return photoInset; },
        .style = [](Skin) -> SkinStyle {
            // Built anew on each call, so accent and down follow a changed override. Numbers are
            // set 3 points above the size asked for: 20 gives 23.
            return {
                .title = [](double s) { return heavy(s); },
                .body = [](double s) { return medium(s); },
                .number = [](double s) { return display(s + 3); },
                .ink = ink, .soft = soft, .faint = faint,
                .accent = red(), .up = blue, .down = red(),
                .uppercase = true, .inset = inset, .corner = 0,
            };
        },
        .originalAccent = [](Skin) { return QColor(redDefault); },
        .swatches = SwatchSet::light,
        .dial = DialFlavor::ring,
        .chrome = [](const view::View& face, Skin, std::optional<WidgetKind> kind, bool, const std::optional<DesktopBackdrop>&) {
            return face.background(card(kind));
        },
        .ornament = drawOrnament,
        .ornamentReach = reach,
        .ornamentReachOf = reachOf,
        .reachHolder = OrnamentReach::Holder::lead,
        .wordmark = wordmark,
        .sitePalette = [](Skin) -> ornament::Palette {
            // Red is fetched at the call, as the override may have changed since the last one; the
            // other three are constants.
            return {{{"yellow", yellow}, {"ink", ink}, {"red", red()}, {"blue", blue}}, {}};
        },
    };
}

}  // namespace kb::BauhausSkin
