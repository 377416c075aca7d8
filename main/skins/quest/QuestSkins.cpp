#include "main/skins/quest/QuestSkins.h"

#include "main/skins/FamilyFaces.h"
#include "main/skins/quest/QuestChrome.h"
#include "main/skins/quest/QuestFaces.h"
#include "main/skins/quest/QuestOrnament.h"
#include "main/skins/quest/QuestPalette.h"
#include "main/skins/quest/QuestPieces.h"

namespace kb::QuestSkin {

namespace {

// The skin's face types, for the shared dispatch of own kinds.
struct Faces {
    using Clock = QuestSkin::Clock;
    using CalendarView = QuestSkin::CalendarView;
    using CPU = QuestSkin::CPU;
    using Memory = QuestSkin::Memory;
    using Disk = QuestSkin::Disk;
    using Battery = QuestSkin::Battery;
    using Network = QuestSkin::Network;
    using Downloads = QuestSkin::Downloads;
    using Processes = QuestSkin::Processes;
    using Weather = QuestSkin::Weather;
    using Events = QuestSkin::Events;
    using Player = QuestSkin::Player;
};

FontMaker maker(Font (*f)(double)) {
    return [f](double size) { return f(size); };
}

}  // namespace

view::View face(WidgetKind kind, const FaceEnvironment& env) { return skinFace<Faces>(kind, env); }

bool shadowsItself(WidgetKind kind) { return kind == WidgetKind::processes || kind == WidgetKind::nowPlaying; }

view::View dress(WidgetKind kind, const view::View& face) {
    const view::View v = view::zstack({face}).foreground(ink);
    return shadowsItself(kind) ? v : hardShadow(v);
}

SkinDefinition definition() {
    return {
        .skin = Skin::quest,
        .face = [](Skin, WidgetKind kind, const FaceEnvironment& env) { return face(kind, env); },
        .dress = [](Skin, WidgetKind kind, const view::View& v) { return dress(kind, v); },
        .photoInset = [](Skin) { return photoInset; },
        .style = [](Skin) -> SkinStyle {
            return {
                .title = maker(pixel), .body = maker(pixel), .number = maker(pixel),
                .ink = ink, .soft = soft, .faint = faint,
                .accent = gold(), .up = hp, .down = red,
                .uppercase = true, .inset = inset, .corner = 2,
            };
        },
        .originalAccent = [](Skin) { return QColor(goldDefault); },
        .swatches = SwatchSet::dark,
        .dial = DialFlavor::segments,
        .chrome = [](const view::View& face, Skin, std::optional<WidgetKind>, bool, const std::optional<DesktopBackdrop>&) {
            return face.background(DialogWindow{}.body());
        },
        .ornament = desktop,
        .ornamentClip = ornamentClip,
        .ornamentReach = reach,
        .reachHolder = OrnamentReach::Holder::lead,
        .wordmark = wordmark,
        .sprites = sprites,
    };
}

}  // namespace kb::QuestSkin
