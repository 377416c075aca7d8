#pragma once
// The classic skin's own faces: the contents of one-bit windows, in black on white. Each face is a
// value built from the service it shows (never null when `body()` runs); what it shows is worked
// out by its static functions from the readings alone, and `body()` builds the view tree for one
// redraw. The dispatch (ClassicSkins.h) gives them ink as default foreground; the window behind
// them is the tile chrome's.
//
// Sizes in points: clock, memory, network, weather and now playing are laid out for medium tiles
// (350 × 170), the others for small ones (170 × 170).
#include "main/core/Units.h"
#include "main/faces/kit/FaceDeclarations.h"
#include "main/services/BatteryReader.h"
#include "main/services/DiskReader.h"
#include "main/services/MemoryReader.h"
#include "main/services/ProcessReader.h"

#include <QLocale>
#include <QPolygonF>
#include <array>

namespace kb::ClassicSkin {

// An alarm clock: the time at 64 points with its seconds (and on a 12-hour clock its day period),
// a rule and the date.
struct Clock {
    std::optional<WidgetConfig> config = std::nullopt;  // the widget's zone shifts the time shown
    struct Texts {
        QString time;     // "9:05", "21:05" on a 24-hour clock
        QString seconds;  // ":07"
        QString period;   // "AM" before noon, else "PM"; none on a 24-hour clock
        QString date;     // "Friday, December 11, 2026"
        bool operator==(const Texts&) const = default;
    };
    static Texts texts(const QDateTime& shown, const QLocale& locale = QLocale());
    view::View content(const QDateTime& shown) const;
    // The face around its seconds (which change every second): built once a minute.
    view::View face(const QDateTime& shown, view::View seconds) const;
    static view::View secondsText(const QDateTime& shown);
    view::View body() const;
};

// The month under its name; today as white digits in a black block.
struct CalendarView {
    static constexpr double cellWidth = 19, cellHeight = 14;
    view::View content(const MonthModel& month) const;
    view::View body() const;
};

// The busy percentage and the 1-minute load over the plotted history.
struct CPU {
    const SystemMonitor* monitor = nullptr;
    struct Model {
        QString percent;  // "37%"
        QString load;     // "2.46"
        bool operator==(const Model&) const = default;
    };
    static Model model(double busy, const std::array<double, 3>& loadAverage);
    view::View body() const;
};

// The memory panel of an about box: totals beside a computer, then applications, system and
// compressed memory, each with its size and a bar.
struct Memory {
    const SystemMonitor* monitor = nullptr;
    struct Row {
        QString label;
        QString amount;   // "1,234K"
        double fraction;  // of the total (at least 1 byte)
        bool operator==(const Row&) const = default;
    };
    struct Model {
        QString total;  // "Total Memory:  16,777,216K"
        QString inUse;  // "In Use:  10,485,760K  (63%)"
        std::array<Row, 3> rows;
        bool operator==(const Model&) const = default;
    };
    static constexpr double labelWidth = 92, amountWidth = 82;
    // Whole kilobytes of 1024 bytes in the locale's grouping, then "K".
    static QString kilobytes(std::uint64_t bytes, const QLocale& locale = QLocale());
    static Model model(const MemoryInfo& memory, const QLocale& locale = QLocale());
    view::View body() const;
};

// The start-up volume's window: used space, a dithered bar and the space left.
struct Disk {
    const SystemMonitor* monitor = nullptr;
    struct Model {
        QString used;       // "284 GB"
        double fraction;
        QString available;  // "211 GB available"
        bool operator==(const Model&) const = default;
    };
    static Model model(const std::optional<DiskInfo>& disk);
    view::View body() const;
};

// A drawn battery that fills with the charge, the percentage and the power state.
struct Battery {
    const SystemMonitor* monitor = nullptr;
    struct Model {
        double fill;      // of the body: the charge, 1 without a battery
        QString reading;  // "73%", "AC Power"
        QString state;    // "Charging", "On battery", "Plugged in"
        bool operator==(const Model&) const = default;
    };
    static Model model(const std::optional<BatteryInfo>& battery);
    view::View body() const;
};

// Receiving and sending side by side, each over its plot, both plots on one scale.
struct Network {
    const SystemMonitor* monitor = nullptr;
    // The largest rate of both whole histories, never below 50,000 bytes per second.
    static double scale(const std::vector<double>& down, const std::vector<double>& up);
    view::View body() const;
};

// A copy window: the amount received since launch over a striped bar, the amount sent below.
struct Downloads {
    const SystemMonitor* monitor = nullptr;
    // The left ends on the bottom edge of the 4-point stripes of a bar `width` × `height`, one every
    // 8 points from −height.
    static std::vector<double> stripes(double width, double height);
    view::View body() const;
};

// The busiest applications with their processor share.
struct Processes {
    const SystemMonitor* monitor = nullptr;
    static constexpr size_t rows = 6;
    static QString share(double cpuPercent);  // "12.3"
    view::View body() const;
};

// The outlined condition, the temperature, condition and place, with a boxed table of the next
// four days' highs; the service's status while there is no forecast.
struct Weather {
    WeatherService* weather = nullptr;
    static constexpr size_t forecastDays = 4;
    // The outline form of the symbol of `code` by day or night.
    static QString symbol(int code, bool isDay);
    static view::View content(const std::optional<WeatherSnapshot>& snapshot, const QString& status);
    view::View body() const;
};

// A note-pad page: dotted writing lines, a turned-up corner and the next four events on the lines.
struct Events {
    EventsService* service = nullptr;
    static constexpr size_t rows = 4;
    // The writing lines' heights on a page `height` high, from titleBar + 26 every 16 while above
    // height − 10.
    static std::vector<double> lines(double height);
    // The turned-up corner at the page's bottom-left.
    static QPolygonF corner(double height);
    // "All day", else the start in the locale's short time style, "9:30 AM", whatever the day.
    static QString when(const EventRow& event, const QLocale& locale = QLocale());
    // What a line reads: "All day  Title", "9:30 AM  Title".
    static QString line(const EventRow& event, const QLocale& locale = QLocale());
    static view::View content(const std::optional<QString>& status, const std::vector<EventRow>& events);
    view::View body() const;
};

// A small music window: grey cover, title and artist, a dithered slider and three push buttons.
struct Player {
    NowPlayingService* player = nullptr;
    struct Model {
        QString title;
        QString artist;
        QString elapsed;  // "1:34"
        QString playSymbol;
        double progress;  // 0…1
        bool operator==(const Model&) const = default;
    };
    static constexpr double thumbWidth = 12;
    static Model model(const std::optional<NowPlaying>& track, const QDateTime& at);
    // The thumb's left edge on a slider `width` wide.
    static double thumbX(double progress, double width);
    view::View content(const QDateTime& at) const;
    view::View body() const;
};

}  // namespace kb::ClassicSkin
