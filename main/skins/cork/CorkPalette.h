#pragma once
// The cork skin: notes, polaroids and red string on a corkboard.
// Palette, measures (points), font makers, and which scrap of paper each kind is pinned up on and
// how far its tile is turned; colours are sRGB. The family's faces extend this namespace.
#include "main/core/ThemeAccent.h"
#include "main/core/WidgetKinds.h"
#include "main/core/base/Color.h"
#include "main/skins/SkinFont.h"

#include <optional>

namespace kb::CorkSkin {

inline const QColor ink = srgb(0.13, 0.13, 0.17);
inline const QColor soft = withOpacity(ink, 0.62);
inline const QColor faint = withOpacity(ink, 0.15);
inline const QColor pen = srgb(0.13, 0.25, 0.6);
inline const QColor redDefault = srgb(0.8, 0.14, 0.14);
// The accent in force: the user's override for cork, else redDefault; read afresh every time.
inline QColor red() { return ThemeAccent::color(Skin::cork).value_or(redDefault); }
inline const QColor card = srgb(0.99, 0.98, 0.95);
inline const QColor green = srgb(0.15, 0.5, 0.25);  // a rubber stamp's green
inline Font hand(double size) { return fixedFont("Noteworthy-Bold", size); }
inline Font marker(double size) { return fixedFont("MarkerFelt-Wide", size); }
inline Font typed(double size) { return fixedFont("AmericanTypewriter", size); }
inline Font typedBold(double size) { return fixedFont("AmericanTypewriter-Bold", size); }
inline Font till(double size) { return fixedFont("Courier-Bold", size); }

// The kinds of paper a face is pinned up on. Only a sticky note has a colour of its own.
struct Scrap {
    enum Kind { sticky, index, page, polaroid, receipt, ticket, graph, clipping };
    Kind kind = clipping;
    QColor color{};  // a sticky note's colour; invalid for the others
    bool operator==(const Scrap&) const = default;
};

// The scrap a kind is shown on; a clipping without a kind.
inline Scrap scrap(std::optional<WidgetKind> kind) {
    if (!kind) return {};
    switch (*kind) {
    case WidgetKind::clock: return {Scrap::page};
    case WidgetKind::calendar: case WidgetKind::events: case WidgetKind::reminders: return {Scrap::index};
    case WidgetKind::cpu: return {Scrap::sticky, srgb(1.0, 0.92, 0.45)};
    case WidgetKind::memory: return {Scrap::sticky, srgb(1.0, 0.7, 0.78)};
    case WidgetKind::disk: return {Scrap::sticky, srgb(0.62, 0.86, 1.0)};
    case WidgetKind::battery: return {Scrap::sticky, srgb(0.7, 0.93, 0.6)};
    case WidgetKind::downloads: return {Scrap::sticky, srgb(1.0, 0.78, 0.48)};
    case WidgetKind::focus: return {Scrap::sticky, srgb(1.0, 0.8, 0.62)};
    case WidgetKind::countdown: return {Scrap::sticky, srgb(0.72, 0.95, 0.85)};
    case WidgetKind::network: case WidgetKind::activity: return {Scrap::graph};
    case WidgetKind::processes: return {Scrap::receipt};
    case WidgetKind::weather: case WidgetKind::photo: return {Scrap::polaroid};
    case WidgetKind::nowPlaying: return {Scrap::ticket};
    default: return {};
    }
}

// The tilt of a tile in degrees (clockwise on screen), by the kind's position; 0 without a kind.
inline double tilt(std::optional<WidgetKind> kind) {
    static constexpr double table[14] = {-1.5, 2, -2.5, 1.5, -1, 2.5, -2, 1, 3, -1.8, 1.2, -0.8, 1.6, -2.2};
    return kind ? table[static_cast<int>(*kind) % 14] : 0.0;
}

}  // namespace kb::CorkSkin
