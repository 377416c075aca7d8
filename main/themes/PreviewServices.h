#pragma once
// A private set of the four services that widget faces read, filled with sample data, for
// pictures of desktops (previews, renders). The process-wide services keep their live data; these
// touch no bus, no network and no /proc. The sample data is made from the shared clock when the
// set is created. Main thread.
#include "main/faces/FaceEnvironment.h"

#include <memory>

namespace kb {

class PreviewServices {
public:
    PreviewServices();
    ~PreviewServices();
    PreviewServices(const PreviewServices&) = delete;
    PreviewServices& operator=(const PreviewServices&) = delete;

    // The services with sample content on; the widget record is the body's to set.
    FaceEnvironment environment() const;

private:
    std::unique_ptr<SystemMonitor> monitor_;
    std::unique_ptr<WeatherService> weather_;
    std::unique_ptr<EventsService> events_;
    std::unique_ptr<NowPlayingService> nowPlaying_;
};

}  // namespace kb
