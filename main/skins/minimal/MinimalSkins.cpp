#include "main/skins/minimal/MinimalSkins.h"

#include "main/faces/FaceServices.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/minimal/MinimalChrome.h"
#include "main/skins/minimal/MinimalFaces.h"

namespace kb::MinimalSkin {

using FaceServices::resolve;

double photoInset(const MinimalLook& look) { return look.panel == MinimalLook::Panel::none ? 12 : 0; }

view::View face(WidgetKind kind, const MinimalLook& look, const FaceEnvironment& env) {
    switch (kind) {
    case WidgetKind::clock: return Clock{look, env.widgetConfig}.body();
    case WidgetKind::calendar: return CalendarView{look}.body();
    case WidgetKind::cpu:
    case WidgetKind::memory:
    case WidgetKind::disk:
    case WidgetKind::battery:
    case WidgetKind::downloads: return Stat{look, kind, resolve(env.monitor)}.body();
    case WidgetKind::network: return Network{look, resolve(env.monitor)}.body();
    case WidgetKind::processes: return Processes{look, resolve(env.monitor)}.body();
    case WidgetKind::weather: return Weather{look, resolve(env.weather)}.body();
    case WidgetKind::events: return Events{look, resolve(env.events)}.body();
    case WidgetKind::nowPlaying: return Player{look, resolve(env.nowPlaying), env.widgetConfig}.body();
    default: return {};
    }
}

view::View dress(const MinimalLook& look, const view::View& face) { return view::zstack({face}).foreground(look.ink); }

SkinDefinition definition(Skin skin) {
    return {
        .skin = skin,
        .face = [](Skin s, WidgetKind kind, const FaceEnvironment& env) { return face(kind, MinimalLook::of(s), env); },
        .dress = [](Skin s, WidgetKind, const view::View& v) { return dress(MinimalLook::of(s), v); },
        .photoInset = [](Skin s) { return photoInset(MinimalLook::of(s)); },
        .style = [](Skin s) { return MinimalLook::of(s).style(); },
        .originalAccent = [](Skin s) { return MinimalLook::original(s).accent; },
        .swatches = isLight(skin) ? SwatchSet::light : SwatchSet::dark,
        .dial = skin == Skin::field || skin == Skin::fieldDark ? DialFlavor::segments
                : skin == Skin::mono                           ? DialFlavor::ticks
                                                               : DialFlavor::ring,
        .tile = [](std::optional<WidgetKind>) { return TileChrome::Choice{.panel = TileChrome::Panel::minimalPanel}; },
        .chrome = [](Skin s, std::optional<WidgetKind>, bool isPicture, const std::optional<GlassSkin::Backdrop>&) {
            return Panel{MinimalLook::of(s), isPicture}.body();
        },
    };
}

}  // namespace kb::MinimalSkin
