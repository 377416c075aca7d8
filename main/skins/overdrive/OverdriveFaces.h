#pragma once
// The overdrive skin's own faces: a heads-up display of glitching figures, slanted level segments
// and monospaced code lines on the chamfered panels. Each face is a value built from the service
// it shows (never null when `body()` runs); what it shows is worked out by its static functions
// from the readings alone, and `body()` builds the view tree for one redraw. The dispatch
// (OverdriveSkins.h) gives them black on the hot kinds (clock, battery) and ink on the others;
// the tile chrome lays the panel behind them.
//
// Sizes in points: clock, network, weather and now playing are laid out for medium tiles
// (350 × 170), the others for small ones (170 × 170).
#include "main/faces/kit/FaceDeclarations.h"
#include "main/faces/kit/MonthModel.h"
#include "main/services/BatteryReader.h"
#include "main/services/DiskReader.h"
#include "main/services/MemoryReader.h"
#include "main/services/ProcessReader.h"
#include "main/skins/overdrive/OverdrivePieces.h"

#include <QLocale>
#include <array>

namespace kb::OverdriveSkin {

// "//SYS.CLOCK" with the blinking square and "LIVE", the time in huge condensed digits beside its
// seconds and weekday, and the date with a bar code that changes every minute.
struct Clock {
    std::optional<WidgetConfig> config = std::nullopt;  // the widget's zone shifts every field

    struct Fields {
        QString time;     // "09:05" in a 12-hour locale, "21:05" in a 24-hour one
        QString seconds;  // "07"
        QString weekday;  // "TUE"
        QString date;     // "12.11.2026": the locale's numeric date with dots for slashes
        int minute = 0;   // the bar code's seed
        bool operator==(const Fields&) const = default;
    };
    static Fields fields(const QDateTime& shown, const QLocale& locale = QLocale());
    // The time and date lines for one moment (below the top line).
    static view::View reading(const Fields& f);
    static view::View face(view::View reading);
    view::View body() const;
};

// The month's abbreviation and year over a grid of two-digit days, today black on an accent box.
struct CalendarView {
    static QString monthText(const QDate& date, const QLocale& locale = QLocale());  // "DEC"
    static QString dayText(const MonthModel::Day& day);                               // "07"; "" outside the month
    view::View content(const MonthModel& month) const;
    view::View body() const;
};

// The processor, memory and storage readouts.
struct CPU {
    const SystemMonitor* monitor = nullptr;
    static Readout readout(double cpu, const std::array<double, 3>& load);
    view::View body() const;
};
struct Memory {
    const SystemMonitor* monitor = nullptr;
    static Readout readout(const MemoryInfo& memory);
    view::View body() const;
};
struct Disk {
    const SystemMonitor* monitor = nullptr;
    static Readout readout(const std::optional<DiskInfo>& disk);
    view::View body() const;
};

// The hot power cell: the percentage (or "AC" without a battery), ten upright cells and the state.
struct Battery {
    const SystemMonitor* monitor = nullptr;

    static constexpr int cellCount = 10;
    struct Model {
        QString figure;   // "73"; "AC" without a battery
        bool percentSign = false;
        int cells = 0;    // lit: those i with 10 p > i
        QString status;   // ">> CHARGING", ">> DISCHARGING", ">> EXT.POWER"
        bool operator==(const Model&) const = default;
    };
    static Model model(const std::optional<BatteryInfo>& battery);
    static view::View content(const Model& m);
    view::View body() const;
};

// Download and upload rates as glitching figures over two line charts on one scale.
struct Network {
    const SystemMonitor* monitor = nullptr;

    static constexpr size_t charted = 40;
    static view::View content(double downRate, double upRate, const std::vector<double>& down, const std::vector<double>& up);
    view::View body() const;
};

// The session's received data as a glitching figure, the newest rates as bars and the whole
// megabytes in hexadecimal.
struct Downloads {
    const SystemMonitor* monitor = nullptr;

    static QString footer(std::uint64_t sessionDown);  // "0xDAC BLK"
    static view::View content(std::uint64_t sessionDown, const std::vector<double>& history);
    view::View body() const;
};

// The five busiest processes, names in capitals and shares "%.1f", the busiest in red.
struct Processes {
    const SystemMonitor* monitor = nullptr;

    static constexpr size_t rows = 5;
    static view::View content(const std::vector<ProcessRow>& processes);
    view::View body() const;
};

// The place in the header, the glitching temperature, the condition and felt temperature, and up
// to four coming days; or the service's status in capitals.
struct Weather {
    WeatherService* weather = nullptr;

    static constexpr size_t outlookDays = 4;
    static view::View content(const std::optional<WeatherSnapshot>& snapshot, const QString& status);
    view::View body() const;
};

// The first four coming events, each a title in capitals over its time (or "ALL.DAY") in red;
// or the service's status.
struct Events {
    EventsService* service = nullptr;

    static constexpr size_t rows = 4;
    static QString when(const EventRow& event, const QLocale& locale = QLocale());
    static view::View content(const std::optional<QString>& status, const std::vector<EventRow>& events);
    view::View body() const;
};

// The glitching title, the artist, 46 level bars lit up to the progress and the elapsed time
// beside three accent keys.
struct Player {
    NowPlayingService* player = nullptr;

    static constexpr int barCount = 46;
    struct Model {
        QString title;    // upper-cased; "NO SIGNAL" without a track
        QString artist;   // upper-cased; "OPEN A MEDIA PLAYER" without a track
        QString elapsed;  // "T+1:34"
        bool playing = false;
        bool operator==(const Model&) const = default;
    };
    static Model model(const std::optional<NowPlaying>& track, const QDateTime& instant);
    // Bar i's height (4 … 18) for a track playing or not at `position` seconds, and whether it is
    // lit at `progress` (a fraction; without a track none is).
    static double barHeight(int i, bool playing, double position);
    static bool barLit(int i, bool hasTrack, double progress);
    // The face around the parts that change every second (the bars and the elapsed time); its
    // keys send their commands to `service` (none: they send nothing).
    static view::View content(const Model& m, view::View bars, view::View elapsed, NowPlayingService* service = nullptr);
    static view::View bars(const std::optional<NowPlaying>& track, const QDateTime& instant);
    view::View body() const;
};

}  // namespace kb::OverdriveSkin
