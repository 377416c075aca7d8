#include "main/faces/MoonPhase.h"
#include "main/skins/SkinRegistry.h"
#include "main/faces/SkyFace.h"
#include "main/services/WeatherService.h"
#include "platform/view/Layout.h"
#include "../services/ServiceTestSupport.h"

#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace {
using kb::test::local;
}  // namespace

TEST(SkyFace, SunProgress) {
    kb::test::ScopedTimeZone tz("Europe/Berlin");
    // Times of an earlier day's snapshot are moved onto today.
    const QDateTime rise = local(2025, 6, 1, 7, 35, 40), set = local(2025, 6, 1, 18, 58, 10);
    const auto half = SkyFace::sunProgress(rise, set, local(2025, 6, 10, 13, 16, 30));
    ASSERT_TRUE(half);
    EXPECT_NEAR(*half, 0.5, 1e-9);
    EXPECT_FALSE(SkyFace::sunProgress(rise, set, local(2025, 6, 10, 7, 35)));   // exactly at rise
    EXPECT_FALSE(SkyFace::sunProgress(rise, set, local(2025, 6, 10, 18, 58)));  // exactly at set
    EXPECT_FALSE(SkyFace::sunProgress(rise, set, local(2025, 6, 10, 23, 0)));
    EXPECT_FALSE(SkyFace::sunProgress(std::nullopt, set, local(2025, 6, 10, 12, 0)));
    EXPECT_FALSE(SkyFace::sunProgress(rise, std::nullopt, local(2025, 6, 10, 12, 0)));
    EXPECT_FALSE(SkyFace::sunProgress(set, rise, local(2025, 6, 10, 12, 0)));  // set before rise
    EXPECT_FALSE(SkyFace::sunProgress(rise, rise, local(2025, 6, 10, 12, 0)));

    // At t = 0.5 the sun stands at the top of the arc, 2 points below the canvas's top.
    const QPointF top = SkyFace::bezier(0.5, QPointF(4, 32), QPointF(70, 6 - 34), QPointF(136, 32));
    EXPECT_NEAR(top.x(), 70, 1e-9);
    EXPECT_NEAR(top.y(), 2, 1e-9);
}

TEST(SkyFace, Texts) {
    EXPECT_EQ(SkyFace::litText(0.125), "13% lit");
    EXPECT_EQ(SkyFace::litText(0), "0% lit");
    EXPECT_EQ(SkyFace::litText(1), "100% lit");
    EXPECT_EQ(SkyFace::litText(std::nan("")), "0% lit");
    EXPECT_EQ(SkyFace::timeText(std::nullopt), QString::fromUtf8("\u2013"));
}

// Pixels of the disc: first quarter lit exactly on the right, last quarter on the left, new moon
// dark, full moon lit.
TEST(SkyFace, MoonDiscHalves) {
    const QColor lit(255, 255, 255), dark(0, 0, 0);
    using SkyFace::moonDisc;
    auto probe = [&](double fraction) {
        const QImage img = renderImage(moonDisc(fraction, lit, dark), QSizeF(44, 44), 2);
        return std::pair{img.pixelColor(2 * 32, 2 * 22).red(), img.pixelColor(2 * 12, 2 * 22).red()};
    };
    auto [r1, l1] = probe(0.25);
    EXPECT_GT(r1, 200);
    EXPECT_LT(l1, 50);
    auto [r2, l2] = probe(0.75);
    EXPECT_LT(r2, 50);
    EXPECT_GT(l2, 200);
    auto [r3, l3] = probe(0);
    EXPECT_LT(r3, 50);
    EXPECT_LT(l3, 50);
    auto [r4, l4] = probe(0.5);
    EXPECT_GT(r4, 200);
    EXPECT_GT(l4, 200);
    auto [r5, l5] = probe(0.1);  // a waxing crescent: only the right edge lit
    EXPECT_LT(l5, 50);
    for (double f : {std::nan(""), double(INFINITY), -3.0, 7.0}) EXPECT_FALSE(renderImage(moonDisc(f, lit, dark), QSizeF(44, 44), 1).isNull());
}

TEST(SkyFace, HeaderOrPhaseLineByTitleGap) {
    kb::test::ScopedTimeZone tz("UTC");
    const QDateTime now = local(2025, 12, 4, 23, 0);  // full moon
    SkinStyle s = style(Skin::paper);
    s.titleGap = 0;
    s.uppercase = true;
    const Layout noGap = layout(SkyFace::view(s, nullptr), QSizeF(170, 170), kb::test::at(now));
    EXPECT_FALSE(noGap.frame("header"));
    EXPECT_TRUE(noGap.dumpText().contains("'FULL MOON'")) << noGap.dumpText().toStdString();
    EXPECT_EQ(noGap.frame("moon")->size(), QSizeF(44, 44));
    // Without weather: both labels show the dash.
    EXPECT_EQ(noGap.dumpText().count(QString::fromUtf8("'\u2013'")), 2);

    s.titleGap = 6;
    const Layout gap = layout(SkyFace::view(s, nullptr), QSizeF(340, 170), kb::test::at(now));
    EXPECT_TRUE(gap.frame("header"));
    EXPECT_FALSE(gap.frame("phase"));
    EXPECT_EQ(gap.frame("moon")->size(), QSizeF(44, 44));  // a wider face only widens the arc
}

TEST(SkyFace, SunOnTheArcWithWeather) {
    kb::test::ScopedTimeZone tz("UTC");
    WeatherSnapshot w;
    w.sunrise = local(2025, 6, 10, 6, 0);
    w.sunset = local(2025, 6, 10, 18, 0);
    const Layout l = layout(SkyFace::view(style(Skin::paper), &w), QSizeF(170, 170), kb::test::at(local(2025, 6, 10, 12, 0), 0));
    const QRectF arc = *l.frame("arc");
    const QRectF sun = *l.frame("sun");
    EXPECT_NEAR(sun.center().x(), arc.center().x(), 1e-6);
    EXPECT_NEAR(sun.center().y(), arc.top() + 2, 1e-6);
    const Layout night = layout(SkyFace::view(style(Skin::paper), &w), QSizeF(170, 170), kb::test::at(local(2025, 6, 10, 22, 0)));
    EXPECT_FALSE(night.frame("sun"));
}
