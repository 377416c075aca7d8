#include "main/skins/glass/GlassSkins.h"

#include "main/faces/FaceServices.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/glass/GlassChrome.h"
#include "main/skins/glass/GlassFaces.h"
#include "main/skins/glass/GlassPalette.h"

namespace kb::GlassSkin {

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

view::View dress(const view::View& face) { return view::zstack({face}).foreground(ink); }

SkinDefinition definition() {
    return {
        .skin = Skin::glass,
        .face = [](Skin, WidgetKind kind, const FaceEnvironment& env) { return face(kind, env); },
        .dress = [](Skin, WidgetKind, const view::View& v) { return dress(v); },
        .photoInset = [](Skin) { return photoInset; },
        .style = [](Skin) -> SkinStyle {
            return {
                .title = [](double s) { return sf(s + 1, FontWeight::semibold); },
                .body = [](double s) { return sf(s, FontWeight::regular); },
                .number = [](double s) { return sf(s + 1, FontWeight::semibold); },
                .ink = ink, .soft = soft, .faint = faint,
                .accent = blue(), .up = green, .down = red,
                .uppercase = false, .inset = inset, .corner = corner - 3,
            };
        },
        .originalAccent = [](Skin) { return QColor(blueDefault); },
        .swatches = SwatchSet::dark,
        .dial = DialFlavor::ring,
        .tile = [](std::optional<WidgetKind>) { return TileChrome::Choice{.panel = TileChrome::Panel::glassPane}; },
        .chrome = [](Skin, std::optional<WidgetKind>, bool isPicture, const std::optional<GlassSkin::Backdrop>& backdrop) {
            return Pane{isPicture, backdrop}.body();
        },
        .wordmark = wordmark,
    };
}

}  // namespace kb::GlassSkin
