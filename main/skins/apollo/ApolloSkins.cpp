/*
 * Gathers the apollo skin into one SkinDefinition, a table of callbacks and values. Its face entry
 * picks the view for a widget kind and hands it the service that view reads, its dress entry sets
 * the default ink on a face, and its chrome entry lays a Panel behind one. The callbacks capture
 * nothing, so whatever they need arrives as an argument or is looked up during the call.
 */
#include "main/skins/apollo/ApolloSkins.h"

#include "main/faces/FaceServices.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/apollo/ApolloChrome.h"
#include "main/skins/apollo/ApolloFaces.h"
#include "main/skins/apollo/ApolloOrnament.h"
#include "main/skins/apollo/ApolloPalette.h"

namespace kb::ApolloSkin {

using FaceServices::resolve;

// Four kinds share Register, which is told which of them to draw. A kind without a case gets an
// empty view, so a new kind needs its own line here.
view::View face(WidgetKind kind, const FaceEnvironment& env) {
    switch (kind) {
    case WidgetKind::clock: return Clock{env.widgetConfig, resolve(env.monitor)}.body();
    case WidgetKind::calendar: return CalendarView{}.body();
    case WidgetKind::cpu:
    case WidgetKind::memory:
    case WidgetKind::disk:
    case WidgetKind::battery: return Register{kind, resolve(env.monitor)}.body();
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

namespace {

// A maker that calls `maker` with the requested size.
FontMaker maker(Font (*f)(double)) {
    // The lambda copies the function pointer, so the maker stays usable after this call returns.
    return [f](double size) { return f(size); };
}

}  // namespace

SkinDefinition definition() {
    return {
        .skin = Skin::apollo,
        .face = [](Skin, WidgetKind kind, const FaceEnvironment& env) { return face(kind, env); },
        .dress = [](Skin, WidgetKind, const view::View& v) { return dress(v); },
        .photoInset = [](Skin) { return photoInset; },
        .style = [](Skin) -> SkinStyle {
            // Built anew on each call: el() is evaluated here, so accent and up follow the accent
            // of the moment, while originalAccent below stays at elDefault.
            return {
                .title = maker(plate), .body = maker(crt), .number = maker(crt),
                .ink = ink, .soft = soft, .faint = faint,
                .accent = el(), .up = el(), .down = amber,
                .uppercase = true, .inset = inset + 4, .corner = 3,
            };
        },
        .originalAccent = [](Skin) { return QColor(elDefault); },
        .swatches = SwatchSet::instrument,
        .dial = DialFlavor::segments,
        .chrome = [](const view::View& face, Skin, std::optional<WidgetKind>, bool, const std::optional<DesktopBackdrop>&) {
            return face.background(Panel{}.body());
        },
        .ornament = drawOrnament,
        .ornamentReach = reach,
        .wordmark = wordmark,
        .sprites = sprites,
    };
}

}  // namespace kb::ApolloSkin
