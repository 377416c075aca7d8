#pragma once
// The face of each own kind (clock to now playing) for a family whose faces take the family's
// look: `Faces` names the family's face types (Clock, CalendarView, Stat, Network, Processes,
// Weather, Events, Player). Services come from `env`, or are the shared instances.
//
// `skinFace` does the same for a single skin whose faces need no look: `Faces` names one type per
// kind (Clock, CalendarView, CPU, Memory, Disk, Battery, Network, Downloads, Processes, Weather,
// Events, Player), each made from its service alone (the clock from the widget's record).
#include "main/faces/FaceEnvironment.h"
#include "main/core/WidgetKinds.h"
#include "main/faces/FaceServices.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "platform/view/View.h"

namespace kb {

template <typename Faces, typename Look>
view::View familyFace(WidgetKind kind, const Look& look, const FaceEnvironment& env) {
    using FaceServices::resolve;
    switch (kind) {
    case WidgetKind::clock: return typename Faces::Clock{look, env.widgetConfig}.body();
    case WidgetKind::calendar: return typename Faces::CalendarView{look}.body();
    case WidgetKind::cpu:
    case WidgetKind::memory:
    case WidgetKind::disk:
    case WidgetKind::battery:
    case WidgetKind::downloads: return typename Faces::Stat{look, kind, resolve(env.monitor)}.body();
    case WidgetKind::network: return typename Faces::Network{look, resolve(env.monitor)}.body();
    case WidgetKind::processes: return typename Faces::Processes{look, resolve(env.monitor)}.body();
    case WidgetKind::weather: return typename Faces::Weather{look, resolve(env.weather)}.body();
    case WidgetKind::events: return typename Faces::Events{look, resolve(env.events)}.body();
    case WidgetKind::nowPlaying: return typename Faces::Player{look, resolve(env.nowPlaying), env.widgetConfig}.body();
    default: return {};
    }
}

template <typename Faces>
view::View skinFace(WidgetKind kind, const FaceEnvironment& env) {
    using FaceServices::resolve;
    switch (kind) {
    case WidgetKind::clock: return typename Faces::Clock{env.widgetConfig}.body();
    case WidgetKind::calendar: return typename Faces::CalendarView{}.body();
    case WidgetKind::cpu: return typename Faces::CPU{resolve(env.monitor)}.body();
    case WidgetKind::memory: return typename Faces::Memory{resolve(env.monitor)}.body();
    case WidgetKind::disk: return typename Faces::Disk{resolve(env.monitor)}.body();
    case WidgetKind::battery: return typename Faces::Battery{resolve(env.monitor)}.body();
    case WidgetKind::network: return typename Faces::Network{resolve(env.monitor)}.body();
    case WidgetKind::downloads: return typename Faces::Downloads{resolve(env.monitor)}.body();
    case WidgetKind::processes: return typename Faces::Processes{resolve(env.monitor)}.body();
    case WidgetKind::weather: return typename Faces::Weather{resolve(env.weather)}.body();
    case WidgetKind::events: return typename Faces::Events{resolve(env.events)}.body();
    case WidgetKind::nowPlaying: return typename Faces::Player{resolve(env.nowPlaying)}.body();
    default: return {};
    }
}

}  // namespace kb
