#pragma once
// The named system colours the services hand to faces (light appearance values).
#include <QColor>

namespace kb::SystemColors {

inline QColor blue() { return QColor(0, 122, 255); }
inline QColor pink() { return QColor(255, 45, 85); }
inline QColor green() { return QColor(40, 205, 65); }
inline QColor orange() { return QColor(255, 149, 0); }
inline QColor purple() { return QColor(175, 82, 222); }

}  // namespace kb::SystemColors
