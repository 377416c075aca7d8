// Every painter at a small size: opaque, not blank, and drawing exactly as many random values
// as its layout asks for (a change of drawing order or count fails here), plus pixel probes of
// the fixed compositions.
#include "main/wallpapers/Wallpaper.h"
#include "main/wallpapers/painters/Painters.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSet>

#include <map>

namespace kb {
namespace {

// Paints the skin's painter directly onto a transparent bitmap and returns the bitmap and the
// generator's draw count.
std::pair<QImage, uint64_t> paintRaw(Skin skin, QSizeF size) {
    QImage image(static_cast<int>(size.width()), static_cast<int>(size.height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    SeededRandom rng(Wallpaper::seed(skin));
    {
        QPainter painter(&image);
        Canvas canvas(painter, size, Canvas::flipFor(image.height()), &image);
        Wallpaper::painterFor(skin)(skin, canvas, size, rng);
    }
    return {image, rng.draws};
}

TEST(WallpaperPaintersTest, EverySkinCoversTheCanvasWithAPicture) {
    for (const Skin skin : allSkins) {
        for (const QSizeF size : {QSizeF(160, 100), QSizeF(97, 203)}) {
            const auto [image, draws] = paintRaw(skin, size);
            QSet<QRgb> colours;
            int transparent = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    if (qAlpha(p) < 250) ++transparent;
                    colours.insert(p);
                }
            EXPECT_EQ(transparent, 0) << rawValue(skin).toStdString() << " " << size.width();
            EXPECT_GE(colours.size(), 2) << rawValue(skin).toStdString();
        }
    }
}

TEST(WallpaperPaintersTest, TinyAndExtremeCanvasesPaintWithoutFault) {
    for (const Skin skin : allSkins)
        for (const QSizeF size : {QSizeF(1, 1), QSizeF(3, 2), QSizeF(300, 2), QSizeF(2, 300), QSizeF(64.9, 40.2)}) {
            const QImage image = Wallpaper::render(skin, size);
            ASSERT_FALSE(image.isNull()) << rawValue(skin).toStdString();
            EXPECT_EQ(image.size(), QSize(static_cast<int>(size.width()), static_cast<int>(size.height())));
        }
}

TEST(WallpaperPaintersTest, DrawCountsPerSkin) {
    // Values drawn from the skin's generator at 160 x 100 (grain: 40 dots); rejections of the
    // U mapping are included, so every painter's order and number of draws is pinned.
    const std::map<Skin, uint64_t> expected = {
        {Skin::paper, 244},  {Skin::neon, 141},     {Skin::bauhaus, 120},  {Skin::grove, 368},   {Skin::aero, 576},
        {Skin::classic, 0},  {Skin::overdrive, 81372}, {Skin::hifi, 1426}, {Skin::groove, 120},  {Skin::chalk, 491},
        {Skin::quest, 1744}, {Skin::glass, 126},    {Skin::cockpit, 123},  {Skin::apollo, 401},  {Skin::abyss, 379},
        {Skin::atlas, 136},  {Skin::kyoto, 157},    {Skin::cork, 232},     {Skin::polar, 713},   {Skin::mono, 120},
        {Skin::slate, 120},  {Skin::lumen, 120},    {Skin::field, 120},    {Skin::fieldDark, 121}, {Skin::obsidian, 0},
        {Skin::midnight, 0}, {Skin::pulse, 0},      {Skin::prism, 0},      {Skin::carbon, 0},    {Skin::velvet, 0},
    };
    for (const Skin skin : allSkins) {
        const uint64_t draws = paintRaw(skin, QSizeF(160, 100)).second;
        EXPECT_EQ(draws, expected.at(skin)) << rawValue(skin).toStdString();
    }
}

TEST(WallpaperPaintersTest, FixedCountsKeepTheCompositionAtEverySize) {
    // Aero draws 8 clouds of 9 puffs, 2 ridges of 129 and 26 bubbles, and nothing that follows
    // the area; hifi 6 + 260 x 5 values before a grain that is empty under 400 square units.
    EXPECT_EQ(paintRaw(Skin::aero, QSizeF(1000, 300)).second, paintRaw(Skin::aero, QSizeF(160, 100)).second);
    const uint64_t hifi = paintRaw(Skin::hifi, QSizeF(19, 20)).second;
    EXPECT_GE(hifi, 1306u);
    EXPECT_LE(hifi, 1310u);
    // Classic and the night looks never touch the skin's generator.
    EXPECT_EQ(paintRaw(Skin::classic, QSizeF(700, 40)).second, 0u);
    EXPECT_EQ(paintRaw(Skin::velvet, QSizeF(700, 40)).second, 0u);
}

TEST(WallpaperPaintersTest, ClassicCheckSideFollowsTheWidth) {
    const std::pair<double, int> cases[] = {{700, 1}, {720, 1}, {2160, 2}, {2880, 2}, {5120, 4}};
    for (const auto& [width, s] : cases) {
        const QImage image = Wallpaper::render(Skin::classic, QSizeF(width, 16));
        const int bottom = image.height() - 1;
        const QRgb dark = qRgb(41, 41, 41), light = qRgb(204, 204, 204);
        EXPECT_EQ(image.pixel(0, bottom), dark) << width;
        EXPECT_EQ(image.pixel(s - 1, bottom - (s - 1)), dark) << width;
        EXPECT_EQ(image.pixel(s, bottom), light) << width;
        EXPECT_EQ(image.pixel(0, bottom - s), light) << width;
        EXPECT_EQ(image.pixel(s, bottom - s), dark) << width;
        EXPECT_EQ(image.pixel(2 * s, bottom), dark) << width;
    }
}

TEST(WallpaperPaintersTest, BauhausShapesSitWhereTheHeightPutsThem) {
    const QImage image = Wallpaper::render(Skin::bauhaus, QSizeF(400, 250));
    auto near = [](QRgb p, int r, int g, int b) {
        return std::abs(qRed(p) - r) < 12 && std::abs(qGreen(p) - g) < 12 && std::abs(qBlue(p) - b) < 12;
    };
    // The red square's centre (0.78 w + 0.05 h, 0.67 h), the blue disc at the top right, paper
    // in the middle.
    EXPECT_TRUE(near(image.pixel(324, 250 - 168), 224, 56, 41));
    EXPECT_TRUE(near(image.pixel(372, 250 - 230), 28, 77, 158));
    EXPECT_TRUE(near(image.pixel(200, 125), 244, 237, 222));
    // The vertical bar is 0.014 h wide at 0.885 w.
    EXPECT_TRUE(near(image.pixel(355, 250 - 60), 23, 23, 23));
}

TEST(WallpaperPaintersTest, QuestPixelsStaySharpSquares) {
    // 640 x 400 holds the 320 x 200 picture at exactly 2 x 2 pixels per picture pixel.
    const QImage image = Wallpaper::render(Skin::quest, QSizeF(640, 400));
    int mismatches = 0;
    for (int y = 0; y < 400; y += 2)
        for (int x = 0; x < 640; x += 2) {
            const QRgb p = image.pixel(x, y);
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p) ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace kb
