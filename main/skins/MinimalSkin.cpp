#include "main/skins/MinimalSkin.h"

#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/MinimalSkinFaces.h"

namespace kb::MinimalSkin {

namespace {

// The service a face shows: the environment's, or the shared one, which starts on first use.
template <typename Service>
Service* resolve(Service* given) {
    if (given) return given;
    Service& shared = Service::shared();
    if constexpr (!std::is_same_v<Service, SystemMonitor>) shared.start();
    return &shared;
}

}  // namespace

bool serves(WidgetKind kind) {
    return static_cast<int>(kind) <= static_cast<int>(WidgetKind::nowPlaying);
}

double photoInset(const MinimalLook& look) { return look.panel == MinimalLook::Panel::none ? 12 : 0; }

view::View view(WidgetKind kind, const MinimalLook& look, const FaceEnvironment& env) {
    view::View face;
    switch (kind) {
    case WidgetKind::clock: face = Clock{look, env.widgetConfig}.body(); break;
    case WidgetKind::calendar: face = CalendarView{look}.body(); break;
    case WidgetKind::cpu:
    case WidgetKind::memory:
    case WidgetKind::disk:
    case WidgetKind::battery:
    case WidgetKind::downloads: face = Stat{look, kind, resolve(env.monitor)}.body(); break;
    case WidgetKind::network: face = Network{look, resolve(env.monitor)}.body(); break;
    case WidgetKind::processes: face = Processes{look, resolve(env.monitor)}.body(); break;
    case WidgetKind::weather: face = Weather{look, resolve(env.weather)}.body(); break;
    case WidgetKind::events: face = Events{look, resolve(env.events)}.body(); break;
    case WidgetKind::nowPlaying: face = Player{look, resolve(env.nowPlaying), env.widgetConfig}.body(); break;
    default: break;
    }
    if (face.isEmpty()) return face;
    return view::zstack({face}).foreground(look.ink);
}

}  // namespace kb::MinimalSkin
