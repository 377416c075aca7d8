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

TEST(OverlapRules, HiddenOnlyWhenOpaqueWindowsCoverEveryPixel) {
    const QRectF primary(0, 0, 1440, 900);
    const std::int64_t self = 42;
    struct Case {
        const char* what;
        WindowInfo window;
        bool hides;
    } kinds[] = {
        {"ordinary window", {0, 7, 1.0, QRectF(100, 100, 400, 300)}, true},
        {"kept above", {3, 7, std::nullopt, QRectF(100, 100, 400, 300)}, true},
        {"dock", {20, 7, 1.0, QRectF(100, 100, 400, 300)}, true},
        {"small but opaque", {0, 7, 1.0, QRectF(100, 100, 30, 30)}, true},
        {"kept below", {-1, 7, 1.0, QRectF(100, 100, 400, 300)}, false},
        {"see-through", {0, 7, 0.9, QRectF(100, 100, 400, 300)}, false},
        {"our own window", {0, self, 1.0, QRectF(100, 100, 400, 300)}, false},
        {"not shown", {std::nullopt, 7, 1.0, QRectF(100, 100, 400, 300)}, false},
        {"no bounds", {0, 7, 1.0, std::nullopt}, false},
    };
    for (const auto& c : kinds) EXPECT_EQ(orr::hidingWindows({c.window}, self, primary).size(), c.hides ? 1u : 0u) << c.what;

    // Coverage in y-up coordinates; the widget at (100, 100) 170 × 170.
    const QRectF widget(100, 100, 170, 170);
    struct Cover {
        const char* what;
        std::vector<QRectF> windows;
        bool floats;
        bool hidden;
    } covers[] = {
        {"one window over all of it", {QRectF(0, 0, 500, 500)}, false, true},
        {"exactly its frame", {widget}, false, true},
        {"two halves together", {QRectF(0, 0, 185, 500), QRectF(185, 0, 300, 500)}, false, true},
        {"a one-pixel strip left", {QRectF(0, 0, 500, 269)}, false, false},
        {"a gap between two", {QRectF(0, 0, 180, 500), QRectF(181, 0, 300, 500)}, false, false},
        {"floating above them", {QRectF(0, 0, 500, 500)}, true, false},
        {"nothing over it", {}, false, false},
    };
    for (const auto& c : covers) EXPECT_EQ(orr::isHidden(widget, c.floats, c.windows), c.hidden) << c.what;
    EXPECT_FALSE(orr::isHidden(QRectF(), false, {QRectF(0, 0, 500, 500)}));
}
