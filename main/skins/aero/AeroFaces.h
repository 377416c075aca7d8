#pragma once
// The aero skin's own faces: glass orbs and gel bars on aqua glass. Each face is a value built from
// the service it shows (never null when `body()` runs); what it shows is worked out by its static
// functions from the readings alone, and `body()` builds the view tree for one redraw. The
// dispatch (AeroSkins.h) gives them white ink and the soft deep-blue shadow; the faces with gels
// carry that shadow part by part themselves. The tile chrome lays the glass behind them.
//
// Sizes in points: clock, network, weather and now playing are laid out for medium tiles
// (350 × 170), the others for small ones (170 × 170).
#include "main/core/Units.h"
#include "main/faces/kit/FaceDeclarations.h"
#include "main/services/BatteryReader.h"
#include "main/services/DiskReader.h"
#include "main/services/MemoryReader.h"
#include "main/services/ProcessReader.h"
#include "main/skins/aero/AeroPieces.h"

#include <QColor>
#include <QLocale>
#include <array>

namespace kb::AeroSkin {

// The weekday, the time and the month beside a big orb holding the day of the month.
struct Clock {
    std::optional<WidgetConfig> config = std::nullopt;  // the widget's zone shifts what it shows

    static constexpr double orb = 96;
    struct Model {
        QString weekday;    // "Thursday"
        QString time;       // Units::time: "9:05" or "21:05"
        QString month;      // "December 2025"
        QString day;        // "7", no leading zero
        QString shortDay;   // "THU"
        bool operator==(const Model&) const = default;
    };
    static Model model(const QDateTime& shown, const QLocale& locale = QLocale());
    static view::View content(const Model& m);
    view::View body() const;
};

// The month under its name, today's day on a small green orb.
struct CalendarView {
    static constexpr QSizeF cell{19, 15};
    static constexpr double todayOrb = 21;
    view::View content(const MonthModel& month) const;
    view::View body() const;
};

// The processor's load as a meter.
struct CPU {
    const SystemMonitor* monitor = nullptr;
    static Meter meter(double busy, const std::array<double, 3>& loadAverage);
    view::View body() const;
};

// The memory in use as a meter.
struct Memory {
    const SystemMonitor* monitor = nullptr;
    static Meter meter(const MemoryInfo& memory);
    view::View body() const;
};

// The main volume's free space as a meter whose gel shows the space used.
struct Disk {
    const SystemMonitor* monitor = nullptr;
    static Meter meter(const std::optional<DiskInfo>& disk);
    view::View body() const;
};

// The charge as a meter; the power adapter's full gel without a battery.
struct Battery {
    const SystemMonitor* monitor = nullptr;
    static Meter meter(const std::optional<BatteryInfo>& battery);
    view::View body() const;
};

// The two rates in orb columns over their histories, drawn to one ceiling.
struct Network {
    const SystemMonitor* monitor = nullptr;

    static constexpr size_t samples = 36;
    static constexpr double floorRate = 50000;
    // The largest rate of both histories when above 50,000 bytes a second, else 50,000.
    static double ceiling(const std::vector<double>& down, const std::vector<double>& up);
    // The newest `samples` of a history (all of a shorter one).
    static std::vector<double> recent(const std::vector<double>& history);
    static view::View column(const QString& symbol, const Units::Pair& rate, const QColor& color, const QString& id);
    static view::View content(double down, double up, const std::vector<double>& downHistory, const std::vector<double>& upHistory);
    view::View body() const;
};

// The session's received total over bars of the received rate and the sent total.
struct Downloads {
    const SystemMonitor* monitor = nullptr;
    struct Model {
        Units::Pair total;
        QString sent;  // "Sent 4.12 GB"
        bool operator==(const Model&) const = default;
    };
    static Model model(std::uint64_t down, std::uint64_t up);
    static view::View content(const Model& m, const std::vector<double>& history);
    view::View body() const;
};

// "Top Apps": the busiest four with their loads over gels on one scale.
struct Processes {
    const SystemMonitor* monitor = nullptr;

    static constexpr size_t rows = 4;
    struct Row {
        qint64 pid = 0;
        QString name;
        QString load;     // "12%"
        double fill = 0;  // cpu / peak
        bool operator==(const Row&) const = default;
    };
    // The scale: the busiest process's load, at least 1 (percent).
    static double peak(const std::vector<ProcessRow>& processes);
    static std::vector<Row> model(const std::vector<ProcessRow>& processes);
    static view::View content(const std::vector<Row>& rows);
    view::View body() const;
};

// The condition symbol beside the place, temperature and condition, with pills for the next days;
// or the service's status.
struct Weather {
    WeatherService* weather = nullptr;

    static constexpr size_t pills = 4;
    struct Day {
        QString weekday, symbol, high;
        bool operator==(const Day&) const = default;
    };
    struct Model {
        std::optional<QString> status;  // set when there is no snapshot
        QString symbol, place, temperature, condition;
        std::vector<Day> days;  // from tomorrow, at most four
        bool operator==(const Model&) const = default;
    };
    static Model model(const std::optional<WeatherSnapshot>& snapshot, const QString& status, const QLocale& locale = QLocale());
    static view::View content(const Model& m);
    view::View body() const;
};

// "Upcoming": the first four events beside glossy dots of their calendars' colours, or the
// service's status.
struct Events {
    EventsService* service = nullptr;

    static constexpr size_t rows = 4;
    struct Row {
        QString title, when;
        QColor color;
        bool operator==(const Row&) const = default;
    };
    static std::vector<Row> model(const std::vector<EventRow>& events, const QDateTime& now, const QLocale& locale = QLocale());
    static view::View content(const std::optional<QString>& status, const std::vector<Row>& rows);
    view::View body() const;
};

// A big green play orb beside the title, the artist, a gel of the progress and the elapsed time
// with two small transport orbs.
struct Player {
    NowPlayingService* player = nullptr;

    static constexpr double playOrb = 86;
    static constexpr double skipOrb = 26;
    struct Model {
        QString title, artist, elapsed, playSymbol;
        double progress = 0;  // 0 … 1
        bool operator==(const Model&) const = default;
    };
    static Model model(const std::optional<NowPlaying>& track, const QDateTime& instant);
    // How the gel fills as the track plays on: from where it stood when sampled, a track's length a
    // second while it advances; still while paused, and empty without a track.
    static Gel::Growth growth(const std::optional<NowPlaying>& track);
    // The face at one second, its gel still.
    view::View content(const Model& m) const;
    // The room the face leaves for its gel, holding `gel`: laid over the face, outside its seconds.
    static view::View gelRoom(view::View gel);
    view::View body() const;
};

}  // namespace kb::AeroSkin
