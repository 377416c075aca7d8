// The neon palette and pieces: tube colours and what the accent recolours, the font floor, the
// chrome fill, the signs' flicker schedule, the retro sun's bands and the cassette's reels.
#include "main/core/base/Color.h"
#include "main/core/ThemeAccent.h"
#include "main/skins/neon/NeonPalette.h"
#include "main/skins/neon/NeonPieces.h"
#include "platform/view/Layout.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::NeonSkin {

namespace {

// An accent override for the neon skin for the length of a test.
struct AccentScope {
    test::ScopedDefaults defaults;
    ThemeAccent accents;
    explicit AccentScope(std::optional<QColor> colour) {
        ThemeAccent::reload();
        accents.set(colour, Skin::neon);
    }
    ~AccentScope() {
        accents.set(std::nullopt, Skin::neon);
        ThemeAccent::reload();
    }
};

QDateTime at(double secondsSinceReference) {
    return Schedule::stillDate().addMSecs(static_cast<qint64>(std::llround(secondsSinceReference * 1000)));
}

// The most opaque pixel of an image.
int maxAlpha(const QImage& img) {
    int top = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) top = std::max(top, qAlpha(img.pixel(x, y)));
    return top;
}

}  // namespace

TEST(NeonPalette, TubeColoursAlternateAndOnlyThePinkOnesFollowTheAccent) {
    const std::vector<WidgetKind> pinkKinds{WidgetKind::clock,  WidgetKind::cpu,       WidgetKind::disk,
                                            WidgetKind::network, WidgetKind::processes, WidgetKind::events,
                                            WidgetKind::photo,  WidgetKind::reminders, WidgetKind::sky,
                                            WidgetKind::quote};
    const QColor green = srgb(0, 1, 0);
    for (std::optional<QColor> accent : {std::optional<QColor>(), std::optional<QColor>(green)}) {
        AccentScope scope(accent);
        const QColor expectedPink = accent.value_or(srgb(1.0, 0.2, 0.8));
        EXPECT_EQ(pink(), expectedPink);
        EXPECT_EQ(tube(std::nullopt), expectedPink);
        for (WidgetKind kind : allWidgetKinds) {
            const bool isPink = std::find(pinkKinds.begin(), pinkKinds.end(), kind) != pinkKinds.end();
            EXPECT_EQ(tube(kind), isPink ? expectedPink : srgb(0.2, 0.9, 1.0)) << rawValue(kind).toStdString();
        }
        // A sign made without a colour takes the accent of the moment.
        EXPECT_EQ(Sign{QStringLiteral("cpu")}.color, expectedPink);
    }
}

TEST(NeonPalette, FontsKeepTheFloorAndTheChromeFillFollowsTheAccent) {
    for (const Font& f : {script(8), chrome(8), caps(8)}) EXPECT_EQ(f.size, 10.5) << f.requestedName.toStdString();
    EXPECT_EQ(script(30).requestedName, "SignPainter-HouseScriptSemibold");
    EXPECT_EQ(chrome(44).requestedName, "Avenir-HeavyOblique");
    EXPECT_EQ(caps(12).requestedName, "Futura-Medium");

    const QColor green = srgb(0, 1, 0);
    AccentScope scope(green);
    const Stops expected{{0.0, srgb(0.85, 0.97, 1.0)}, {0.46, srgb(0.2, 0.9, 1.0)}, {0.5, srgb(0.25, 0.08, 0.4)},
                         {0.56, green},                {1.0, srgb(1.0, 0.9, 0.4)}};
    EXPECT_EQ(chromeFill().stops, expected);
    EXPECT_EQ(chromeFill().start, UnitPoint::top);
    EXPECT_EQ(chromeFill().end, UnitPoint::bottom);
}

// The colour down a chrome number: a solid block, as tall as the line, shows the fill's profile.
TEST(NeonChromeNumber, ColourProfileTopToBottom) {
    const QSizeF size(120, 160);
    const View number = ChromeNumber{QStringLiteral("\u2588"), 100}.body();
    const Layout l = test::placed(number, size);
    const QRectF box = test::frameOf(l, QStringLiteral("neon.chrome"));
    const QImage img = renderImage(number.frame(size.width(), size.height()), size, 1);
    auto at = [&](double fraction) { return img.pixelColor(int(box.center().x()), int(box.top() + fraction * box.height())); };
    struct Case { double fraction; QColor colour; } cases[] = {
        {0.02, srgb(0.85, 0.97, 1.0)}, {0.46, srgb(0.2, 0.9, 1.0)}, {0.5, srgb(0.25, 0.08, 0.4)},
        {0.56, srgb(1.0, 0.2, 0.8)},
        // The block stops short of the box's bottom edge; at 0.8 the fill is past halfway to yellow.
        {0.8, srgb(1.0, 0.2 + 0.7 * 0.24 / 0.44, 0.8 - 0.4 * 0.24 / 0.44)},
    };
    for (const Case& c : cases) {
        const QColor got = at(c.fraction);
        EXPECT_NEAR(got.red(), c.colour.red(), 14) << c.fraction;
        EXPECT_NEAR(got.green(), c.colour.green(), 14) << c.fraction;
        EXPECT_NEAR(got.blue(), c.colour.blue(), 14) << c.fraction;
    }
}

TEST(NeonSign, FlickerSchedule) {
    const QString eight = QStringLiteral("download"), three = QStringLiteral("cpu");
    struct Case { QString text; double t; double opacity; } cases[] = {
        {eight, 0.0, 1.0},          {eight, 0.03, 1.0},          {eight, 0.045, 0.35}, {eight, 0.08, 0.9},
        {eight, 0.385, 0.9},        {eight, 0.395, 1.0},         {eight, 11 * 1e5 + 0.05, 0.35},
        {three, 6.88, 1.0},         {three, 6.895, 0.35},        {three, 7.235, 0.9},  {three, 7.245, 1.0},
        // A cluster of a letter and its accent is one character.
        {QStringLiteral("cafe\u0301"), 11 - 4 * 1.37 + 0.01, 0.35},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Sign::opacity(c.text, c.t), c.opacity) << c.text.toStdString() << " at " << c.t;
    // The still frame (t = 0) is steady for every length up to 208 characters, and 209 is the first
    // that would stutter in it.
    for (int n = 1; n <= 208; ++n) ASSERT_EQ(Sign::opacity(QString(n, QLatin1Char('x')), 0), 1.0) << n;
    EXPECT_LT(Sign::opacity(QString(209, QLatin1Char('x')), 0), 1.0);
}

TEST(NeonSign, DrawsAtTheFlickersLightAndWakesForTheNextBurst) {
    const View sign = Sign{QStringLiteral("download"), 30, srgb(1, 0, 0)}.body();
    const QSizeF size(200, 60);
    auto drawn = [&](double t) {
        LayoutOptions o;
        o.now = at(t);
        return maxAlpha(renderImage(sign.frame(size.width(), size.height()), size, 1, o));
    };
    const int steady = drawn(5), dim = drawn(11 * 1000 + 0.045), bright = drawn(11 * 1000 + 0.08);
    // The glows under the letters add to their light, so the levels are compared, not matched.
    EXPECT_EQ(steady, 255);
    EXPECT_LT(dim, 0.5 * 255);
    EXPECT_GT(bright, dim + 80);
    EXPECT_LT(bright, 250);
    // Between bursts the sign sleeps until the next one opens, 0.04 s after a multiple of 11 s.
    LayoutOptions o = test::at(at(5));
    const Layout l = layout(sign.frame(size.width(), size.height()), size, o);
    ASSERT_TRUE(l.nextUpdate());
    EXPECT_NEAR(Schedule::secondsSinceReference(*l.nextUpdate()), 11.04, 0.002);
}

TEST(NeonSign, LongTextStaysOnOneLine) {
    const QString words = QStringLiteral("Location services are off for this computer");
    const Layout l = test::placed(Sign{words, 24}.body(), QSizeF(150, 80));
    const auto texts = test::entries(l, QStringLiteral("neon.sign"));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FALSE(texts[0].text.contains(QLatin1Char('\n')));
    EXPECT_LE(texts[0].rect.width(), 150);
}

TEST(NeonRetroSun, BandsAndDisc) {
    const double rows[][2] = {{0.538, 0.613}, {0.643, 0.708}, {0.750, 0.805}, {0.859, 0.904}, {0.970, 1.005}, {1.083, 1.108}};
    const auto bands = RetroSun::bands();
    for (size_t i = 0; i < bands.size(); ++i) {
        EXPECT_NEAR(bands[i].top, rows[i][0], 1e-9) << i;
        EXPECT_NEAR(bands[i].bottom, rows[i][1], 1e-9) << i;
    }
    EXPECT_EQ(RetroSun::square(QSizeF(78, 40)), QRectF(19, 0, 40, 40));
    EXPECT_EQ(RetroSun::square(QSizeF(78, 78)), QRectF(0, 0, 78, 78));

    // Drawn at 200 points square: shaded above 0.52, dark in the gaps, nothing outside the disc;
    // the top is yellow and the lowest band's sliver leans to the pink.
    const QImage img = renderImage(RetroSun{}.body().frame(200, 200), QSizeF(200, 200), 1);
    auto alphaAt = [&](double y) { return qAlpha(img.pixel(100, int(y * 200))); };
    EXPECT_EQ(alphaAt(0.30), 255);
    EXPECT_EQ(alphaAt(0.575), 255);   // band 0
    EXPECT_LT(alphaAt(0.528), 200);   // the first gap, lit only by the glow
    EXPECT_LT(alphaAt(0.728), 200);   // the gap below band 1
    EXPECT_EQ(alphaAt(0.78), 255);    // band 2
    EXPECT_LT(qAlpha(img.pixel(5, 5)), 40);  // the square's corner lies outside the disc
    const QColor top = img.pixelColor(100, 20), low = img.pixelColor(100, 175);
    EXPECT_GT(top.green(), 190);
    EXPECT_GT(low.blue(), top.blue() + 60);
}

TEST(NeonCassette, ReelsAndSpokesByPosition) {
    struct Case { double progress, supply, takeUp; } reels[] = {
        {0, 14, 9}, {0.5, 11.5, 11.5}, {1, 9, 14}, {1.7, 9, 14}, {-1, 14, 9}, {std::nan(""), 14, 9},
    };
    for (const Case& c : reels) {
        EXPECT_DOUBLE_EQ(Cassette::supplyRadius(c.progress), c.supply) << c.progress;
        EXPECT_DOUBLE_EQ(Cassette::takeUpRadius(c.progress), c.takeUp) << c.progress;
    }
    using A = std::array<double, 3>;
    EXPECT_EQ(Cassette::spokes(0), (A{0, 60, 120}));
    EXPECT_EQ(Cassette::spokes(180), (A{180, 240, 300}));
    EXPECT_EQ(Cassette::spokes(400), (A{40, 100, 160}));

    const Layout l = test::placed(Cassette{0, 0.5}.body(), QSizeF(98, 64));
    const auto circles = test::entries(l, QStringLiteral("neon.reel"));
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0].rect.size(), QSizeF(23, 23));
    EXPECT_EQ(circles[1].rect.size(), QSizeF(23, 23));
    EXPECT_DOUBLE_EQ(circles[1].rect.center().x() - circles[0].rect.center().x(), 50);  // 28 + 22
    EXPECT_DOUBLE_EQ(circles[0].rect.center().y(), 31);  // lifted a point
}

TEST(NeonGauge, CaptionInCapitalsAndTheTraceOnlyWithValues) {
    auto gauge = [](std::optional<std::vector<double>> values) {
        return test::placed(Gauge{.label = QStringLiteral("cpu"), .figure = QStringLiteral("29"),
                                  .caption = QStringLiteral("load 2.20"), .values = std::move(values)}
                                .body(),
                            QSizeF(170, 170));
    };
    const Layout with = gauge(std::vector<double>(60, 0.5));
    EXPECT_EQ(test::textOf(with, QStringLiteral("neon.gauge.caption")), "LOAD 2.20");
    const QRectF trace = test::frameOf(with, QStringLiteral("neon.trace"));
    EXPECT_EQ(trace.height(), 26);
    EXPECT_EQ(trace.left(), 20);
    EXPECT_EQ(trace.width(), 130);
    EXPECT_EQ(trace.bottom(), 158);
    EXPECT_FALSE(gauge(std::nullopt).frame(QStringLiteral("neon.trace")));
}

}  // namespace kb::NeonSkin
