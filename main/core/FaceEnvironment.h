#pragma once
// What a face learns from the host that draws it: which widget it draws, and whether it is drawn
// as a picture (previews, renders, main-window pictures) and may animate.
#include "main/core/WidgetConfig.h"

#include <optional>

namespace kb {

struct FaceEnvironment {
    std::optional<WidgetConfig> widgetConfig;  // absent outside a widget body
    bool showsSampleContent = false;           // previews and renders show sample content
    bool isSnapshot = false;                   // a view tree rendered into a main-window picture
    bool motionActive = true;                  // ambient animation allowed; hosts that draw still pictures clear it
};

}  // namespace kb
