#include "main/services/ServicesLog.h"

namespace kb {

// Info and debug stay off unless QT_LOGGING_RULES turns them on.
Q_LOGGING_CATEGORY(lcReaders, "kb.readers", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWeather, "kb.services.weather", QtWarningMsg)

}  // namespace kb
