#pragma once
// The abyss skin's own faces. Each is a value built from the service it shows (never null when
// `body()` runs); the texts, counts, fractions and geometry a face shows come from a pure `model`
// (or static helpers) that tests read, and `body()` paints that. The dispatch (AbyssSkins.h)
// gives them the skin's ink as default foreground and the tile chrome puts the hull behind them.
//
// Sizes in points: clock, network, weather and now playing are laid out for medium tiles
// (350 × 170), the others for small ones (170 × 170).
#include "main/core/Units.h"
#include "main/faces/kit/FaceDeclarations.h"
#include "main/services/BatteryReader.h"
#include "main/services/DiskReader.h"
#include "main/services/MemoryReader.h"
#include "main/services/ProcessReader.h"
#include "main/skins/abyss/AbyssPieces.h"

#include <QColor>
#include <QPointF>

namespace kb::AbyssSkin {

// A ship's chronometer: brass dial with three hands beside the time, date and a heading line.
struct Clock {
    std::optional<WidgetConfig> config = std::nullopt;

    // Fractions of a turn from 12 o'clock: the hour hand moves once a minute, the minute hand
    // once a second, the second hand jumps each second.
    struct Hands { double hour = 0, minute = 0, second = 0; };
    static Hands hands(int hour, int minute, int second);
    // "DEPTH 2,400 FT · HDG 180°": the heading turns with the minute hand, six degrees a minute.
    static QString depthLine(int minute);

    view::View content(const QDateTime& shown) const;
    // The face around `hands` (which move every second): built once a minute.
    view::View face(const QDateTime& shown, view::View hands) const;
    // The minute and second hands, over the face's brass gauge.
    static view::View handsAt(const QDateTime& shown);
    view::View body() const;
};

// The month as an engraved table under its name; today's number dark on a sonar disc.
struct CalendarView {
    view::View content(const MonthModel& month) const;
    view::View body() const;
};

// The processor's stress or the disk's tank on a brass pressure gauge.
struct Pressure {
    WidgetKind kind = WidgetKind::cpu;
    const SystemMonitor* monitor = nullptr;

    struct Model {
        double value = 0;  // the needle, a fraction of the scale
        QString title, unit, status;
    };
    // For the processor kind the load, any other kind the main disk (none: an empty tank).
    static Model model(WidgetKind kind, double cpu, const std::optional<DiskInfo>& disk);
    view::View body() const;
};

// Memory as a glass ballast tank whose water is the share in use, with rising bubbles.
struct Ballast {
    const SystemMonitor* monitor = nullptr;

    static constexpr double tankHeight = 116;
    static constexpr double tankWidth = 30;
    struct Model {
        double fraction = 0;
        double water = 0;  // height of the water, never below 16
        double rise = 0;   // how far a bubble climbs before it wraps, never below 12
        QString percent, detail;
    };
    using Bubble = BallastBubbles::Bubble;
    static Model model(const MemoryInfo& memory);
    // Bubble i (0 to 5) at time t for a climb of `rise` points.
    static Bubble bubble(int i, double t, double rise);
    view::View body() const;
};

// A bank of six cells, lit from the left by the charge; shore power lights them all.
struct Cells {
    const SystemMonitor* monitor = nullptr;

    enum class Lamp { dark, low, lit };
    struct Model {
        std::vector<Lamp> cells;  // six, left to right
        QString status;
    };
    // No battery counts as full, on shore power.
    static Model model(const std::optional<BatteryInfo>& battery);
    view::View body() const;
};

// A sonar screen whose beam turns every four seconds and whose contacts are the last download
// rates, beside the inbound and outbound rates.
struct Sonar {
    const SystemMonitor* monitor = nullptr;

    static constexpr double screen = 120;
    // The beam's leading edge in degrees clockwise from 3 o'clock at t seconds since 2001.
    static double beamAngle(double t);
    // The rate at the rim: the largest of both histories, never below 50,000 bytes per second.
    static double scale(const std::vector<double>& down, const std::vector<double>& up);
    // The contacts of the last twelve download rates, oldest first, 30 degrees apart, for a
    // screen of radius r about c.
    static std::vector<QPointF> contacts(const std::vector<double>& down, double scale, QPointF c, double r);

    // The screen: its disc, rings and cross, which never change, and over them the beam at `now`
    // (SonarBeam) and the contacts.
    static view::View grid();
    view::View beamAt(const QDateTime& now) const;
    view::View contactsView() const;
    view::View body() const;
};

// The session's received total as cargo taken aboard, over the download rates.
struct Downloads {
    const SystemMonitor* monitor = nullptr;

    struct Model {
        QString value, caption;
    };
    static Model model(std::uint64_t sessionDown);
    view::View body() const;
};

// The busiest five processes as a crew list with dotted leaders.
struct Manifest {
    const SystemMonitor* monitor = nullptr;

    struct Row {
        QString name, load;
    };
    static std::vector<Row> model(const std::vector<ProcessRow>& processes);
    view::View body() const;
};

// The temperature at the surface, the condition and four days ahead, or the service's status.
struct Weather {
    WeatherService* weather = nullptr;

    struct Day {
        QString weekday, symbol, high;
    };
    struct Model {
        std::optional<QString> status;  // set when there is no snapshot
        QString temperature, condition;
        std::vector<Day> days;
    };
    static Model model(const std::optional<WeatherSnapshot>& snapshot, const QString& status);
    view::View body() const;
};

// The next four events, or the service's status, under a logbook plate.
struct Logbook {
    EventsService* service = nullptr;

    struct Entry {
        QString title, time;
    };
    struct Model {
        std::optional<QString> status;
        std::vector<Entry> entries;
    };
    static Model model(const std::optional<QString>& status, const std::vector<EventRow>& events);
    view::View body() const;
};

// The cover in a brass porthole (a sound wave when there is none), the track, the elapsed time
// and three brass transport buttons.
struct Hydrophone {
    NowPlayingService* player = nullptr;

    struct Model {
        QString title, artist, elapsed, playSymbol;
        double phase = 0;  // of the wave: still unless playing
    };
    static Model model(const std::optional<NowPlaying>& track, const QDateTime& instant);
    // The 61 points of the wave across a canvas of `size`.
    static std::vector<QPointF> wave(QSizeF size, double phase);

    view::View content(const QDateTime& instant) const;
    view::View body() const;
};

}  // namespace kb::AbyssSkin
