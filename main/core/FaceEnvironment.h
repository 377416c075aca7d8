#pragma once
// What a face learns from the host that draws it: which widget it draws, and whether it is drawn
// as a picture (previews, renders, main-window pictures). Whether ambient motion may run is not
// here: it flows down the view tree as the view kit's `Environment::motionActive`, which hosts
// set on their root (ViewHost::setEnvironment, LayoutOptions::environment).
#include "main/core/WidgetConfig.h"

#include <optional>

namespace kb {

struct FaceEnvironment {
    std::optional<WidgetConfig> widgetConfig;  // absent outside a widget body
    bool showsSampleContent = false;           // previews and renders show sample content
    bool isSnapshot = false;                   // a view tree rendered into a main-window picture
};

}  // namespace kb
