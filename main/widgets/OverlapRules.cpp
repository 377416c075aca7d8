#include "main/widgets/OverlapRules.h"

#include "platform/ScreenCoordinates.h"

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

}  // namespace kb::OverlapRules
