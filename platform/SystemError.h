#pragma once
// The system's own words for an errno value, for messages that say why a file or socket failed.
#include <QString>
#include <cstring>

namespace kb {

inline QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

}  // namespace kb
