#pragma once
// The view kit's logging category, "kb.view": a face built wrongly (a modifier given the wrong
// kind of view). See platform/PlatformLog.h for how the categories are named and turned on.
#include <QLoggingCategory>

namespace kb {

Q_DECLARE_LOGGING_CATEGORY(lcView)

}  // namespace kb
