// The pipeline's contract: byte-stable PNG files whatever the thread count, size guards, the
// shipped photo taking over, and a PNG writer whose output decodes to the painted pixels.
#include "main/wallpapers/Parallel.h"
#include "platform/view/PngWriter.h"
#include "main/wallpapers/Wallpaper.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>

namespace kb {
namespace {

struct ThreadCount {
    explicit ThreadCount(int n) { WallpaperThreads::setCount(n); }
    ~ThreadCount() { WallpaperThreads::setCount(0); }
};

TEST(WallpaperPipelineTest, SameBytesTwiceAndForAnyThreadCount) {
    for (const Skin skin : allSkins) {
        QByteArray one, eight, again;
        {
            ThreadCount t(1);
            one = Wallpaper::png(skin, QSizeF(300, 200));
        }
        {
            ThreadCount t(8);
            eight = Wallpaper::png(skin, QSizeF(300, 200));
            again = Wallpaper::png(skin, QSizeF(300, 200));
        }
        ASSERT_FALSE(one.isEmpty()) << rawValue(skin).toStdString();
        EXPECT_EQ(one, eight) << rawValue(skin).toStdString();
        EXPECT_EQ(eight, again) << rawValue(skin).toStdString();
    }
}

TEST(WallpaperPipelineTest, LargeLayersAreThreadCountIndependent) {
    // Big enough for bitmaps in large memory (over 4 MiB), banded strokes (hifi), shadows blurred
    // on several threads, parallel glows, noise and PNG strips. Neon's grid, about two fifths of
    // the canvas high, is drawn as a banded shadow layer only once it passes a megapixel: neon
    // takes the larger canvas, where it does.
    for (const Skin skin : allSkins) {
        const QSizeF size = skin == Skin::neon ? QSizeF(2000, 1400) : QSizeF(1280, 900);
        QByteArray one, many;
        {
            ThreadCount t(1);
            one = Wallpaper::png(skin, size);
        }
        {
            ThreadCount t(7);
            many = Wallpaper::png(skin, size);
        }
        ASSERT_FALSE(one.isEmpty());
        EXPECT_EQ(one, many) << rawValue(skin).toStdString();
    }
}

TEST(WallpaperPipelineTest, RefusesUnusableSizes) {
    for (const QSizeF size : {QSizeF(0, 100), QSizeF(-5, 100), QSizeF(100, 0.5), QSizeF(NAN, 100), QSizeF(100, INFINITY),
                              QSizeF(1e9, 1e9), QSizeF(40000, 10), QSizeF(20000, 20000)}) {
        QString error;
        EXPECT_TRUE(Wallpaper::png(Skin::glass, size, &error).isEmpty()) << size.width() << "x" << size.height();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(WallpaperPipelineTest, FractionalSizeIsCutForTheBitmapOnly) {
    const QImage image = Wallpaper::render(Skin::bauhaus, QSizeF(301.7, 200.9));
    EXPECT_EQ(image.size(), QSize(301, 200));
    const QImage png = QImage::fromData(Wallpaper::png(Skin::bauhaus, QSizeF(301.7, 200.9)));
    EXPECT_EQ(png.size(), QSize(301, 200));
    // The painter still saw the fractional size, so the shapes sit elsewhere than at 301 x 200.
    EXPECT_NE(image, Wallpaper::render(Skin::bauhaus, QSizeF(301, 200)));
}

TEST(WallpaperPipelineTest, PngDecodesToThePaintedPixels) {
    for (const Skin skin : {Skin::grove, Skin::quest, Skin::classic}) {
        const QImage painted = Wallpaper::render(skin, QSizeF(333, 611));  // several strips, odd sizes
        const QByteArray data = view::encodeOpaquePng(painted);
        ASSERT_TRUE(data.startsWith("\x89PNG\r\n\x1a\n"));
        const QImage decoded = QImage::fromData(data, "PNG").convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(decoded.size(), painted.size());
        EXPECT_EQ(decoded, painted.convertToFormat(QImage::Format_RGB32)) << rawValue(skin).toStdString();
    }
}

TEST(WallpaperPipelineTest, ShippedPhotoCoversTheCanvasCentred) {
    QTemporaryDir resources;
    ASSERT_TRUE(QDir(resources.path()).mkpath("Wallpapers"));
    QImage photo(400, 100, QImage::Format_RGB32);
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 100; ++y) photo.setPixel(x, y, x < 200 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    ASSERT_TRUE(photo.save(resources.path() + "/Wallpapers/glass.jpg", "JPEG", 95));
    qputenv("KESTRELBOARD_RESOURCES", resources.path().toUtf8());
    const QImage image = Wallpaper::render(Skin::glass, QSizeF(300, 300));
    const QImage other = Wallpaper::render(Skin::neon, QSizeF(300, 300));
    qunsetenv("KESTRELBOARD_RESOURCES");
    // Scaled by 3 and cropped equally: the colour boundary lands in the middle.
    EXPECT_GT(qRed(image.pixel(20, 150)), 200);
    EXPECT_LT(qBlue(image.pixel(20, 150)), 60);
    EXPECT_GT(qBlue(image.pixel(280, 150)), 200);
    EXPECT_LT(qRed(image.pixel(280, 150)), 60);
    EXPECT_GT(qRed(image.pixel(140, 10)), 200);
    EXPECT_GT(qBlue(image.pixel(160, 290)), 200);
    // A skin without a photo is still painted.
    EXPECT_NE(other.pixel(150, 150), qRgb(255, 0, 0));
}

TEST(WallpaperPipelineTest, DrawsIntoAnyPainterAtTheTargetSize) {
    QImage image(200, 150, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        Wallpaper::draw(painter, Skin::obsidian, QRectF(20, 10, 160, 100));
        // Vignettes and extended gradients stay inside their target.
        Wallpaper::draw(painter, Skin::glass, QRectF(0, 120, 50, 30));
    }
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);  // outside the targets
    EXPECT_EQ(qAlpha(image.pixel(100, 60)), 255);
    EXPECT_EQ(qAlpha(image.pixel(25, 105)), 255);
    EXPECT_EQ(qAlpha(image.pixel(60, 130)), 0);
    EXPECT_EQ(qAlpha(image.pixel(10, 140)), 255);

    // At twice the pixel density the picture has the same composition as a plain render.
    QImage twice(320, 200, QImage::Format_ARGB32_Premultiplied);
    twice.fill(Qt::transparent);
    {
        QPainter painter(&twice);
        painter.scale(2, 2);
        Wallpaper::draw(painter, Skin::bauhaus, QRectF(0, 0, 160, 100));
    }
    const QImage plain = Wallpaper::render(Skin::bauhaus, QSizeF(160, 100));
    for (const QPoint at : {QPoint(80, 50), QPoint(10, 90), QPoint(150, 10)}) {
        const QRgb a = twice.pixel(at * 2), b = plain.pixel(at);
        EXPECT_LT(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)), 40);
    }
}

}  // namespace
}  // namespace kb
