#include "main/services/LoadReader.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kb;

TEST(LoadReader, ParsesTheThreeAveragesAndRejectsJunk) {
    const auto fixture = LoadReader::read(test::fixture("proc/laptop"));
    ASSERT_TRUE(fixture);
    EXPECT_EQ(*fixture, (std::array<double, 3>{0.52, 0.58, 0.59}));
    EXPECT_FALSE(LoadReader::parse("nan 1 2 1/2 3\n"));
    EXPECT_FALSE(LoadReader::parse("0.5 0.4\n"));
    EXPECT_FALSE(LoadReader::parse("-1 0 0 1/1 1\n"));
    EXPECT_FALSE(LoadReader::read(test::fixture("proc/no-such-tree")));
}
