#include "main/skins/minimal/MinimalSkins.h"

#include "main/faces/PhotoFace.h"
#include "main/faces/SharedWidgets.h"
#include "main/services/Automation.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/minimal/MinimalFaces.h"

namespace kb::MinimalSkin {

namespace {

// The service a face shows: the environment's, or the shared one.
template <typename Service>
Service* resolve(Service* given) {
    return given ? given : &Service::shared();
}

enum class Source { none, monitor, weather, events, player };

Source source(WidgetKind kind) {
    switch (kind) {
    case WidgetKind::cpu:
    case WidgetKind::memory:
    case WidgetKind::disk:
    case WidgetKind::battery:
    case WidgetKind::downloads:
    case WidgetKind::network:
    case WidgetKind::processes: return Source::monitor;
    case WidgetKind::weather: return Source::weather;
    case WidgetKind::events: return Source::events;
    case WidgetKind::nowPlaying: return Source::player;
    default: return Source::none;
    }
}

// The photo face of a still picture: the sample picture, or the placeholder.

}  // namespace

double photoInset(const MinimalLook& look) { return look.panel == MinimalLook::Panel::none ? 12 : 0; }

void appeared(WidgetKind kind, const FaceEnvironment& env) {
    if (SharedWidgets::isShared(kind)) return SharedWidgets::appeared(kind);
    // The system monitor runs at the application's sampling interval; the application starts it.
    switch (source(kind)) {
    case Source::weather: resolve(env.weather)->start(); break;
    case Source::events: resolve(env.events)->start(); break;
    case Source::player: resolve(env.nowPlaying)->start(); break;
    default: break;
    }
}

std::vector<QMetaObject::Connection> observe(WidgetKind kind, const FaceEnvironment& env, QObject* context,
                                             std::function<void()> redraw, PhotoFace* photo) {
    if (SharedWidgets::isShared(kind)) return SharedWidgets::observe(kind, context, std::move(redraw));
    std::vector<QMetaObject::Connection> out;
    if (kind == WidgetKind::photo && photo)
        out.push_back(QObject::connect(&photo->rotator(), &PhotoRotator::imageChanged, context, redraw));
    switch (source(kind)) {
    case Source::monitor:
        out.push_back(QObject::connect(resolve(env.monitor), &SystemMonitor::changed, context, redraw));
        break;
    case Source::weather:
        out.push_back(QObject::connect(resolve(env.weather), &WeatherService::changed, context, redraw));
        break;
    case Source::events: {
        EventsService* events = resolve(env.events);
        out.push_back(QObject::connect(events, &EventsService::eventsChanged, context, redraw));
        out.push_back(QObject::connect(events, &EventsService::statusChanged, context, redraw));
        break;
    }
    case Source::player: {
        NowPlayingService* player = resolve(env.nowPlaying);
        out.push_back(QObject::connect(player, &NowPlayingService::trackChanged, context, redraw));
        out.push_back(QObject::connect(player, &NowPlayingService::artworkChanged, context, redraw));
        break;
    }
    case Source::none: break;
    }
    return out;
}

view::View view(WidgetKind kind, const MinimalLook& look, const FaceEnvironment& env, SharedWidgets::State* shared,
                PhotoFace* photo) {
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
    case WidgetKind::photo:
        face = photo ? photo->view(look.style(), env, photoInset(look)) : PhotoFace::still(look.style(), env, photoInset(look));
        break;
    default:
        // The shared kinds get the skin, whose style is this look's.
        face = SharedWidgets::view(kind, look.skin, env, shared);
        break;
    }
    if (face.isEmpty()) return face;
    return view::zstack({face}).foreground(look.ink);
}

}  // namespace kb::MinimalSkin
