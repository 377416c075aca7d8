#include "platform/view/Squircle.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kb::view {

namespace {
constexpr double degrees = 3.14159265358979323846 / 180.0;

// One corner in its own frame: s runs back along the incoming edge, t along the outgoing edge.
struct CornerGeometry {
    double p, a, b, c, d, radius, beta, arcSweep;
};

CornerGeometry cornerGeometry(double radius, double smoothing) {
    CornerGeometry g{};
    g.radius = radius;
    g.p = (1 + smoothing) * radius;
    g.arcSweep = 90.0 * (1 - smoothing) * degrees;
    const double arcSection = std::sin(g.arcSweep / 2) * radius * std::sqrt(2.0);
    g.beta = 45.0 * smoothing * degrees;  // angle of the transition curve where it meets the arc
    const double p3p4 = radius * std::tan(g.beta / 2);
    g.c = p3p4 * std::cos(g.beta);
    g.d = g.c * std::tan(g.beta);
    g.b = (g.p - arcSection - g.c - g.d) / 3;
    g.a = 2 * g.b;
    return g;
}
}  // namespace

QPainterPath squirclePath(const QRectF& rect, double radius, double smoothing) {
    return squirclePath(rect, CornerRadii{radius, radius, radius, radius}, smoothing);
}

QPainterPath squirclePath(const QRectF& rect, const CornerRadii& radii, double smoothing) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const QRectF r = rect.normalized();
    if (r.isEmpty()) return path;
    const double budget = std::min(r.width(), r.height()) / 2;
    auto usable = [budget](double radius) { return std::clamp(std::isfinite(radius) ? radius : 0.0, 0.0, budget); };
    struct Corner { QPointF k, in, out; double radius; };
    const std::array<Corner, 4> corners{{
        {r.topRight(), {1, 0}, {0, 1}, usable(radii.topTrailing)},
        {r.bottomRight(), {0, 1}, {-1, 0}, usable(radii.bottomTrailing)},
        {r.bottomLeft(), {-1, 0}, {0, -1}, usable(radii.bottomLeading)},
        {r.topLeft(), {0, -1}, {1, 0}, usable(radii.topLeading)},
    }};
    if (std::all_of(corners.begin(), corners.end(), [](const Corner& c) { return c.radius <= 0; })) {
        path.addRect(r);
        return path;
    }
    // Each corner stays within half the shorter side, so neighbouring corners never overlap.
    for (size_t i = 0; i < corners.size(); ++i) {
        const Corner& c = corners[i];
        if (c.radius <= 0) {
            if (i == 0) path.moveTo(c.k); else path.lineTo(c.k);
            continue;
        }
        const double cornerSmoothing = std::clamp(std::min(smoothing, budget / c.radius - 1), 0.0, 1.0);
        const CornerGeometry g = cornerGeometry(c.radius, cornerSmoothing);
        const double k = 4.0 / 3.0 * std::tan(g.arcSweep / 4) * g.radius;
        const double cb = std::cos(g.beta), sb = std::sin(g.beta);
        auto at = [&](double s, double t) { return c.k - s * c.in + t * c.out; };
        const QPointF start = at(g.p, 0);
        if (i == 0) path.moveTo(start); else path.lineTo(start);
        const double s0 = g.p - g.a - g.b - g.c, t0 = g.d;  // the arc's ends, mirror images
        path.cubicTo(at(g.p - g.a, 0), at(g.p - g.a - g.b, 0), at(s0, t0));
        // The arc as one cubic: tangents (−cos β, sin β) at its start, (−sin β, cos β) at its end.
        path.cubicTo(at(s0 - k * cb, t0 + k * sb), at(t0 + k * sb, s0 - k * cb), at(t0, s0));
        path.cubicTo(at(0, g.p - g.a - g.b), at(0, g.p - g.a), at(0, g.p));
    }
    path.closeSubpath();
    return path;
}

}  // namespace kb::view
