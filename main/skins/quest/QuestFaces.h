#pragma once
// The quest skin's own faces: the screens of a 16-bit role-playing game, in white pixel lettering
// on the dialog window the chrome lays behind them (QuestChrome.h). Each face is a value built
// from the service it shows (never null when `body()` runs); what it shows is worked out by its
// static functions from the readings alone, and `body()` builds the view tree for one redraw. The
// dispatch (QuestSkins.h) gives them ink as default foreground and the hard drop shadow.
//
// Sizes in points: clock, network, weather and now playing are laid out for medium tiles
// (350 × 170), the others for small ones (170 × 170).
#include "main/core/Units.h"
#include "main/faces/kit/FaceDeclarations.h"
#include "main/services/BatteryReader.h"
#include "main/services/DiskReader.h"
#include "main/services/MemoryReader.h"
#include "main/services/ProcessReader.h"
#include "main/skins/quest/QuestPieces.h"

#include <QColor>
#include <QLocale>
#include <QStringList>
#include <array>
#include <vector>

namespace kb::QuestSkin {

// The day of the year, the time large (with its half of the day on a 12-hour clock), the date and
// seconds, and the sun by day (6:00 to 17:59) or the moon.
struct Clock {
    std::optional<WidgetConfig> config = std::nullopt;  // the widget's zone shifts the time shown
    struct Texts {
        QString day;     // "DAY 64"
        QString time;    // "9:41", "21:41" on a 24-hour clock
        QString period;  // "AM" before noon, else "PM"; none on a 24-hour clock
        QString date;    // "TUE, MAR 4  ·  07s"
        bool operator==(const Texts&) const = default;
    };
    static Texts texts(const QDateTime& shown, const QLocale& locale = QLocale());
    // Whether the sun shows at `hour` (0 … 23).
    static bool daytime(int hour);
    static constexpr double spriteSide = 56;
    view::View content(const QDateTime& shown) const;
    // The face around its date line (which changes every second): built once a minute.
    view::View face(const QDateTime& shown, view::View date) const;
    static view::View dateLine(const QDateTime& shown);
    view::View body() const;
};

// The month: its name in gold over a grid of day numbers, today framed in gold.
struct CalendarView {
    static constexpr double cellWidth = 19, cellHeight = 15;
    static constexpr double boxWidth = 22, boxHeight = 17;
    view::View content(const MonthModel& month) const;
    view::View body() const;
};

// What a gauge face shows.
struct GaugeModel {
    QString reading;
    QString detail;
    double value;
    QColor color;
    bool operator==(const GaugeModel&) const = default;
};

// "STAMINA": the idle share, as a reading without a sign and as the bar; red above 80 % busy.
struct CPU {
    const SystemMonitor* monitor = nullptr;
    static GaugeModel model(double busy);
    view::View body() const;
};

// "MP": the free memory in GiB and as the bar.
struct Memory {
    const SystemMonitor* monitor = nullptr;
    static GaugeModel model(const MemoryInfo& memory);
    view::View body() const;
};

// "INVENTORY": twelve slots, a potion in each twelfth of the disk that is used.
struct Disk {
    const SystemMonitor* monitor = nullptr;
    static constexpr int slotCount = 12;
    // Used twelfths, truncated: 0 without a disk.
    static int filled(const std::optional<DiskInfo>& disk);
    // The potion of slot i: red, blue, green in turn.
    static QColor potionColour(int slot);
    static QString freeText(const std::optional<DiskInfo>& disk);  // "211 GB FREE"
    view::View body() const;
};

// "LIFE": five hearts of two halves each, the charge and where the hero rests.
struct Battery {
    const SystemMonitor* monitor = nullptr;
    static constexpr int hearts = 5;
    struct Model {
        int halves;       // of life: the charge × 10 truncated; 10 without a battery
        QString reading;  // "73%", "AC"
        QString state;    // "AT THE INN", "RESTING AT INN…", "ON THE ROAD"
        bool operator==(const Model&) const = default;
    };
    static Model model(const std::optional<BatteryInfo>& battery);
    // The rows of heart i (0 … 4) with `halves` of life.
    static const QStringList& heart(int halves, int i);
    view::View body() const;
};

// "COMMUNICATIONS": receiving and sending as stats over their bars, and the received history.
struct Network {
    const SystemMonitor* monitor = nullptr;
    static constexpr double chartHeight = 40;
    view::View body() const;
};

// "EXP": the received total as experience, a level for each doubling from 2 GB.
struct Downloads {
    const SystemMonitor* monitor = nullptr;
    struct Model {
        std::int64_t level;  // 1 below 2 GB, 2 from 2 GB, 3 from 4 GB …
        double bar;          // from the last threshold to the next; the first gigabyte at level 1
        QString gained;      // "4.12 GB GAINED"
        QString next;        // "NEXT LV  3.9 GB"
        bool operator==(const Model&) const = default;
    };
    static Model model(std::uint64_t received);
    view::View body() const;
};

// "PARTY": the five busiest applications with their share as a level, the cursor at the first.
struct Processes {
    const SystemMonitor* monitor = nullptr;
    static constexpr size_t rows = 5;
    static QString level(double cpuPercent);  // "LV12"; at least "LV1"
    // One layer of the list (QuestPieces.h): body() lays the hand's over the still one.
    static view::View content(const std::vector<ProcessRow>& processes, Layer layer);
    view::View body() const;
};

// The world map: the place, the condition's symbol, the temperature and the next four highs; the
// service's status while there is no forecast.
struct Weather {
    WeatherService* weather = nullptr;
    static constexpr size_t forecastDays = 4;
    static view::View content(const std::optional<WeatherSnapshot>& snapshot, const QString& status);
    view::View body() const;
};

// The quest log: the next four events with their times, or the service's status.
struct Events {
    EventsService* service = nullptr;
    static constexpr size_t rows = 4;
    // "ALL DAY", else the start in the locale's short time style, whatever the day.
    static QString when(const EventRow& event, const QLocale& locale = QLocale());
    static view::View content(const std::optional<QString>& status, const std::vector<EventRow>& events);
    view::View body() const;
};

// The background-music menu: the track, its progress and a menu of three entries with the cursor
// at play or pause.
struct Player {
    NowPlayingService* player = nullptr;
    struct Model {
        QString title;    // or "SILENCE…"
        QString artist;   // or "Open a media player"
        QString elapsed;  // "1:37"
        QString play;     // "PAUSE" while the track plays, else "PLAY"
        double progress;  // 0…1
        bool operator==(const Model&) const = default;
    };
    static Model model(const std::optional<NowPlaying>& track, const QDateTime& at);
    // The menu for a model, both layers; its entries send to `service` (when there is one).
    static view::View content(const Model& m, NowPlayingService* service);
    static view::View content(const Model& m, NowPlayingService* service, Layer layer);
    view::View body() const;
};

}  // namespace kb::QuestSkin
