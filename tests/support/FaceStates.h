#pragma once
#include <QTime>
// The service states every face is drawn in by the tests over all skins and kinds, beside the
// sample data of tests/skins/SampleServices.h: nothing to show yet, and the extremes.
#include "main/faces/FaceEnvironment.h"
#include "main/core/WidgetConfig.h"
#include "main/services/ActivityTracker.h"
#include "main/services/DevicesService.h"
#include "main/services/EventsService.h"
#include "main/services/FocusTimer.h"
#include "main/services/NowPlayingService.h"
#include "main/services/RemindersService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "platform/Clock.h"

#include <QCoreApplication>

namespace kb::test {

// A clock reading in one locale: a 12-hour one (en_US) and three 24-hour ones, after midnight and
// after noon, with the digits a face shows and the half of the day beside them ("" for none).
struct DayPeriodCase {
    const char* locale;
    QTime at;
    const char* time;
    const char* period;
};
inline const DayPeriodCase dayPeriodCases[] = {
    {"en_US", QTime(0, 42, 7), "12:42", "AM"}, {"en_US", QTime(13, 5, 7), "1:05", "PM"},
    {"en_GB", QTime(0, 42, 7), "0:42", ""},    {"en_GB", QTime(13, 5, 7), "13:05", ""},
    {"de_DE", QTime(0, 42, 7), "0:42", ""},    {"de_DE", QTime(13, 5, 7), "13:05", ""},
    {"ja_JP", QTime(0, 42, 7), "0:42", ""},    {"ja_JP", QTime(13, 5, 7), "13:05", ""},
};

// The process-wide services the shared faces read from, filled with their sample data.
inline void loadSharedSamples() {
    FocusTimer::shared().loadPreviewData();
    RemindersService::shared().loadPreviewData();
    ActivityTracker::shared().loadPreviewData();
    DevicesService::shared().loadPreviewData();
    SystemMonitor::shared().loadPreviewData();
    WeatherService::shared().loadPreviewData();
}

// The services with nothing to show: no readings, no forecast, no events, no player.
struct EmptyServices {
    SystemMonitor monitor{SystemMonitor::procSources()};
    WeatherService weather{nullptr, nullptr, nullptr};
    EventsService events{nullptr};
    NowPlayingService player;
    FaceEnvironment env = [this] {
        FaceEnvironment e;
        e.monitor = &monitor;
        e.weather = &weather;
        e.events = &events;
        e.nowPlaying = &player;
        return e;
    }();
};

// Readings a test sets field by field (a quarter busy, 12.3 of 16 GiB in use, one root disk, no
// battery, no processes until a test adds them).
struct FakeSources : SystemMonitor::Sources {
    CPUReading cpu{0.25, {0.25}};
    std::optional<std::array<double, 3>> load = std::array<double, 3>{2.2, 1.0, 0.5};
    MemoryInfo memory{17179869184ULL, 13207024435ULL, 0, 0, 0};
    std::optional<BatteryInfo> battery;
    std::vector<DiskInfo> disks{{"Root", "/", 494380000000LL, 210800000000LL, true}};
    std::vector<ProcessRow> rows;

    CPUReading readCPU() override { return cpu; }
    std::optional<std::array<double, 3>> readLoad() override { return load; }
    MemoryInfo readMemory() override { return memory; }
    std::optional<BatteryInfo> readBattery() override { return battery; }
    double uptime() override { return 100; }
    NetworkTotals readNetwork() override { return {}; }
    void readDisks(std::function<void(std::vector<DiskInfo>)> done) override { done(disks); }
    void topProcesses(int, std::function<void(std::vector<ProcessRow>)> done) override { done(rows); }
};

// A monitor over fake sources that takes one sample of them when asked.
struct SampledMonitor {
    FakeSources* src = new FakeSources;
    FixedClock clock{QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7))};
    SystemMonitor monitor{std::unique_ptr<SystemMonitor::Sources>(src), &clock};
    const SystemMonitor& sample() {
        monitor.setWantsProcesses(true);
        monitor.tick();
        QCoreApplication::processEvents();
        return monitor;
    }
};

// Readings at their extremes: every processor and the memory and the disk full, a load of
// hundreds, rates of terabytes a second, names far too long for any row, no battery.
struct ExtremeSources : SystemMonitor::Sources {
    NetworkTotals network;
    CPUReading readCPU() override { return {1.0, std::vector<double>(128, 1.0)}; }
    std::optional<std::array<double, 3>> readLoad() override { return std::array<double, 3>{999.99, 512, 256}; }
    MemoryInfo readMemory() override {
        const std::uint64_t tib = 1ULL << 40;
        return {tib, tib, tib / 2, tib / 4, tib / 4};
    }
    std::optional<BatteryInfo> readBattery() override { return std::nullopt; }
    double uptime() override { return 400.0 * 86400; }
    NetworkTotals readNetwork() override { return network; }
    void readDisks(std::function<void(std::vector<DiskInfo>)> done) override {
        done({{QStringLiteral("An External Volume With A Name Far Longer Than Any Row Can Hold"),
               QStringLiteral("/"), std::int64_t(1) << 53, 0, true}});
    }
    void topProcesses(int n, std::function<void(std::vector<ProcessRow>)> done) override {
        std::vector<ProcessRow> rows;
        for (int i = 0; i < n; ++i)
            rows.push_back({i + 1, QStringLiteral("a-process-with-a-name-far-too-long-for-its-row-%1").arg(i), 12800, 100});
        done(rows);
    }
};

// The extremes on every service: the readings above after a second of traffic at terabytes a
// second, the sample forecast, no events, no player.
struct ExtremeServices {
    FixedClock clock{QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7))};
    ExtremeSources* sources = new ExtremeSources;
    SystemMonitor monitor{std::unique_ptr<SystemMonitor::Sources>(sources), &clock};
    WeatherService weather{nullptr, nullptr, nullptr};
    EventsService events{nullptr};
    NowPlayingService player;
    FaceEnvironment env;

    ExtremeServices() {
        monitor.setWantsProcesses(true);
        monitor.tick();
        clock.advance(1);
        sources->network = {5'000'000'000'000ULL, 4'000'000'000'000ULL};
        monitor.tick();
        QCoreApplication::processEvents();
        weather.loadPreviewData();
        env.monitor = &monitor;
        env.weather = &weather;
        env.events = &events;
        env.nowPlaying = &player;
    }
};

// A widget record at its extremes: a long city and countdown title, a far time zone, a countdown
// decades away.
inline WidgetConfig extremeConfig(WidgetConfig config) {
    config.city = QStringLiteral("Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch");
    config.timeZone = QStringLiteral("Pacific/Kiritimati");
    config.countdownTitle = QStringLiteral("The long-awaited opening night of the new concert hall downtown");
    config.countdownDate = QDateTime(QDate(2099, 12, 31), QTime(23, 59), Qt::UTC);
    config.countdownStart = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    return config;
}

}  // namespace kb::test
