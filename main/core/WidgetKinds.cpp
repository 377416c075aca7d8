#include "main/core/WidgetKinds.h"

namespace kb {

namespace {

struct KindInfo {
    const char* raw;
    const char* title;
    const char* symbol;
};

constexpr KindInfo kKinds[] = {
    {"clock", "Clock", "clock"},
    {"calendar", "Calendar", "calendar"},
    {"cpu", "CPU", "cpu"},
    {"memory", "Memory", "memorychip"},
    {"disk", "Storage", "internaldrive"},
    {"battery", "Battery", "battery.75percent"},
    {"network", "Network Speed", "arrow.up.arrow.down"},
    {"downloads", "Total Downloaded", "arrow.down.circle"},
    {"processes", "App Stats", "chart.bar"},
    {"weather", "Weather", "cloud.sun"},
    {"events", "Events", "calendar.badge.clock"},
    {"nowPlaying", "Now Playing", "music.note"},
    {"photo", "Photo", "photo"},
    {"focus", "Focus Timer", "timer"},
    {"reminders", "Reminders", "checklist"},
    {"countdown", "Countdown", "hourglass"},
    {"sky", "Moon & Sun", "moon.stars"},
    {"activity", "Activity", "figure.walk.motion"},
    {"quote", "Quote of the Day", "quote.opening"},
    {"devices", "Devices", "headphones"},
};
static_assert(std::size(kKinds) == allWidgetKinds.size());

constexpr const char* kScales[] = {"small", "medium", "large", "huge", "double"};
constexpr const char* kBackdrops[] = {"none", "dim", "glass"};
constexpr const char* kLayers[] = {"desktop", "floating"};
constexpr const char* kOverlaps[] = {"show", "fade", "hide"};

template <typename E, std::size_t N>
std::optional<E> lookup(const QString& text, const char* const (&names)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (text == QLatin1String(names[i])) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

QString rawValue(WidgetKind kind) { return QLatin1String(kKinds[static_cast<int>(kind)].raw); }
QString rawValue(WidgetScale scale) { return QLatin1String(kScales[static_cast<int>(scale)]); }
QString rawValue(Backdrop backdrop) { return QLatin1String(kBackdrops[static_cast<int>(backdrop)]); }
QString rawValue(WidgetLayer layer) { return QLatin1String(kLayers[static_cast<int>(layer)]); }
QString rawValue(OverlapBehavior behavior) { return QLatin1String(kOverlaps[static_cast<int>(behavior)]); }

template <> std::optional<WidgetKind> fromRaw<WidgetKind>(const QString& text) {
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
        if (text == QLatin1String(kKinds[i].raw)) return static_cast<WidgetKind>(i);
    return std::nullopt;
}
template <> std::optional<WidgetScale> fromRaw<WidgetScale>(const QString& text) { return lookup<WidgetScale>(text, kScales); }
template <> std::optional<Backdrop> fromRaw<Backdrop>(const QString& text) { return lookup<Backdrop>(text, kBackdrops); }
template <> std::optional<WidgetLayer> fromRaw<WidgetLayer>(const QString& text) { return lookup<WidgetLayer>(text, kLayers); }
template <> std::optional<OverlapBehavior> fromRaw<OverlapBehavior>(const QString& text) { return lookup<OverlapBehavior>(text, kOverlaps); }

QString title(WidgetKind kind) { return QString::fromUtf8(kKinds[static_cast<int>(kind)].title); }
QString symbol(WidgetKind kind) { return QLatin1String(kKinds[static_cast<int>(kind)].symbol); }
bool isShared(WidgetKind kind) { return static_cast<int>(kind) >= static_cast<int>(WidgetKind::focus); }

QSizeF size(SizeClass sizeClass) { return sizeClass == SizeClass::small ? QSizeF(170, 170) : QSizeF(350, 170); }

double factor(WidgetScale scale) {
    switch (scale) {
    case WidgetScale::small: return 0.75;
    case WidgetScale::medium: return 1.0;
    case WidgetScale::large: return 1.25;
    case WidgetScale::huge: return 1.5;
    case WidgetScale::double_: return 350.0 / 170.0;
    }
    return 1.0;
}

QString title(WidgetScale scale) {
    if (scale == WidgetScale::double_) return QString::fromUtf8("2\u00D7");
    return QString::number(75 + 25 * static_cast<int>(scale)) + '%';
}

WidgetScale next(WidgetScale scale) {
    return allWidgetScales[(static_cast<std::size_t>(scale) + 1) % allWidgetScales.size()];
}

QString title(Backdrop backdrop) {
    QString raw = rawValue(backdrop);
    raw[0] = raw[0].toUpper();
    return raw;
}

QString title(WidgetLayer layer) {
    return layer == WidgetLayer::desktop ? QStringLiteral("On Desktop (behind windows)")
                                         : QStringLiteral("Floating (above windows)");
}

}  // namespace kb
