#pragma once
// What a face learns from the host that draws it: which widget it draws, and whether it is drawn
// as a picture (previews, renders, main-window pictures). Whether ambient motion may run is not
// here: it flows down the view tree as the view kit's `Environment::motionActive`, which hosts
// set on their root (ViewHost::setEnvironment, LayoutOptions::environment).
#include "main/core/WidgetConfig.h"
#include "main/services/ServiceDeclarations.h"

#include <optional>

namespace kb {

struct FaceEnvironment {
    // The services the faces read. Null means the process-wide instance (`shared()`); renders and
    // tests hand their own, loaded with sample data. Not owned; they outlive the face's drawing.
    SystemMonitor* monitor = nullptr;
    WeatherService* weather = nullptr;
    EventsService* events = nullptr;
    NowPlayingService* nowPlaying = nullptr;

    std::optional<WidgetConfig> widgetConfig;  // absent outside a widget body
    bool showsSampleContent = false;           // previews and renders show sample content
    bool isSnapshot = false;                   // a view tree rendered into a main-window picture
};

}  // namespace kb
