#include "main/faces/kit/WobblyCircle.h"

#include "main/core/base/SeededRandom.h"

#include <cmath>
#include <numbers>

namespace kb {

std::array<QPointF, WobblyCircle::pointCount> WobblyCircle::points(const QRectF& rect) const {
    // The generator starts at the seed itself; every point takes one draw, in order.
    SeededRandom random(static_cast<std::uint64_t>(seed));
    std::array<QPointF, pointCount> out;
    const QPointF centre = rect.center();
    for (int i = 0; i < pointCount; ++i) {
        const double f = 1 + random.U(-jitter, jitter);
        const double a = (double(i) / (pointCount - 1) * sweep + firstAngle) * std::numbers::pi / 180;
        out[size_t(i)] = QPointF(centre.x() + std::cos(a) * rect.width() / 2 * f,
                                 centre.y() + std::sin(a) * rect.height() / 2 * f);
    }
    return out;
}

QPainterPath WobblyCircle::path(const QRectF& rect) const {
    const auto pts = points(rect);
    QPainterPath p(pts[0]);
    for (size_t i = 1; i < pts.size(); ++i) p.lineTo(pts[i]);
    return p;
}

view::Shape WobblyCircle::shape() const {
    const WobblyCircle ring = *this;
    return view::Shape::custom([ring](const QRectF& r) { return ring.path(r); });
}

}  // namespace kb
