#pragma once
// The paper skin's own faces: columns of a front page printed straight onto what lies behind the
// widget. Each face is a value built from the service it shows (never null when `body()` runs);
// what it prints is worked out by its static functions from the readings alone, and `body()`
// builds the view tree for one redraw. The dispatch (PaperSkins.h) gives them ink as default
// foreground; there is no panel behind them.
//
// Sizes in points: clock, network, downloads, weather and now playing are laid out for medium
// tiles (350 × 170), the others for small ones (170 × 170).
#include "main/core/Units.h"
#include "main/faces/kit/FaceDeclarations.h"
#include "main/services/BatteryReader.h"
#include "main/services/DiskReader.h"
#include "main/services/MemoryReader.h"
#include "main/skins/paper/PaperPieces.h"

#include <QLocale>
#include <array>

namespace kb::PaperSkin {

// The time as a headline beside a dateline column: weekday kicker, date, rule, edition.
struct Clock {
    std::optional<WidgetConfig> config = std::nullopt;  // the widget's zone shifts the time shown
    static constexpr double datelineWidth = 112;

    // "Morning edition" before noon of the shown date, "Evening edition" from noon on.
    static QString edition(const QDateTime& shown);
    // The face for `shown` (already shifted to the widget's zone).
    view::View content(const QDateTime& shown) const;
    view::View body() const;
};

// The month as a compact table under its name and year; today on a red disc.
struct CalendarView {
    view::View content(const MonthModel& month) const;
    view::View body() const;
};

struct CPU {
    const SystemMonitor* monitor = nullptr;
    static Story story(double busy, const std::array<double, 3>& loadAverage, const std::vector<double>& history);
    view::View body() const;
};

struct Memory {
    const SystemMonitor* monitor = nullptr;
    static Story story(const MemoryInfo& memory, const std::vector<double>& history);
    view::View body() const;
};

struct Disk {
    const SystemMonitor* monitor = nullptr;
    static Story story(const std::optional<DiskInfo>& disk);
    view::View body() const;
};

struct Battery {
    const SystemMonitor* monitor = nullptr;
    // "AC" without a battery; else the percentage and, in this order: fully charged, charging or
    // on battery with the time left when the system knows it.
    static Story story(const std::optional<BatteryInfo>& battery);
    view::View body() const;
};

// Received and sent side by side, both charts on one scale so that they compare.
struct Network {
    const SystemMonitor* monitor = nullptr;
    struct Column {
        QString value;    // "↓ 2.40"
        QString caption;  // "MB/s received"
        bool operator==(const Column&) const = default;
    };
    static Column received(double bytesPerSecond);
    static Column sent(double bytesPerSecond);
    static constexpr size_t chartLength = 30;
    view::View body() const;
};

// The session's download total as a headline over the newest rates as bars.
struct Downloads {
    const SystemMonitor* monitor = nullptr;
    static QString headline(std::uint64_t bytes);  // "23.67 GB downloaded"
    view::View body() const;
};

// The busiest applications as a price list with dotted leaders.
struct Processes {
    const SystemMonitor* monitor = nullptr;
    static constexpr size_t rows = 5;
    static QString share(double cpuPercent);  // "12%", "140%"
    view::View body() const;
};

// A large temperature beside four days of forecast, or the service's status while there is none.
struct Weather {
    WeatherService* weather = nullptr;
    static constexpr size_t forecastDays = 4;
    static constexpr double forecastWidth = 92;
    // The outline form of the day's symbol, always the daytime one.
    static QString forecastSymbol(int code);
    static view::View content(const std::optional<WeatherSnapshot>& snapshot, const QString& status);
    view::View body() const;
};

// The next four calendar entries as an agenda, or the service's status.
struct Events {
    EventsService* service = nullptr;
    static constexpr size_t rows = 4;
    // "All day", else the start in the locale's short time style.
    static QString when(const EventRow& event, const QLocale& locale = QLocale());
    static view::View content(const std::optional<QString>& status, const std::vector<EventRow>& events);
    view::View body() const;
};

// The current track with a hairline progress bar and three transport buttons.
struct Player {
    NowPlayingService* player = nullptr;
    // The face at the real instant `d`.
    view::View content(const QDateTime& d) const;
    view::View body() const;
};

}  // namespace kb::PaperSkin
