#include "main/skins/cork/CorkSkins.h"

#include "main/faces/SharedWidgets.h"
#include "main/skins/FamilyFaces.h"
#include "main/skins/cork/CorkChrome.h"
#include "main/skins/cork/CorkFaces.h"
#include "main/skins/cork/CorkOrnament.h"
#include "main/skins/cork/CorkPalette.h"

namespace kb::CorkSkin {

namespace {

// The five sticky notes share one face, told its kind.
template <WidgetKind K>
struct Note {
    const SystemMonitor* monitor = nullptr;
    view::View body() const { return Sticky{K, monitor}.body(); }
};

// The skin's face types, for the shared dispatch of own kinds.
struct Faces {
    using Clock = CorkSkin::Clock;
    using CalendarView = CorkSkin::CalendarView;
    using CPU = Note<WidgetKind::cpu>;
    using Memory = Note<WidgetKind::memory>;
    using Disk = Note<WidgetKind::disk>;
    using Battery = Note<WidgetKind::battery>;
    using Network = CorkSkin::Network;
    using Downloads = Note<WidgetKind::downloads>;
    using Processes = Receipt;
    using Weather = Polaroid;
    using Events = CorkSkin::Events;
    using Player = Ticket;
};

}  // namespace

view::View face(WidgetKind kind, const FaceEnvironment& env) { return skinFace<Faces>(kind, env); }

view::View dress(WidgetKind kind, const view::View& face) {
    view::View v = face;
    if (kind == WidgetKind::photo) v = v.padding(view::Edge::bottom, 22);
    // The typewriter face is wide: the shared faces' one-line texts shrink a little before they
    // are cut.
    else if (SharedWidgets::isShared(kind)) v = v.padding(view::Edge::top, 6).minimumScaleFactor(0.8);
    return view::zstack({v}).foreground(ink);
}

SkinDefinition definition() {
    return {
        .skin = Skin::cork,
        .face = [](Skin, WidgetKind kind, const FaceEnvironment& env) { return face(kind, env); },
        .dress = [](Skin, WidgetKind kind, const view::View& v) { return dress(kind, v); },
        .photoInset = [](Skin) { return photoInset; },
        .style = [](Skin) -> SkinStyle {
            return {
                .title = [](double s) { return typedBold(s); },
                .body = [](double s) { return typed(s); },
                .number = [](double s) { return marker(s + 1); },
                .ink = ink, .soft = soft, .faint = faint,
                .accent = red(), .up = green, .down = red(),
                .uppercase = false, .inset = 22, .corner = 0,
            };
        },
        .originalAccent = [](Skin) { return QColor(redDefault); },
        .swatches = SwatchSet::light,
        .dial = DialFlavor::ring,
        // The kind's scrap behind the face, the whole tile turned by the kind's tilt.
        .chrome = [](const view::View& face, Skin, std::optional<WidgetKind> kind, bool, const std::optional<DesktopBackdrop>&) {
            return turned(face.background(Paper{kind}.body()), kind);
        },
        .ornament = drawOrnament,
        .wordmark = wordmark,
        .sitePalette = [](Skin) -> ornament::Palette { return {{{"red", red()}}, {}}; },
    };
}

}  // namespace kb::CorkSkin
