#pragma once
// The faces of the six night skins (obsidian, midnight, pulse, prism, carbon, velvet) for their
// own kinds: clock, calendar, the five system readings, network, processes, weather, events and
// now playing. Each is a value built from the skin's look (and, for faces of live data, the service
// it shows); `body()` builds the view tree for one redraw. The dispatch (NightSkins.h)
// picks the face for a kind, adds the family's paddings and gives it the look's ink.
//
// Sizes in points. Clock, network, weather and now playing are drawn for medium tiles
// (350 × 170), the others for small ones (170 × 170).
#include "main/faces/kit/FaceDeclarations.h"
#include "main/skins/night/NightLook.h"

namespace kb::NightSkin {

// One of four layouts by the look's `clock`: three rings (pulse), a digital readout with a seconds box and
// fifteen shift lights (carbon), the time beside a date tile (midnight), or a large time over a
// date line and a seconds bar (obsidian, prism, velvet).
struct Clock {
    NightLook look;
    std::optional<WidgetConfig> config = {};

    view::View body() const;
    // The face for the instant `d` (already shifted to the widget's zone).
    view::View content(const QDateTime& d) const;
    // The face around the pieces that change every second (one, or carbon's seconds and shift
    // lights): built once a minute.
    view::View face(const QDateTime& d, view::Views pieces) const;
    int secondsPieces() const;
    view::View secondsPiece(const QDateTime& d, int piece) const;
    // How many of carbon's fifteen shift lights a second lights: ⌈second / 4⌉.
    static int shiftLights(int second);
    // The week-of-year number by the locale's own week rule.
    static int weekOfYear(const QDate& date, const QLocale& locale);
};

// The month's name over the grid, today marked by the skin's highlight.
struct CalendarView {
    NightLook look;

    view::View body() const;
    view::View content(const MonthModel& month) const;
};

// cpu, memory, disk, battery and downloads: a caption, a figure, a detail line and a ring (obsidian,
// pulse, velvet) or a bar or chart (midnight, prism, carbon).
struct Stat {
    NightLook look;
    WidgetKind kind = WidgetKind::cpu;
    const SystemMonitor* monitor = nullptr;  // never null when body() runs

    struct Reading {
        QString caption;
        QString value;
        QString unit;
        QString detail;
        double fraction = 0;
        QColor color;
        bool operator==(const Reading&) const = default;
    };
    static Reading reading(WidgetKind kind, const SystemMonitor& monitor, const NightLook& look);
    view::View body() const;
};

// Download and upload columns, each a rate over a chart of its last 30 samples on a shared scale.
struct Network {
    NightLook look;
    const SystemMonitor* monitor = nullptr;

    view::View body() const;
};

// The busiest processes (the look's row count) with bars relative to the busiest shown.
struct Processes {
    NightLook look;
    const SystemMonitor* monitor = nullptr;

    view::View body() const;
};

// The place, temperature with a glowing symbol and condition, and the next five days' highs.
struct Weather {
    NightLook look;
    WeatherService* weather = nullptr;

    view::View body() const;
};

// "Up next" with the next three events, or the service's status line.
struct Events {
    NightLook look;
    EventsService* service = nullptr;

    view::View body() const;
};

// Cover, title, artist, progress bar, elapsed time and three transport buttons.
struct Player {
    NightLook look;
    NowPlayingService* player = nullptr;
    std::optional<WidgetConfig> config = {};

    view::View body() const;
    view::View content(const QDateTime& instant) const;
    // The cover's corner: the look's corner less 8, at least 3.
    double coverCorner() const;
};

}  // namespace kb::NightSkin
