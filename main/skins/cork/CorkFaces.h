#pragma once
// The cork skin's own faces: notes typed, scribbled and printed on the scraps of paper the chrome
// pins up behind them (CorkChrome.h). Each face is a value built from the service it shows (never
// null when `body()` runs); what it shows is worked out by its static functions from the readings
// alone, and `body()` builds the view tree for one redraw. The dispatch (CorkSkins.h) gives them
// ink as default foreground.
//
// Sizes in points: clock, network, weather and now playing are laid out for medium tiles
// (350 × 170), the others for small ones (170 × 170).
#include "main/core/Units.h"
#include "main/faces/kit/FaceDeclarations.h"
#include "main/services/BatteryReader.h"
#include "main/services/DiskReader.h"
#include "main/services/MemoryReader.h"
#include "main/services/ProcessReader.h"
#include "main/skins/cork/CorkPalette.h"

#include <QLocale>
#include <utility>
#include <vector>

namespace kb::CorkSkin {

// A note on the notepad page: the month, day and weekday typed on the left; "it's", the time and
// a word about the day scribbled in felt pen on the right, turned 3° back.
struct Clock {
    std::optional<WidgetConfig> config = std::nullopt;  // the widget's zone shifts the time shown

    struct Model {
        QString month;    // "DECEMBER"
        QString day;      // "7", never "07"
        QString weekday;  // "Friday"
        QString time;     // "9:05"
        QString note;     // "in the morning" or "— keep going!"
        bool operator==(const Model&) const = default;
    };
    // The note by the hour (0 … 23) of the shown date: afternoon and evening from noon on.
    static QString note(int hour);
    static Model model(const QDateTime& shown, const QLocale& locale = QLocale());
    view::View content(const QDateTime& shown) const;
    view::View body() const;
};

// The month typed on the index card, weekday letters in red, today circled by hand.
struct CalendarView {
    static constexpr std::int64_t ringSeed = 3;
    // "December 2026" in the locale's order.
    static QString title(const MonthModel& month, const QLocale& locale = QLocale());
    // A weekday's head: the first character of its symbol.
    static QString head(const QString& symbol);
    view::View content(const MonthModel& month) const;
    view::View body() const;
};

// Processor, memory, storage, battery or downloads written on a sticky note of the kind's colour:
// an underlined title, a big felt-pen figure and a note under it.
struct Sticky {
    WidgetKind kind = WidgetKind::cpu;
    const SystemMonitor* monitor = nullptr;

    struct Model {
        QString title;
        QString figure;
        QString note;
        bool operator==(const Model&) const = default;
    };
    static Model cpu(double busy);
    static Model memory(const MemoryInfo& memory);
    static Model disk(const std::optional<DiskInfo>& disk);
    static Model battery(const std::optional<BatteryInfo>& battery);
    static Model downloads(std::uint64_t sessionDown);
    // The model of the face's kind (any kind but the first four reads as downloads).
    Model model() const;
    static view::View content(const Model& m);
    view::View body() const;
};

// Received and sent rates written over their histories, plotted on graph paper on one scale.
struct Network {
    const SystemMonitor* monitor = nullptr;
    static constexpr size_t chartLength = 30;
    view::View body() const;
};

// The busiest applications printed as a till receipt with a total.
struct Receipt {
    const SystemMonitor* monitor = nullptr;
    static constexpr size_t rows = 5;
    static constexpr int nameLength = 9;
    static constexpr double linePitch = 12.6;  // Courier's own line at 10.5 points

    struct Line {
        QString name;   // the first nine characters, upper case
        QString share;  // "12.5"
        bool operator==(const Line&) const = default;
    };
    static std::vector<Line> lines(const std::vector<ProcessRow>& processes);
    // The sum of the shares of the lines printed: "50.0%".
    static QString total(const std::vector<ProcessRow>& processes);
    static view::View content(const std::vector<ProcessRow>& processes);
    view::View body() const;
};

// The sky as a snapshot pasted on the polaroid: blue for a clear or mostly clear sky, else grey,
// with the weather's symbol; the temperature, the conditions and three days written beside it.
struct Polaroid {
    WeatherService* weather = nullptr;
    static constexpr size_t forecastDays = 3;

    // The snapshot's sky, top colour first.
    static std::pair<QColor, QColor> sky(int code);
    // "overcast in Lisbon".
    static QString caption(int code, const QString& place);
    // "Sun 64°" for the days after today, at most three.
    static std::vector<QString> forecast(const std::vector<WeatherDay>& days, const QLocale& locale = QLocale());
    static view::View content(const std::optional<WeatherSnapshot>& snapshot, const QString& status);
    view::View body() const;
};

// A to-do list on the index card: "TO DO" on the card's header rule, then the next five events
// on its lines, or the service's status.
struct Events {
    EventsService* service = nullptr;
    static constexpr size_t rows = 5;

    // "all day –", "9:30 AM –": what comes before the title, a space apart.
    static QString when(const EventRow& event, const QLocale& locale = QLocale());
    // "all day – Standup", "9:30 AM – Standup".
    static QString line(const EventRow& event, const QLocale& locale = QLocale());
    static view::View content(const std::optional<QString>& status, const std::vector<EventRow>& events);
    view::View body() const;
};

// An admission ticket for the current track: the title, artist, elapsed time and transport on the
// admission part, a perforation, and the cover (or the row, today's date and the seat) on the stub.
struct Ticket {
    NowPlayingService* player = nullptr;

    struct Model {
        QString title;       // or "No show tonight"
        QString artist;      // or "Any media player"
        QString elapsed;     // "1:37"; "0:00" without a track
        QString playSymbol;  // "pause.fill" while the track plays, else "play.fill"
        QString day;         // the day of the month on the stub
        bool operator==(const Model&) const = default;
    };
    // What the ticket shows of `track` at the real instant `d`, the stub's day in the computer's zone.
    static Model model(const std::optional<NowPlaying>& track, const QDateTime& d);
    // The ticket for a model; the buttons send to `service` (when there is one), the stub shows
    // `cover` when it is not null.
    static view::View content(const Model& m, NowPlayingService* service, const QImage& cover);
    view::View content(const QDateTime& d) const;
    view::View body() const;
};

}  // namespace kb::CorkSkin
