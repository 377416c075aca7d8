#pragma once
// The atlas skin's own faces: every widget a numbered figure of a field atlas, printed in warm ink
// on the legend card. Each face is a value built from the service it shows (never null when
// `body()` runs); what it shows is worked out by its static functions from the readings alone,
// and `body()` builds the view tree for one redraw. The dispatch (AtlasSkins.h) gives them ink as
// default foreground; the tile chrome lays the legend card behind them.
//
// Sizes in points: clock, network, weather and now playing are laid out for medium tiles
// (350 × 170), the others for small ones (170 × 170).
#include "main/core/Units.h"
#include "main/faces/kit/FaceDeclarations.h"
#include "main/services/BatteryReader.h"
#include "main/services/DiskReader.h"
#include "main/services/MemoryReader.h"
#include "main/skins/atlas/AtlasPieces.h"

#include <QLocale>
#include <QPainterPath>
#include <QTimeZone>
#include <array>

namespace kb::AtlasSkin {

// The time, the date and a line of zone and day of the year beside a compass rose whose needle
// sweeps round once a minute.
struct Clock {
    std::optional<WidgetConfig> config = std::nullopt;  // the widget's zone shifts the time shown

    static constexpr double roseSize = 92;
    // "GMT+2 · DAY 163 OF 365": the whole hours of the computer's own offset from GMT at `instant`
    // (truncated toward zero, a negative one with the minus sign U+2212), then the day of the
    // year of `shown` and the days in its year.
    static QString zoneLine(const QDateTime& instant, const QDate& shown, const QTimeZone& zone = QTimeZone::systemTimeZone());
    // The needle's heading at a second of the minute: 6° a second, north at 0.
    static double heading(int second) { return CompassRose::stepHeading(second); }
    // The face for `shown` (shifted to the widget's zone) at the real `instant`, around the needle.
    view::View content(const QDateTime& shown, const QDateTime& instant, view::View needle) const;
    view::View body() const;
};

// The month as a grid of day numbers under its name and year; today ringed in the route colour.
struct CalendarView {
    view::View content(const MonthModel& month) const;
    view::View body() const;
};

// The reading as a large percentage over an elevation profile of its history: processor (figure
// 3, forest) or memory (figure 4, water).
struct Profile {
    WidgetKind kind = WidgetKind::cpu;
    const SystemMonitor* monitor = nullptr;

    static constexpr size_t historyLength = 36;
    struct Model {
        qint64 number;
        QString title;
        QString figure;  // whole percent, no sign
        QString note;    // "ELEV.", or the memory in use: "7.3 GB"
        bool operator==(const Model&) const = default;
    };
    static Model cpuModel(double busy);
    static Model memoryModel(const MemoryInfo& memory);
    // The history under the line (its newest 36), its colour and the figure.
    static view::View chart(const std::vector<double>& history, const QColor& tint);
    view::View body() const;
};
struct CPU {
    const SystemMonitor* monitor = nullptr;
    view::View body() const { return Profile{WidgetKind::cpu, monitor}.body(); }
};
struct Memory {
    const SystemMonitor* monitor = nullptr;
    view::View body() const { return Profile{WidgetKind::memory, monitor}.body(); }
};

// Free space over a map scale bar of eight blocks that fill from the left in the route colour as
// the disk fills.
struct ScaleBar {
    const SystemMonitor* monitor = nullptr;

    static constexpr int blocks = 8;
    struct Model {
        QString free;   // whole gigabytes
        QString half;   // the labels under the bar: "0", half the total, the total with " GB"
        QString total;
        int filled;     // blocks in the route colour: those i with used × 8 > i
        bool operator==(const Model&) const = default;
    };
    static Model model(const std::optional<DiskInfo>& disk);
    // Block i's colour with `filled` blocks in the route colour: the others ink and paper in turn.
    static QColor blockColour(int i, int filled);
    static view::View bar(int filled);
    view::View body() const;
};
using Disk = ScaleBar;

// The charge and an expedition word beside a water canister filled to the charge.
struct Battery {
    const SystemMonitor* monitor = nullptr;

    static constexpr QSizeF canister{30, 84};
    struct Model {
        QString figure;  // "73", or "AC" without a battery
        QString status;  // "RESUPPLYING", "IN THE FIELD", "BASE CAMP"
        double level;    // 0 … 1; full without a battery
        bool operator==(const Model&) const = default;
    };
    static Model model(const std::optional<BatteryInfo>& battery);
    // The water's height in a canister `height` tall.
    static double waterHeight(double level, double height);
    static view::View canisterView(double level);
    view::View body() const;
};

// Inbound and outbound speeds over their two traced history lines on one scale.
struct Network {
    const SystemMonitor* monitor = nullptr;

    static constexpr size_t historyLength = 40;
    static view::View reading(const QString& label, const Units::Pair& value, const QColor& colour);
    static view::View chart(const std::vector<double>& down, const std::vector<double>& up);
    view::View body() const;
};

// The amount received since launch as a distance travelled: a dashed route from a start dot to a
// flag, and what was sent under it.
struct Distance {
    const SystemMonitor* monitor = nullptr;

    static constexpr double routeHeight = 30;
    // "DOWNLOADED · 12.34 MB SENT".
    static QString caption(std::uint64_t sent);
    // The route drawing in a canvas of `size`.
    struct Drawing {
        QPainterPath route;    // the dashed curve from the start to the flag's foot
        QRectF start;          // the dot
        QPainterPath flag;     // the pole and the pennant's outline
        QPainterPath pennant;  // the pennant, filled
    };
    static Drawing drawing(QSizeF size);
    view::View body() const;
};
using Downloads = Distance;

// The five busiest applications as numbered triangular waypoints; the first in the route colour.
struct Waypoints {
    const SystemMonitor* monitor = nullptr;

    static constexpr size_t rows = 5;
    static QString share(double cpuPercent);  // "12%"
    view::View body() const;
};
using Processes = Waypoints;

// The place, the temperature with an outline symbol and the conditions, beside the next five days
// with dotted leaders; or the service's status in capitals.
struct Weather {
    WeatherService* weather = nullptr;

    static constexpr size_t forecastDays = 5;
    // The temperature with its fraction dropped and a degree sign: 21.9 → "21°", −3.7 → "-3°".
    static QString degrees(double temperature);
    // The outline form of a condition symbol: every ".fill" taken out of its name.
    static QString outline(const QString& symbol);
    static view::View content(const std::optional<WeatherSnapshot>& snapshot, const QString& status);
    view::View body() const;
};

// Up to four events, each title joined to its start by a dotted leader; or the service's status.
struct Itinerary {
    EventsService* service = nullptr;

    static constexpr size_t rows = 4;
    // "ALL DAY", else the start in the locale's short time style.
    static QString when(const EventRow& event, const QLocale& locale = QLocale());
    static view::View content(const std::optional<QString>& status, const std::vector<EventRow>& events);
    view::View body() const;
};
using Events = Itinerary;

// The playing track as a field recording: the cover (or a contour-map placeholder) beside the
// title, the artist, a route-coloured progress track over a dotted line, the elapsed time and
// three transport buttons.
struct Recording {
    NowPlayingService* player = nullptr;

    static constexpr double coverSize = 98;
    struct Model {
        QString title;     // "No signal" without a track
        QString artist;    // before upper-casing; "Any media player" without a track
        QString elapsed;   // "1:34"
        double progress;   // 0 … 1
        bool playing;      // the pause symbol
        bool operator==(const Model&) const = default;
    };
    static Model model(const std::optional<NowPlaying>& track, const QDateTime& d);
    // The marker's offset on a track `width` wide: centred on the travelled part's end.
    static double markerOffset(double progress, double width);
    // Contour ring i of the placeholder in a square of `side`: inset 8 i, moved 1.5 i right.
    static QRectF ring(int i, double side);
    static view::View placeholder();
    static view::View progressTrack(double progress);
    view::View content(const QDateTime& d) const;
    view::View body() const;
};
using Player = Recording;

}  // namespace kb::AtlasSkin
