#pragma once
// The bauhaus skin's own faces: geometric posters in the three primaries on the cream card. Each
// face is a value built from the service it shows (never null when `body()` runs); what it shows is
// worked out by its static functions from the readings alone, and `body()` builds the view tree
// for one redraw. The dispatch (BauhausSkins.h) gives them ink as default foreground; the tile
// chrome lays the card behind them.
//
// Sizes in points: clock, network, weather and now playing are laid out for medium tiles
// (350 × 170), the others for small ones (170 × 170).
#include "main/core/Units.h"
#include "main/faces/kit/FaceDeclarations.h"
#include "main/services/BatteryReader.h"
#include "main/services/DiskReader.h"
#include "main/services/MemoryReader.h"
#include "main/services/ProcessReader.h"
#include "main/skins/bauhaus/BauhausPieces.h"

#include <QLocale>
#include <array>

namespace kb::BauhausSkin {

// The dial beside the weekday, the time and the date.
struct Clock {
    std::optional<WidgetConfig> config = std::nullopt;  // the widget's zone shifts the time shown

    struct Texts {
        QString weekday;  // "FRIDAY"
        QString time;     // "9:05"
        QString date;     // "11 DECEMBER" or "DECEMBER 11", as the locale orders them
        bool operator==(const Texts&) const = default;
    };
    static Texts texts(const QDateTime& shown, const QLocale& locale = QLocale());
    // The face for `shown` (already shifted to the widget's zone) around hands built apart.
    view::View face(const QDateTime& shown, view::View hands) const;
    view::View content(const QDateTime& shown) const;
    view::View body() const;
};

// The month as a grid of days under its short name and the year; today on a red block.
struct CalendarView {
    view::View content(const MonthModel& month) const;
    view::View body() const;
};

// What a one-number face prints (its heading is the face's own).
struct Reading {
    QString figure;
    QString unit;
    QString caption;  // before upper-casing
    bool operator==(const Reading&) const = default;
};

// The processor's share as a red pie in an ink ring.
struct CPU {
    const SystemMonitor* monitor = nullptr;
    static Reading reading(double busy, const std::array<double, 3>& loadAverage);
    static view::View glyph(double busy);
    view::View body() const;
};

// Memory as six blocks filling from the bottom in blue.
struct Memory {
    const SystemMonitor* monitor = nullptr;
    static constexpr int blockCount = 6;
    static Reading reading(const MemoryInfo& memory);
    // Blocks lit: the fraction × 6 rounded half away from zero, within 0 … 6.
    static int blocks(double fraction);
    static view::View glyph(int lit);
    view::View body() const;
};

// Free space beside a triangle filling with yellow as the disk fills.
struct Disk {
    const SystemMonitor* monitor = nullptr;
    static Reading reading(const std::optional<DiskInfo>& disk);
    // The share the triangle shows: 0 … 1, 0 without a disk.
    static double used(const std::optional<DiskInfo>& disk);
    static view::View glyph(double used);
    view::View body() const;
};

// The charge as a column filling from the bottom: yellow while charging, else red; full red
// without a battery.
struct Battery {
    const SystemMonitor* monitor = nullptr;
    static constexpr double columnWidth = 26;
    static Reading reading(const std::optional<BatteryInfo>& battery);
    struct Column {
        double level;  // 0 … 1
        bool charging;
        bool operator==(const Column&) const = default;
    };
    static Column column(const std::optional<BatteryInfo>& battery);
    static view::View glyph(const Column& column);
    view::View body() const;
};

// Download and upload side by side under triangles, two lines on one scale below.
struct Network {
    const SystemMonitor* monitor = nullptr;
    static constexpr size_t chartLength = 40;
    struct Column {
        QString value;    // "2.40"
        QString caption;  // "MB/S DOWN"
        bool operator==(const Column&) const = default;
    };
    static Column column(double bytesPerSecond, const QString& title);
    view::View body() const;
};

// The session's download total over a yellow disc, the sent total under it.
struct Downloads {
    const SystemMonitor* monitor = nullptr;
    static QString sent(std::uint64_t bytes);  // "SENT 4.12 GB"
    view::View body() const;
};

// The five busiest applications with bars in the three primaries, scaled to the busiest.
struct Processes {
    const SystemMonitor* monitor = nullptr;
    static constexpr size_t rowCount = 5;
    struct Row {
        QString name;    // in capitals
        QString share;   // "%.0f", no sign
        double length;   // of the track, 0 … 1 (the bar is never under 3 points)
        QColor color;
        bool operator==(const Row&) const = default;
    };
    static std::vector<Row> rows(const std::vector<ProcessRow>& processes);
    view::View body() const;
};

// A disc emblem for the sky beside the place, the temperature and the conditions, and four days of
// forecast dots; or the service's status while there is no forecast.
struct Weather {
    WeatherService* weather = nullptr;
    static constexpr size_t forecastDays = 4;
    // The large emblem: one disc for a clear sky (yellow by day, blue by night), else a blue disc
    // under a second disc (faint for clouds and fog, ink for rain, snow and storms).
    struct Emblem {
        bool single;
        QColor back;
        QColor front;  // unused for a single disc
        bool operator==(const Emblem&) const = default;
    };
    static Emblem emblem(int code, bool isDay);
    static QColor dot(int code);  // the forecast's, day or night alike
    static view::View content(const std::optional<WeatherSnapshot>& snapshot, const QString& status);
    view::View body() const;
};

// The next four events, led by a circle, a square and a triangle in turn; or the service's status.
struct Events {
    EventsService* service = nullptr;
    static constexpr size_t rows = 4;
    // "ALL DAY", else the start in the locale's short time style (never the day).
    static QString when(const EventRow& event, const QLocale& locale = QLocale());
    static view::View bullet(size_t index);
    // How many of the first four entries fit whole under the heading in `height` points: the
    // substitute type's lines are taller than the face was drawn for, so a small tile holds three.
    static size_t rowsShown(size_t count, double height);
    static view::View content(const std::optional<QString>& status, const std::vector<EventRow>& events,
                              double height = 170);
    view::View body() const;
};

// A record turning 33 degrees a playing second, title and artist, a progress line with a red
// square, and triangle transport buttons.
struct Player {
    NowPlayingService* player = nullptr;

    // What the face shows of `track` at the real instant `d`.
    struct Model {
        QString title;     // in capitals; "NOTHING PLAYING" without a track
        QString artist;    // in capitals; "ANY MEDIA PLAYER" without a track
        double progress;   // 0 … 1
        double turn;       // the label's angle: the position in seconds × 33
        bool playing;      // the pause glyph
        bool operator==(const Model&) const = default;
    };
    static Model model(const std::optional<NowPlaying>& track, const QDateTime& d);
    // Where the progress square's left edge sits on a line `width` wide.
    static double squareOffset(double progress, double width);
    // The record in its 112-point frame: the label 60 points with a cover, 40 with the red
    // placeholder and the yellow bar.
    static view::View record(double turn, const QImage& cover);
    view::View content(const QDateTime& d) const;
    view::View body() const;
};

}  // namespace kb::BauhausSkin
