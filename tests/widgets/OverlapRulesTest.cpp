#include "main/widgets/OverlapRules.h"

#include <gtest/gtest.h>

namespace orr = kb::OverlapRules;
using kb::WindowInfo;

TEST(OverlapRules, WhichWindowsAreObstacles) {
    const QRectF primary(0, 0, 1440, 900);
    const std::int64_t self = 42;
    struct Case {
        const char* what;
        WindowInfo window;
        bool obstacle;
    } cases[] = {
        {"ordinary window", {0, 7, 1.0, QRectF(100, 100, 400, 300)}, true},
        {"no owner or alpha readable", {0, std::nullopt, std::nullopt, QRectF(100, 100, 400, 300)}, true},
        {"our own window", {0, self, 1.0, QRectF(100, 100, 400, 300)}, false},
        {"not shown", {std::nullopt, 7, 1.0, QRectF(100, 100, 400, 300)}, false},
        {"kept above", {3, 7, 1.0, QRectF(100, 100, 400, 300)}, false},
        {"nearly transparent", {0, 7, 0.05, QRectF(100, 100, 400, 300)}, false},
        {"narrow", {0, 7, 1.0, QRectF(100, 100, 80, 400)}, false},
        {"flat", {0, 7, 1.0, QRectF(100, 100, 400, 60)}, false},
        {"no bounds", {0, 7, 1.0, std::nullopt}, false},
    };
    for (const auto& c : cases) {
        const auto found = orr::obstacles({c.window}, self, primary);
        EXPECT_EQ(found.size(), c.obstacle ? 1u : 0u) << c.what;
    }
    // Flipped into y-up coordinates.
    EXPECT_EQ(orr::obstacles({{0, 7, 1.0, QRectF(100, 0, 400, 300)}}, self, primary).at(0), QRectF(100, 600, 400, 300));
    EXPECT_TRUE(orr::obstacles({{0, 7, 1.0, QRectF(100, 0, 400, 300)}}, self, QRectF()).empty());
}

TEST(OverlapRules, CoveredOnlyBeyondTheEdgeAllowance) {
    const std::vector<QRectF> windows{QRectF(0, 0, 500, 500)};
    EXPECT_TRUE(orr::isCovered(QRectF(400, 400, 170, 170), true, windows));
    EXPECT_FALSE(orr::isCovered(QRectF(400, 400, 170, 170), false, windows));  // does not float
    EXPECT_FALSE(orr::isCovered(QRectF(490, 100, 170, 170), true, windows));   // 10 points at the edge
    EXPECT_TRUE(orr::isCovered(QRectF(489, 100, 170, 170), true, windows));
    EXPECT_FALSE(orr::isCovered(QRectF(400, 400, 170, 170), true, {}));
}
