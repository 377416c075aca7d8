#pragma once
// Whether a layout kept the order of the user's arrangement, for the tests of screens that lay
// their widgets out again. Rectangles in one coordinate system (either y direction; `top` and
// `bottom` are read as the rectangles give them, so pass y-down rectangles).
#include <QRectF>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kb::test {

// The pairs whose order a layout broke, each with what it broke: left to right within a row (tops
// within half a body's height), top to bottom within a column (lefts within half a body's width).
// Reflowed, the reading order: a later widget lower, or as high and further right.
struct OrderFault {
    size_t i, j;
    const char* what;
};
inline std::vector<OrderFault> orderFaults(const std::vector<QRectF>& was, const std::vector<QRectF>& now,
                                           bool reflowed = false) {
    std::vector<OrderFault> out;
    for (size_t i = 0; i < was.size(); ++i)
        for (size_t j = 0; j < was.size(); ++j) {
            if (i == j) continue;
            const double rowReach = std::min(was[i].height(), was[j].height()) / 2;
            const bool oneRow = std::abs(was[i].top() - was[j].top()) < rowReach;
            const bool above = was[i].top() < was[j].top() - rowReach;
            if (reflowed) {
                if (((oneRow && was[i].x() < was[j].x()) || above) &&
                    !(now[i].top() < now[j].top() || (now[i].top() == now[j].top() && now[i].x() < now[j].x())))
                    out.push_back({i, j, "in reading order"});
                continue;
            }
            if (oneRow && was[i].x() < was[j].x() && !(now[i].x() < now[j].x())) out.push_back({i, j, "left to right in a row"});
            const double columnReach = std::min(was[i].width(), was[j].width()) / 2;
            if (std::abs(was[i].x() - was[j].x()) < columnReach && above && !(now[i].top() < now[j].top()))
                out.push_back({i, j, "top to bottom in a column"});
        }
    return out;
}

inline void expectOrderKept(const std::vector<QRectF>& was, const std::vector<QRectF>& now, bool reflowed = false) {
    for (const OrderFault& f : orderFaults(was, now, reflowed))
        ADD_FAILURE() << f.what << ": " << f.i << " and " << f.j << " at " << now[f.i].x() << "," << now[f.i].y() << " and "
                      << now[f.j].x() << "," << now[f.j].y();
}

// Whether a quarter of the title row (the top `row` points) of y-down body i lies under no body
// stacked above it (a later one).
inline bool titleRowInSight(const std::vector<QRectF>& bodies, size_t i, double row) {
    const QRectF& b = bodies[i];
    int seen = 0;
    constexpr int samples = 40;
    for (int s = 0; s < samples; ++s) {
        const QPointF p(b.x() + b.width() * (s + 0.5) / samples, b.y() + row / 2);
        if (std::none_of(bodies.begin() + std::ptrdiff_t(i) + 1, bodies.end(), [&](const QRectF& o) { return o.contains(p); }))
            ++seen;
    }
    return seen * 4 >= samples;
}

}  // namespace kb::test
