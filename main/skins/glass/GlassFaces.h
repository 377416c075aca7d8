#pragma once
// The glass skin's own faces. Each is a value built from the service it shows (never null when
// `body()` runs); `body()` builds the view tree for one redraw. The dispatch (GlassSkins.h) gives
// them white as default foreground and the tile chrome puts the pane behind them.
//
// Sizes in points: clock, network, weather and now playing are laid out for medium tiles
// (350 × 170), the others for small ones (170 × 170).
#include "main/faces/kit/FaceDeclarations.h"
#include "main/services/BatteryReader.h"

#include <QTimeZone>

namespace kb::GlassSkin {

// A world clock: the widget's zone and up to three cities in other offsets, a dial each.
struct Clock {
    std::optional<WidgetConfig> config = std::nullopt;

    // The built-in cities, in the order they are offered.
    static const std::vector<QByteArray>& zoneList();
    // The widget's zone when it names a known zone, else the computer's.
    static QTimeZone homeZone(const std::optional<WidgetConfig>& config);
    // The first three cities of the list whose offset from GMT at `now` differs from `home`'s.
    static std::vector<QTimeZone> otherZones(const QTimeZone& home, const QDateTime& now);
    // "Today", "Tomorrow", "Yesterday", "+9H", "Yes, −5H", "Tom, +3H".
    static QString subtitle(const QDateTime& now, const QTimeZone& zone, const QTimeZone& main);

    view::View content(const QDateTime& now) const;
    view::View body() const;
};

// The month under its name, today on a red disc.
struct CalendarView {
    view::View content(const MonthModel& month) const;
    view::View body() const;
};

// Today's weekday and day number over the next two events or the service's status.
struct Events {
    EventsService* service = nullptr;
    view::View content(const QDateTime& now) const;
    view::View body() const;
};

// Place, temperature, condition, today's range and up to six days ahead.
struct Weather {
    WeatherService* weather = nullptr;
    view::View body() const;
};

struct Battery {
    const SystemMonitor* monitor = nullptr;
    // Red at a fifth or less while not charging, yellow up to 0.35, else green (also without a battery).
    static QColor color(const std::optional<BatteryInfo>& battery);
    view::View body() const;
};

struct CPU {
    const SystemMonitor* monitor = nullptr;
    // A bar's height in a 40-point row: full past 1, never below a 4-point stub.
    static double barHeight(double value);
    view::View body() const;
};

struct Memory {
    const SystemMonitor* monitor = nullptr;
    view::View body() const;
};

struct Disk {
    const SystemMonitor* monitor = nullptr;
    view::View body() const;
};

struct Network {
    const SystemMonitor* monitor = nullptr;
    view::View body() const;
};

struct Downloads {
    const SystemMonitor* monitor = nullptr;
    view::View body() const;
};

struct Processes {
    const SystemMonitor* monitor = nullptr;
    view::View body() const;
};

struct Player {
    NowPlayingService* player = nullptr;
    // The face at the real instant `d`.
    view::View content(const QDateTime& d) const;
    view::View body() const;
};

}  // namespace kb::GlassSkin
