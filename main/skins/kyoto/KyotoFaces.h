#pragma once
// The kyoto skin's own faces: brush ink and kanji on the hanging scroll. Each face is a value built
// from the service it shows (never null when `body()` runs); what it shows is worked out by its
// static functions from the readings alone, and `body()` builds the view tree for one redraw. The
// dispatch (KyotoSkins.h) gives them ink as default foreground; the tile chrome hangs the scroll
// behind them.
//
// Sizes in points: clock, network, weather and now playing are laid out for medium tiles
// (350 × 170), the others for small ones (170 × 170).
#include "main/core/Units.h"
#include "main/faces/kit/FaceDeclarations.h"
#include "main/services/BatteryReader.h"
#include "main/services/DiskReader.h"
#include "main/services/MemoryReader.h"
#include "main/skins/kyoto/KyotoPieces.h"

#include <array>

namespace kb::KyotoSkin {

// The seconds as a growing ensō around the time, beside the date in kanji, the weekday with its
// seal and the date in words.
struct Clock {
    std::optional<WidgetConfig> config = std::nullopt;  // the widget's zone shifts the time shown

    static QString dateKanji(const QDate& date);     // "12月11日"
    static QString weekdayLine(const QDate& date);   // "金曜日"
    // The ring's share of the circle at `second` (0 … 59) of the minute.
    static double ringValue(int second);
    // The face for `shown` (already shifted to the widget's zone) around a ring built apart.
    view::View face(const QDateTime& shown, view::View ring) const;
    view::View content(const QDateTime& shown) const;
    static view::View ringAt(const QDateTime& shown);
    view::View body() const;
};

// The month under its kanji name and year; the weekday heads always in kanji in the user's week
// order, Sunday in the accent; today on an accent block.
struct CalendarView {
    std::optional<MonthCalendar> calendar = std::nullopt;  // the user's calendar when absent

    // The seven heads in the order of a week starting on `firstWeekday` (1 = Sunday … 7).
    static std::array<QString, 7> heads(int firstWeekday);
    view::View content(const MonthModel& month, int firstWeekday) const;
    view::View body() const;
};

// Processor, memory and storage: one ensō with the kanji and the percentage inside, a Latin label
// and a detail under it.
struct EnsoReading {
    WidgetKind kind = WidgetKind::cpu;
    const SystemMonitor* monitor = nullptr;

    struct Reading {
        QString kanji;   // "演算"
        QString label;   // "CPU"
        double value;    // the share the ring shows
        QString detail;  // "29%", "12.3 GB", "211 GB free"
        bool hot;        // the ring in the accent: only a processor above 80 %
        bool operator==(const Reading&) const = default;
    };
    static Reading cpu(double busy);
    static Reading memory(const MemoryInfo& memory);
    static Reading disk(const std::optional<DiskInfo>& disk);
    Reading reading() const;
    view::View body() const;
};

// The battery as a bamboo stalk of five segments filling from the bottom.
struct Bamboo {
    const SystemMonitor* monitor = nullptr;
    static constexpr int segments = 5;
    static inline const QColor green = srgb(0.36, 0.55, 0.3);

    // Lit segments: the charge × 5 rounded half away from zero; all five without a battery.
    static int lit(const std::optional<BatteryInfo>& battery);
    static QString charge(const std::optional<BatteryInfo>& battery);  // "73%", or "AC"
    static QString state(const std::optional<BatteryInfo>& battery);   // "充電中" or "放電"
    view::View body() const;
};

// Received and sent over two brushed lines on one scale, with the 網 seal.
struct Network {
    const SystemMonitor* monitor = nullptr;
    static constexpr size_t chartLength = 30;
    view::View body() const;
};

// The session's download total as a harvest, sealed 済.
struct Downloads {
    const SystemMonitor* monitor = nullptr;
    view::View body() const;
};

// The five busiest applications as a ranking with kanji numerals.
struct Processes {
    const SystemMonitor* monitor = nullptr;
    static constexpr size_t rows = 5;
    static QString rank(size_t position);   // "一" … "五"
    static QString share(double cpuPercent); // "12", "140"
    view::View body() const;
};

// One large sky kanji beside the temperature and four days of forecast, or the service's status.
struct Weather {
    WeatherService* weather = nullptr;
    static constexpr size_t forecastDays = 4;
    // The sky glyph is in the accent for a clear or mostly clear sky (and any negative code).
    static bool accented(int code);
    static QString detail(int code, const QString& place);  // "Overcast · Lisbon"
    // The days the forecast column lists: after today, at most four.
    static std::vector<WeatherDay> forecast(const std::vector<WeatherDay>& days);
    static view::View content(const std::optional<WeatherSnapshot>& snapshot, const QString& status);
    view::View body() const;
};

// The next four events under 予定, each led by an accent dot, or the service's status.
struct Events {
    EventsService* service = nullptr;
    static constexpr size_t rows = 4;
    static constexpr double padH = 22, padV = 16;
    // "終日", else the start in the locale's short time style (never the day).
    static QString when(const EventRow& event, const QLocale& locale = QLocale());
    // How many of the first four entries the face shows when `height` points are offered: those
    // that fit whole under the heading (the mincho lines are tall; a short tile holds three).
    static size_t rowsShown(size_t count, double height);
    static view::View content(const std::optional<QString>& status, const std::vector<EventRow>& events,
                              double height = 170);
    view::View body() const;
};

// The cover in a brushed ring of the playing progress, the title and artist, the elapsed time and
// the transport buttons.
struct Player {
    NowPlayingService* player = nullptr;

    // What the face shows of `track` at the real instant `d`.
    struct Model {
        QString title;       // or "静寂"
        QString artist;      // or "Any media player"
        QString elapsed;     // "1:37"; "0:00" without a track
        QString playSymbol;  // "pause" while the track plays, else "play"
        double progress;     // 0 … 1, the ring's value
        bool operator==(const Model&) const = default;
    };
    static Model model(const std::optional<NowPlaying>& track, const QDateTime& d);
    view::View content(const QDateTime& d) const;
    view::View body() const;
};

}  // namespace kb::KyotoSkin
