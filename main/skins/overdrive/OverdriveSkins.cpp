/*
 * Gathers the overdrive skin into one SkinDefinition, a table of functions and settings through
 * which its faces, lettering, chrome and ornaments are reached. Faces are picked by kind through
 * the shared dispatch, and dress() and the chrome then both ask hot() about that kind, so black
 * lettering and the hot panel go together.
 */
#include "main/skins/overdrive/OverdriveSkins.h"

#include "main/skins/FamilyFaces.h"
#include "main/skins/overdrive/OverdriveChrome.h"
#include "main/skins/overdrive/OverdriveFaces.h"
#include "main/skins/overdrive/OverdriveOrnament.h"
#include "main/skins/overdrive/OverdrivePalette.h"

namespace kb::OverdriveSkin {

namespace {

// The skin's face types, for the shared dispatch of own kinds.
struct Faces {
    using Clock = OverdriveSkin::Clock;
    using CalendarView = OverdriveSkin::CalendarView;
    using CPU = OverdriveSkin::CPU;
    using Memory = OverdriveSkin::Memory;
    using Disk = OverdriveSkin::Disk;
    using Battery = OverdriveSkin::Battery;
    using Network = OverdriveSkin::Network;
    using Downloads = OverdriveSkin::Downloads;
    using Processes = OverdriveSkin::Processes;
    using Weather = OverdriveSkin::Weather;
    using Events = OverdriveSkin::Events;
    using Player = OverdriveSkin::Player;
};

// A maker that calls `maker` with the requested size plus `extra` points.
FontMaker plus(Font (*maker)(double), double extra = 0) {
    // plus(label, 1) asked for size 12 makes label(13). Both captures are copies, so the maker can
    // outlive this call.
    return [maker, extra](double size) { return maker(size + extra); };
}

}  // namespace

view::View face(WidgetKind kind, const FaceEnvironment& env) { return skinFace<Faces>(kind, env); }

view::View dress(WidgetKind kind, const view::View& face) { return view::zstack({face}).foreground(hot(kind) ? black : ink); }

// The lambdas ignore their Skin argument, since this table describes a single skin.
SkinDefinition definition() {
    return {
        .skin = Skin::overdrive,
        .face = [](Skin, WidgetKind kind, const FaceEnvironment& env) { return face(kind, env); },
        .dress = [](Skin, WidgetKind kind, const view::View& v) { return dress(kind, v); },
        .photoInset = [](Skin) { return photoInset; },
        .style = [](Skin) -> SkinStyle {
            // Built anew on each call, so yellow() gives the accent of that moment; originalAccent
            // below returns the fixed yellowDefault instead.
            return {
                .title = plus(label, 1), .body = plus(label), .number = plus(data, 1),
                .ink = ink, .soft = soft, .faint = faint,
                .accent = yellow(), .up = yellow(), .down = red,
                .uppercase = true, .inset = inset, .corner = 0,
            };
        },
        .originalAccent = [](Skin) { return QColor(yellowDefault); },
        .swatches = SwatchSet::overdrive,
        .dial = DialFlavor::segments,
        // Chrome drawn for no particular kind is the cold panel.
        .chrome = [](const view::View& face, Skin, std::optional<WidgetKind> kind, bool, const std::optional<DesktopBackdrop>&) {
            // The kind is checked for presence before it is read, because dereferencing an empty
            // optional is undefined.
            return face.background(Panel{kind && hot(*kind)}.body());
        },
        .ornament = drawOrnament,
        .ornamentClip = ornamentClip,
        .wordmark = wordmark,
        .sitePalette = [](Skin) -> ornament::Palette { return {{{"yellow", yellow()}, {"black", black}}, {}}; },
        .sprites = sprites,
    };
}

}  // namespace kb::OverdriveSkin
