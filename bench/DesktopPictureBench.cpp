// What a desktop picture and a thumbnail cost apart from painting: composing the root picture
// from a screen's PNG file (the plain X11 path), and a thumbnail painted afresh against one read
// back from the disk cache. Run: DesktopPictureBench [--benchmark_filter=thumbnail]
#include "bench/support/BenchMain.h"
#include "main/wallpapers/ImageCache.h"
#include "platform/view/PngWriter.h"
#include "main/wallpapers/Wallpaper.h"
#include "main/wallpapers/WallpaperCache.h"
#include "platform/AtomicFile.h"
#include "platform/desktop/RootPixmapDesktopPicture.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

// Three timed loops share one temporary directory through this pointer, which the setup at the end
// of the file fills before it registers them. Each prepares its input ahead of its loop, so only
// composing or making the thumbnail is timed. The pointer is null until that setup has run, and
// the directory belongs to the setup, not to the benchmarks.
QTemporaryDir* scratch = nullptr;

void composeRoot(benchmark::State& state) {
    const QString file = scratch->filePath("glass-r16-2880x1800.png");
    // The library may call this function several times while it settles the iteration count; the
    // check spares painting and encoding the large PNG again.
    if (!QFileInfo::exists(file)) kb::writeFileAtomically(file, kb::Wallpaper::png(kb::Skin::glass, QSizeF(2880, 1800)));
    // Picture, screen and root are all 2880 × 1800 with the origin at 0,0, so the one screen
    // covers the whole root.
    const QList<kb::PictureAssignment> one = {{kb::DesktopScreen{"A", QRect(0, 0, 2880, 1800), 1}, file}};
    for (auto _ : state) {
        QImage root = kb::RootPixmapDesktopPicture::compose(QSize(2880, 1800), one, nullptr);
        benchmark::DoNotOptimize(root.constBits());
    }
}

void thumbnailPainted(benchmark::State& state) {
    const kb::WallpaperStore::Painter painter = [](kb::Skin s, QSizeF size) { return kb::Wallpaper::render(s, size); };
    for (auto _ : state) {
        QImage image = kb::WallpaperStore::makeThumbnail(kb::Skin::glass, painter, QString());
        benchmark::DoNotOptimize(image.constBits());
    }
}

void thumbnailFromDisk(benchmark::State& state) {
    const QString file = scratch->filePath("wallpaper-glass-b1-r16.jpg");
    // Written before the loop, so painting and encoding stay untimed; 1152 × 720 is 0.4 of 2880 ×
    // 1800, the same 16:10 shape.
    kb::ImageDiskCache::write(kb::Wallpaper::render(kb::Skin::glass, QSizeF(1152, 720)), file);
    // This painter yields a null image, so no painting cost can slip into the disk figure.
    const kb::WallpaperStore::Painter painter = [](kb::Skin, QSizeF) { return QImage(); };
    for (auto _ : state) {
        QImage image = kb::WallpaperStore::makeThumbnail(kb::Skin::glass, painter, file);
        benchmark::DoNotOptimize(image.constBits());
    }
}

}  // namespace

const kb::bench::Setup setup([] {
    // Static, so the directory outlives this lambda and is still there when the registered
    // functions run.
    static QTemporaryDir dir;
    scratch = &dir;
    benchmark::RegisterBenchmark("composeRoot/2880x1800", composeRoot)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("thumbnail/painted", thumbnailPainted)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("thumbnail/fromDisk", thumbnailFromDisk)->Unit(benchmark::kMillisecond);
});
