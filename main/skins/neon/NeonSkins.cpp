/*
 * Binds the neon skin together: definition() returns one table of callbacks and constants through
 * which its faces, style, chrome and ornament are reached. face() turns a widget kind into a view
 * tree, dress() gives that tree its default colour, and the chrome callback sets the background
 * behind it. Callbacks that use the accent read it when they are called, so the table need not be
 * rebuilt when the accent changes.
 */
#include "main/skins/neon/NeonSkins.h"

#include "main/faces/FaceServices.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/neon/NeonChrome.h"
#include "main/skins/neon/NeonFaces.h"
#include "main/skins/neon/NeonOrnament.h"
#include "main/skins/neon/NeonPalette.h"

namespace kb::NeonSkin {

using FaceServices::resolve;

// The faces that show a service hold a plain pointer and need it non-null in body(), so each one
// is passed through resolve() first.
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
    case WidgetKind::nowPlaying: return Player{resolve(env.nowPlaying), env.widgetConfig}.body();
    // A kind without a neon face gets a default-constructed view.
    default: return {};
    }
}

// The stack only carries the colour; parts that set their own foreground, such as a gauge's unit,
// keep it.
view::View dress(const view::View& face) { return view::zstack({face}).foreground(ink); }

namespace {

// A maker that calls `maker` with the requested size plus `extra` points.
FontMaker plus(Font (*maker)(double), double extra = 0) {
    // Captured by value, because the returned maker outlives this call. With chrome and an extra
    // of 1, a request for 20 points makes a font of 21.
    return [maker, extra](double size) { return maker(size + extra); };
}

}  // namespace

SkinDefinition definition() {
    // Designated initialisers must follow the order in which SkinDefinition declares its members,
    // so a new entry goes in at its declared place.
    return {
        .skin = Skin::neon,
        .face = [](Skin, WidgetKind kind, const FaceEnvironment& env) { return face(kind, env); },
        .dress = [](Skin, WidgetKind, const view::View& v) { return dress(v); },
        .photoInset = [](Skin) { return photoInset; },
        .style = [](Skin) -> SkinStyle {
            // Built afresh at each call: a stored style would keep the old accent and down colours
            // after the user picks another accent.
            return {
                .title = plus(caps), .body = plus(caps), .number = plus(chrome, 1),
                .ink = ink, .soft = soft, .faint = faint,
                .accent = pink(), .up = cyan, .down = pink(),
                .uppercase = true, .inset = inset, .corner = 14,
            };
        },
        .originalAccent = [](Skin) { return QColor(pinkDefault); },
        .swatches = SwatchSet::neon,
        .dial = DialFlavor::ring,
        // The clock's tubes hang on the wall with no card behind them.
        .chrome = [](const view::View& face, Skin, std::optional<WidgetKind> kind, bool, const std::optional<DesktopBackdrop>&) {
            // Both branches of the conditional need a common type, hence a transparent colour for
            // the clock. An absent kind compares unequal to clock and so gets the card.
            return face.background(kind == WidgetKind::clock ? view::color(Qt::transparent) : card(kind));
        },
        .ornament = drawOrnament,
        .ornamentClip = ornamentClip,
        .ornamentReach = reach,
        .reachHolder = OrnamentReach::Holder::clock,
        .wordmark = wordmark,
        .sitePalette = [](Skin) -> ornament::Palette { return {{{"cyan", cyan}}, {}}; },
        .sprites = sprites,
    };
}

}  // namespace kb::NeonSkin
