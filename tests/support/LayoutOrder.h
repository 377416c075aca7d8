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

// Left to right within a row (tops within half a body's height), top to bottom within a column
// (lefts within half a body's width). Reflowed, the reading order: a later widget lower, or as high
// and further right.
inline void expectOrderKept(const std::vector<QRectF>& was, const std::vector<QRectF>& now, bool reflowed = false) {
    for (size_t i = 0; i < was.size(); ++i)
        for (size_t j = 0; j < was.size(); ++j) {
            if (i == j) continue;
            SCOPED_TRACE(testing::Message() << i << " and " << j);
            const double rowReach = std::min(was[i].height(), was[j].height()) / 2;
            const bool oneRow = std::abs(was[i].top() - was[j].top()) < rowReach;
            const bool above = was[i].top() < was[j].top() - rowReach;
            if (reflowed) {
                if ((oneRow && was[i].x() < was[j].x()) || above) {
                    EXPECT_TRUE(now[i].top() < now[j].top() || (now[i].top() == now[j].top() && now[i].x() < now[j].x()))
                        << "in reading order";
                }
                continue;
            }
            if (oneRow && was[i].x() < was[j].x()) {
                EXPECT_LT(now[i].x(), now[j].x()) << "left to right in a row";
            }
            const double columnReach = std::min(was[i].width(), was[j].width()) / 2;
            if (std::abs(was[i].x() - was[j].x()) < columnReach && above) {
                EXPECT_LT(now[i].top(), now[j].top()) << "top to bottom in a column";
            }
        }
}

}  // namespace kb::test
