#pragma once
// The small enumerations that describe a desktop widget: what it shows, its base size, the user's
// size step, what lies behind its face, its window layer and what a floating widget does over
// another application's window. Stored enumerations are written as their raw values, which equal
// the case names; `fromRaw` matches exactly (case-sensitively).
#include <QSizeF>
#include <QString>
#include <array>
#include <optional>

namespace kb {

enum class WidgetKind {
    clock, calendar, cpu, memory, disk, battery, network, downloads, processes, weather,
    events, nowPlaying, photo, focus, reminders, countdown, sky, activity, quote, devices,
};
enum class SizeClass { small, medium };
enum class WidgetScale { small, medium, large, huge, double_ };
enum class Backdrop { none, dim, glass };
enum class WidgetLayer { desktop, floating };
enum class OverlapBehavior { show, fade, hide };

inline constexpr std::array<WidgetKind, 20> allWidgetKinds = {
    WidgetKind::clock, WidgetKind::calendar, WidgetKind::cpu, WidgetKind::memory, WidgetKind::disk,
    WidgetKind::battery, WidgetKind::network, WidgetKind::downloads, WidgetKind::processes,
    WidgetKind::weather, WidgetKind::events, WidgetKind::nowPlaying, WidgetKind::photo,
    WidgetKind::focus, WidgetKind::reminders, WidgetKind::countdown, WidgetKind::sky,
    WidgetKind::activity, WidgetKind::quote, WidgetKind::devices,
};
inline constexpr std::array<WidgetScale, 5> allWidgetScales = {
    WidgetScale::small, WidgetScale::medium, WidgetScale::large, WidgetScale::huge, WidgetScale::double_,
};
inline constexpr std::array<Backdrop, 3> allBackdrops = {Backdrop::none, Backdrop::dim, Backdrop::glass};
inline constexpr std::array<WidgetLayer, 2> allWidgetLayers = {WidgetLayer::desktop, WidgetLayer::floating};
inline constexpr std::array<OverlapBehavior, 3> allOverlapBehaviors = {
    OverlapBehavior::show, OverlapBehavior::fade, OverlapBehavior::hide,
};

QString rawValue(WidgetKind kind);
QString rawValue(WidgetScale scale);
QString rawValue(Backdrop backdrop);
QString rawValue(WidgetLayer layer);
QString rawValue(OverlapBehavior behavior);

// The case whose raw value equals `text` exactly; nullopt for any other text.
template <typename E> std::optional<E> fromRaw(const QString& text);
template <> std::optional<WidgetKind> fromRaw<WidgetKind>(const QString& text);
template <> std::optional<WidgetScale> fromRaw<WidgetScale>(const QString& text);
template <> std::optional<Backdrop> fromRaw<Backdrop>(const QString& text);
template <> std::optional<WidgetLayer> fromRaw<WidgetLayer>(const QString& text);
template <> std::optional<OverlapBehavior> fromRaw<OverlapBehavior>(const QString& text);

QString title(WidgetKind kind);    // "Clock", "Storage", "Moon & Sun" …
QString symbol(WidgetKind kind);   // the symbol name shown beside the title
bool isShared(WidgetKind kind);    // drawn by the skin-neutral faces in every skin

QSizeF size(SizeClass sizeClass);  // 170 × 170 or 350 × 170 points

double factor(WidgetScale scale);  // 0.75, 1, 1.25, 1.5, 350/170
QString title(WidgetScale scale);  // "75%" … "150%", "2×"
WidgetScale next(WidgetScale scale);  // wraps from double to small

QString title(Backdrop backdrop);  // "None", "Dim", "Glass"
QString title(WidgetLayer layer);

}  // namespace kb
