#pragma once
// The pure rules of the overlap watcher: which windows of other applications count as obstacles,
// and when a floating widget counts as covered by one.
#include "platform/x11/WindowList.h"

#include <QRectF>
#include <vector>

namespace kb::OverlapRules {

inline constexpr double kMinimumWidth = 80;   // narrower windows never fade a widget
inline constexpr double kMinimumHeight = 60;
inline constexpr double kMinimumAlpha = 0.05;
inline constexpr double kEdgeAllowance = 10;  // a widget may overlap a window this much at its edges

// Ordinary windows of other processes, visible and large enough, as rectangles in the widgets'
// global coordinates (y up). `primaryQt` is the primary screen's geometry in Qt coordinates; an
// empty one (no screen) gives no obstacles.
std::vector<QRectF> obstacles(const QVector<WindowInfo>& windows, std::int64_t ownPid, const QRectF& primaryQt);

// A widget is covered when it floats and its frame, shrunk by the edge allowance, overlaps an obstacle.
bool isCovered(const QRectF& widgetFrame, bool floats, const std::vector<QRectF>& obstacles);

// Windows of other processes that hide whatever lies under them: shown, opaque (no opacity below
// 1) and in the ordinary layer or above, as rectangles in the widgets' global coordinates (y up).
std::vector<QRectF> hidingWindows(const QVector<WindowInfo>& windows, std::int64_t ownPid, const QRectF& primaryQt);

// A desktop-level widget is hidden when such windows together cover every pixel of its frame; a
// floating widget lies above them and never is.
bool isHidden(const QRectF& widgetFrame, bool floats, const std::vector<QRectF>& hiding);

}  // namespace kb::OverlapRules
