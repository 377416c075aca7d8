// Large bitmaps behave as ordinary ones: size, format and scanlines as Qt lays them out, pixels
// that take painting and copying, memory given back with the last copy.
#include "platform/LargeImage.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace kb {
namespace {

TEST(LargeImageTest, LaidOutLikeQtsOwnForSmallAndLargeSizes) {
    struct Case { QSize size; QImage::Format format; };
    const Case cases[] = {
        {QSize(3, 2), QImage::Format_ARGB32_Premultiplied},      // ordinary heap
        {QSize(5120, 2880), QImage::Format_ARGB32_Premultiplied},  // large memory
        {QSize(2561, 1441), QImage::Format_RGBA8888_Premultiplied},
        {QSize(3001, 1500), QImage::Format_RGB888},  // rows padded to 32 bits
    };
    for (const Case& c : cases) {
        QImage image = largeImage(c.size, c.format);
        const QImage reference(c.size, c.format);
        ASSERT_FALSE(image.isNull()) << c.size.width();
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(image.format(), c.format);
        EXPECT_EQ(image.bytesPerLine(), reference.bytesPerLine()) << c.size.width();
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            painter.fillRect(QRect(QPoint(0, 0), c.size / 2), QColor(200, 100, 50));
        }
        EXPECT_EQ(image.pixel(0, 0), qRgb(200, 100, 50));
        EXPECT_EQ(image.pixel(c.size.width() - 1, c.size.height() - 1), qRgb(0, 0, 0));
        // A copy shares, a write detaches into ordinary memory; both outlive the original.
        QImage copy = image;
        image = QImage();
        copy.setPixel(c.size.width() - 1, 0, qRgb(1, 2, 3));
        EXPECT_EQ(copy.pixel(c.size.width() - 1, 0), qRgb(1, 2, 3));
    }
}

TEST(LargeImageTest, EmptyOrUnusableRequestsGiveNull) {
    EXPECT_TRUE(largeImage(QSize(0, 100), QImage::Format_ARGB32_Premultiplied).isNull());
    EXPECT_TRUE(largeImage(QSize(100, -1), QImage::Format_ARGB32_Premultiplied).isNull());
    EXPECT_TRUE(largeImage(QSize(100, 100), QImage::Format_Invalid).isNull());
}

}  // namespace
}  // namespace kb
