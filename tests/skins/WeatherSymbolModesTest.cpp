// The weather widgets draw their condition symbol in the mode their design names: read back from
// the widget as the desktop draws it, for a clear day, a rainy night and a thunderstorm. With
// KB_RENDER_DIR set the pictures are kept (weather-<skin>-<state>.png).
#include "main/core/Skin.h"
#include "main/core/ThemeAccent.h"
#include "main/core/WidgetKinds.h"
#include "main/services/WeatherService.h"
#include "main/skins/groove/GroovePalette.h"
#include "main/skins/grove/GrovePalette.h"
#include "main/skins/neon/NeonPalette.h"
#include "main/tools/PreviewRenderer.h"
#include "platform/view/Layout.h"
#include "tests/support/CannedForecast.h"
#include "tests/support/KeptPictures.h"

#include <gtest/gtest.h>

namespace kb {
namespace {

// The colours the symbol set gives the parts in their own right.
const QColor sunYellow(0xFF, 0xCC, 0x1F), cloudWhite(0xED, 0xF0, 0xF5), rainBlue(0x3D, 0x9D, 0xF2);

struct State {
    const char* name;
    int code;
    bool isDay;
};
const State clearDay{"clear-day", 0, true}, rainyNight{"rainy-night", 61, false}, thunderstorm{"thunderstorm", 95, true};

struct Probe {
    QImage image;
    QRectF symbol;  // the symbol's frame, in the picture's pixels

    // Pixels of the symbol's frame (and a little around it) within `tolerance` of `colour`.
    int count(const QColor& colour, int tolerance = 10) const {
        const QRect area = symbol.adjusted(-4, -4, 4, 4).toAlignedRect().intersected(image.rect());
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
                    std::abs(c.blue() - colour.blue()) <= tolerance)
                    ++n;
            }
        return n;
    }
};

constexpr double scale = 2;

// The skin's weather widget for the state, rendered as the desktop draws it; `symbolId` names the
// symbol's frame (empty: the face shows none).
Probe probe(Skin skin, State state, const char* symbolId) {
    test::CannedForecast forecast(state.code, state.isDay);
    EXPECT_TRUE(forecast.service.snapshot());
    FaceEnvironment env = PreviewRenderer::sampleEnvironment(false);
    env.weather = &forecast.service;
    const QSizeF size = kb::size(sizeClass(skin, WidgetKind::weather));
    const view::View widget = PreviewRenderer::standardWidget(WidgetKind::weather, skin, env, false);
    const view::Layout l = view::layout(widget, size, PreviewRenderer::renderOptions(scale));
    const std::optional<QRectF> frame = l.frame(QString::fromLatin1(symbolId));
    if (*symbolId) {
        EXPECT_TRUE(frame) << symbolId;
    }
    Probe p{view::renderImage(widget, size, scale, PreviewRenderer::renderOptions(scale)), QRectF()};
    if (frame) p.symbol = QRectF(frame->topLeft() * scale, frame->size() * scale);
    test::keep(p.image, QStringLiteral("weather-%1-%2.png").arg(rawValue(skin), QString::fromLatin1(state.name)));
    return p;
}

}  // namespace

TEST(WeatherSymbolModes, MulticolourFacesShowTheSymbolsOwnColours) {
    // glass (the minimal group's weather), aero, quest, cork's polaroid.
    const std::pair<Skin, const char*> faces[] = {{Skin::glass, "glass.weather.symbol"},
                                                  {Skin::aero, "aero.weather.symbol"},
                                                  {Skin::quest, "quest.weather.symbol"},
                                                  {Skin::cork, "cork.polaroid.symbol"}};
    for (const auto& [skin, id] : faces) {
        SCOPED_TRACE(rawValue(skin).toStdString());
        EXPECT_GE(probe(skin, clearDay, id).count(sunYellow), 40);
        const Probe rain = probe(skin, rainyNight, id);
        EXPECT_GE(rain.count(cloudWhite, 6), 40);
        EXPECT_GE(rain.count(rainBlue), 4);
        const Probe storm = probe(skin, thunderstorm, id);
        EXPECT_GE(storm.count(sunYellow), 8);  // the bolt
        EXPECT_GE(storm.count(cloudWhite, 6), 40);
    }
}

TEST(WeatherSymbolModes, PaletteFacesTakeTheirTwoColoursAndNeonsSecondFollowsTheAccent) {
    for (State state : {rainyNight, thunderstorm}) {
        SCOPED_TRACE(state.name);
        const Probe groove = probe(Skin::groove, state, "groove.weather.symbol");
        EXPECT_GE(groove.count(GrooveSkin::cream, 3), 60);
        EXPECT_GE(groove.count(GrooveSkin::mustard(), 3), 8);
        const Probe neon = probe(Skin::neon, state, "neon.weather.symbol");
        EXPECT_GE(neon.count(NeonSkin::cyan, 3), 60);
        EXPECT_GE(neon.count(NeonSkin::pinkDefault, 3), 8);
    }
    // The accent recolours neon's secondary layer and nothing else of the symbol.
    const QColor green(0, 200, 0);
    ThemeAccent::shared().set(green, Skin::neon);
    const Probe accented = probe(Skin::neon, rainyNight, "neon.weather.symbol");
    ThemeAccent::shared().set(std::nullopt, Skin::neon);
    EXPECT_GE(accented.count(NeonSkin::cyan, 3), 60);
    EXPECT_GE(accented.count(green, 3), 8);
    EXPECT_EQ(accented.count(NeonSkin::pinkDefault, 3), 0);
    // A clear night shows the moon and its stars in the two colours too; by day the sun replaces it.
    const Probe night = probe(Skin::groove, State{"clear-night", 0, false}, "groove.weather.symbol");
    EXPECT_GE(night.count(GrooveSkin::cream, 3), 60);
    EXPECT_GE(night.count(GrooveSkin::mustard(), 3), 8);
}

TEST(WeatherSymbolModes, HierarchicalFacesDrawTheLowerLayersFainter) {
    // grove in sage, obsidian (the modern group) in its accent: the cloud solid, the rain over the
    // pane at half the colour's opacity, so no solid rain-coloured pixel.
    for (State state : {rainyNight, thunderstorm}) {
        SCOPED_TRACE(state.name);
        const Probe grove = probe(Skin::grove, state, "grove.weather.symbol");
        EXPECT_GE(grove.count(GroveSkin::sage, 3), 40);
        EXPECT_EQ(grove.count(rainBlue), 0);
        (void)probe(Skin::obsidian, state, "night.weather.symbol");
    }
    (void)probe(Skin::grove, clearDay, "grove.weather.symbol");
    (void)probe(Skin::obsidian, clearDay, "night.weather.symbol");
    // Neon's and groove's clear day show their suns instead of a symbol.
    (void)probe(Skin::neon, clearDay, "");
    (void)probe(Skin::groove, clearDay, "");
}

}  // namespace kb
