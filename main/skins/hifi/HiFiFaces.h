#pragma once
// The hi-fi skin's own faces: the parts of a stereo receiver. Each face is a value built from the
// service it shows (never null when `body()` runs); what it shows is worked out by its static
// functions from the readings alone, and `body()` builds the view tree for one redraw. The
// dispatch (HiFiSkins.h) gives them ink as default foreground; the tile chrome lays the faceplate
// behind them.
//
// Sizes in points: clock, network, weather and now playing are laid out for medium tiles
// (350 × 170), the others for small ones (170 × 170).
#include "main/core/Units.h"
#include "main/faces/kit/FaceDeclarations.h"
#include "main/services/BatteryReader.h"
#include "main/services/DiskReader.h"
#include "main/services/MemoryReader.h"
#include "main/services/ProcessReader.h"
#include "main/skins/hifi/HiFiPieces.h"

#include <QColor>
#include <QLocale>
#include <array>

namespace kb::HiFiSkin {

// Four nixie tubes with a colon blinking between the pairs, over "Chronometer" and the date.
struct Clock {
    std::optional<WidgetConfig> config = std::nullopt;  // the widget's zone shifts the time shown

    // The tubes' digits from a clock time as Units::time writes it ("9:05" gives "0905", "21:05"
    // "2105"): its digits alone, the hour padded to two.
    static QString digits(const QString& time);
    // The colon is lit on even seconds.
    static bool colonLit(int second) { return second % 2 == 0; }
    static view::View colon(bool lit);
    // The face for `shown` (already shifted to the widget's zone) around the colon.
    view::View face(const QDateTime& shown, view::View colon) const;
    view::View content(const QDateTime& shown) const;
    view::View body() const;
};

// The month in a display window, lettered in display cyan, today lit.
struct CalendarView {
    // A day's cell: a seventh of the window's width inside its padding, so the week stays in the
    // window.
    static constexpr QSizeF cellSize{18, 14};
    view::View content(const MonthModel& month) const;
    view::View body() const;
};

// The processor's load on a VU meter.
struct CPU {
    const SystemMonitor* monitor = nullptr;
    static Meter meter(double busy);
    view::View body() const;
};

// The memory in use on a VU meter.
struct Memory {
    const SystemMonitor* monitor = nullptr;
    static Meter meter(const MemoryInfo& memory);
    view::View body() const;
};

// The main volume as a reel-to-reel deck whose tape has wound over in proportion to the space used.
struct Disk {
    const SystemMonitor* monitor = nullptr;

    struct Model {
        double used = 0;
        double supply = 0, takeUp = 0;  // the two tape packs' diameters
        QString free;                   // "211 GB"
        bool operator==(const Model&) const = default;
    };
    // A pack's diameter for a share of the tape: 22 empty, 62 full.
    static double pack(double tape);
    static Model model(const std::optional<DiskInfo>& disk);
    static view::View reel(double tape);
    view::View body() const;
};

// The charge as a glowing percentage over ten LEDs and a status caption.
struct Battery {
    const SystemMonitor* monitor = nullptr;

    static constexpr int leds = 10;
    struct Model {
        QString reading;  // "73%", or "AC" without a battery
        int lit = 0;      // LEDs lit from the left
        QString status;
        bool operator==(const Model&) const = default;
    };
    static Model model(const std::optional<BatteryInfo>& battery);
    // LED i's colour: green to 5, amber 6 and 7, red 8 and 9.
    static QColor led(int i);
    view::View body() const;
};

// Input and output rates on two VU meters.
struct Network {
    const SystemMonitor* monitor = nullptr;
    // The meter's reading for a rate: (log10(max(rate, 1000)) − 3) / 5, not held at 1.
    static double level(double bytesPerSecond);
    static view::View channel(const QString& label, const Units::Pair& reading, double level);
    view::View body() const;
};

// The bytes received this session on a tape counter's drums.
struct Downloads {
    const SystemMonitor* monitor = nullptr;

    struct Model {
        QString drums;  // one digit a drum
        QString unit;
        QString out;    // "Out 4.12 GB"
        bool operator==(const Model&) const = default;
    };
    static Model model(std::uint64_t down, std::uint64_t up);
    // One drum, 22 × 36 times `scale`: dark, or light for the last.
    static view::View drum(QChar digit, bool last, double scale = 1);
    // How far the counter shrinks to fit `width`: terabytes take more drums than a tile is wide.
    static double counterScale(int drums, const QString& unit, double width);
    view::View body() const;
};

// The busiest five processes as the faders of a graphic equaliser.
struct Processes {
    const SystemMonitor* monitor = nullptr;

    static constexpr size_t rows = 5;
    struct Fader {
        QString label;      // the name's first three characters in capitals
        double travel = 0;  // the knob's height as a share of the slot, 0 … 1
        bool operator==(const Fader&) const = default;
    };
    // The knobs on one scale: the busiest process's share, at least 1 %, is the top.
    static std::vector<Fader> faders(const std::vector<ProcessRow>& processes);
    view::View body() const;
};

// The forecast as a tuner: the place and temperature on a display, a dial with a red pointer at
// the temperature, and the coming days; or the service's status.
struct Weather {
    WeatherService* weather = nullptr;

    struct Scale {
        double lo = 0, hi = 0, step = 0;
        bool operator==(const Scale&) const = default;
    };
    // Fahrenheit (0 … 110 by 10) with the setting on or a temperature above 50, else Celsius
    // (−20 … 45 by 5).
    static Scale scale(bool fahrenheit, double temperature);
    struct Tick {
        double value = 0;
        bool major = false;
        std::optional<QString> figure;  // on every second major tick
    };
    // Every half step from lo to hi.
    static std::vector<Tick> ticks(const Scale& scale);
    // Where a value stands on a dial `width` wide: 10 points in from either end.
    static double x(const Scale& scale, double value, double width);
    static constexpr size_t forecastDays = 4;
    static view::View dial(const Scale& scale, double temperature);
    static view::View content(const std::optional<WeatherSnapshot>& snapshot, const QString& status, bool fahrenheit);
    view::View body() const;
};

// The next four events as a programme listing in a display window, or the service's status.
struct Events {
    EventsService* service = nullptr;

    static constexpr size_t rows = 4;
    struct Row {
        QString title, time;
        bool operator==(const Row&) const = default;
    };
    static std::vector<Row> listing(const std::vector<EventRow>& events, const QLocale& locale = QLocale());
    // How many rows the window of a face `height` points tall holds whole: at most four.
    static size_t rowsShown(size_t count, double height);
    static view::View content(const std::optional<QString>& status, const std::vector<EventRow>& events, double height = 170);
    view::View body() const;
};

// The track as a tape deck: a display with the title, elapsed time, artist and an LED bar, over
// three transport keys.
struct Player {
    NowPlayingService* player = nullptr;

    static constexpr int segments = 30;
    struct Model {
        QString title, artist, elapsed, playSymbol;
        int lit = 0;  // LED segments lit
        bool operator==(const Model&) const = default;
    };
    // Segment i is lit while i / 30 is below the progress.
    static int litSegments(double progress);
    static Model model(const std::optional<NowPlaying>& track, const QDateTime& instant);
    view::View content(const QDateTime& instant) const;
    view::View body() const;
};

}  // namespace kb::HiFiSkin
