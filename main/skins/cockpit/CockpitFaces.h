#pragma once
// The cockpit skin's own faces: the instruments of an aircraft panel. Each is a value built from
// the service it shows (never null when `body()` runs); what it shows is worked out by its static
// functions from the readings alone, and `body()` builds the view tree for one redraw. The dispatch
// (CockpitSkins.h) gives them ink as default foreground and the tile chrome lays the bezel behind
// them. The instruments are in CockpitFaces.cpp, the lists and feeds in CockpitFeedFaces.cpp.
//
// Sizes in points: clock, network, weather and now playing are laid out for medium tiles
// (350 × 170), the others for small ones (170 × 170).
#include "main/core/Units.h"
#include "main/faces/kit/FaceDeclarations.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/services/BatteryReader.h"
#include "main/services/DiskReader.h"
#include "main/services/MemoryReader.h"
#include "main/services/ProcessReader.h"
#include "main/skins/cockpit/CockpitPieces.h"

#include <QColor>
#include <QLocale>
#include <QPointF>
#include <array>

namespace kb::CockpitSkin {

// A chronometer: a round dial with three hands beside the local time, UTC and the time since start-up.
struct Clock {
    std::optional<WidgetConfig> config = std::nullopt;  // the widget's zone shifts the hands and local time
    const SystemMonitor* monitor = nullptr;             // the uptime; none: 0:00

    static constexpr double dial = 124;
    // Fractions of a turn from 12 o'clock: the hour hand moves once a minute, the minute hand
    // once a second, the second hand jumps each second.
    struct Hands { double hour = 0, minute = 0, second = 0; };
    static Hands hands(int hour, int minute, int second);
    // The local readout: the clock time, on a 12-hour clock followed by " AM" before noon and
    // " PM" from noon ("9:05 PM", "21:05").
    static QString local(const QDateTime& shown, const QLocale& locale = QLocale());
    // The hour and minute of the moment in UTC, "07:05".
    static QString utc(const QDateTime& instant);

    // The face around `hands` (which move every second): built once a minute.
    view::View face(const SecondsTick& tick, view::View hands) const;
    // The minute and second hands over the hour dial.
    static view::View handsAt(const QDateTime& shown);
    view::View content(const SecondsTick& tick) const { return face(tick, handsAt(tick.shown)); }
    view::View body() const;
};

// The month under a "LOG" placard; today black on amber.
struct CalendarView {
    view::View content(const MonthModel& month) const;
    view::View body() const;
};

// An engine gauge of the processor's load, the one-minute load average in its window.
struct CPU {
    const SystemMonitor* monitor = nullptr;
    static Instrument instrument(double busy, const std::array<double, 3>& loadAverage);
    view::View body() const;
};

// The same gauge for the memory in use, its window in gigabytes.
struct Memory {
    const SystemMonitor* monitor = nullptr;
    static Instrument instrument(const MemoryInfo& memory);
    view::View body() const;
};

// A fuel gauge whose needle falls as the startup disk fills, the free space in its window.
struct Disk {
    const SystemMonitor* monitor = nullptr;
    // The needle: the free share, full without a disk.
    static double fuel(const std::optional<DiskInfo>& disk);
    static QString readout(const std::optional<DiskInfo>& disk);
    // A shallow 140-degree arc over the top, E to F, the lowest 0.15 red; "FUEL" and "DISK" under the hub.
    static NeedleGauge dial(double fuel);
    view::View body() const;
};

// A vertical tank with a pointer at the charge beside the charge and its warning lamps.
struct Battery {
    const SystemMonitor* monitor = nullptr;

    static constexpr QSizeF tank{34, 110};
    struct Model {
        double level = 1;  // 0 … 1; full without a battery
        QString charge;    // "73%", or "EXT" without a battery
        bool charging = false;  // lights "CHG"; else "DISCH" is lit
        bool low = false;       // lights "LOW": a level below 0.2
        bool operator==(const Model&) const = default;
    };
    static Model model(const std::optional<BatteryInfo>& battery);
    // How far the pointer lies above its place at the bottom of the tank.
    static double pointerRise(double level) { return tank.height() * level - 6; }
    view::View body() const;
};

// Two logarithmic rate gauges, inbound and outbound.
struct Network {
    const SystemMonitor* monitor = nullptr;
    // A fifth of the scale a decade from 1000 bytes a second (and anything slower) to 10^8.
    static double value(double bytesPerSecond);
    static Instrument gauge(const QString& title, double bytesPerSecond);
    view::View body() const;
};

// The session's received total on an odometer, over "<unit> DOWNLOADED".
struct Downloads {
    const SystemMonitor* monitor = nullptr;

    static constexpr QSizeF wheel{20, 32};
    struct Model {
        QString digits;  // one wheel each
        int inverted = -1;  // the wheel in black on ink: the first after the decimal point's place, or none
        QString caption;
        bool operator==(const Model&) const = default;
    };
    static Model model(std::uint64_t sessionDown);
    // The wheels' width: 20 points while they fit the tile, narrower for more than six.
    static double wheelWidth(int wheels);
    view::View body() const;
};

// The busiest six processes on an annunciator panel: the first three lamps lit.
struct Processes {
    const SystemMonitor* monitor = nullptr;

    static constexpr QSizeF tile{64, 26};
    struct Tile {
        QString name, share;  // the name in capitals; "12%"
        bool busy = false;    // amber above 10 %, else green
        bool lit = false;     // positions 0, 1 and 2
        bool operator==(const Tile&) const = default;
    };
    static std::vector<Tile> model(const std::vector<ProcessRow>& processes);
    view::View body() const;
};

// A weather radar scope beside the place, temperature, condition and three days' highs; or the
// service's status.
struct Weather {
    WeatherService* weather = nullptr;

    static constexpr double scope = 118;
    struct Echo {
        QPointF centre;
        double diameter = 0;
        QColor color;
    };
    // The echoes of a weather code on a scope of `size`: a pure function of both (the same every
    // time, in every widget), 5, 12 or 21 of them by how wet the code is.
    static std::vector<Echo> echoes(int code, QSizeF size);
    static double density(int code);
    // The scope's still picture: disc, echoes, range rings and the own-position triangle.
    static void drawScope(QPainter& p, QSizeF size, int code);

    struct Day {
        QString weekday, high;
    };
    struct Model {
        std::optional<QString> status;  // in capitals; set when there is no snapshot
        QString placard, temperature, condition;
        std::vector<Day> days;  // at most three, from tomorrow
    };
    static Model model(const std::optional<WeatherSnapshot>& snapshot, const QString& status,
                       const QLocale& locale = QLocale());
    static view::View content(const std::optional<WeatherSnapshot>& snapshot, const QString& status);
    view::View body() const;
};

// A flight-plan page: "FLT PLAN" over the next events in green and magenta, or the service's status.
struct Events {
    EventsService* service = nullptr;

    static constexpr size_t rows = 4;
    struct Entry {
        QString title, time;  // in capitals; "ALL DAY" or the start time
    };
    static std::vector<Entry> entries(const std::vector<EventRow>& events, const QLocale& locale = QLocale());
    // How many of the first four fit whole on the page of a tile `height` high.
    static size_t rowsShown(size_t count, double height);
    static view::View content(const std::optional<QString>& status, const std::vector<EventRow>& events, double height = 170);
    view::View body() const;
};

// An audio control head: the elapsed time, the active and standby windows (title and artist),
// three keys and a progress bar.
struct Player {
    NowPlayingService* player = nullptr;

    struct Model {
        QString elapsed;         // "1:37"
        QString active, standby;  // in capitals
        double progress = 0;     // 0 … 1
        bool playing = false;    // the pause symbol
        bool operator==(const Model&) const = default;
    };
    static Model model(const std::optional<NowPlaying>& track, const QDateTime& instant);
    view::View content(const QDateTime& instant) const;
    view::View body() const;
};

}  // namespace kb::CockpitSkin
