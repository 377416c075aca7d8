#pragma once
// The groove skin's own faces. Each face is a value built from the service it shows (never null
// when `body()` runs); what it shows is worked out by its static functions from the readings
// alone, and `body()` builds the view tree for one redraw. The dispatch (GrooveSkins.h) gives them
// ink as default foreground; the tile chrome lays the brown card behind them.
//
// Sizes in points: clock, network, weather and now playing are laid out for medium tiles
// (350 × 170), the others for small ones (170 × 170).
#include "main/core/Units.h"
#include "main/faces/kit/FaceDeclarations.h"
#include "main/services/BatteryReader.h"
#include "main/services/DiskReader.h"
#include "main/services/MemoryReader.h"
#include "main/services/NowPlayingService.h"
#include "main/services/ProcessReader.h"
#include "main/skins/groove/GroovePieces.h"

#include <QColor>
#include <QImage>
#include <QLocale>
#include <array>

namespace kb::GrooveSkin {

// The weekday, the time in big layered lettering and the date between two mirrored stripe fans.
struct Clock {
    std::optional<WidgetConfig> config = std::nullopt;  // the widget's zone shifts the time shown
    // The time's line, in sizes: as tall as its letters and their shifted layers need. The shipped
    // slab's line box is taller than that, and with it the weekday and the date would leave the card.
    static constexpr double timeLine = 1.25;
    // The capsules either side of the date: orange, mustard, rust, then the same reversed.
    static view::View fan(bool reversed);
    view::View content(const QDateTime& shown) const;
    view::View body() const;
};

// The month name over the grid, today on a mustard disc.
struct CalendarView {
    view::View content(const MonthModel& month) const;
    view::View body() const;
};

// The processor's load on a rainbow gauge.
struct CPU {
    const SystemMonitor* monitor = nullptr;
    static Gauge gauge(double busy, double load);  // "37" "%", "load 2.20"
    view::View body() const;
};

// The main volume's free space in figures, its used share on the rainbow.
struct Disk {
    const SystemMonitor* monitor = nullptr;
    static Gauge gauge(const std::optional<DiskInfo>& disk);  // "211" "GB", "free of 494 GB"
    view::View body() const;
};

// The memory in use and three striped bars for apps, wired and squeezed memory.
struct Memory {
    const SystemMonitor* monitor = nullptr;
    struct Bar {
        QString label;
        double share = 0;  // of the total, which counts as 1 byte when smaller
        bool operator==(const Bar&) const = default;
    };
    static std::array<Bar, 3> bars(const MemoryInfo& memory);
    // A bar's fill in a bar `width` long: the share of it, never under 8 points.
    static double fill(double width, double share);
    view::View body() const;
};

// The charge on a striped battery bar, or "AC" on a full one without a battery.
struct Battery {
    const SystemMonitor* monitor = nullptr;
    struct Model {
        QString figure;  // "73", or "AC"
        bool percentSign = true;
        double level = 1;  // the fill, 0 … 1
        QString state;     // "plugged in", "charging up", "on battery"
        bool operator==(const Model&) const = default;
    };
    static Model model(const std::optional<BatteryInfo>& battery);
    // The fill's width in a bar `width` wide: (width − 8) × level, never under 10.
    static double fill(double width, double level);
    view::View body() const;
};

// Download and upload rates over the download history as a striped ribbon.
struct Network {
    const SystemMonitor* monitor = nullptr;
    static view::View reading(const QString& caption, const Units::Pair& pair);
    view::View body() const;
};

// The session's download total, "Far out!", over the last eighteen rates as striped bars.
struct Downloads {
    const SystemMonitor* monitor = nullptr;
    static constexpr size_t bars = 18;
    static constexpr double barHeight = 36;
    // The bars' heights, oldest first: the last 18 rates scaled so that the largest of the whole
    // history (when above 1) is 36 points tall, none under 4.
    static std::vector<double> heights(const std::vector<double>& history);
    view::View body() const;
};

// The five busiest applications as a numbered hit list.
struct Processes {
    const SystemMonitor* monitor = nullptr;
    static constexpr size_t rows = 5;
    static QString share(double cpu);  // "12%"
    view::View body() const;
};

// The sky (the sunburst on clear days), the place, the temperature and the condition, and the
// next four days' highs.
struct Weather {
    WeatherService* weather = nullptr;
    static constexpr size_t outlookDays = 4;
    // The sunburst by day for codes up to 2, else the code's symbol.
    static bool showsSun(int code, bool isDay) { return code <= 2 && isDay; }
    static std::vector<WeatherDay> outlook(const std::vector<WeatherDay>& days);
    static view::View content(const std::optional<WeatherSnapshot>& snapshot, const QString& status);
    view::View body() const;
};

// "Happenings": the next four events on striped time chips, or the service's status.
struct Events {
    EventsService* service = nullptr;
    static constexpr size_t rows = 4;
    static QString chip(const EventRow& event, const QLocale& locale = QLocale());  // "all day", "9:30 AM"
    static view::View content(const std::optional<QString>& status, const std::vector<EventRow>& events);
    view::View body() const;
};

// The record turning beside the title, the artist, three progress stripes, the elapsed time and
// the transport buttons.
struct Player {
    NowPlayingService* player = nullptr;

    struct Model {
        QString title, artist, playSymbol;
        bool operator==(const Model&) const = default;
    };
    static Model model(const std::optional<NowPlaying>& track);
    static QString elapsed(const std::optional<NowPlaying>& track, const QDateTime& instant);
    // The stripes' fill in a column `width` wide: width × progress, never under 4.
    static double fill(double width, double progress);
    static view::View progressStripes(double progress);
    // The face around its moving parts: the record, the elapsed time and the stripes.
    view::View face(view::View record, view::View elapsed, view::View stripes) const;
    // The whole face at an instant.
    view::View content(const QDateTime& instant) const;
    // While the track plays, the record, the time and the stripes step on the one-second grid.
    view::View body() const;
};

}  // namespace kb::GrooveSkin
