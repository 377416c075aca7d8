/*
 * Ties the paper skin's faces, text styles, ornament, wordmark and sprites into one
 * SkinDefinition. Small lambdas adapt the definition's wider signatures to the functions here and
 * drop the arguments that paper has no use for.
 */
#include "main/skins/paper/PaperSkins.h"

#include "main/skins/FamilyFaces.h"
#include "main/skins/paper/PaperFaces.h"
#include "main/skins/paper/PaperOrnament.h"
#include "main/skins/paper/PaperPalette.h"

namespace kb::PaperSkin {

namespace {

// The skin's face types, for the shared dispatch of own kinds.
struct Faces {
    using Clock = PaperSkin::Clock;
    using CalendarView = PaperSkin::CalendarView;
    using CPU = PaperSkin::CPU;
    using Memory = PaperSkin::Memory;
    using Disk = PaperSkin::Disk;
    using Battery = PaperSkin::Battery;
    using Network = PaperSkin::Network;
    using Downloads = PaperSkin::Downloads;
    using Processes = PaperSkin::Processes;
    using Weather = PaperSkin::Weather;
    using Events = PaperSkin::Events;
    using Player = PaperSkin::Player;
};

}  // namespace

view::View face(WidgetKind kind, const FaceEnvironment& env) { return skinFace<Faces>(kind, env); }

// The ink is set on a wrapper around the face, so it reaches the texts that name no colour of
// their own; the red kicker and the soft caption keep theirs.
view::View dress(const view::View& face) { return view::zstack({face}).foreground(ink); }

SkinDefinition definition() {
    return {
        .skin = Skin::paper,
        .face = [](Skin, WidgetKind kind, const FaceEnvironment& env) { return face(kind, env); },
        .dress = [](Skin, WidgetKind, const view::View& v) { return dress(v); },
        .photoInset = [](Skin) { return photoInset; },
        .style = [](Skin) -> SkinStyle {
            // The style is built afresh at each call because red() reads the user's accent; a
            // stored copy would keep an outdated one. The accent also colours `down`, while `up`
            // is a fixed green. Numbers are set two points larger than asked: 20 gives 22.
            // `originalAccent` below returns the constant instead, so an override does not change
            // it.
            return {
                .title = [](double s) { return serif(s, FontWeight::bold); },
                .body = [](double s) { return serif(s); },
                .number = [](double s) { return serif(s + 2, FontWeight::semibold); },
                .ink = ink, .soft = soft, .faint = faint,
                .accent = red(), .up = srgb(0.15, 0.5, 0.25), .down = red(),
                .uppercase = false, .inset = inset, .corner = 2,
            };
        },
        .originalAccent = [](Skin) { return QColor(redDefault); },
        .swatches = SwatchSet::light,
        .dial = DialFlavor::ring,
        // No panel: the faces are printed on whatever lies behind the widget.
        .chrome = [](const view::View& face, Skin, std::optional<WidgetKind>, bool, const std::optional<DesktopBackdrop>&) {
            return face.background(view::color(Qt::transparent));
        },
        .ornament = frontPage,
        .ornamentReach = reach,
        .wordmark = wordmark,
        .sitePalette = [](Skin) -> ornament::Palette { return {{{"ink", ink}}, {}}; },
        .sprites = sprites,
    };
}

}  // namespace kb::PaperSkin
