#pragma once
// The services skin faces read, filled with sample data at a fixed moment (Friday 11 December
// 2026, 21:05:07), and the environment that hands them to the faces.
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/themes/PreviewServices.h"
#include "platform/Clock.h"

namespace kb::test {

struct SampleServices {
    FixedClock clock{QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7))};
    // Installed before the services are made: their sample data is taken from the shared clock.
    struct ClockScope {
        explicit ClockScope(const Clock* c) { Clock::setShared(c); }
        ~ClockScope() { Clock::setShared(nullptr); }
    } clockScope{&clock};
    PreviewServices services;
    FaceEnvironment env = [this] {
        FaceEnvironment e = services.environment();
        e.isSnapshot = false;  // a face on a widget, not a main-window picture
        return e;
    }();
    SystemMonitor& monitor = *env.monitor;
    WeatherService& weather = *env.weather;
    EventsService& events = *env.events;
    NowPlayingService& player = *env.nowPlaying;
};

}  // namespace kb::test
