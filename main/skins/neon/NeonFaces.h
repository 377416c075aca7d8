#pragma once
// The neon skin's own faces. Each is a value built from the service it shows (never null when
// `body()` runs); `body()` builds the view tree for one redraw, and the static functions give the
// texts, counts and geometry the faces take from their readings. The dispatch (NeonSkins.h) gives
// them white as default foreground; the tile chrome puts the neon card behind them.
//
// Sizes in points: clock, network, downloads, weather and now playing are laid out for medium
// tiles (350 × 170), the others for small ones (170 × 170).
#include "main/faces/kit/FaceDeclarations.h"
#include "main/services/BatteryReader.h"

#include <QTime>

namespace kb::NeonSkin {

// The time in huge chrome lettering under the tilted weekday sign, with a cyan tube line of the
// half of the day, the date and the seconds. A clock that follows another city sets its time
// smaller, so the line stays clear of the city's tag below it.
struct Clock {
    std::optional<WidgetConfig> config = std::nullopt;

    // Always on a 12-hour dial: "12:07" at 00:07, "1:45" at 13:45.
    static QString timeText(const QTime& time);
    static QString halfOfDay(const QTime& time);  // "AM" before noon, else "PM"
    static QString secondsText(const QTime& time);  // "07s"
    static constexpr double signTilt = -8;  // degrees
    double tagBand() const;  // points kept clear at the bottom for a city's tag: 0 without one

    view::View content(const QDateTime& shown) const;
    view::View body() const;
};

// The month name as a cyan sign over the grid; today ringed in cyan.
struct CalendarView {
    view::View content(const MonthModel& month) const;
    view::View body() const;
};

struct CPU {
    const SystemMonitor* monitor = nullptr;
    static QString caption(double loadAverage);  // "load 2.20"
    view::View body() const;
};

struct Memory {
    const SystemMonitor* monitor = nullptr;
    static QString caption(std::uint64_t used, std::uint64_t total);  // "12.3 of 16 GB"
    view::View body() const;
};

// A neon horseshoe around the free space.
struct Disk {
    const SystemMonitor* monitor = nullptr;
    static constexpr double start = 150, sweep = 240;
    view::View body() const;
};

// A neon battery of eight cells; without a battery it reads AC, full.
struct Battery {
    const SystemMonitor* monitor = nullptr;
    static constexpr int cells = 8;
    static double level(const std::optional<BatteryInfo>& battery);
    // How many cells are lit at `level` (0 … 1): those whose index is below level × 8.
    static int litCells(double level);
    static QString figure(const std::optional<BatteryInfo>& battery);  // "73", or "AC"
    static QString status(const std::optional<BatteryInfo>& battery);  // "On power", "Charging", "On battery"
    view::View body() const;
};

// Download and upload as two neon columns on one shared scale.
struct Network {
    const SystemMonitor* monitor = nullptr;
    view::View body() const;
};

// The session's downloaded total beside a glowing bar chart.
struct Downloads {
    const SystemMonitor* monitor = nullptr;
    static QString sentLine(std::uint64_t sessionUp);  // "↑ 4.12 GB SENT"
    view::View body() const;
};

// The five busiest applications with thin glowing bars.
struct Processes {
    const SystemMonitor* monitor = nullptr;
    static constexpr size_t rows = 5;
    // The scale of the bars: the busiest row's share, never below 1 %.
    static double peak(double busiest);
    // A bar's length in an entry `width` wide: never shorter than 3 points, never past the width.
    static double barWidth(double width, double cpu, double peak);
    view::View body() const;
};

// The temperature in chrome, the condition as a sign, the retro sun on clear days and the next
// four days.
struct Weather {
    WeatherService* weather = nullptr;
    static bool showsSun(int code, bool isDay);
    // The days the forecast column lists: after today, at most four.
    static std::vector<WeatherDay> forecast(const std::vector<WeatherDay>& days);
    view::View body() const;
};

// The next four events under the "tonight" sign, or the service's status.
struct Events {
    EventsService* service = nullptr;
    static constexpr size_t rows = 4;
    view::View content(const QDateTime& now) const;
    view::View body() const;
};

// The cassette, the title as a sign, the artist, a glowing progress line and the transport keys.
struct Player {
    NowPlayingService* player = nullptr;
    std::optional<WidgetConfig> config = std::nullopt;
    // The reels' spokes turn 40° for every second played.
    static double reelAngle(double position);
    view::View content(const QDateTime& instant) const;
    view::View body() const;
};

}  // namespace kb::NeonSkin
