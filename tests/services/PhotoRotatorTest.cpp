#include "main/services/PhotoRotator.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using kb::PhotoRotator;

namespace {

// A one-colour picture, so a test can tell which file is shown.
void writeImage(const QString& path, QColor colour, QSize size = {4, 4}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path));
}

struct Folder {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    Folder() {
        writeImage(path("red.png"), Qt::red);
        writeImage(path("green.jpg"), Qt::green);
        writeImage(path("blue.png"), Qt::blue);
        writeImage(path(".hidden.png"), Qt::white);
        QFile text(path("notes.txt"));
        (void)text.open(QIODevice::WriteOnly);
        text.write("not a picture");
        QDir(dir.path()).mkpath("sub");
        QDir(dir.path()).mkpath("album.png");  // a folder with an image name
        writeImage(path("sub/inner.png"), Qt::black);
    }
};

bool waitForImage(PhotoRotator& r) {
    QSignalSpy spy(&r, &PhotoRotator::imageChanged);
    return spy.wait(10000);
}

}  // namespace

TEST(PhotoRotator, ListsOnlyImageFilesDirectlyInside) {
    Folder f;
    const QStringList files = PhotoRotator::images(f.dir.path());
    EXPECT_EQ(QSet<QString>(files.begin(), files.end()),
              (QSet<QString>{f.path("red.png"), f.path("green.jpg"), f.path("blue.png")}));
    EXPECT_TRUE(PhotoRotator::images(std::nullopt).isEmpty());
    EXPECT_TRUE(PhotoRotator::images(f.path("missing")).isEmpty());
    EXPECT_TRUE(PhotoRotator::images(f.path("notes.txt")).isEmpty());
}

TEST(PhotoRotator, NeverTheSameFileTwiceInARow) {
    Folder f;
    PhotoRotator r;
    r.configure(f.dir.path(), 0);
    QSet<QString> seen;
    QString previous = r.last().value_or(QString());
    for (int i = 0; i < 1000; ++i) {
        r.next();
        ASSERT_TRUE(r.last());
        ASSERT_NE(*r.last(), previous) << "rotation " << i;
        ASSERT_TRUE(r.files().contains(*r.last()));
        previous = *r.last();
        seen << previous;
    }
    EXPECT_EQ(seen.size(), 3);

    // Two pictures alternate strictly; one picture shows again and again.
    QFile::remove(f.path("blue.png"));
    PhotoRotator two;
    two.configure(f.dir.path(), 0);
    for (int i = 0; i < 20; ++i) {
        const QString before = *two.last();
        two.next();
        EXPECT_NE(*two.last(), before);
    }
    QFile::remove(f.path("green.jpg"));
    PhotoRotator one;
    one.configure(f.dir.path(), 0);
    one.next();
    EXPECT_EQ(one.last(), f.path("red.png"));
}

TEST(PhotoRotator, ShowsTheChosenPicture) {
    Folder f;
    PhotoRotator r;
    r.setRandom([](qsizetype) { return 0; });
    r.configure(f.dir.path(), 10);
    ASSERT_TRUE(waitForImage(r));
    ASSERT_FALSE(r.image().isNull());
    const QRgb expected = r.last()->endsWith("red.png")    ? qRgb(255, 0, 0)
                          : r.last()->endsWith("blue.png") ? qRgb(0, 0, 255)
                                                           : qRgb(0, 255, 0);
    const QRgb got = r.image().pixel(1, 1);
    EXPECT_NEAR(qRed(got), qRed(expected), 8);
    EXPECT_NEAR(qGreen(got), qGreen(expected), 8);
    EXPECT_NEAR(qBlue(got), qBlue(expected), 8);
}

TEST(PhotoRotator, IntervalAndFolderChanges) {
    Folder f;
    PhotoRotator r;
    r.configure(std::nullopt, 10);  // no folder: only the timer
    EXPECT_TRUE(r.files().isEmpty());
    EXPECT_FALSE(r.last());
    EXPECT_TRUE(r.timerActive());
    EXPECT_EQ(r.timerIntervalMs(), 600000);

    r.configure(f.dir.path(), 10);
    const QStringList listed = r.files();
    const auto shown = r.last();
    ASSERT_EQ(listed.size(), 3);
    // Only the interval changes: the timer is made anew, the folder is not listed again.
    writeImage(f.path("yellow.png"), Qt::yellow);
    r.configure(f.dir.path(), 0);
    EXPECT_FALSE(r.timerActive());
    EXPECT_EQ(r.files(), listed);
    EXPECT_EQ(r.last(), shown);
    r.configure(f.dir.path(), 1);
    EXPECT_EQ(r.timerIntervalMs(), 60000);
    r.configure(f.dir.path(), -3);
    EXPECT_FALSE(r.timerActive());

    // Back to no folder: no files, no picture; the last file is remembered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !r.image().isNull(); }, 10000));
    r.configure(std::nullopt, 0);
    EXPECT_TRUE(r.files().isEmpty());
    EXPECT_TRUE(r.image().isNull());
    EXPECT_EQ(r.last(), shown);
}

TEST(PhotoRotator, DecodingIsBoundedAndFailuresShowNothing) {
    QTemporaryDir dir;
    writeImage(dir.filePath("wide.png"), Qt::gray, {3000, 1000});
    PhotoRotator r;
    r.configure(dir.path(), 0);
    ASSERT_TRUE(waitForImage(r));
    EXPECT_EQ(r.image().width(), 2048);
    EXPECT_NEAR(r.image().height(), 683, 1);

    QFile broken(dir.filePath("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("definitely not a PNG");
    broken.close();
    QFile::remove(dir.filePath("wide.png"));
    PhotoRotator bad;
    bad.configure(dir.path(), 0);
    ASSERT_TRUE(waitForImage(bad));
    EXPECT_TRUE(bad.image().isNull());
    EXPECT_EQ(bad.last(), dir.filePath("broken.png"));
}

TEST(PhotoRotator, APictureThatDoesNotDecodeWholeIsSkipped) {
    // A picture in a folder with one file that is no whole picture: whichever comes first, the
    // rotator ends up showing the picture and has dropped the other file, and its picture is never
    // empty on the way (the face would say the folder has none).
    auto cutOff = [](const char* format) {
        const QByteArray bytes = kb::test::encodedPicture({96, 96}, format);
        return bytes.left(bytes.size() * 2 / 3);
    };
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"cut.jpg", cutOff("jpeg")},
        {"cut.png", cutOff("png")},
        {"cut.bmp", cutOff("bmp")},
        {"notes.png", "just some text, named like a picture"},
        {"empty.jpg", {}},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        writeImage(dir.filePath("green.png"), Qt::green);
        QFile odd(dir.filePath(c.name));
        ASSERT_TRUE(odd.open(QIODevice::WriteOnly));
        odd.write(c.bytes);
        odd.close();
        PhotoRotator r;
        int emptyPictures = 0;
        QObject::connect(&r, &PhotoRotator::imageChanged, [&] { emptyPictures += r.image().isNull(); });
        r.configure(dir.path(), 0);
        // Two turns at most: the rotator never picks the same file twice in a row.
        for (int turn = 0; turn < 2 && r.files().size() == 2; ++turn) {
            ASSERT_TRUE(waitForImage(r)) << c.name;
            if (r.files().size() == 2) r.next();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return r.files().size() == 1 && !r.image().isNull(); }, 10000)) << c.name;
        EXPECT_EQ(r.files(), QStringList{dir.filePath("green.png")}) << c.name;
        EXPECT_EQ(qGreen(r.image().pixel(1, 1)), 255) << c.name;
        EXPECT_EQ(emptyPictures, 0) << c.name;
    }

    // With nothing whole, nothing is shown.
    QTemporaryDir dir;
    QFile odd(dir.filePath("cut.jpg"));
    ASSERT_TRUE(odd.open(QIODevice::WriteOnly));
    odd.write(cutOff("jpeg"));
    odd.close();
    PhotoRotator r;
    r.configure(dir.path(), 0);
    ASSERT_TRUE(waitForImage(r));
    EXPECT_TRUE(r.image().isNull());
    EXPECT_TRUE(r.files().isEmpty());
}

// JPEGs that are not quite by the book but hold every row are shown, alone in their folder; one
// cut off is not (its lower half would be grey).
TEST(PhotoRotator, AJpegThatDecodesWholeIsShownWhateverItsMarkers) {
    const QByteArray jpeg = kb::test::encodedPicture({96, 64}, "jpeg");
    ASSERT_TRUE(jpeg.endsWith("\xff\xd9"));
    QByteArray stray = jpeg;
    stray.insert(stray.indexOf("\xff\xda"), QByteArray("\x00\x11\x22", 3));
    struct Case {
        const char* name;
        QByteArray bytes;
        bool shown;
    } cases[] = {
        {"stray-bytes.jpg", stray, true},
        {"no-end-marker.jpg", jpeg.chopped(2), true},
        {"cut-in-half.jpg", jpeg.left(jpeg.size() / 2), false},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        QFile file(dir.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        PhotoRotator r;
        r.configure(dir.path(), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !r.image().isNull() || r.files().isEmpty(); }, 10000)) << c.name;
        EXPECT_EQ(!r.image().isNull(), c.shown) << c.name;
        EXPECT_EQ(r.files(), c.shown ? QStringList{file.fileName()} : QStringList{}) << c.name;
        if (c.shown) { EXPECT_EQ(r.image().size(), QSize(96, 64)) << c.name; }
    }
}
