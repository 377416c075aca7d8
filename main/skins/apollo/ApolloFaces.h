#pragma once
// The apollo skin's own faces: a mission-control console of registers, lamps and screens on the
// enamel panel. Each face is a value built from the service it shows (never null when `body()`
// runs); what it shows is worked out by its static functions from the readings alone, and
// `body()` builds the view tree for one redraw. The dispatch (ApolloSkins.h) gives them ink as
// default foreground; the tile chrome lays the panel behind them.
//
// Sizes in points: clock, network, weather and now playing are laid out for medium tiles
// (350 × 170), the others for small ones (170 × 170).
#include "main/faces/kit/FaceDeclarations.h"
#include "main/services/BatteryReader.h"
#include "main/services/DiskReader.h"
#include "main/services/MemoryReader.h"
#include "main/skins/apollo/ApolloPieces.h"

#include <QLocale>

namespace kb::ApolloSkin {

// The room a readout has in a small face and in each half of a medium one: the tile less the
// panel's screws and the window's sides.
inline constexpr double smallReadoutWidth = 170 - 2 * 12 - 2 * Window::padH;

// A column of four annunciator lamps beside the computer's display: "Prog" (the weekday, Sunday
// 01), "Verb" (the hour) and "Noun" (the minute) over registers R1 (+, hour, minute, tens of
// seconds) and R2 (+, month, day, 0). The fourth lamp flickers on its own frame clock.
struct Clock {
    std::optional<WidgetConfig> config = std::nullopt;  // the widget's zone shifts every field
    const SystemMonitor* monitor = nullptr;

    struct Fields {
        QString prog, verb, noun, r1, r2;
        bool operator==(const Fields&) const = default;
    };
    // The fields of the wall-clock time of `shown` in the computer's zone.
    static Fields fields(const QDateTime& shown);
    // The three lamps lit from readings: downlink above 200,000 B/s, processor above 0.7, a battery
    // below 0.2 (each threshold strict).
    struct Lamps {
        bool uplink = false, cpuHigh = false, battery = false;
        bool operator==(const Lamps&) const = default;
    };
    static Lamps lamps(double downRate, double cpu, const std::optional<BatteryInfo>& battery);
    static view::View lampColumn(const Lamps& lit);
    // The display's width inside its window: the labelled fields' row or the registers, the wider.
    static double displayWidth();
    // The display window: the fields, the divider, R1 (handed in: it changes every ten seconds)
    // and R2.
    static view::View display(const QDateTime& shown, view::View r1);
    // The lamp column (the three lamps handed in, the activity lamp under them) beside the display.
    static view::View arrange(view::View lamps, view::View display);
    // The whole face at one moment.
    static view::View face(const QDateTime& shown, const Lamps& lit);
    view::View body() const;
};

// The month as a terminal grid in phosphor green under "MISSION DAY · MAR"; today inverted.
struct CalendarView {
    static QString plateText(const QDate& date, const QLocale& locale = QLocale());
    view::View content(const MonthModel& month) const;
    view::View body() const;
};

// Processor, memory, storage or battery as one five-digit register under its plate, over a
// warning lamp and a status lamp; exactly one of the two is lit.
struct Register {
    WidgetKind kind = WidgetKind::cpu;
    const SystemMonitor* monitor = nullptr;

    struct Model {
        QString plate;
        double value = 0;
        bool warning = false;
        QString warningLamp;
        QColor warningColor;
        QString status;  // "Charge" for a charging battery, else "Nominal"
        bool operator==(const Model&) const = default;
    };
    static Model model(WidgetKind kind, double cpu, const MemoryInfo& memory, const std::optional<DiskInfo>& disk,
                       const std::optional<BatteryInfo>& battery);
    static view::View content(const Model& m);
    view::View body() const;
};

// Downlink and uplink registers in kilobytes a second over a strip of recorder paper on which two
// pens trace the last 40 samples of each, on one scale.
struct Network {
    const SystemMonitor* monitor = nullptr;

    static constexpr size_t penSamples = 40;
    static constexpr double chartHeight = 50;
    static constexpr double gridX = 10, gridY = 8;
    static const QColor blueInk;
    // Where the ruled lines lie on a strip of `size`: x = 0, 10, … and y = 0, 8, … while within it.
    static std::vector<double> ruling(double extent, double step);
    static view::View chart(const std::vector<double>& down, const std::vector<double>& up);
    view::View body() const;
};

// The session's received data in amber digits under "DATA RECV <unit>", the sent data engraved
// below it.
struct Downloads {
    const SystemMonitor* monitor = nullptr;

    struct Model {
        QString plate;   // before upper-casing
        QString figure;  // "23.67"
        QString sent;    // "TLM SENT 4.12 GB"
        bool operator==(const Model&) const = default;
    };
    static Model model(std::uint64_t down, std::uint64_t up);
    view::View body() const;
};

// The five busiest processes in green terminal lettering: the name's first ten characters and
// the share "%4.1f".
struct Processes {
    const SystemMonitor* monitor = nullptr;

    static constexpr size_t rows = 5;
    static QString name(const QString& process);
    static QString share(double cpuPercent);
    view::View body() const;
};

// The recovery-area weather on a phosphor screen: site, temperature, condition and felt
// temperature beside up to four coming days; or the service's status.
struct Weather {
    WeatherService* weather = nullptr;

    static constexpr size_t outlookDays = 4;
    // "TUE 102°", "TUE   7°", "TUE  -5°".
    static QString outlookLine(const WeatherDay& day, const QLocale& locale = QLocale());
    static view::View content(const std::optional<WeatherSnapshot>& snapshot, const QString& status);
    view::View body() const;
};

// The next events as a flight plan on continuous-feed printer paper; or the service's status.
struct Events {
    EventsService* service = nullptr;

    static constexpr size_t rows = 4;
    // "ALLDAY TITLE" or "9:00 AM TITLE", upper-cased.
    static QString line(const EventRow& event, const QLocale& locale = QLocale());
    // The paper of `size`: tractor-feed hole centres (left and right of each pair) and the green bars.
    struct Paper {
        std::vector<QRectF> holes;
        std::vector<QRectF> bars;
    };
    static Paper paper(QSizeF size);
    // How many of `count` lines may wrap to a second line on a face `height` high: what room the
    // heading and one line each leave, in whole lines. They go to the lines too long for one.
    static size_t wrapped(size_t count, double height);
    static view::View content(const std::optional<QString>& status, const std::vector<EventRow>& events,
                              QSizeF size = QSizeF(170, 170));
    view::View body() const;
};

// The air-to-ground loop: the elapsed time in amber digits, title and artist on a phosphor screen
// and three push-button lamps (Prev, Hold or Talk, Next).
struct Player {
    NowPlayingService* player = nullptr;

    struct Model {
        QString title;    // upper-cased; "NO CARRIER" without a track
        QString artist;   // upper-cased
        QString elapsed;  // "1:34"
        bool playing = false;
        bool operator==(const Model&) const = default;
    };
    static Model model(const std::optional<NowPlaying>& track, const QDateTime& instant);
    // The face for `m`; its keys send their commands to `service` (none: they send nothing).
    static view::View content(const Model& m, NowPlayingService* service = nullptr);
    view::View body() const;
};

}  // namespace kb::ApolloSkin
