#include "main/faces/FaceServices.h"

#include "main/faces/PhotoFace.h"
#include "main/faces/SharedWidgets.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/PhotoRotator.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"

#include <memory>

namespace kb::FaceServices {

namespace {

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

}  // namespace

void appeared(WidgetKind kind, const FaceEnvironment& env) {
    if (SharedWidgets::isShared(kind)) return SharedWidgets::appeared(kind);
    switch (source(kind)) {
    case Source::weather: resolve(env.weather)->start(); break;
    case Source::events: resolve(env.events)->start(); break;
    case Source::player: resolve(env.nowPlaying)->start(); break;
    default: break;
    }
}

std::vector<QMetaObject::Connection> observe(WidgetKind kind, const FaceEnvironment& env, QObject* context,
                                             Redraw redrawFor, PhotoFace* photo) {
    std::function<void()> redraw = [redrawFor] { redrawFor(nullptr); };
    if (SharedWidgets::isShared(kind)) return SharedWidgets::observe(kind, context, std::move(redraw));
    std::vector<QMetaObject::Connection> out;
    if (kind == WidgetKind::photo && photo)
        out.push_back(QObject::connect(&photo->rotator(), &PhotoRotator::imageChanged, context, redraw));
    switch (source(kind)) {
    case Source::monitor: {
        // The process rows arrive a moment after every tick, with the tick's totals in place: the
        // list is built once a tick, when they do.
        SystemMonitor* monitor = resolve(env.monitor);
        out.push_back(QObject::connect(monitor,
                                       kind == WidgetKind::processes ? &SystemMonitor::processesChanged : &SystemMonitor::changed,
                                       context, [monitor, redrawFor] { redrawFor(monitor); }));
        break;
    }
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
        // Every poll assigns the track again; the face changes only with the reading.
        auto shown = std::make_shared<std::optional<NowPlaying>>(player->track());
        out.push_back(QObject::connect(player, &NowPlayingService::trackChanged, context, [player, shown, redraw] {
            if (player->track() == *shown) return;
            *shown = player->track();
            redraw();
        }));
        out.push_back(QObject::connect(player, &NowPlayingService::artworkChanged, context, redraw));
        break;
    }
    case Source::none: break;
    }
    return out;
}

}  // namespace kb::FaceServices
