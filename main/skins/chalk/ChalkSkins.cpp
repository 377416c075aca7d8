/*
 * Puts the chalk skin together as one table of callbacks and values. A widget's kind goes through
 * face(), which passes the types listed in Faces to the shared dispatch, and dress() then wraps a
 * face in ink and glow. The callbacks written out here capture nothing and ignore the Skin they
 * receive, since the table describes a single skin.
 */
#include "main/skins/chalk/ChalkSkins.h"

#include "main/skins/FamilyFaces.h"
#include "main/skins/chalk/ChalkChrome.h"
#include "main/skins/chalk/ChalkFaces.h"
#include "main/skins/chalk/ChalkOrnament.h"
#include "main/skins/chalk/ChalkPalette.h"

namespace kb::ChalkSkin {

namespace {

// The skin's face types, for the shared dispatch of own kinds.
struct Faces {
    using Clock = ChalkSkin::Clock;
    using CalendarView = ChalkSkin::CalendarView;
    using CPU = ChalkSkin::CPU;
    using Memory = ChalkSkin::Memory;
    using Disk = ChalkSkin::Disk;
    using Battery = ChalkSkin::Battery;
    using Network = ChalkSkin::Network;
    using Downloads = ChalkSkin::Downloads;
    using Processes = ChalkSkin::Processes;
    using Weather = ChalkSkin::Weather;
    using Events = ChalkSkin::Events;
    using Player = ChalkSkin::Player;
};

}  // namespace

view::View face(WidgetKind kind, const FaceEnvironment& env) { return skinFace<Faces>(kind, env); }

view::View dress(const view::View& face) {
    return view::zstack({face}).foreground(ink).shadow(grey(1, 0.25), 1);
}

SkinDefinition definition() {
    return {
        .skin = Skin::chalk,
        .face = [](Skin, WidgetKind kind, const FaceEnvironment& env) { return face(kind, env); },
        .dress = [](Skin, WidgetKind, const view::View& v) { return dress(v); },
        .photoInset = [](Skin) { return photoInset; },
        .style = [](Skin) -> SkinStyle {
            // The accent is whatever yellow() returns when the style is asked for, so a style that
            // a caller keeps holds the colour of that moment. originalAccent below answers with
            // yellowDefault instead and doesn't consult yellow().
            return {
                .title = [](double s) { return hand(s); },
                .body = [](double s) { return hand(s); },
                .number = [](double s) { return hand(s); },
                .ink = ink, .soft = soft, .faint = faint,
                .accent = yellow(), .up = blue, .down = pink,
                .uppercase = false, .inset = inset, .corner = 2,
            };
        },
        .originalAccent = [](Skin) { return QColor(yellowDefault); },
        .swatches = SwatchSet::dark,
        .dial = DialFlavor::ring,
        // No panel: the faces stand on the board; the boxed kinds get a chalk frame.
        .chrome = [](const view::View& face, Skin, std::optional<WidgetKind> kind, bool, const std::optional<DesktopBackdrop>&) {
            return tile(face, kind);
        },
        .ornament = drawOrnament,
        .ornamentClip = ornamentClip,
        .ornamentReach = reach,
        .reachHolder = OrnamentReach::Holder::lead,
        .wordmark = wordmark,
        .sitePalette = [](Skin) -> ornament::Palette {
            // Calls yellow() on each request, as the style does, so that ornament and accent agree
            // when both are asked for at the same time.
            return {{{"ink", ink}, {"yellow", yellow()}, {"pink", pink}, {"blue", blue}}, {}};
        },
        .sprites = sprites,
    };
}

}  // namespace kb::ChalkSkin
