// A picture is read when its decoder makes every row from the file, and not when rows are missing.
#include "platform/PictureFiles.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

using namespace kb;

namespace {

QByteArray encoded(const char* format, bool progressive = false) {
    const QByteArray bytes = test::encodedPicture({120, 80}, format, progressive);
    EXPECT_FALSE(bytes.isEmpty()) << format;
    return bytes;
}

QImage read(QByteArray bytes, const std::function<void(QImageReader&)>& prepare = {}) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return PictureFiles::readWhole(buffer, prepare);
}

// `bytes` with `stray` inserted before the first `marker` (a JPEG marker's second byte).
QByteArray strayBefore(QByteArray bytes, char marker, const QByteArray& stray) {
    const qsizetype at = bytes.indexOf(QByteArray("\xff") + marker);
    EXPECT_GT(at, 0);
    return bytes.insert(at, stray);
}

}  // namespace

TEST(PictureFiles, WholeAndCutOffPictures) {
    const QByteArray jpeg = encoded("jpeg"), progressive = encoded("jpeg", true), bmp = encoded("bmp"),
                     png = encoded("png");
    ASSERT_TRUE(jpeg.endsWith("\xff\xd9") && progressive.endsWith("\xff\xd9"));
    struct Case {
        const char* what;
        QByteArray bytes;
        bool whole;
    } cases[] = {
        {"JPEG", jpeg, true},
        {"progressive JPEG (several scans)", progressive, true},
        {"JPEG with a motion photo's video after its end", jpeg + QByteArray(5000, '\xff') + "ftypmp42", true},
        {"JPEG with stray bytes before its scan", strayBefore(jpeg, '\xda', QByteArray("\x00\x11", 2)), true},
        {"JPEG with stray bytes before its end marker", strayBefore(jpeg, '\xd9', "\x12\x34\x56"), true},
        {"JPEG without its end marker", jpeg.chopped(2), true},
        {"progressive JPEG without its end marker", progressive.chopped(2), true},
        {"JPEG cut in half", jpeg.left(jpeg.size() / 2), false},
        {"JPEG cut near the end of its scan", jpeg.chopped(10), false},
        {"progressive JPEG cut in half", progressive.left(progressive.size() / 2), false},
        {"JPEG cut in its headers", jpeg.left(40), false},
        {"empty file", {}, false},
        {"not a picture at all", "GIF89a....", false},
        {"BMP", bmp, true},
        {"BMP missing its last row", bmp.chopped(1), false},
        {"BMP cut in half", bmp.left(bmp.size() / 2), false},
        {"BMP cut in its header", bmp.left(20), false},
        {"PNG", png, true},
        {"PNG cut in half", png.left(png.size() / 2), false},
    };
    for (const Case& c : cases) {
        const QImage image = read(c.bytes);
        EXPECT_EQ(!image.isNull(), c.whole) << c.what;
        if (c.whole) { EXPECT_EQ(image.size(), QSize(120, 80)) << c.what; }
    }
}

// The reader is set up as asked, and a scaled decode is judged the same way.
TEST(PictureFiles, ThePreparedReaderIsUsed) {
    const QByteArray jpeg = encoded("jpeg");
    const auto half = [](QImageReader& reader) { reader.setScaledSize(reader.size() / 2); };
    EXPECT_EQ(read(jpeg, half).size(), QSize(60, 40));
    EXPECT_EQ(read(jpeg.chopped(2), half).size(), QSize(60, 40));
    EXPECT_TRUE(read(jpeg.left(jpeg.size() / 2), half).isNull());
}
