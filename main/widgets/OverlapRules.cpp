#include "main/widgets/OverlapRules.h"

#include "main/core/base/Numeric.h"
#include "platform/ScreenCoordinates.h"

#include <QRegion>
#include <cmath>

namespace kb::OverlapRules {

std::vector<QRectF> obstacles(const QVector<WindowInfo>& windows, std::int64_t ownPid, const QRectF& primaryQt) {
    std::vector<QRectF> out;
    if (primaryQt.isEmpty()) return out;
    for (const WindowInfo& w : windows) {
        if (!w.layer || *w.layer != 0) continue;
        if (w.pid && *w.pid == ownPid) continue;
        if (w.alpha && !(*w.alpha > kMinimumAlpha)) continue;
        if (!w.bounds || !w.bounds->isValid()) continue;
        if (!(w.bounds->width() > kMinimumWidth && w.bounds->height() > kMinimumHeight)) continue;
        out.push_back(ScreenCoordinates::fromQt(*w.bounds, primaryQt));
    }
    return out;
}

bool isCovered(const QRectF& widgetFrame, bool floats, const std::vector<QRectF>& obstacles) {
    if (!floats || obstacles.empty()) return false;
    const QRectF inner = widgetFrame.adjusted(kEdgeAllowance, kEdgeAllowance, -kEdgeAllowance, -kEdgeAllowance);
    if (inner.width() <= 0 || inner.height() <= 0) return false;
    for (const QRectF& o : obstacles)
        if (inner.intersects(o)) return true;
    return false;
}

std::vector<QRectF> hidingWindows(const QVector<WindowInfo>& windows, std::int64_t ownPid, const QRectF& primaryQt) {
    std::vector<QRectF> out;
    if (primaryQt.isEmpty()) return out;
    for (const WindowInfo& w : windows) {
        if (!w.layer || *w.layer < 0) continue;
        if (w.pid && *w.pid == ownPid) continue;
        if (w.alpha && *w.alpha < 1) continue;
        if (!w.bounds || !w.bounds->isValid()) continue;
        out.push_back(ScreenCoordinates::fromQt(*w.bounds, primaryQt));
    }
    return out;
}

bool isHidden(const QRectF& widgetFrame, bool floats, const std::vector<QRectF>& hiding) {
    if (floats || hiding.empty() || !widgetFrame.isValid()) return false;
    // Whole pixels: the widget's reach rounded out, each window's cover rounded in.
    QRegion left(widgetFrame.toAlignedRect());
    for (const QRectF& h : hiding) {
        const int x0 = saturatingCast<int>(std::ceil(h.left())), y0 = saturatingCast<int>(std::ceil(h.top()));
        const int x1 = saturatingCast<int>(std::floor(h.right())), y1 = saturatingCast<int>(std::floor(h.bottom()));
        if (x1 > x0 && y1 > y0) left -= QRect(x0, y0, x1 - x0, y1 - y0);
        if (left.isEmpty()) return true;
    }
    return false;
}

}  // namespace kb::OverlapRules
