#include "platform/ScreenCoordinates.h"

#include <gtest/gtest.h>

namespace sc = kb::ScreenCoordinates;

TEST(ScreenCoordinates, ConversionTable) {
    struct Case {
        const char* what;
        QRectF primary, global, qt;
    } cases[] = {
        {"bottom-left corner", {0, 0, 1920, 1080}, {0, 0, 100, 50}, {0, 1030, 100, 50}},
        {"top-left corner", {0, 0, 1920, 1080}, {0, 1030, 100, 50}, {0, 0, 100, 50}},
        {"fractional", {0, 0, 1440, 900}, {10.5, 20.25, 170, 170}, {10.5, 709.75, 170, 170}},
        {"primary right of a second screen", {1280, 0, 1920, 1080}, {-1280, 100, 200, 100}, {0, 880, 200, 100}},
        {"primary lower than a taller neighbour", {0, 360, 1920, 1080}, {0, 0, 10, 10}, {0, 1430, 10, 10}},
        {"screen above the primary", {0, 1080, 1920, 1080}, {0, 1080, 1920, 1080}, {0, 0, 1920, 1080}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sc::toQt(c.global, c.primary), c.qt) << c.what;
        EXPECT_EQ(sc::fromQt(c.qt, c.primary), c.global) << c.what;
    }
    EXPECT_EQ(sc::pointToQt({5, 0}, {0, 0, 100, 100}), QPointF(5, 100));
    EXPECT_EQ(sc::pointFromQt({5, 100}, {0, 0, 100, 100}), QPointF(5, 0));
}
