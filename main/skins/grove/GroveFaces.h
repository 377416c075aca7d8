#pragma once
// The grove skin's own faces: botanical plates in parchment ink on the forest-green pane. Each face
// is a value built from the service it shows (never null when `body()` runs); what it shows is
// worked out by its static functions from the readings alone, and `body()` builds the view tree
// for one redraw. The dispatch (GroveSkins.h) gives them ink as default foreground; the tile
// chrome lays the pane behind them.
//
// Sizes in points: clock, network, weather and now playing are laid out for medium tiles
// (350 × 170), the others for small ones (170 × 170).
#include "main/core/Units.h"
#include "main/faces/kit/FaceDeclarations.h"
#include "main/services/BatteryReader.h"
#include "main/services/DiskReader.h"
#include "main/services/MemoryReader.h"
#include "main/services/ProcessReader.h"
#include "main/skins/grove/GrovePieces.h"

#include <QLocale>
#include <QTransform>
#include <array>

namespace kb::GroveSkin {

// The weekday between two swaying sprigs, the time in large Didot and the date spelled out.
struct Clock {
    std::optional<WidgetConfig> config = std::nullopt;  // the widget's zone shifts the time shown

    static constexpr double sprigFps = 15;
    static constexpr QSizeF sprigSize{46, 22};
    // The day's ordinal in capitals as the locale writes it ("11TH"); the plain number where the
    // locale has no ordinal form.
    static QString ordinalWord(int day, const QLocale& locale = QLocale());
    // "THE 11TH OF DECEMBER".
    static QString dateLine(const QDate& date, const QLocale& locale = QLocale());
    // A sprig's turn in degrees at t seconds: 4 × the wobble of 0.5 t (seed 1 left, 4 right).
    static double sway(double t, bool left);
    // The turn a frame shows: the sway to the nearest fifth of a degree (a step moves a leaf tip
    // by a sixth of a point), never past maxSway.
    static constexpr double swayStep = 0.2, maxSway = 4;
    static double steppedSway(double t, bool left);
    // Where a sprig turned by `angle` lies in a strip as wide as the weekday's row, at its end: the
    // right one turned about its leading edge, the left one about its trailing edge and mirrored,
    // so that both stems start beside the weekday.
    static QTransform sprigPlacement(QSizeF strip, double angle, bool left);
    // The two sprigs swaying at 15 frames a second, filling the strip they are offered; composed
    // by the widget window itself.
    static view::View sprigs();
    // The face for `shown` (already shifted to the widget's zone).
    view::View content(const QDateTime& shown) const;
    view::View body() const;
};

// The month as a grid under its name and the year; today on a terracotta dot.
struct CalendarView {
    view::View content(const MonthModel& month) const;
    view::View body() const;
};

// What a specimen card shows (its accessory is drawn apart).
struct Reading {
    QString name;
    QString figure;
    QString unit;
    QString note;  // before upper-casing
    bool operator==(const Reading&) const = default;
};

// The processor's share over a curve of its history.
struct CPU {
    const SystemMonitor* monitor = nullptr;
    static constexpr size_t curveLength = 30;
    static Reading reading(double busy, const std::array<double, 3>& loadAverage);
    view::View body() const;
};

// Memory in use over a sprig with a leaf for every eighth of it.
struct Memory {
    const SystemMonitor* monitor = nullptr;
    static Reading reading(const MemoryInfo& memory);
    // The fraction × 8 rounded half away from zero, within 0 … 8.
    static int leaves(double fraction);
    view::View body() const;
};

// Free space over a rule of the used share with a leaf riding its end.
struct Disk {
    const SystemMonitor* monitor = nullptr;
    static Reading reading(const std::optional<DiskInfo>& disk);
    // The share the rule shows: 0 … 1, 0 without a disk.
    static double used(const std::optional<DiskInfo>& disk);
    // The leaf's 14 × 7 frame on a rule `width` wide, before its −30° turn about the frame's
    // unmoved centre: moved by (width × used − 2, −5).
    static QRectF leafFrame(double used, double width);
    static view::View rule(double used);
    view::View body() const;
};

// The charge beside an upright leaf that fills from the bottom.
struct Battery {
    const SystemMonitor* monitor = nullptr;
    static constexpr QSizeF gauge{92, 34};  // the leaf lying down: it stands upright, 34 × 92
    struct Model {
        QString figure;  // "73", or "AC" without a battery
        bool percentSign;
        QString state;   // before upper-casing
        double fill;     // 0 … 1; full without a battery
        bool operator==(const Model&) const = default;
    };
    static Model model(const std::optional<BatteryInfo>& battery);
    static view::View leaf(double fill);
    view::View body() const;
};

// Inbound and outbound side by side, each over its curve; both curves on one scale.
struct Network {
    const SystemMonitor* monitor = nullptr;
    static constexpr size_t curveLength = 30;
    static view::View column(const QString& title, const Units::Pair& value, const std::vector<double>& history,
                             double scale, const QColor& color);
    view::View body() const;
};

// The session's download total over bars of the newest rates, the sent total as the note.
struct Downloads {
    const SystemMonitor* monitor = nullptr;
    static Reading reading(std::uint64_t down, std::uint64_t up);
    view::View body() const;
};

// The five busiest applications, each name joined to its share by a dotted leader.
struct Processes {
    const SystemMonitor* monitor = nullptr;
    static constexpr size_t rows = 5;
    static QString share(double cpuPercent);  // "%.0f", no sign
    view::View body() const;
};

// The place, temperature, sky and sun times beside four days of forecast; or the service's status.
struct Weather {
    WeatherService* weather = nullptr;
    static constexpr size_t forecastDays = 4;
    // "RISE 7:02 AM · SET 4:51 PM", or nothing unless both times are known.
    static std::optional<QString> sunLine(const WeatherSnapshot& s, const QLocale& locale = QLocale());
    static view::View content(const std::optional<WeatherSnapshot>& snapshot, const QString& status);
    view::View body() const;
};

// "Engagements" over the first four entries, each with its subtitle in terracotta capitals; or the
// service's status.
struct Events {
    EventsService* service = nullptr;
    static constexpr size_t rows = 4;
    // How many of the first four entries fit whole under the caption in `height` points.
    static size_t rowsShown(size_t count, double height);
    static view::View content(const std::optional<QString>& status, const std::vector<EventRow>& events,
                              const QDateTime& now, double height = 170);
    view::View body() const;
};

// A bloom turning 6 degrees a playing second beside the title, the artist, a progress line with a
// leaf at the position, the elapsed time and three transport buttons.
struct Player {
    NowPlayingService* player = nullptr;

    struct Model {
        QString title;     // "Silence" without a track
        QString artist;    // before upper-casing; "Any media player" without a track
        QString elapsed;   // "1:37"
        double progress;   // 0 … 1
        double angle;      // the bloom's: the position in seconds × 6
        bool playing;      // the pause symbol
        bool operator==(const Model&) const = default;
    };
    static Model model(const std::optional<NowPlaying>& track, const QDateTime& d);
    // The progress line `width` wide: the leaf's 12 × 6 frame moved right by progress × width − 6.
    static double leafOffset(double progress, double width);
    static view::View progressLine(double progress);
    view::View content(const QDateTime& d) const;
    view::View body() const;
};

}  // namespace kb::GroveSkin
