#include "main/themes/PreviewServices.h"

#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"

namespace kb {

PreviewServices::PreviewServices()
    : monitor_(std::make_unique<SystemMonitor>(SystemMonitor::procSources())),
      weather_(std::make_unique<WeatherService>(nullptr, nullptr, nullptr)),
      events_(std::make_unique<EventsService>(nullptr)),
      nowPlaying_(std::make_unique<NowPlayingService>()) {
    monitor_->loadPreviewData();
    weather_->loadPreviewData();
    events_->loadPreviewData();
    nowPlaying_->loadPreviewData();
}

PreviewServices::~PreviewServices() = default;

FaceEnvironment PreviewServices::environment() const {
    FaceEnvironment env;
    env.monitor = monitor_.get();
    env.weather = weather_.get();
    env.events = events_.get();
    env.nowPlaying = nowPlaying_.get();
    env.showsSampleContent = true;
    env.isSnapshot = true;
    return env;
}

}  // namespace kb
