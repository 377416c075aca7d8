#include "main/faces/ActivityFace.h"
#include "main/skins/SkinRegistry.h"
#include "platform/view/Layout.h"
#include "../services/ServiceTestSupport.h"

#include "tests/support/LayoutSupport.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

TEST(ActivityFace, ActiveTimeTexts) {
    struct Case { double seconds; QStringList texts; };
    const Case cases[] = {
        {0, {"0", "h", "00", "m"}}, {59 * 60, {"0", "h", "59", "m"}}, {60 * 60, {"1", "h", "00", "m"}},
        {247 * 60 + 59, {"4", "h", "07", "m"}}, {-5, {"0", "h", "00", "m"}}, {std::nan(""), {"0", "h", "00", "m"}},
        {INFINITY, {"0", "h", "00", "m"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ActivityFace::timeTexts(ActivityFace::activeTime(c.seconds)), c.texts) << c.seconds;
}

TEST(ActivityFace, Bars) {
    const std::pair<double, double> heights[] = {
        {0, 2}, {60, 2}, {1800, 13}, {3600, 26}, {9000, 26}, {-10, 2}, {std::nan(""), 2}, {INFINITY, 26},
    };
    for (auto [s, h] : heights) EXPECT_DOUBLE_EQ(ActivityFace::barHeight(s), h) << s;
    EXPECT_EQ(ActivityFace::barTone(9, 9), ActivityFace::BarTone::current);
    EXPECT_EQ(ActivityFace::barTone(10, 9), ActivityFace::BarTone::later);
    EXPECT_EQ(ActivityFace::barTone(8, 9), ActivityFace::BarTone::earlier);
    // A short or hostile hours list still gives 24 usable hours.
    const std::vector<double> hours = ActivityFace::hourSeconds({100, std::nan(""), -3, INFINITY});
    ASSERT_EQ(hours.size(), 24u);
    EXPECT_EQ(hours[0], 100);
    EXPECT_EQ(hours[1], 0);
    EXPECT_EQ(hours[2], 0);
    EXPECT_EQ(hours[3], 0);
    EXPECT_EQ(hours[23], 0);
}

TEST(ActivityFace, DistanceAndClicks) {
    const std::pair<double, const char*> cases[] = {
        {0, "0 m"}, {999.9, "999 m"}, {1000, "1.0 km"}, {12345, "12.3 km"}, {std::nan(""), "0 m"}, {-4, "0 m"},
    };
    for (auto [m, t] : cases) EXPECT_EQ(ActivityFace::distanceText(m), t) << m;
    EXPECT_EQ(ActivityFace::clicksText(1386, QLocale(QLocale::English, QLocale::UnitedStates)), "1,386");
    EXPECT_EQ(ActivityFace::clicksText(1386, QLocale(QLocale::German, QLocale::Germany)), "1.386");
}

TEST(ActivityFace, BarsInTheFace) {
    kb::test::ScopedTimeZone tz("UTC");
    std::vector<double> hours(24, 0.0);
    hours[8] = 1800;
    hours[9] = 4000;
    const QDateTime now(QDate(2025, 6, 10), QTime(10, 30), Qt::LocalTime);
    const Layout l = layout(ActivityFace::view(style(Skin::paper), hours, 999.9, 1386, now), QSizeF(170, 170), kb::test::exact());
    EXPECT_DOUBLE_EQ(l.frame("bar8")->height(), 13);
    EXPECT_DOUBLE_EQ(l.frame("bar9")->height(), 26);
    EXPECT_DOUBLE_EQ(l.frame("bar0")->height(), 2);
    EXPECT_EQ(l.frame("bar0")->bottom(), l.frame("bar9")->bottom());
    EXPECT_NEAR(l.frame("bar0")->width(), l.frame("bar23")->width(), 1e-9);
    const QString dump = l.dumpText();
    EXPECT_TRUE(dump.contains("'1'") && dump.contains("'36'")) << dump.toStdString();  // 5800 s: 1 h 36 m
}
