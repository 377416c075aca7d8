/*
 * Gathers the cockpit skin into one SkinDefinition, a table of functions and constants through
 * which the skin is used. Its lambdas capture nothing; they drop the arguments this skin has no
 * use for and pass the rest on to the functions of the namespace. The face entry picks a face by
 * widget kind, and dress and chrome then put the default ink and the bezel round a face.
 */
#include "main/skins/cockpit/CockpitSkins.h"

#include "main/faces/FaceServices.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/cockpit/CockpitChrome.h"
#include "main/skins/cockpit/CockpitFaces.h"
#include "main/skins/cockpit/CockpitOrnament.h"
#include "main/skins/cockpit/CockpitPalette.h"

namespace kb::CockpitSkin {

using FaceServices::resolve;

// A service is resolved only inside the case that needs it, so asking for the calendar touches
// none. A kind without a case gets an empty view, so a new cockpit face needs a case here.
view::View face(WidgetKind kind, const FaceEnvironment& env) {
    switch (kind) {
    case WidgetKind::clock: return Clock{env.widgetConfig, resolve(env.monitor)}.body();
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
        .skin = Skin::cockpit,
        .face = [](Skin, WidgetKind kind, const FaceEnvironment& env) { return face(kind, env); },
        .dress = [](Skin, WidgetKind, const view::View& v) { return dress(v); },
        .photoInset = [](Skin) { return photoInset; },
        .style = [](Skin) -> SkinStyle {
            // Built anew on each call, so the accent follows the user's override. Titles come out
            // one point larger than asked: 12 gives a 13-point placard.
            return {
                .title = [](double s) { return placard(s + 1); },
                .body = [](double s) { return placard(s); },
                .number = [](double s) { return figure(s); },
                .ink = ink, .soft = soft, .faint = faint,
                .accent = amber(), .up = green, .down = red,
                .uppercase = true, .inset = inset + 4, .corner = 4,
            };
        },
        .originalAccent = [](Skin) { return QColor(amberDefault); },
        .swatches = SwatchSet::instrument,
        .dial = DialFlavor::ticks,
        .chrome = [](const view::View& face, Skin, std::optional<WidgetKind>, bool, const std::optional<DesktopBackdrop>&) {
            return face.background(Bezel{}.body());
        },
        .ornament = panelOrnament,
        .wordmark = wordmark,
        .sprites = sprites,
    };
}

}  // namespace kb::CockpitSkin
