/*
 * Gathers the kyoto skin into one SkinDefinition, a set of values and callbacks. A face is picked
 * by handing the Faces list of types to skinFace; dress gives it the ink as its foreground, and
 * chrome puts the hanging scroll behind it. The callbacks that are handed the skin ignore it, as
 * this definition serves kyoto alone.
 */
#include "main/skins/kyoto/KyotoSkins.h"

#include "main/skins/FamilyFaces.h"
#include "main/skins/kyoto/KyotoChrome.h"
#include "main/skins/kyoto/KyotoFaces.h"
#include "main/skins/kyoto/KyotoOrnament.h"
#include "main/skins/kyoto/KyotoPalette.h"

namespace kb::KyotoSkin {

namespace {

// Processor, memory and storage share one face, told its kind.
template <WidgetKind K>
struct Reading {
    const SystemMonitor* monitor = nullptr;
    // The kind is a template argument, so the three entries in Faces are distinct types though one
    // EnsoReading draws them all.
    view::View body() const { return EnsoReading{K, monitor}.body(); }
};

// The skin's face types, for the shared dispatch of own kinds.
struct Faces {
    using Clock = KyotoSkin::Clock;
    using CalendarView = KyotoSkin::CalendarView;
    using CPU = Reading<WidgetKind::cpu>;
    using Memory = Reading<WidgetKind::memory>;
    using Disk = Reading<WidgetKind::disk>;
    using Battery = Bamboo;
    using Network = KyotoSkin::Network;
    using Downloads = KyotoSkin::Downloads;
    using Processes = KyotoSkin::Processes;
    using Weather = KyotoSkin::Weather;
    using Events = KyotoSkin::Events;
    using Player = KyotoSkin::Player;
};

}  // namespace

view::View face(WidgetKind kind, const FaceEnvironment& env) { return skinFace<Faces>(kind, env); }

view::View dress(const view::View& face) { return view::zstack({face}).foreground(ink); }

SkinDefinition definition() {
    return {
        .skin = Skin::kyoto,
        .face = [](Skin, WidgetKind kind, const FaceEnvironment& env) { return face(kind, env); },
        .dress = [](Skin, WidgetKind, const view::View& v) { return dress(v); },
        .photoInset = [](Skin) { return photoInset; },
        .style = [](Skin) -> SkinStyle {
            // vermilion() is read at each call, so a style asked for after the user changes the
            // accent carries the new one. originalAccent below gives the default whatever the
            // override.
            return {
                .title = [](double s) { return mincho(s + 1, true); },
                .body = [](double s) { return mincho(s, false); },
                .number = [](double s) { return mincho(s + 1, true); },
                .ink = ink, .soft = soft, .faint = faint,
                .accent = vermilion(), .up = indigo, .down = vermilion(),
                .uppercase = false, .inset = 24, .corner = 0,
            };
        },
        .originalAccent = [](Skin) { return QColor(vermilionDefault); },
        .swatches = SwatchSet::light,
        .dial = DialFlavor::ring,
        // The same hanging scroll behind every kind.
        .chrome = [](const view::View& face, Skin, std::optional<WidgetKind>, bool, const std::optional<DesktopBackdrop>&) {
            return face.background(Scroll{}.body());
        },
        .ornament = drawOrnament,
        .wordmark = wordmark,
        .sprites = sprites,
    };
}

}  // namespace kb::KyotoSkin
