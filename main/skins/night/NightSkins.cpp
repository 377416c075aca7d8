#include "main/skins/night/NightSkins.h"

#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/minimal/MinimalSkins.h"
#include "main/skins/night/NightFaces.h"

namespace kb::NightSkin {

const std::set<WidgetKind>& circular() {
    static const std::set<WidgetKind> kinds{WidgetKind::cpu, WidgetKind::memory, WidgetKind::disk,
                                            WidgetKind::battery, WidgetKind::downloads};
    return kinds;
}

namespace {

template <typename Service>
Service* resolve(Service* given) {
    return given ? given : &Service::shared();
}

}  // namespace

bool serves(WidgetKind) { return true; }

view::View dress(WidgetKind kind, const NightLook& look, const view::View& face) {
    using view::Edge;
    const bool pulse = look.skin == Skin::pulse && !circular().contains(kind);
    const bool midnight = look.skin == Skin::midnight && kind != WidgetKind::photo;
    return view::zstack({face})
        .padding(Edge::horizontal, pulse ? 6 : 0)
        .padding(Edge::vertical, pulse ? 4 : 0)
        .padding(Edge::top, midnight ? -4 : 0)
        .padding(Edge::bottom, midnight ? 6 : 0)
        .foreground(look.ink);
}

view::View view(WidgetKind kind, const NightLook& look, const FaceEnvironment& env, SharedWidgets::State* shared,
                PhotoFace* photo) {
    view::View face;
    switch (kind) {
    case WidgetKind::photo:
        face = photo ? photo->view(look.style(), env, photoInset) : PhotoFace::still(look.style(), env, photoInset);
        break;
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
    default: face = SharedWidgets::view(kind, look.skin, env, shared); break;
    }
    if (face.isEmpty()) return face;
    return dress(kind, look, face);
}

}  // namespace kb::NightSkin
