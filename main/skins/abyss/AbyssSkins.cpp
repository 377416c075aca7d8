/*
 * Assembles the abyss skin into one SkinDefinition, the table of callbacks and constants through
 * which the skin is used. A widget's content comes from face, which picks the view for its kind
 * and hands it the service it reads. The dress callback then sets the default ink, and chrome puts
 * the hull behind whatever view it is given. The callbacks ignore their Skin argument, as every
 * value here belongs to abyss.
 */
#include "main/skins/abyss/AbyssSkins.h"

#include "main/faces/FaceServices.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/abyss/AbyssChrome.h"
#include "main/skins/abyss/AbyssFaces.h"
#include "main/skins/abyss/AbyssOrnament.h"
#include "main/skins/abyss/AbyssPalette.h"

namespace kb::AbyssSkin {

using FaceServices::resolve;

view::View face(WidgetKind kind, const FaceEnvironment& env) {
    // Cpu and disk share Pressure, told apart by the kind passed in. A kind without a case gets an
    // empty view, so a new kind needs its own line here.
    switch (kind) {
    case WidgetKind::clock: return Clock{env.widgetConfig}.body();
    case WidgetKind::calendar: return CalendarView{}.body();
    case WidgetKind::cpu: return Pressure{WidgetKind::cpu, resolve(env.monitor)}.body();
    case WidgetKind::memory: return Ballast{resolve(env.monitor)}.body();
    case WidgetKind::disk: return Pressure{WidgetKind::disk, resolve(env.monitor)}.body();
    case WidgetKind::battery: return Cells{resolve(env.monitor)}.body();
    case WidgetKind::network: return Sonar{resolve(env.monitor)}.body();
    case WidgetKind::downloads: return Downloads{resolve(env.monitor)}.body();
    case WidgetKind::processes: return Manifest{resolve(env.monitor)}.body();
    case WidgetKind::weather: return Weather{resolve(env.weather)}.body();
    case WidgetKind::events: return Logbook{resolve(env.events)}.body();
    case WidgetKind::nowPlaying: return Hydrophone{resolve(env.nowPlaying)}.body();
    default: return {};
    }
}

view::View dress(const view::View& face) { return view::zstack({face}).foreground(ink); }

SkinDefinition definition() {
    return {
        .skin = Skin::abyss,
        .face = [](Skin, WidgetKind kind, const FaceEnvironment& env) { return face(kind, env); },
        .dress = [](Skin, WidgetKind, const view::View& v) { return dress(v); },
        .photoInset = [](Skin) { return photoInset; },
        .style = [](Skin) -> SkinStyle {
            // Built anew on each call, so accent and up follow the user's current accent override,
            // while down stays red. Numbers are set a point larger than body text: a request for
            // 12 gives 13. The inset comes to 20, from the palette's 18 plus 2.
            return {
                .title = [](double s) { return engraved(s); },
                .body = [](double s) { return serif(s); },
                .number = [](double s) { return serif(s + 1); },
                .ink = ink, .soft = soft, .faint = faint,
                .accent = sonar(), .up = sonar(), .down = red,
                .uppercase = false, .inset = inset + 2, .corner = 16,
            };
        },
        .originalAccent = [](Skin) { return QColor(sonarDefault); },
        .swatches = SwatchSet::dark,
        .dial = DialFlavor::ticks,
        .chrome = [](const view::View& face, Skin, std::optional<WidgetKind>, bool, const std::optional<DesktopBackdrop>&) {
            // The hull takes no arguments, so it is the same for every kind and backdrop.
            return face.background(Hull{}.body());
        },
        .ornament = pipesOrnament,
        .ornamentClip = ornamentClip,
        .wordmark = wordmark,
        .sitePalette = [](Skin) -> ornament::Palette { return {{{"brass", brass}, {"brassDark", brassDark}}, {}}; },
    };
}

}  // namespace kb::AbyssSkin
