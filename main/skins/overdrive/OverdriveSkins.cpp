#include "main/skins/overdrive/OverdriveSkins.h"

#include "main/faces/FaceServices.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/overdrive/OverdriveChrome.h"
#include "main/skins/overdrive/OverdriveFaces.h"
#include "main/skins/overdrive/OverdriveOrnament.h"
#include "main/skins/overdrive/OverdrivePalette.h"

namespace kb::OverdriveSkin {

using FaceServices::resolve;

view::View face(WidgetKind kind, const FaceEnvironment& env) {
    switch (kind) {
    case WidgetKind::clock: return Clock{env.widgetConfig}.body();
    case WidgetKind::calendar: return CalendarView{}.body();
    case WidgetKind::cpu: return CPU{resolve(env.monitor)}.body();
    case WidgetKind::memory: return Memory{resolve(env.monitor)}.body();
    case WidgetKind::disk: return Disk{resolve(env.monitor)}.body();
    case WidgetKind::battery: return Battery{resolve(env.monitor)}.body();
    case WidgetKind::network: return Network{resolve(env.monitor)}.body();
    case WidgetKind::downloads: return Downloads{resolve(env.monitor)}.body();
    case WidgetKind::processes: return Processes{resolve(env.monitor)}.body();
    case WidgetKind::weather: return Weather{resolve(env.weather)}.body();
    case WidgetKind::events: return Events{resolve(env.events)}.body();
    case WidgetKind::nowPlaying: return Player{resolve(env.nowPlaying)}.body();
    default: return {};
    }
}

view::View dress(WidgetKind kind, const view::View& face) { return view::zstack({face}).foreground(hot(kind) ? black : ink); }

namespace {

// A maker that calls `maker` with the requested size plus `extra` points.
FontMaker plus(Font (*maker)(double), double extra = 0) {
    return [maker, extra](double size) { return maker(size + extra); };
}

}  // namespace

SkinDefinition definition() {
    return {
        .skin = Skin::overdrive,
        .face = [](Skin, WidgetKind kind, const FaceEnvironment& env) { return face(kind, env); },
        .dress = [](Skin, WidgetKind kind, const view::View& v) { return dress(kind, v); },
        .photoInset = [](Skin) { return photoInset; },
        .style = [](Skin) -> SkinStyle {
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
