#pragma once
// The services layer's logging categories. See platform/PlatformLog.h for how the categories are
// named and turned on, and for logOnce.
#include "platform/PlatformLog.h"

namespace kb {

Q_DECLARE_LOGGING_CATEGORY(lcReaders)  // "kb.readers": /proc and /sys files that cannot be read
Q_DECLARE_LOGGING_CATEGORY(lcWeather)  // "kb.services.weather": location and forecast requests

}  // namespace kb
