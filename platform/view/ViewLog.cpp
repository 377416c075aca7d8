#include "platform/view/ViewLog.h"

namespace kb {

// A warning: a face built wrongly is a fault in our code, shown without asking.
Q_LOGGING_CATEGORY(lcView, "kb.view", QtWarningMsg)

}  // namespace kb
