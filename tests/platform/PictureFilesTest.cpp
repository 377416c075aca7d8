// Whether a picture file holds its whole picture: JPEG by its markers, BMP by its rows.
#include "platform/PictureFiles.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>

using namespace kb;

namespace {

QImage noise(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) picture.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
    return picture;
}

QByteArray encoded(const char* format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(noise({120, 80})));
    return bytes;
}

bool whole(QByteArray bytes, const char* format) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return PictureFiles::whole(buffer, format);
}

}  // namespace

TEST(PictureFiles, WholeAndCutOffFiles) {
    const QByteArray jpeg = encoded("jpeg"), progressive = encoded("jpeg", true), bmp = encoded("bmp");
    ASSERT_TRUE(jpeg.endsWith("\xff\xd9") && progressive.endsWith("\xff\xd9"));
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* format;
        bool whole;
    } cases[] = {
        {"JPEG", jpeg, "jpeg", true},
        {"progressive JPEG (several scans)", progressive, "jpeg", true},
        {"JPEG with a motion photo's video after its end", jpeg + QByteArray(5000, '\xff') + "ftypmp42", "jpg", true},
        {"JPEG without its end marker", jpeg.chopped(2), "jpeg", false},
        {"JPEG cut in its scan", jpeg.left(jpeg.size() * 2 / 3), "jpeg", false},
        {"progressive JPEG cut between scans", progressive.left(progressive.size() / 2), "jpeg", false},
        {"JPEG cut in its headers", jpeg.left(40), "jpeg", false},
        {"empty file", {}, "jpeg", false},
        {"not a JPEG at all", "GIF89a....", "jpeg", false},
        {"BMP", bmp, "bmp", true},
        {"BMP missing its last row", bmp.chopped(1), "bmp", false},
        {"BMP cut in its header", bmp.left(20), "bmp", false},
        {"another format is left to its decoder", "anything", "png", true},
    };
    for (const Case& c : cases) EXPECT_EQ(whole(c.bytes, c.format), c.whole) << c.what;
}
