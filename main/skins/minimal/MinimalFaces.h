#pragma once
// The faces of the six minimal skins (polar, mono, slate, lumen, field, fieldDark) for their own
// kinds: clock, calendar, the five system readings, network, processes, weather, events and now
// playing. Each is a value built from the skin's look (and, for faces of live data, the service
// it shows); `body()` builds the view tree for one redraw. The dispatch (MinimalSkins.h) picks the
// face for a kind and gives it the look's ink as default foreground.
//
// Sizes in points. Clock, network, weather and now playing are drawn for medium tiles
// (350 × 170), the others for small ones (170 × 170); the layouts adapt to any size.
#include "main/faces/kit/FaceDeclarations.h"
#include "main/skins/minimal/MinimalLook.h"

namespace kb::MinimalSkin {

// Time of day with seconds, weekday, date, the computer's zone abbreviation, a breathing dot and
// a seconds hairline.
struct Clock {
    MinimalLook look;
    std::optional<WidgetConfig> config = {};  // the widget's zone shifts the time shown

    view::View body() const;
    // The face for the instant `d` (already shifted to the widget's zone).
    view::View content(const QDateTime& d) const;
    // The pulse dot's opacity at time value t: 0.35 … 1, 0.675 at rest.
    static double dotOpacity(double t);

private:
    // The face of the minute of `d` around the given seconds figure and the line under it.
    view::View face(const QDateTime& d, view::View seconds, view::View progress) const;
    view::View secondsText(const QDateTime& d) const;
    view::View progress(const QDateTime& d) const;
};

// The month's name over a seven-column grid with today on an accent disc.
struct CalendarView {
    MinimalLook look;

    view::View body() const;
    view::View content(const MonthModel& month) const;
};

// One face for cpu, memory, disk, battery and downloads: a numbered caption, a large figure with
// its unit, a line of detail, and a history chart (cpu, downloads) or a level hairline that turns
// to the alert colour past a threshold.
struct Stat {
    MinimalLook look;
    WidgetKind kind = WidgetKind::cpu;
    const SystemMonitor* monitor = nullptr;  // never null when body() runs

    struct Reading {
        QString title;
        int index = 0;
        QString figure;
        QString unit;
        QString detail;
        double level = 0;
        std::optional<std::vector<double>> history;
        std::optional<double> ceiling;
        bool alert = false;
        bool operator==(const Reading&) const = default;
    };
    static Reading reading(WidgetKind kind, const SystemMonitor& monitor);
    static QColor alertColor();

    view::View body() const;
};

// Download and upload rates side by side, each over a 30-sample chart, both on one scale.
struct Network {
    MinimalLook look;
    const SystemMonitor* monitor = nullptr;

    view::View body() const;
};

// The five busiest processes under "Top apps".
struct Processes {
    MinimalLook look;
    const SystemMonitor* monitor = nullptr;

    // "%.0f%%" of a processor share in percent.
    static QString share(double cpu);
    view::View body() const;
};

// The place, current temperature, condition and the next five days' highs; or the service's
// status line while it has no forecast.
struct Weather {
    MinimalLook look;
    WeatherService* weather = nullptr;

    // The outline symbol for a weather code.
    static QString symbolName(int code, bool isDay);
    view::View body() const;
};

// The next three calendar events, or the service's status line.
struct Events {
    MinimalLook look;
    EventsService* service = nullptr;

    view::View body() const;
};

// The current track: cover, caption, title, artist, progress, elapsed time and transport.
struct Player {
    MinimalLook look;
    NowPlayingService* player = nullptr;
    std::optional<WidgetConfig> config = {};

    view::View body() const;
    // The face at the real instant `d` (the playing position is measured in real time).
    view::View content(const QDateTime& d) const;
    // The cover's corner radius: the look's corner less 6, at least 2.
    double coverCorner() const;
};

}  // namespace kb::MinimalSkin
