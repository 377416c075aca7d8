#pragma once
// The services the faces read, filled with the preview's sample data, with the shared clock fixed
// at `start` while it lives: what the face benchmarks draw from.
#include "main/faces/FaceEnvironment.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "platform/Clock.h"

namespace kb::bench {

struct SampleFaces {
    explicit SampleFaces(const QDateTime& start) : clock(start) {
        Clock::setShared(&clock);
        monitor.loadPreviewData();
        player.loadPreviewData();
        weather.loadPreviewData();
        env.monitor = &monitor;
        env.nowPlaying = &player;
        env.weather = &weather;
    }
    ~SampleFaces() { Clock::setShared(nullptr); }
    SampleFaces(const SampleFaces&) = delete;
    SampleFaces& operator=(const SampleFaces&) = delete;

    FixedClock clock;
    SystemMonitor monitor{SystemMonitor::procSources()};
    NowPlayingService player;
    WeatherService weather{nullptr, nullptr, nullptr};
    FaceEnvironment env;
};

}  // namespace kb::bench
