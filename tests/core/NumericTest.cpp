#include "main/core/base/Numeric.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <tuple>
#include <limits>

TEST(Numeric, SaturatingCastTable) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { double in; int out; } cases[] = {
        {0.0, 0}, {1.9, 1}, {-1.9, -1}, {std::nan(""), 0}, {inf, INT32_MAX}, {-inf, INT32_MIN},
        {1e300, INT32_MAX}, {-1e300, INT32_MIN}, {2147483647.0, INT32_MAX}, {-2147483648.0, INT32_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(kb::saturatingCast<int>(c.in), c.out) << c.in;
    EXPECT_EQ(kb::saturatingCast<std::int64_t>(1e19), INT64_MAX);
    EXPECT_EQ(kb::saturatingCast<std::uint8_t>(300.0), 255);
    EXPECT_EQ(kb::saturatingCast<std::uint8_t>(-3.0), 0);
    EXPECT_EQ(kb::saturatingRound<int>(2.5), 3);
    EXPECT_EQ(kb::saturatingRound<int>(-2.5), -3);
}

TEST(Numeric, FormattingIgnoresTheUserLocale) {
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(kb::formatFixed(1234.5678, 2), "1234.57");
    EXPECT_EQ(kb::formatFixed(-0.001, 1), "0.0");
    EXPECT_EQ(kb::formatFixed(3, 0), "3");
    // As C's printf: the exact decimal value rounded, an exact half to the even neighbour.
    const std::tuple<double, int, const char*> halves[] = {
        {0.5, 0, "0"}, {1.5, 0, "2"}, {2.5, 0, "2"}, {42.5, 0, "42"}, {0.125, 2, "0.12"}, {0.375, 2, "0.38"},
        {2.675, 2, "2.67"},  // just below 2.675 in binary
        {-2.5, 0, "-2"},
    };
    for (const auto& [value, decimals, text] : halves) EXPECT_EQ(kb::formatFixed(value, decimals), text) << value;
    EXPECT_EQ(kb::formatShortest(0.5), "0.5");
    EXPECT_EQ(kb::formatShortest(2.0), "2");
    bool ok = false;
    EXPECT_EQ(kb::parseDouble("52.52", &ok), 52.52);
    EXPECT_TRUE(ok);
    kb::parseDouble("52,52", &ok);
    EXPECT_FALSE(ok);
    kb::parseDouble("", &ok);
    EXPECT_FALSE(ok);
    QLocale::setDefault(QLocale::c());
}
