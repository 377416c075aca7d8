#include "platform/view/Symbols.h"

#include "main/core/WidgetKinds.h"
#include "main/services/WeatherService.h"
#include "platform/Resources.h"
#include "platform/view/Layout.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtConcurrent/QtConcurrent>
#include <gtest/gtest.h>
#include <map>

namespace {

QStringList indexNames() {
    QFile file(kb::Resources::path(QStringLiteral("symbols/INDEX.txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QStringList names;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty()) names.append(QString::fromUtf8(line.trimmed()));
    return names;
}

QImage render(const QString& name, int side, const QColor& tint = Qt::black,
              kb::FontWeight weight = kb::FontWeight::regular) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    kb::Symbols::draw(p, name, QRectF(0, 0, side, side), tint, weight);
    return image;
}

QImage render(const QString& name, int side, const kb::Symbols::Style& style) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    kb::Symbols::draw(p, name, QRectF(0, 0, side, side), style);
    return image;
}

// Total alpha of the picture, in whole pixels.
double ink(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) sum += qAlpha(image.pixel(x, y)) / 255.0;
    return sum;
}

}  // namespace

TEST(Symbols, IndexListsExactlyTheShippedFiles) {
    const QStringList index = indexNames();
    ASSERT_FALSE(index.isEmpty()) << "resources/symbols/INDEX.txt is missing or empty";
    for (int i = 1; i < index.size(); ++i)
        EXPECT_LT(index[i - 1].toUtf8(), index[i].toUtf8()) << "INDEX.txt is not sorted and unique at " << index[i].toStdString();
    EXPECT_EQ(kb::Symbols::allNames(), index);
    for (const QString& name : index) EXPECT_TRUE(kb::Symbols::exists(name)) << name.toStdString();
}

TEST(Symbols, EveryIndexedSymbolDrawsAPartialMask) {
    for (const QString& name : indexNames()) {
        const QImage image = render(name, 24);
        const double covered = ink(image);
        EXPECT_GT(covered, 24.0) << name.toStdString() << " draws (almost) nothing";
        EXPECT_LT(covered, 24.0 * 24 * 0.8) << name.toStdString() << " fills its box";
        // Something inside the box stays clear, and nothing is drawn only at the very edge.
        EXPECT_GT(ink(image.copy(4, 4, 16, 16)), 4.0) << name.toStdString();
    }
}

TEST(Symbols, FilledVariantsCarryMoreInkThanTheirOutlines) {
    const QStringList names = indexNames();
    int pairs = 0;
    for (const QString& name : names) {
        if (!name.endsWith(QStringLiteral(".fill"))) continue;
        const QString outline = name.chopped(5);
        if (!names.contains(outline)) continue;
        ++pairs;
        EXPECT_GT(ink(render(name, 48)), ink(render(outline, 48)) * 1.05) << name.toStdString();
    }
    EXPECT_GE(pairs, 10);
}

TEST(Symbols, EveryWidgetKindSymbolShips) {
    const QStringList index = indexNames();
    for (kb::WidgetKind kind : kb::allWidgetKinds) {
        const QString name = kb::symbol(kind);
        EXPECT_TRUE(index.contains(name)) << name.toStdString();
        EXPECT_TRUE(kb::Symbols::exists(name)) << name.toStdString();
    }
}

TEST(Symbols, WeatherSymbolsShipFilledAndAsOutlines) {
    // Several faces draw the weather code's symbol with ".fill" taken out of the name.
    for (const char* filled : {"sun.max.fill", "moon.stars.fill", "cloud.sun.fill", "cloud.moon.fill", "cloud.fill",
                               "cloud.fog.fill", "cloud.drizzle.fill", "cloud.rain.fill", "cloud.snow.fill",
                               "cloud.heavyrain.fill", "cloud.bolt.rain.fill"}) {
        const QString name = QString::fromLatin1(filled);
        EXPECT_TRUE(kb::Symbols::exists(name)) << filled;
        EXPECT_TRUE(kb::Symbols::exists(QString(name).remove(QStringLiteral(".fill")))) << filled;
    }
}

TEST(Symbols, TintColoursEveryDrawnPixel) {
    const QColor tint(200, 30, 40);
    const QImage image = render(QStringLiteral("square.grid.2x2.fill"), 48, tint);
    // The middle of the top-left square is solid.
    EXPECT_EQ(image.pixelColor(12, 12), tint);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 255) continue;
            ASSERT_EQ(c.rgb(), tint.rgb()) << x << "," << y;
        }
    // A translucent tint keeps its alpha.
    const QImage faint = render(QStringLiteral("square.grid.2x2.fill"), 48, QColor(0, 0, 255, 128));
    EXPECT_NEAR(faint.pixelColor(12, 12).alpha(), 128, 1);
    EXPECT_EQ(faint.pixelColor(12, 12).blue(), 255);
}

TEST(Symbols, UnknownNamesDrawNothing) {
    for (const QString& name : {QString(), QStringLiteral("no.such.symbol"), QStringLiteral("../Info"),
                                QStringLiteral("INDEX"), QStringLiteral("cloud.sun.fill.svg"),
                                QStringLiteral("Cloud")}) {
        EXPECT_FALSE(kb::Symbols::exists(name)) << name.toStdString();
        EXPECT_EQ(ink(render(name, 24)), 0.0) << name.toStdString();
        EXPECT_TRUE(kb::Symbols::naturalSize(name, 17, kb::FontWeight::regular).isEmpty());
    }
    // A degenerate box or a transparent tint draws nothing either.
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    kb::Symbols::draw(p, QStringLiteral("xmark"), QRectF(0, 0, 0, 24), Qt::black, kb::FontWeight::regular);
    kb::Symbols::draw(p, QStringLiteral("xmark"), QRectF(0, 0, 24, 24), Qt::transparent, kb::FontWeight::regular);
    p.end();
    EXPECT_EQ(ink(image), 0.0);
}

TEST(Symbols, NaturalSizeIsOneBoxPerPoint) {
    EXPECT_EQ(kb::Symbols::naturalSize(QStringLiteral("play.fill"), 17, kb::FontWeight::regular), QSizeF(17, 17));
    EXPECT_EQ(kb::Symbols::naturalSize(QStringLiteral("globe"), 10.5, kb::FontWeight::bold), QSizeF(10.5, 10.5));
    EXPECT_TRUE(kb::Symbols::naturalSize(QStringLiteral("globe"), 0, kb::FontWeight::bold).isEmpty());
    EXPECT_TRUE(kb::Symbols::naturalSize(QStringLiteral("globe"), std::nan(""), kb::FontWeight::bold).isEmpty());
}

TEST(Symbols, AspectKeptAndCentredInAWideBox) {
    QImage image(72, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    kb::Symbols::draw(p, QStringLiteral("square.grid.2x2.fill"), QRectF(0, 0, 72, 24), Qt::black,
                      kb::FontWeight::regular);
    p.end();
    EXPECT_EQ(ink(image.copy(0, 0, 24, 24)), 0.0);
    EXPECT_EQ(ink(image.copy(48, 0, 24, 24)), 0.0);
    EXPECT_NEAR(ink(image.copy(24, 0, 24, 24)), ink(render(QStringLiteral("square.grid.2x2.fill"), 24)), 0.5);
}

TEST(Symbols, HeavierWeightsDrawThickerOutlines) {
    const double light = ink(render(QStringLiteral("xmark"), 48, Qt::black, kb::FontWeight::ultraLight));
    const double regular = ink(render(QStringLiteral("xmark"), 48, Qt::black, kb::FontWeight::regular));
    const double black = ink(render(QStringLiteral("xmark"), 48, Qt::black, kb::FontWeight::black));
    EXPECT_LT(light * 1.5, regular);
    EXPECT_LT(regular * 1.4, black);
    for (int w = 0; w < 9; ++w) EXPECT_GT(kb::Symbols::strokeScale(static_cast<kb::FontWeight>(w)), 0.0);
    EXPECT_EQ(kb::Symbols::strokeScale(kb::FontWeight::regular), 1.0);
}

TEST(Symbols, DrawsAtTheDeviceResolution) {
    // Painter scaled by 2, and an image with device pixel ratio 2, both give the 48-pixel picture.
    const QImage direct = render(QStringLiteral("globe"), 48);
    QImage scaled(48, 48, QImage::Format_ARGB32_Premultiplied);
    scaled.fill(Qt::transparent);
    {
        QPainter p(&scaled);
        p.scale(2, 2);
        kb::Symbols::draw(p, QStringLiteral("globe"), QRectF(0, 0, 24, 24), Qt::black, kb::FontWeight::regular);
    }
    QImage retina(48, 48, QImage::Format_ARGB32_Premultiplied);
    retina.setDevicePixelRatio(2);
    retina.fill(Qt::transparent);
    {
        QPainter p(&retina);
        kb::Symbols::draw(p, QStringLiteral("globe"), QRectF(0, 0, 24, 24), Qt::black, kb::FontWeight::regular);
    }
    int differing = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            if (std::abs(qAlpha(direct.pixel(x, y)) - qAlpha(scaled.pixel(x, y))) > 8) ++differing;
            if (std::abs(qAlpha(direct.pixel(x, y)) - qAlpha(retina.pixel(x, y))) > 8) ++differing;
        }
    EXPECT_EQ(differing, 0);
}

TEST(Symbols, ConcurrentDrawingGivesTheSamePictures) {
    const QStringList names = indexNames().mid(0, 24);
    QList<QImage> expected;
    for (const QString& name : names) expected.append(render(name, 32, Qt::black, kb::FontWeight::semibold));
    QList<int> jobs;
    for (int i = 0; i < names.size() * 4; ++i) jobs.append(i);
    const QList<bool> same = QtConcurrent::blockingMapped(jobs, [&](int i) {
        const int n = i % names.size();
        return render(names[n], 32, Qt::black, kb::FontWeight::semibold) == expected[n];
    });
    for (bool s : same) EXPECT_TRUE(s);
}

// MARK: Rendering modes

namespace {

using kb::Symbols::Layer;
using kb::Symbols::RenderingMode;
using kb::Symbols::Style;

// The colours the weather symbols' parts have in their own right, told apart loosely.
enum class Hue { sun, moon, cloud, water, fog };

bool looksLike(Hue hue, const QColor& c) {
    const int r = c.red(), g = c.green(), b = c.blue();
    const int spread = std::max({r, g, b}) - std::min({r, g, b});
    switch (hue) {
    case Hue::sun: return r >= 220 && g >= 170 && g <= 235 && b <= 90;
    case Hue::moon: return r >= 235 && g >= 215 && b >= 120 && b <= 200;
    case Hue::cloud: return std::min({r, g, b}) >= 215 && spread <= 15;
    case Hue::water: return b >= 200 && b - r >= 60;
    case Hue::fog: return r >= 140 && r <= 200 && spread <= 25;
    }
    return false;
}

struct LayerCase {
    Layer level;
    Hue hue;
};

// Every symbol the weather codes name, with its layers back to front.
const std::map<QString, std::vector<LayerCase>>& weatherLayers() {
    static const std::map<QString, std::vector<LayerCase>> table{
        {"sun.max.fill", {{Layer::primary, Hue::sun}}},
        {"moon.stars.fill", {{Layer::primary, Hue::moon}, {Layer::secondary, Hue::moon}}},
        {"cloud.sun.fill", {{Layer::secondary, Hue::sun}, {Layer::primary, Hue::cloud}}},
        {"cloud.moon.fill", {{Layer::secondary, Hue::moon}, {Layer::primary, Hue::cloud}}},
        {"cloud.fill", {{Layer::primary, Hue::cloud}}},
        {"cloud.fog.fill", {{Layer::primary, Hue::cloud}, {Layer::secondary, Hue::fog}}},
        {"cloud.drizzle.fill", {{Layer::primary, Hue::cloud}, {Layer::secondary, Hue::water}}},
        {"cloud.rain.fill", {{Layer::primary, Hue::cloud}, {Layer::secondary, Hue::water}}},
        {"cloud.heavyrain.fill", {{Layer::primary, Hue::cloud}, {Layer::secondary, Hue::water}}},
        {"cloud.snow.fill", {{Layer::primary, Hue::cloud}, {Layer::secondary, Hue::water}}},
        {"cloud.bolt.rain.fill", {{Layer::primary, Hue::cloud}, {Layer::secondary, Hue::sun}, {Layer::tertiary, Hue::water}}},
    };
    return table;
}

// Every code of the table and a few it does not know.
const int weatherCodes[] = {0,  1,  2,  3,  45, 48, 51, 53, 55, 56, 57, 61, 63, 65, 66, 67, 71, 73,
                            75, 77, 80, 81, 82, 85, 86, 95, 96, 99, 4,  -1, 100};

const QColor red(200, 30, 40), green(20, 180, 60), blue(30, 60, 220);

Style style(RenderingMode mode, QColor primary = Qt::black, std::optional<QColor> secondary = std::nullopt,
            std::optional<QColor> tertiary = std::nullopt) {
    Style s;
    s.mode = mode;
    s.primary = primary;
    s.secondary = secondary;
    s.tertiary = tertiary;
    return s;
}

// The pixels of each level: where a palette of red, green and blue draws that colour solidly.
std::map<Layer, std::vector<QPoint>> levelPixels(const QString& name, int side) {
    const QImage image = render(name, side, style(RenderingMode::palette, red, green, blue));
    std::map<Layer, std::vector<QPoint>> out;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 255) continue;
            if (c.rgb() == red.rgb()) out[Layer::primary].push_back({x, y});
            else if (c.rgb() == green.rgb()) out[Layer::secondary].push_back({x, y});
            else if (c.rgb() == blue.rgb()) out[Layer::tertiary].push_back({x, y});
        }
    return out;
}

}  // namespace

TEST(SymbolModes, EveryWeatherSymbolDrawsItsLayersInEachMode) {
    constexpr int side = 96;
    for (int code : weatherCodes)
        for (bool isDay : {true, false}) {
            const QString name = kb::WeatherCode::symbol(code, isDay);
            SCOPED_TRACE(QStringLiteral("code %1 %2: %3").arg(code).arg(isDay ? "day" : "night", name).toStdString());
            const auto found = weatherLayers().find(name);
            ASSERT_NE(found, weatherLayers().end());
            const std::vector<LayerCase>& expected = found->second;
            std::vector<Layer> levels;
            for (const LayerCase& l : expected) levels.push_back(l.level);
            EXPECT_EQ(kb::Symbols::layers(name), levels);

            // Palette: each level in its own colour, and no colour for a level the symbol lacks.
            const auto pixels = levelPixels(name, side);
            for (Layer level : {Layer::primary, Layer::secondary, Layer::tertiary}) {
                const bool has = std::find(levels.begin(), levels.end(), level) != levels.end();
                const size_t count = pixels.count(level) ? pixels.at(level).size() : 0;
                if (has) EXPECT_GE(count, 12u) << "level " << int(level);
                else EXPECT_EQ(count, 0u) << "level " << int(level);
            }

            // Multicolour: each level's pixels in the colour of its part (the sun yellow, rain blue …).
            const QImage own = render(name, side, style(RenderingMode::multicolor));
            for (const LayerCase& l : expected) {
                const auto& at = pixels.at(l.level);
                const auto matching = std::count_if(at.begin(), at.end(), [&](QPoint p) { return looksLike(l.hue, own.pixelColor(p)); });
                EXPECT_GE(double(matching), 0.95 * double(at.size())) << "level " << int(l.level);
            }

            // Hierarchical: the tint everywhere, the lower levels at their lower opacity.
            QColor tint = red;
            const QImage shaded = render(name, side, style(RenderingMode::hierarchical, tint));
            for (const auto& [level, at] : pixels) {
                const double opacity = level == Layer::primary     ? 1.0
                                       : level == Layer::secondary ? kb::Symbols::secondaryOpacity
                                                                   : kb::Symbols::tertiaryOpacity;
                for (QPoint p : at) {
                    const QColor c = shaded.pixelColor(p);
                    ASSERT_NEAR(c.alpha(), 255 * opacity, 1.5) << "level " << int(level) << " at " << p.x() << "," << p.y();
                    ASSERT_NEAR(c.red(), tint.red(), 2);
                    ASSERT_NEAR(c.green(), tint.green(), 2);
                }
            }

            // Monochrome: the one-colour picture, as drawn with a plain tint.
            EXPECT_EQ(render(name, side, style(RenderingMode::monochrome, tint)), render(name, side, tint));
        }
}

TEST(SymbolModes, APaletteOfTwoColoursGivesTheTertiaryLayerTheSecond) {
    const QColor cream(247, 230, 194), mustard(235, 184, 61);
    const QImage two = render(QStringLiteral("cloud.bolt.rain.fill"), 96, style(RenderingMode::palette, cream, mustard));
    const auto pixels = levelPixels(QStringLiteral("cloud.bolt.rain.fill"), 96);
    for (const auto& [level, at] : pixels)
        for (QPoint p : at) ASSERT_EQ(two.pixelColor(p).rgb(), (level == Layer::primary ? cream : mustard).rgb()) << int(level);
    // With the primary colour alone, every layer takes it.
    const QImage one = render(QStringLiteral("cloud.bolt.rain.fill"), 96, style(RenderingMode::palette, cream));
    for (const auto& [level, at] : pixels)
        for (QPoint p : at) ASSERT_EQ(one.pixelColor(p).rgb(), cream.rgb()) << int(level);
}

TEST(SymbolModes, APartBehindAnotherIsDrawnWholeWhereColourTellsThemApart) {
    // The one-colour picture cuts a gap around the cloud in front of the sun or the moon; the
    // layers meet.
    for (const char* name : {"cloud.sun.fill", "cloud.moon.fill"}) {
        const auto pixels = levelPixels(QString::fromLatin1(name), 96);
        const QImage layered = render(QString::fromLatin1(name), 96, style(RenderingMode::palette, red, green));
        const QImage plain = render(QString::fromLatin1(name), 96, red);
        int touching = 0, gapped = 0;
        for (QPoint p : pixels.at(Layer::secondary)) {
            bool nextToCloud = false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    nextToCloud = nextToCloud || layered.pixelColor(p + QPoint(dx, dy)).rgb() == red.rgb();
            if (!nextToCloud) continue;
            ++touching;
            if (plain.pixelColor(p).alpha() == 0) ++gapped;
        }
        EXPECT_GE(touching, 20) << name;
        EXPECT_GE(gapped, touching / 2) << name;
    }
}

TEST(SymbolModes, ASymbolInOnePieceDrawsItsOneColourPictureInEveryMode) {
    const QImage plain = render(QStringLiteral("play.fill"), 48, red);
    EXPECT_TRUE(kb::Symbols::layers(QStringLiteral("play.fill")).empty());
    for (RenderingMode mode : {RenderingMode::hierarchical, RenderingMode::palette, RenderingMode::multicolor})
        EXPECT_EQ(render(QStringLiteral("play.fill"), 48, style(mode, red, green, blue)), plain) << int(mode);
    EXPECT_TRUE(kb::Symbols::layers(QStringLiteral("no.such.symbol")).empty());
    EXPECT_EQ(ink(render(QStringLiteral("no.such.symbol"), 48, style(RenderingMode::multicolor))), 0.0);
}

TEST(SymbolModes, TheViewKitPassesTheModeAndPaletteDown) {
    using namespace kb::view;
    const QString name = QStringLiteral("cloud.sun.fill");
    auto drawn = [&](const View& v) { return renderImage(v.frame(48, 48), QSizeF(48, 48), 2); };
    const QImage direct = render(name, 96, style(RenderingMode::palette, red, green));
    // The mode set on a container reaches the symbol; a plain foreground inside drops the palette.
    EXPECT_EQ(drawn(symbol(name).font(kb::Fonts::sf(48)).foreground(red, green).symbolRenderingMode(SymbolRenderingMode::palette)), direct);
    EXPECT_EQ(drawn(zstack({symbol(name).font(kb::Fonts::sf(48))}).symbolRenderingMode(SymbolRenderingMode::palette).foreground(red, green)),
              direct);
    EXPECT_EQ(drawn(symbol(name).font(kb::Fonts::sf(48)).foreground(red).symbolRenderingMode(SymbolRenderingMode::palette).foreground(blue, green)),
              render(name, 96, style(RenderingMode::palette, red)));
    // A shadow follows the coloured symbol: the same tree in another mode is not taken from its cache.
    auto shadowed = [&](SymbolRenderingMode mode) {
        return drawn(symbol(name).font(kb::Fonts::sf(40)).symbolRenderingMode(mode).foreground(red).shadow(QColor(0, 0, 0, 200), 4, 0, 2));
    };
    const QImage mono = shadowed(SymbolRenderingMode::monochrome);
    const QImage own = shadowed(SymbolRenderingMode::multicolor);
    ASSERT_NE(mono, own);
    int yellow = 0, dark = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) {
            const QColor c = own.pixelColor(x, y);
            if (c.alpha() == 255 && looksLike(Hue::sun, c)) ++yellow;
            if (c.alpha() > 0 && c.alpha() < 200 && c.red() < 40 && qAlpha(mono.pixel(x, y)) < 255) ++dark;
        }
    EXPECT_GT(yellow, 20);
    EXPECT_GT(dark, 20);  // the shadow's soft edge
}
