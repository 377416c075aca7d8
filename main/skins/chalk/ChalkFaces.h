#pragma once
// The chalk skin's own faces: lessons chalked straight onto the board behind the widget, no panel.
// Each face is a value built from the service it shows (never null when `body()` runs); what it
// writes is worked out by its static functions from the readings alone, and `body()` builds the
// view tree for one redraw. The dispatch (ChalkSkins.h) gives them ink as default foreground and
// the faint dust glow.
//
// Sizes in points: clock, network, weather and now playing are laid out for medium tiles
// (350 × 170), the others for small ones (170 × 170).
#include "main/core/Units.h"
#include "main/faces/kit/FaceDeclarations.h"
#include "main/services/BatteryReader.h"
#include "main/services/DiskReader.h"
#include "main/services/MemoryReader.h"
#include "main/services/ProcessReader.h"
#include "main/skins/chalk/ChalkPieces.h"

#include <QLocale>

namespace kb::ChalkSkin {

// The time in large letters over a double underline, the weekday, the date and a star below.
struct Clock {
    std::optional<WidgetConfig> config = std::nullopt;  // the widget's zone shifts the time shown

    struct Texts {
        QString time;     // "9:05"
        QString weekday;  // "Friday"
        QString date;     // "Dec 11", as the locale orders it
        bool operator==(const Texts&) const = default;
    };
    static Texts texts(const QDateTime& shown, const QLocale& locale = QLocale());
    // The face for `shown` (already shifted to the widget's zone).
    view::View content(const QDateTime& shown) const;
    view::View body() const;
};

// The month as a chalk grid under its underlined name, today ringed by hand in pink.
struct CalendarView {
    static constexpr std::int64_t ringSeed = 5;
    view::View content(const MonthModel& month) const;
    view::View body() const;
};

// The load as a percentage and in tally marks, one mark per 5 %.
struct CPU {
    const SystemMonitor* monitor = nullptr;
    struct Model {
        QString percent;  // "42%"
        int marks;        // 0 … 20
        bool operator==(const Model&) const = default;
    };
    static Model model(double busy);
    static view::View content(const Model& model);
    view::View body() const;
};

// The share in use as a hatched pie slice inside a hand-drawn ring, the figures beside it.
struct Memory {
    const SystemMonitor* monitor = nullptr;
    struct Model {
        QString percent;  // "58%"
        QString used;     // "11.8 GB" (gibibytes)
        double fraction;  // of the slice, 0 … 1
        bool operator==(const Model&) const = default;
    };
    static Model model(const MemoryInfo& memory);
    static view::View dial(double fraction);
    static view::View content(const Model& model);
    view::View body() const;
};

// The free space over a hand-drawn bar hatched as far as the disk is used.
struct Disk {
    const SystemMonitor* monitor = nullptr;
    struct Model {
        QString free;  // "211 GB" (decimal gigabytes); "0 GB" without a disk
        double used;   // 0 … 1, 0 without a disk
        bool operator==(const Model&) const = default;
    };
    static Model model(const std::optional<DiskInfo>& disk);
    static view::View content(const Model& model);
    view::View body() const;
};

// A hand-drawn battery hatched in the accent up to the charge; "AC" and full without a battery.
struct Battery {
    const SystemMonitor* monitor = nullptr;
    struct Model {
        QString figure;  // "73%", or "AC"
        bool charging;   // the high-voltage sign after the figure
        double level;    // of the body hatched, 0 … 1
        bool operator==(const Model&) const = default;
    };
    static Model model(const std::optional<BatteryInfo>& battery);
    static view::View content(const Model& model);
    view::View body() const;
};

// Both rates side by side in blue and pink over their last 28 samples, on one shared scale.
struct Network {
    const SystemMonitor* monitor = nullptr;
    static constexpr size_t chartLength = 28;
    static constexpr double chartHeight = 50;
    static view::View reading(const QString& label, const Units::Pair& rate, const QColor& color);
    view::View body() const;
};

// The session's download total, its unit with a cheer beside it, the sent total under it.
struct Downloads {
    const SystemMonitor* monitor = nullptr;
    static QString sent(std::uint64_t bytes);  // "sent 4.12 GB"
    view::View body() const;
};

// The four busiest applications, each over a hatched bar scaled to the busiest.
struct Processes {
    const SystemMonitor* monitor = nullptr;
    static constexpr size_t rowCount = 4;
    static constexpr double longest = 110;  // the busiest one's bar
    static constexpr double shortest = 6;
    struct Row {
        QString name;
        double length;  // of the bar, shortest … longest
        QColor color;   // blue, the accent, pink in turn
        bool operator==(const Row&) const = default;
    };
    static std::vector<Row> rows(const std::vector<ProcessRow>& processes);
    static view::View content(const std::vector<Row>& rows);
    view::View body() const;
};

// A line-drawn sky symbol in the accent beside the temperature, the conditions and the place, and
// up to four days of forecast; or the service's status while there is no forecast.
struct Weather {
    WeatherService* weather = nullptr;
    static constexpr size_t forecastDays = 4;
    // The outline form of the symbol for the code and time of day.
    static QString symbolName(int code, bool isDay);
    struct Day {
        QString weekday;  // "Tue"
        QString high;     // "22°"
        bool operator==(const Day&) const = default;
    };
    // The days after today, four at most.
    static std::vector<Day> forecast(const WeatherSnapshot& snapshot, const QLocale& locale = QLocale());
    static view::View content(const std::optional<WeatherSnapshot>& snapshot, const QString& status);
    view::View body() const;
};

// The next four events as homework, each behind an empty hand-drawn check box; or the status.
struct Events {
    EventsService* service = nullptr;
    static constexpr size_t rows = 4;
    static constexpr std::int64_t firstBoxSeed = 50;
    // "all day", else the start in the locale's short time style (never the day).
    static QString when(const EventRow& event, const QLocale& locale = QLocale());
    static view::View content(const std::optional<QString>& status, const std::vector<EventRow>& events);
    view::View body() const;
};

// The track in chalk, a hand-drawn progress line with a star riding on it, the elapsed time and
// three transport buttons.
struct Player {
    NowPlayingService* player = nullptr;

    struct Model {
        QString title;    // "Quiet time" without a track
        QString artist;   // "Any media player" without a track
        QString elapsed;  // "1:34"
        double progress;  // 0 … 1
        bool playing;     // the pause symbol
        bool operator==(const Model&) const = default;
    };
    // What the face shows of `track` at the real instant `d`.
    static Model model(const std::optional<NowPlaying>& track, const QDateTime& d);
    // How far right of the line's start the star is moved on a line `width` wide.
    static double starOffset(double progress, double width);
    view::View content(const QDateTime& d) const;
    view::View body() const;
};

}  // namespace kb::ChalkSkin
