// The thumbnail store and its disk cache: file names by key, build and revision; one background
// job per skin however often it is asked for; awaiters resumed in order; at most three paintings
// at once; disk copies reused by the same build only; failed paintings kept out of the disk cache.
#include "main/wallpapers/DesktopPictures.h"
#include "main/wallpapers/ImageCache.h"
#include "main/wallpapers/WallpaperCache.h"
#include "main/wallpapers/WallpaperThumb.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace kb {
namespace {

WallpaperStore::CacheFile cacheIn(const QString& dir, const QString& build) {
    return [dir, build](const QString& key) { return dir + '/' + ImageDiskCache::fileName(key, build, Wallpaper::revision); };
}

QImage filled(QSizeF size, QColor color) {
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Close enough for a JPEG round trip of a flat colour.
bool near(QColor a, QColor b) { return std::abs(a.red() - b.red()) < 4 && std::abs(a.green() - b.green()) < 4 && std::abs(a.blue() - b.blue()) < 4; }

TEST(ImageCacheTest, FileNamesCarryKeyBuildAndRevision) {
    struct Case {
        QString key, build;
        int revision;
        QString name;
    };
    const std::vector<Case> cases = {
        {"wallpaper-glass", "42", 16, "wallpaper-glass-b42-r16.jpg"},
        {"preset-polar", "42", 16, "preset-polar-b42-r16.jpg"},
        {"wallpaper-glass", "", 16, "wallpaper-glass-b0-r16.jpg"},  // no build number
        {"wallpaper-glass", "43", 16, "wallpaper-glass-b43-r16.jpg"},
        {"wallpaper-glass", "42", 17, "wallpaper-glass-b42-r17.jpg"},
    };
    for (const Case& c : cases) EXPECT_EQ(ImageDiskCache::fileName(c.key, c.build, c.revision), c.name);

    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/com.halvorine.kestrelboard/Previews";
    EXPECT_EQ(ImageDiskCache::folder(), folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(ImageDiskCache::url("wallpaper-glass"), folder + "/wallpaper-glass-b1-r16.jpg");  // Info.json's build
    EXPECT_EQ(WallpaperStore::cacheKey(Skin::fieldDark), "wallpaper-fieldDark");
}

TEST(ImageCacheTest, TenAsksMakeOneJobAndEveryAwaiterGetsTheSameImageInOrder) {
    QTemporaryDir cache;
    std::atomic<int> paints = 0;
    WallpaperStore store([&](Skin, QSizeF size) { ++paints; return filled(size, Qt::darkCyan); }, cacheIn(cache.path(), "42"));
    QSignalSpy stored(&store, &WallpaperStore::imageStored);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(store.image(Skin::glass).isNull());
    std::vector<std::pair<int, qint64>> resumed;
    for (int i = 0; i < 3; ++i) store.load(Skin::glass, [&resumed, i](const QImage& image) { resumed.push_back({i, image.cacheKey()}); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return resumed.size() == 3; }, 20000));
    EXPECT_EQ(store.jobsStarted(), 1);
    EXPECT_EQ(paints.load(), 1);
    EXPECT_EQ(stored.count(), 1);
    EXPECT_EQ(resumed[0].first, 0);
    EXPECT_EQ(resumed[1].first, 1);
    EXPECT_EQ(resumed[2].first, 2);
    EXPECT_EQ(resumed[0].second, resumed[2].second);
    const QImage image = store.image(Skin::glass);
    EXPECT_EQ(image.size(), QSize(1152, 720));
    EXPECT_EQ(image.cacheKey(), resumed[0].second);
    // Stored now: a later awaiter is answered at once.
    bool answered = false;
    store.load(Skin::glass, [&](const QImage&) { answered = true; });
    EXPECT_TRUE(answered);
    // And written to the disk cache as a JPEG of the thumbnail's size.
    const QImage onDisk(cache.filePath("wallpaper-glass-b42-r16.jpg"));
    EXPECT_EQ(onDisk.size(), QSize(1152, 720));
    EXPECT_TRUE(near(onDisk.pixelColor(500, 300), Qt::darkCyan));
}

// The shared store lives past the application object: when the application quits, queued jobs are
// dropped, running ones finish before it goes on, and nothing new starts.
TEST(ImageCacheTest, QuittingEndsEveryJobBeforeTheApplicationGoesAway) {
    QTemporaryDir cache;
    std::atomic<int> running = 0, painted = 0;
    WallpaperStore store(
        [&](Skin, QSizeF size) {
            ++running;
            QThread::msleep(150);
            ++painted;
            --running;
            return filled(size, Qt::darkGreen);
        },
        cacheIn(cache.path(), "42"));
    for (Skin skin : {Skin::glass, Skin::polar, Skin::mono, Skin::field, Skin::slate, Skin::lumen}) store.image(skin);
    ASSERT_TRUE(QTest::qWaitFor([&] { return running.load() > 0; }, 5000));
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
    EXPECT_EQ(running.load(), 0);
    EXPECT_LE(painted.load(), WallpaperStore::maxConcurrentJobs);  // the queued three never ran
    const int started = store.jobsStarted();
    EXPECT_TRUE(store.image(Skin::midnight).isNull());
    EXPECT_EQ(store.jobsStarted(), started);
}

TEST(ImageCacheTest, DiskCopiesServeTheSameBuildAndANewBuildPaintsAgain) {
    QTemporaryDir cache;
    std::atomic<int> paints = 0;
    auto painter = [&](Skin, QSizeF size) { ++paints; return filled(size, Qt::darkMagenta); };
    {
        WallpaperStore first(painter, cacheIn(cache.path(), "42"));
        first.imageNow(Skin::polar);
    }
    EXPECT_EQ(paints.load(), 1);
    {
        WallpaperStore relaunched(painter, cacheIn(cache.path(), "42"));
        const QImage image = relaunched.imageNow(Skin::polar);
        EXPECT_EQ(paints.load(), 1);  // read from disk
        EXPECT_TRUE(near(image.pixelColor(10, 10), Qt::darkMagenta));
    }
    {
        WallpaperStore newBuild(painter, cacheIn(cache.path(), "43"));
        newBuild.imageNow(Skin::polar);
        EXPECT_EQ(paints.load(), 2);
    }
    EXPECT_EQ(QDir(cache.path()).entryList(QDir::Files, QDir::Name),
              QStringList({"wallpaper-polar-b42-r16.jpg", "wallpaper-polar-b43-r16.jpg"}));  // the old file stays
}

// Thumbnails of the real wallpapers through the disk cache: the classic dots, a pattern as fine as
// the pixels, come back exactly as painted; the others, the busiest among them included (kyoto's
// waves, atlas's contour lines, neon's grid, the cork board), are kept as JPEG.
TEST(ImageCacheTest, OnlyPatternsAsFineAsThePixelsAreKeptLossless) {
    QTemporaryDir cache;
    WallpaperStore store({}, cacheIn(cache.path(), "42"));
    const std::vector<std::pair<Skin, bool>> cases = {{Skin::classic, true}, {Skin::glass, false}, {Skin::kyoto, false},
                                                      {Skin::atlas, false}, {Skin::neon, false},  {Skin::cork, false}};
    for (const auto& [skin, lossless] : cases) {
        SCOPED_TRACE(rawValue(skin).toStdString());
        const QImage painted = store.imageNow(skin);
        const QString file = cacheIn(cache.path(), "42")(WallpaperStore::cacheKey(skin));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.read(4) == QByteArray("\x89PNG", 4), lossless);
        const QImage read = ImageDiskCache::read(file).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(read == painted, lossless);
        EXPECT_EQ(read.size(), painted.size());
    }
}

TEST(ImageCacheTest, AFailedPaintingIsABlankKeptInMemoryOnly) {
    QTemporaryDir cache;
    std::atomic<int> paints = 0;
    auto failing = [&](Skin, QSizeF) { ++paints; return QImage(); };
    {
        WallpaperStore store(failing, cacheIn(cache.path(), "42"));
        QImage got;
        store.load(Skin::atlas, [&](const QImage& image) { got = image; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !got.isNull(); }, 20000));
        EXPECT_EQ(got.size(), QSize(4, 4));
        EXPECT_EQ(got.pixelColor(1, 1).alpha(), 0);
        EXPECT_EQ(store.image(Skin::atlas).size(), QSize(4, 4));  // and it stays for the process
    }
    EXPECT_TRUE(QDir(cache.path()).isEmpty());
    WallpaperStore relaunched([&](Skin, QSizeF size) { ++paints; return filled(size, Qt::white); }, cacheIn(cache.path(), "42"));
    EXPECT_EQ(relaunched.imageNow(Skin::atlas).size(), QSize(1152, 720));
    EXPECT_EQ(paints.load(), 2);
}

TEST(ImageCacheTest, ImageNowWinsOverAJobStillRunningWhoseResultIsDropped) {
    QTemporaryDir cache;
    QSemaphore release;
    std::atomic<bool> jobEntered = false;
    QThread* main = QThread::currentThread();
    WallpaperStore store(
        [&](Skin, QSizeF size) {
            if (QThread::currentThread() == main) return filled(size, Qt::blue);
            jobEntered = true;
            release.acquire();
            return filled(size, Qt::red);
        },
        cacheIn(cache.path(), "1"));
    QSignalSpy stored(&store, &WallpaperStore::imageStored);
    QImage awaited;
    store.load(Skin::kyoto, [&](const QImage& image) { awaited = image; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return jobEntered.load(); }, 20000));
    const QImage now = store.imageNow(Skin::kyoto);
    EXPECT_EQ(now.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(stored.count(), 1);
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !awaited.isNull(); }, 20000));
    EXPECT_EQ(awaited.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(store.image(Skin::kyoto).pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(stored.count(), 1);
}

TEST(ImageCacheTest, AtMostThreePaintingsRunAtOnce) {
    QSemaphore release;
    std::atomic<int> running = 0, peak = 0;
    WallpaperStore store(
        [&](Skin, QSizeF size) {
            const int now = ++running;
            int seen = peak.load();
            while (now > seen && !peak.compare_exchange_weak(seen, now)) {}
            release.acquire();
            --running;
            return filled(size, Qt::gray);
        },
        [](const QString&) { return QString(); });
    const Skin skins[] = {Skin::paper, Skin::neon, Skin::bauhaus, Skin::grove, Skin::aero, Skin::classic};
    for (const Skin s : skins) store.image(s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return running.load() == 3; }, 20000));
    QTest::qWait(100);
    EXPECT_EQ(running.load(), 3);
    release.release(6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::all_of(std::begin(skins), std::end(skins), [&](Skin s) { return store.contains(s); }); }, 20000));
    EXPECT_EQ(peak.load(), 3);
}

TEST(ImageCacheTest, TheRealPainterFillsTheSharedCacheOnDisk) {
    const QImage image = WallpaperCache::image(Skin::mono);
    EXPECT_EQ(image.size(), QSize(1152, 720));
    EXPECT_TRUE(QFileInfo(ImageDiskCache::url("wallpaper-mono")).isFile());
    EXPECT_EQ(WallpaperStore::shared().image(Skin::mono).cacheKey(), image.cacheKey());
}

TEST(ImageCacheTest, WritesReplaceWholeFilesOnly) {
    QTemporaryDir dir;
    const QString path = dir.filePath("x-b1-r16.jpg");
    ASSERT_TRUE(ImageDiskCache::write(filled(QSizeF(20, 10), Qt::green), path));
    EXPECT_TRUE(near(ImageDiskCache::read(path).pixelColor(3, 3), Qt::green));
    EXPECT_FALSE(ImageDiskCache::write(QImage(), path));  // nothing to write: the file stays
    EXPECT_TRUE(near(ImageDiskCache::read(path).pixelColor(3, 3), Qt::green));
    EXPECT_FALSE(ImageDiskCache::write(filled(QSizeF(20, 10), Qt::red), dir.filePath("no/such/folder/x.jpg")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"x-b1-r16.jpg"});
    EXPECT_TRUE(ImageDiskCache::read(dir.filePath("missing.jpg")).isNull());
}

TEST(ImageCacheTest, AThumbShowsThePanelColourUntilThePictureFadesIn) {
    QSemaphore release;
    WallpaperStore store(
        [&](Skin, QSizeF size) {
            release.acquire();
            QImage image = filled(size, Qt::red);
            QPainter(&image).fillRect(QRect(0, 0, 100, 720), Qt::yellow);  // a left band that filling crops away
            return image;
        },
        [](const QString&) { return QString(); });
    WallpaperThumb thumb(Skin::cork, &store);
    thumb.resize(160, 160);
    const QImage loading = thumb.grab().toImage();
    EXPECT_TRUE(near(loading.pixelColor(80, 80), WallpaperThumb::panelColor()));
    EXPECT_EQ(store.jobsStarted(), 1);  // painting the view asked for the picture
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.contains(Skin::cork); }, 20000));
    thumb.grab();  // the first paint with the picture starts the fade
    ASSERT_TRUE(QTest::qWaitFor([&] { return thumb.grab().toImage().pixelColor(80, 80) == QColor(Qt::red); }, 5000));
    const QImage shown = thumb.grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::red));  // 1152 × 720 scaled to 256 × 160, cropped at both sides
    EXPECT_EQ(shown.pixelColor(159, 159), QColor(Qt::red));
    // A view made once the picture is stored shows it at once.
    WallpaperThumb later(Skin::cork, &store);
    later.resize(40, 20);
    EXPECT_EQ(later.grab().toImage().pixelColor(20, 10), QColor(Qt::red));
}

}  // namespace
}  // namespace kb
